#include "Zelvo/GUI/OSX/WindowBase.h"

#include "Zelvo/GUI/DummyEvent.h"
#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/WidgetAdapter.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <string>

namespace Zelvo {
namespace GUI {

using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeNSEvent;

namespace {

// The window object the window reports to, or null.
CWindowBase* FindWindow(id window)
{
    return dynamic_cast<CWindowBase*>(OSXGUIUtils::GetWindowFromHandle(window));
}

// A child keeps a plain pointer to its parent window: a parent that closes first lets its children
// go. The list of windows holds the closing window too: it is let go before the close releases it.
void ForgetChildWindows(id window)
{
    const System::CAutoreleasePool pool;
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* other = [windows objectAtIndex:i];
        if (other != window && [other parentWindow] == window)
            [other setParentWindow:nil];
    }
}

} // namespace

// The methods of the window class.
struct CWindowBaseMethods
{
    static void KeyDown(id self, SEL selector, id argument)
    {
        CWindowBase* window = FindWindow(self);
        if (window == nullptr)
            return;
        const CRetainScope keep(self);
        window->OnKeyDownMessage(COSXNativeNSEvent(self, selector, argument));
    }

    static BOOL AcceptsFirstResponder(id self, SEL selector)
    {
        CWindowBase* window = FindWindow(self);
        if (window == nullptr)
            return NO;
        const COSXNativeBoolReturnEvent event(self, selector);
        window->OnAcceptsFirstResponder(event);
        return event.GetResult();
    }

    static BOOL CanBecomeKeyWindow(id self, SEL selector)
    {
        CWindowBase* window = FindWindow(self);
        if (window == nullptr)
            return NO;
        const COSXNativeBoolReturnEvent event(self, selector);
        window->OnCanBecomeKeyWindow(event);
        return event.GetResult();
    }

    // becomeKeyWindow and resignKeyWindow: Cocoa first, then the focus event.
    static void KeyWindowChanged(id self, SEL selector)
    {
        COSXNativeEvent(self, selector).CallSuper([self superclass]);
        if (CWindowBase* window = FindWindow(self))
            window->GetFocusChangedEvent().Notify();
    }

    static void WillClose(id self, SEL, id)
    {
        ForgetChildWindows(self);
        CWindowBase* window = FindWindow(self);
        if (window == nullptr)
            return;
        const CRetainScope keep(self);
        window->OnClose();
        if (NSWindow* parent = [static_cast<NSWindow*>(self) parentWindow])
            [parent removeChildWindow:self];
    }

    static void Dealloc(id self, SEL selector)
    {
        const COSXNativeEvent event(self, selector);
        if (CWindowBase* window = FindWindow(self))
            window->OnNativeDealloc(event);
        else
            event.CallSuper([self superclass]);
    }

