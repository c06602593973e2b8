#include "Zelvo/GUI/OSX/Window.h"

#include "Zelvo/GUI/FloatingPlacement.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/OSX/KeyShortcuts.h"
#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/WindowStacking.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <objc/message.h>

#include <algorithm>

namespace Zelvo {
namespace GUI {

using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeNSEvent;

namespace {

const char* const WindowVariable = "m_GUIWindowBaseMember";

bool IsEscapeKeyDown(const COSXNativeNSEvent& event)
{
    NSEvent* native = event.GetEvent();
    return native != nil && [native type] == NSKeyDown && Private::COSXKeyEvent(event).GetKeyCode() == eKeyEscape;
}

} // namespace

// The methods of the window class beyond those of CWindowBase.
struct CWindowMethods
{
    // Cocoa hands a key to the first responder, and a text field's editor keeps Escape to itself:
    // a window that closes on Escape takes that key first. Select All in a text field is taken
    // first too, ahead of the field editor's key bindings.
    static void SendEvent(id self, SEL selector, id argument)
    {
        if (PerformSelectAll(self, argument))
            return;
        const COSXNativeNSEvent event(self, selector, argument);
        auto* window = dynamic_cast<CWindow*>(OSXGUIUtils::GetWindowFromHandle(self));
        if (window != nullptr && window->IsCloseOnEscape() && IsEscapeKeyDown(event))
        {
            // The application still refers to the window once it has sent the event.
            [[self retain] autorelease];
            window->ProcessNativeEvent(event);
            return;
        }
        event.CallSuper([self superclass]);
    }

