#include "Zelvo/GUI/OSX/WidgetAdapter.h"

#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/CriticalSection.h"

#import <AppKit/NSView.h>
#import <Foundation/NSThread.h>

#include <unordered_map>

namespace Zelvo {
namespace GUI {

namespace {

// The module's adopted views. Made before the adapter list (an adapter fills it before it adds
// itself to the list), so the list's clean-up at unload still finds it.
struct CAdapterTable
{
    static CAdapterTable& GetInstance()
    {
        static CAdapterTable table;
        return table;
    }

    mutable System::CCriticalSection lock;
    std::unordered_map<void*, CWidgetAdapter*> adapters;
};

// A view of one of the toolkit's own run-time classes. Adopting one whose widget is gone would
// stack a second toolkit class on it, whose inherited methods would find the adapter again.
bool IsToolkitView(NSView* view)
{
    return class_respondsToSelector(object_getClass(view), @selector(CWidgetBase_OnFrameChanged:));
}

} // namespace

CWidgetAdapter::CWidgetAdapter(void* nativeObject)
{
    NSView* view = AsView(nativeObject);
    if (view != nil && OSXGUIUtils::GetWidgetFromView(view) == nullptr && !IsToolkitView(view))
    {
        SetNativeView(view);
        SetAcceptsFocus([view canBecomeKeyView] == YES);
        SetObjCObjectClass(view, static_cast<Class>(GetNativeClass(object_getClass(view), "GUIWidgetAdapter")));
        SetInvokerThread([NSThread currentThread]);
        AttachNativeObservers();
        CAdapterTable& table = CAdapterTable::GetInstance();
        Core::CAutoLock guard(&table.lock);
        table.adapters.emplace(view, this); // an entry of the view stays as it is
    }
    SetLastSize(GetSize());
    CObjectAdapterList::GetInstance().Add(this);
}

CWidgetAdapter::~CWidgetAdapter()
{
    if (GetNativeHandle() != nullptr)
        Detach();
    CObjectAdapterList::GetInstance().Remove(this);
}

void CWidgetAdapter::Detach()
{
    DetachNativeObservers();
    Restore();
    ForgetNativeView();
}

void CWidgetAdapter::Restore()
{
    NSView* view = AsView(GetNativeHandle());
    if (view == nil)
        return;
    if (GetSuperclass() != nullptr)
        SetObjCObjectClass(view, static_cast<Class>(GetSuperclass()));
    CAdapterTable& table = CAdapterTable::GetInstance();
    Core::CAutoLock guard(&table.lock);
    const auto found = table.adapters.find(view);
    if (found != table.adapters.end() && found->second == this)
        table.adapters.erase(found);
}

void CWidgetAdapter::OnNativeDealloc(const Private::COSXNativeEvent& event)
{
    Restore();
    CWidgetBase::OnNativeDealloc(event);
    CObjectAdapterList::GetInstance().Remove(this);
    delete this;
}

IWidget* AdaptNative(void* nativeView)
{
    if (nativeView == nullptr)
        return nullptr;
    if (IWidget* widget = OSXGUIUtils::GetWidgetFromView(nativeView))
        return widget;
    NSView* view = AsView(nativeView);
    // Only views can be adopted; an adapter of anything else would have nothing to stand for.
    if (view == nil || IsToolkitView(view))
        return nullptr;
    return new CWidgetAdapter(view);
}

CWidgetAdapter* FindWidgetAdapter(void* nativeView)
{
    if (nativeView == nullptr)
        return nullptr;
    CAdapterTable& table = CAdapterTable::GetInstance();
    Core::CAutoLock guard(&table.lock);
    const auto found = table.adapters.find(nativeView);
    return found != table.adapters.end() ? found->second : nullptr;
}

int GetAdoptedViewCount()
{
    CAdapterTable& table = CAdapterTable::GetInstance();
    Core::CAutoLock guard(&table.lock);
    return static_cast<int>(table.adapters.size());
}

} // namespace GUI
} // namespace Zelvo