    static void Resized(id self, SEL, id)
    {
        if (CWindowBase* window = FindWindow(self))
            window->OnResized();
    }
};

CWindowBase::CWindowBase() : TCocoaObjectBase([NSThread currentThread])
{
    OSXGUIUtils::LoadApplicationFramework();
}

CWindowBase::~CWindowBase()
{
    if (NSWindow* window = AsWindow(GetNativeHandle()))
    {
        OSXGUIUtils::SetWindowBackPointer(window, nullptr);
        CWindowBase::DetachNativeObservers();
        ForgetNativeWindow();
        ForgetChildWindows(window); // it no longer observes its own closing
        OSXGUIUtils::CloseWindow(window);
    }
    m_invoker.Cancel();
}

IWidget* CWindowBase::GetContentWidget()
{
    NSWindow* window = AsWindow(GetNativeHandle());
    return window != nil ? AdaptNative([window contentView]) : nullptr;
}

void CWindowBase::SetContentWidget(IWidget* widget, int ownership)
{
    if (widget == nullptr)
        return; // a window always has a content
    NSWindow* window = AsWindow(GetNativeHandle());
    NSView* view = CastObjCObject(widget->GetNativeHandle(), [NSView class]);
    const NSSize size = view != nil ? [view frame].size : NSMakeSize(0, 0);
    CWindowRoot::SetContentWidget(widget, ownership);
    if (window != nil && view != nil && [window contentView] == view)
        [window setContentSize:size];
}

void CWindowBase::DestroyNative()
{
    NSWindow* window = AsWindow(GetNativeHandle());
    if (window == nil)
        return;
    OSXGUIUtils::CloseWindow(window);
    if (GetNativeHandle() == nullptr)
        return; // deallocated: OnNativeDealloc did the rest
    // Somebody else keeps the window alive: it no longer reaches this object.
    GetNativeDestroyedEvent().Notify();
    OnNativeDestroy(COSXNativeEvent(nil, nullptr));
    OSXGUIUtils::SetWindowBackPointer(window, nullptr);
    DetachNativeObservers();
    ForgetNativeWindow();
}

void CWindowBase::ForgetNativeWindow()
{
    SetNativeHandle(nullptr);
    ForgetSuperclass();
}

void* CWindowBase::CreateNativeClass(void* superclass, const char* fullName)
{
    Class cls = AllocateObjCClass(fullName, GetObjCClassName(static_cast<Class>(superclass)));
    if (cls == Nil)
        return nullptr;
    AddObjCMethod(cls, @selector(keyDown:), &CWindowBaseMethods::KeyDown);
    AddObjCMethod(cls, @selector(acceptsFirstResponder), &CWindowBaseMethods::AcceptsFirstResponder);
    AddObjCMethod(cls, @selector(canBecomeKeyWindow), &CWindowBaseMethods::CanBecomeKeyWindow);
    AddObjCMethod(cls, @selector(becomeKeyWindow), &CWindowBaseMethods::KeyWindowChanged);
    AddObjCMethod(cls, @selector(resignKeyWindow), &CWindowBaseMethods::KeyWindowChanged);
    AddObjCMethod(cls, @selector(CWindowBase_OnWillClose:), &CWindowBaseMethods::WillClose);
    AddObjCMethod(cls, @selector(dealloc), &CWindowBaseMethods::Dealloc);
    AddObjCMethod(cls, @selector(CWindowBase_OnResized:), &CWindowBaseMethods::Resized);
    return cls;
}

void CWindowBase::AttachNativeObservers()
{
    NSWindow* window = AsWindow(GetNativeHandle());
    if (window == nil)
        return;
    if (m_observersAttached)
        DetachNativeObservers();
    NSNotificationCenter* center = [NSNotificationCenter defaultCenter];
    [center addObserver:window
               selector:@selector(CWindowBase_OnResized:)
                   name:NSWindowDidResizeNotification
                 object:window];
    [center addObserver:window
               selector:@selector(CWindowBase_OnWillClose:)
                   name:NSWindowWillCloseNotification
                 object:window];
    m_observersAttached = true;
}

void CWindowBase::DetachNativeObservers()
{
    NSWindow* window = AsWindow(GetNativeHandle());
    if (m_observersAttached && window != nil)
    {
        NSNotificationCenter* center = [NSNotificationCenter defaultCenter];
        [center removeObserver:window name:NSWindowDidResizeNotification object:window];
        [center removeObserver:window name:NSWindowWillCloseNotification object:window];
    }
    m_observersAttached = false;
}

void CWindowBase::OnNativeDealloc(const COSXNativeEvent& event)
{
    GetNativeDestroyedEvent().Notify();
    OnNativeDestroy(event);
    DetachNativeObservers();
    GetNativeEventProvider().Notify(event);
    // Messages that Cocoa's dealloc sends to the window go to Cocoa alone.
    OSXGUIUtils::SetWindowBackPointer(GetNativeHandle(), nullptr);
    CallDefaultProc(event);
    ForgetNativeWindow();
}

void CWindowBase::OnKeyDownMessage(const COSXNativeNSEvent& event)
{
    if (event.GetEvent() != nil)
        ProcessNativeEvent(event);
}

void CWindowBase::OnNativeDestroy(const COSXNativeEvent&)
{
    m_invoker.SetThread(nullptr);
    m_invoker.Cancel();
}

void CWindowBase::ProcessNativeEvent(const COSXNativeNSEvent& event)
{
    CallDefaultProc(event);
}

void CWindowBase::OnAcceptsFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    CallDefaultProc(event);
}

void CWindowBase::OnCanBecomeKeyWindow(const COSXNativeBoolReturnEvent& event)
{
    CallDefaultProc(event);
}

void CWindowBase::OnResized()
{
    const Private::CDummyEvent dummy;
    GetSize(); // refreshes the cached size
    NotifyResized();
    GetSizeChangedEvent().Notify();
    GetNativeEventProvider().Notify(dummy);
}

} // namespace GUI
} // namespace Zelvo