    // The title bar's close button (a window manager's, on X11) and the Close command.
    static void PerformClose(id self, SEL selector, id sender)
    {
        auto* window = dynamic_cast<CWindow*>(OSXGUIUtils::GetWindowFromHandle(self));
        if (window != nullptr)
        {
            // The application still refers to the window once it has sent the event.
            [[self retain] autorelease];
            if (window->OnCloseButton())
                return;
        }
        struct objc_super start = {self, [self superclass]};
        if (IMP close = objc_msg_lookup_super(&start, selector))
            CastObjCFunction<void (*)(id, SEL, id)>(close)(self, selector, sender);
    }
};

CWindow::CWindow() : m_eventsHandler(this), m_keyboardTarget(this)
{
}

bool CWindow::DoCreate(IWidgetBase& parent)
{
    auto* light = dynamic_cast<ILightWidget*>(&parent);
    IWidget* host = light != nullptr ? light->GetHost() : nullptr;
    if (host == nullptr)
        return false;
    MoveBy(light->GetPositionInNativeView());
    return CreateInNativeView(*host);
}

bool CWindow::DoCreateInWindow(IWindow& parent)
{
    return CreateWindow(parent.GetNativeHandle());
}

bool CWindow::DoCreateInNativeView(IWidget& parent)
{
    return CreateWindow(parent.GetNativeWindow());
}

void* CWindow::CreateNativeClass(void* superclass, const char* fullName)
{
    Class cls = static_cast<Class>(CWindowBase::CreateNativeClass(superclass, fullName));
    AddObjCPointerVariable(cls, WindowVariable, "^{CWindowBase=}");
    AddObjCMethod(cls, @selector(sendEvent:), &CWindowMethods::SendEvent);
    AddObjCMethod(cls, @selector(performClose:), &CWindowMethods::PerformClose);
    return cls;
}

bool CWindow::CreateNativeWindow(void* parent, void* superclass, const char* namePart, unsigned long styleMask)
{
    if (!OSXGUIUtils::LoadApplicationFramework())
        return false;
    const System::CAutoreleasePool pool;
    if (GetNativeHandle() != nullptr)
        DestroyNative();
    const Core::C2DPoint position = GetCreationPosition();
    const Core::C2DPoint requested = GetCreationSize();
    const Core::C2DPoint size(std::max(requested.x, 1), std::max(requested.y, 1));
    Class cls = static_cast<Class>(GetNativeClass(superclass, namePart));
    if (cls == Nil)
        return false;
    const NSRect frame = OSXGUIUtils::RectToScreen(OSXGUIUtils::GetMainScreen(), Core::C2DRectangle(position, size));
    // A window manager's decorations take their part of the frame. A window made before its content
    // has a size (a dialog, the bridge's hidden window) has a frame smaller than they are: it gets
    // the smallest content instead, never a negative one.
    NSRect content = [NSWindow contentRectForFrameRect:frame styleMask:styleMask];
    content.size.width = std::max<CGFloat>(NSWidth(content), 1);
    content.size.height = std::max<CGFloat>(NSHeight(content), 1);
    NSWindow* window = [CreateObjCInstance(cls) initWithContentRect:content
                                                          styleMask:styleMask
                                                            backing:NSBackingStoreBuffered
                                                              defer:YES];
    if (window == nil)
        return false;
    OSXGUIUtils::SetWindowBackPointer(window, this);
    [window setAutorecalculatesKeyViewLoop:YES];
    if (NSWindow* parentWindow = AsWindow(parent))
    {
        [window setParentWindow:parentWindow];
        if ([window level] < [parentWindow level])
            [window setLevel:[parentWindow level]];
    }
    // What the root holds goes to the new window once the handle is set.
    const Core::CCharString title(GetTitle());
    const bool visible = IsVisible();
    const float opacity = GetOpacity();
    SetNativeHandle(window);
    SetInvokerThread([NSThread currentThread]);
    if (!GetWidgetEventsTarget().OnCreate(Private::COSXOpenEvent(Core::C2DRectangle(position, size))))
    {
        // Refused: the window goes at once, without telling anybody.
        OSXGUIUtils::SetWindowBackPointer(window, nullptr);
        ForgetNativeWindow();
        [window setReleasedWhenClosed:NO];
        OSXGUIUtils::CloseWindow(window);
        [window release];
        return false;
    }
    AttachNativeObservers();
    [window setReleasedWhenClosed:YES];
    [window recalculateKeyViewLoop];
    GetDefaultButtonManager().SetDefaultButton(GetDefaultButtonManager().GetDefaultButton());
    OSXGUIUtils::EnableWindow(window, IsEnabled());
    OSXGUIUtils::ShowWindow(window, visible);
    OSXGUIUtils::SetWindowTitle(window, title.GetString());
    OSXGUIUtils::SetWindowAlpha(window, opacity);
    return GetNativeHandle() != nullptr;
}

bool CWindow::CreatePanel(void* parentWindow)
{
    // Closable, as every window shown to the user: a window manager closes only a window that says
    // it may be asked to, and otherwise ends the whole application.
    const unsigned long style = NSTitledWindowMask | NSClosableWindowMask | NSUtilityWindowMask;
    if (!CreateNativeWindow(parentWindow, [NSPanel class], "CWindow", style))
        return false;
    NSWindow* window = AsWindow(GetNativeHandle());
    for (NSWindowButton kind : {NSWindowZoomButton, NSWindowMiniaturizeButton})
        [[window standardWindowButton:kind] setHidden:YES];
    [window setParentWindow:nil];
    return true;
}

bool CWindow::CreateTitledWindow(void* parentWindow)
{
    return CreateNativeWindow(parentWindow, [NSWindow class], "CWindow", NSTitledWindowMask | NSClosableWindowMask);
}

void CWindow::RunModal()
{
    const System::CAutoreleasePool pool;
    NSWindow* window = AsWindow(GetNativeHandle());
    if (window == nil)
        return;
    m_modal = true;
    [window retain];
    {
        const CNestedLoopRecord record;
        // Above the window it was opened over, which takes the keyboard back once it has closed.
        const COpenedOverOwner over([window parentWindow], window);
        // Refused: the window answers as if closed at once.
        if (!record.IsEnded())
            [NSApp runModalForWindow:window];
    }
    m_modal = false;
    [window release];
}

void CWindow::Center(IWindow& window)
{
    [AsWindow(window.GetNativeHandle()) center];
}

void CWindow::CenterOver(IWindow& window, void* owner)
{
    void* shown = window.GetNativeHandle();
    // A window never made has no place (and the screen is not asked, which needs a display).
    if (AsWindow(shown) == nil)
        return;
    const Core::C2DRectangle screen = OSXGUIUtils::GetMainScreenBounds();
    const Core::C2DRectangle over = AsWindow(owner) != nil ? OSXGUIUtils::GetWindowFrame(owner) : screen;
    const Core::C2DRectangle placed = PlaceCentredOver(over, OSXGUIUtils::GetWindowSize(shown), screen);
    OSXGUIUtils::SetWindowPosition(shown, Core::C2DPoint(placed.x, placed.y));
}

void CWindow::OnNativeDestroy(const COSXNativeEvent& event)
{
    GetWidgetEventsTarget().OnDestroy(event);
    CWindowBase::OnNativeDestroy(event);
}

void CWindow::ProcessNativeEvent(const COSXNativeNSEvent& event)
{
    NSEvent* native = event.GetEvent();
    if (native == nil || [native type] != NSKeyDown)
    {
        CallDefaultProc(event);
        return;
    }
    if (IsEscapeKeyDown(event) && IsCloseOnEscape())
        OnEscapeKey();
    else
        CallDefaultProc(event);
}

void CWindow::OnCanBecomeKeyWindow(const COSXNativeBoolReturnEvent& event)
{
    event.SetResult(YES);
}

void CWindow::OnClose()
{
    if (m_modal)
        OSXGUIUtils::StopModalRun();
}

} // namespace GUI
} // namespace Zelvo
