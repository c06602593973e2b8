#include "Zelvo/GUI/OSX/WidgetBase.h"

#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Zelvo {
namespace GUI {

using Private::COSXNativeBoolEvent;
using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeHitTestEvent;
using Private::COSXNativeNSEvent;

namespace {

const char* const TrackerVariable = "m_GUIWidgetBaseDataMember";

// The widget whose hover is on: at most one, since the pointer is in one place (see the header on
// why a move elsewhere ends it). Main thread only.
CWidgetBase* s_hovered = nullptr;

// The widget that the view reports to, or null.
CWidgetBase* FindWidget(id view)
{
    return dynamic_cast<CWidgetBase*>(OSXGUIUtils::GetWidgetFromView(view));
}

} // namespace

// The methods of the view class and of the tracker class.
struct CWidgetBaseMethods
{
    static void Event(id self, SEL selector, id argument)
    {
        CWidgetBase* widget = FindWidget(self);
        if (widget == nullptr)
            return;
        const CRetainScope keep(self);
        const COSXNativeNSEvent event(self, selector, argument);
        if (event.GetEvent() == nil)
            return;
        widget->ProcessNativeEvent(event);
        // The handler may have destroyed the widget.
        if (FindWidget(self) == widget)
            widget->NotifyNativeEventListeners(event);
    }

    static void MouseMoved(id self, SEL selector, id argument)
    {
        CWidgetBase* widget = FindWidget(self);
        if (widget == nullptr)
            return;
        const CRetainScope keep(self);
        widget->HandleTrackingEvent(COSXNativeNSEvent(self, selector, argument));
    }

    static id HitTest(id self, SEL selector, NSPoint point)
    {
        CWidgetBase* widget = FindWidget(self);
        if (widget == nullptr)
            return nil;
        const COSXNativeHitTestEvent event(self, selector, point);
        widget->OnHitTest(event);
        return event.GetResult();
    }

    static BOOL AcceptsFirstResponder(id self, SEL selector)
    {
        CWidgetBase* widget = FindWidget(self);
        if (widget == nullptr)
            return NO;
        const COSXNativeBoolReturnEvent event(self, selector);
        widget->OnAcceptsFirstResponder(event);
        return event.GetResult();
    }

    static BOOL BecomeFirstResponder(id self, SEL selector)
    {
        return ChangeFocus(self, selector, true);
    }

    static BOOL ResignFirstResponder(id self, SEL selector)
    {
        return ChangeFocus(self, selector, false);
    }

    static BOOL ChangeFocus(id self, SEL selector, bool gained)
    {
        CWidgetBase* widget = FindWidget(self);
        if (widget == nullptr)
            return YES;
        // A handler that gives the focus up while the view resigns it (a light-widget host
        // clearing its focus) asks the window again; the change under way answers for it.
        if (widget->m_changingFocus)
            return YES;
        const COSXNativeBoolReturnEvent event(self, selector);
        const CRetainScope keep(self);
        widget->m_changingFocus = true;
        if (gained)
            widget->OnFocusGained(event);
        else
            widget->OnFocusLost(event);
        if (FindWidget(self) != widget)
            return event.GetResult(); // the handler destroyed the widget
        widget->m_changingFocus = false;
        if (event.GetResult() == YES && widget->m_focused != gained)
        {
            widget->m_focused = gained;
            widget->GetFocusChangedEvent().Notify();
        }
        return event.GetResult();
    }

    static BOOL CanBecomeKeyView(id self, SEL)
    {
        CWidgetBase* widget = FindWidget(self);
        return widget == nullptr || widget->m_canBecomeKeyView ? YES : NO;
    }

    static void Dealloc(id self, SEL selector)
    {
        const COSXNativeEvent event(self, selector);
        if (CWidgetBase* widget = FindWidget(self))
            widget->OnNativeDealloc(event);
        else
            event.CallSuper([self superclass]);
    }

    static void FrameChanged(id self, SEL, id)
    {
        if (CWidgetBase* widget = FindWidget(self))
            widget->OnFrameChanged();
    }

    static void HiddenChanged(id self, SEL)
    {
        if (CWidgetBase* widget = FindWidget(self))
            widget->SetVisible(![static_cast<NSView*>(self) isHidden]);
    }

    static void SetEnabled(id self, SEL selector, BOOL enabled)
    {
        CWidgetBase* widget = FindWidget(self);
        if (widget == nullptr)
            return;
        const COSXNativeBoolEvent event(self, selector, enabled == YES);
        widget->CallDefaultProc(event);
        // The widget's own SetEnabled sends setEnabled: to the view again: that echo only goes to
        // Cocoa.
        if (widget->m_applyingEnabled)
            return;
        widget->OnSetEnabled(event);
        if (event.GetBool() != widget->IsEnabled())
        {
            widget->m_applyingEnabled = true;
            widget->SetEnabled(event.GetBool());
            widget->m_applyingEnabled = false;
        }
    }

    static void SetShouldNotMoveWhileResize(id self, SEL, BOOL)
    {
        if (CWidgetBase* widget = FindWidget(self))
            widget->m_shouldNotMoveWhileResize = true;
    }

    static BOOL ShouldNotMoveWhileResize(id self, SEL)
    {
        CWidgetBase* widget = FindWidget(self);
        return widget == nullptr || widget->m_shouldNotMoveWhileResize ? YES : NO;
    }

    static void ViewDidMoveToWindow(id self, SEL selector)
    {
        const COSXNativeEvent event(self, selector);
        CWidgetBase* widget = FindWidget(self);
        if (widget == nullptr)
        {
            event.CallSuper([self superclass]);
            return;
        }
        if (NSWindow* window = [static_cast<NSView*>(self) window])
            [window setAcceptsMouseMovedEvents:YES];
        widget->OnViewMovedToWindow(event);
    }

    static void Track(id self, SEL selector, id argument)
    {
        auto* widget = static_cast<CWidgetBase*>(GetObjCPointerVariable(self, TrackerVariable));
        NSView* view = widget != nullptr ? AsView(widget->GetNativeHandle()) : nil;
        if (view == nil)
            return;
        const CRetainScope keep(view);
        widget->HandleTrackingEvent(COSXNativeNSEvent(view, selector, argument));
    }

    static void AddTrackerMembers(Class cls)
    {
        for (SEL selector : {@selector(mouseMoved:), @selector(mouseEntered:), @selector(mouseExited:),
                             @selector(cursorUpdate:)})
            AddObjCMethod(cls, selector, &Track);
        AddObjCPointerVariable(cls, TrackerVariable, "^{CWidgetBase=}");
    }
};

CWidgetBase::CWidgetBase()
    : TCocoaObjectBase(nullptr), m_redrawCommand(this, &CWidgetBase::OnDeferredRedraw)
{
    OSXGUIUtils::LoadApplicationFramework();
    const System::CAutoreleasePool pool;
    Class trackerClass = GetOrCreateObjCClass("CWidgetBase_ObjCAreaTrackerClass", Nil, false,
                                              &CWidgetBaseMethods::AddTrackerMembers);
    id tracker = CreateObjCInstance(trackerClass);
    SetObjCPointerVariable(tracker, TrackerVariable, this);
    m_tracker = tracker;
}

CWidgetBase::~CWidgetBase()
{
    if (s_hovered == this)
        s_hovered = nullptr;
    if (NSView* view = AsView(GetNativeHandle()))
    {
        OSXGUIUtils::SetViewBackPointer(view, nullptr);
        CWidgetBase::DetachNativeObservers();
        ForgetNativeView();
        OSXGUIUtils::RemoveView(view);
    }
    id tracker = static_cast<id>(m_tracker);
    SetObjCPointerVariable(tracker, TrackerVariable, nullptr);
    [tracker release];
    m_invoker.Cancel();
}

void CWidgetBase::SetOpacity(float opacity)
{
    const float clamped = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
    NSView* view = AsView(GetNativeHandle());
    if (view != nil && [view respondsToSelector:@selector(setAlphaValue:)])
        [view setAlphaValue:clamped];
    CWidgetRoot::SetOpacity(clamped);
}

void CWidgetBase::InvalidateRect(const Core::C2DRectangle& rectangle)
{
    OSXGUIUtils::InvalidateViewRect(GetNativeHandle(), rectangle);
    PostRedraw();
}

void CWidgetBase::Invalidate()
{
    OSXGUIUtils::InvalidateView(GetNativeHandle());
    PostRedraw();
}

void CWidgetBase::PostRedraw()
{
    if (m_immediateRedraw && !m_redrawPending)
        m_redrawPending = m_invoker.InvokeAsync(&m_redrawCommand, false);
}

void CWidgetBase::OnDeferredRedraw()
{
    m_redrawPending = false;
    if (NSView* view = AsView(GetNativeHandle()))
        [view displayIfNeeded];
}

bool CWidgetBase::CanBecomeKeyView()
{
    NSView* view = AsView(GetNativeHandle());
    return view != nil ? [view canBecomeKeyView] == YES : m_canBecomeKeyView;
}

void CWidgetBase::DestroyNative()
{
    NSView* view = AsView(GetNativeHandle());
    if (view == nil)
    {
        CWidgetRoot::DestroyNative();
        return;
    }
    OSXGUIUtils::RemoveView(view);
    if (GetNativeHandle() == nullptr)
        return; // deallocated: OnNativeDealloc did the rest
    // Somebody else keeps the view alive: it no longer reaches this widget.
    GetNativeDestroyedEvent().Notify();
    OnNativeDestroy(COSXNativeEvent(nil, nullptr));
    OSXGUIUtils::SetViewBackPointer(view, nullptr);
    DetachNativeObservers();
    ForgetNativeView();
}

void CWidgetBase::ForgetNativeView()
{
    if (s_hovered == this)
        s_hovered = nullptr;
    SetNativeHandle(nullptr);
    ForgetSuperclass();
    m_shouldNotMoveWhileResize = false;
}

void* CWidgetBase::CreateNativeClass(void* superclass, const char* fullName)
{
    Class cls = AllocateObjCClass(fullName, GetObjCClassName(static_cast<Class>(superclass)));
    if (cls == Nil)
        return nullptr;
    for (SEL selector : {@selector(mouseDown:), @selector(mouseDragged:), @selector(mouseUp:),
                         @selector(rightMouseDown:), @selector(rightMouseDragged:), @selector(rightMouseUp:),
                         @selector(otherMouseDown:), @selector(otherMouseDragged:), @selector(otherMouseUp:),
                         @selector(keyDown:), @selector(keyUp:), @selector(flagsChanged:), @selector(scrollWheel:)})
        AddObjCMethod(cls, selector, &CWidgetBaseMethods::Event);
    // Moves reach the view under the pointer; entering and leaving reach the tracker.
    AddObjCMethod(cls, @selector(mouseMoved:), &CWidgetBaseMethods::MouseMoved);
    AddObjCMethod(cls, @selector(hitTest:), &CWidgetBaseMethods::HitTest);
    AddObjCMethod(cls, @selector(acceptsFirstResponder), &CWidgetBaseMethods::AcceptsFirstResponder);
    AddObjCMethod(cls, @selector(becomeFirstResponder), &CWidgetBaseMethods::BecomeFirstResponder);
    AddObjCMethod(cls, @selector(resignFirstResponder), &CWidgetBaseMethods::ResignFirstResponder);
    AddObjCMethod(cls, @selector(canBecomeKeyView), &CWidgetBaseMethods::CanBecomeKeyView);
    AddObjCMethod(cls, @selector(dealloc), &CWidgetBaseMethods::Dealloc);
    AddObjCMethod(cls, @selector(CWidgetBase_OnFrameChanged:), &CWidgetBaseMethods::FrameChanged);
    AddObjCMethod(cls, @selector(viewDidHide), &CWidgetBaseMethods::HiddenChanged);
    AddObjCMethod(cls, @selector(viewDidUnhide), &CWidgetBaseMethods::HiddenChanged);
    AddObjCMethod(cls, @selector(setEnabled:), &CWidgetBaseMethods::SetEnabled);
    AddObjCMethod(cls, @selector(hvdExtSetShouldNotMoveWhileResize:), &CWidgetBaseMethods::SetShouldNotMoveWhileResize);
    AddObjCMethod(cls, @selector(hvdExtShouldNotMoveWhileResize), &CWidgetBaseMethods::ShouldNotMoveWhileResize);
    AddObjCMethod(cls, @selector(viewDidMoveToWindow), &CWidgetBaseMethods::ViewDidMoveToWindow);
    return cls;
}

void CWidgetBase::AttachNativeObservers()
{
    NSView* view = AsView(GetNativeHandle());
    if (view == nil)
        return;
    if (m_observersAttached)
        DetachNativeObservers();
    [[NSNotificationCenter defaultCenter] addObserver:view
                                             selector:@selector(CWidgetBase_OnFrameChanged:)
                                                 name:NSViewFrameDidChangeNotification
                                               object:view];
    [view setPostsFrameChangedNotifications:YES];
    m_trackingRectangle = [view addTrackingRect:[view bounds]
                                          owner:static_cast<id>(m_tracker)
                                       userData:nullptr
                                   assumeInside:NO];
    if (NSWindow* window = [view window])
        [window setAcceptsMouseMovedEvents:YES];
    m_observersAttached = true;
}

void CWidgetBase::DetachNativeObservers()
{
    NSView* view = AsView(GetNativeHandle());
    if (m_observersAttached && view != nil)
    {
        [[NSNotificationCenter defaultCenter] removeObserver:view name:NSViewFrameDidChangeNotification object:view];
        [view removeTrackingRect:m_trackingRectangle];
    }
    m_trackingRectangle = 0;
    m_observersAttached = false;
}

void CWidgetBase::UpdateTrackingRectangle()
{
    NSView* view = AsView(GetNativeHandle());
    if (!m_observersAttached || view == nil)
        return;
    [view removeTrackingRect:m_trackingRectangle];
    m_trackingRectangle = [view addTrackingRect:[view bounds]
                                          owner:static_cast<id>(m_tracker)
                                       userData:nullptr
                                   assumeInside:NO];
}

void CWidgetBase::OnNativeDealloc(const COSXNativeEvent& event)
{
    GetNativeDestroyedEvent().Notify();
    OnNativeDestroy(event);
    DetachNativeObservers();
    NotifyNativeEventListeners(event);
    // Messages that Cocoa's dealloc sends to the view go to Cocoa alone.
    OSXGUIUtils::SetViewBackPointer(GetNativeHandle(), nullptr);
    CallDefaultProc(event);
    ForgetNativeView();
}

void CWidgetBase::ProcessNativeEvent(const COSXNativeNSEvent& event)
{
    CallDefaultProc(event);
}

void CWidgetBase::OnNativeDestroy(const COSXNativeEvent&)
{
    m_invoker.SetThread(nullptr);
    m_invoker.Cancel();
    m_redrawPending = false;
}

void CWidgetBase::OnHitTest(const COSXNativeHitTestEvent& event)
{
    CallDefaultProc(event);
}

void CWidgetBase::OnAcceptsFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    CallDefaultProc(event);
}

void CWidgetBase::OnFocusGained(const COSXNativeBoolReturnEvent& event)
{
    CallDefaultProc(event);
}

void CWidgetBase::OnFocusLost(const COSXNativeBoolReturnEvent& event)
{
    CallDefaultProc(event);
}

void CWidgetBase::OnViewMovedToWindow(const COSXNativeEvent& event)
{
    CallDefaultProc(event);
}

void CWidgetBase::OnFrameChanged()
{
    NSView* view = AsView(GetNativeHandle());
    const Private::CDummyEvent dummy;
    const Core::C2DPoint size = GetSize();
    const bool changed = size != m_lastSize;
    const int a = std::max(size.y - 1, 0);
    const int b = std::max(m_lastSize.y - 1, 0);
    if (view != nil && a != b && ![view isFlipped])
    {
        NSArray* subviews = [view subviews];
        for (NSUInteger i = 0; i < [subviews count]; ++i)
        {
            NSView* subview = [subviews objectAtIndex:i];
            const NSPoint origin = [subview frame].origin;
            [subview setFrameOrigin:NSMakePoint(origin.x, origin.y + (a - b))];
        }
    }
    m_lastSize = GetSize();
    if (changed)
        UpdateTrackingRectangle();
    NotifyFrameChanged();
    if (changed)
        GetSizeChangedEvent().Notify();
    NotifyNativeEventListeners(dummy);
}

void CWidgetBase::HandleTrackingEvent(const COSXNativeNSEvent& event)
{
    NSView* view = AsView(GetNativeHandle());
    NSEvent* native = event.GetEvent();
    if (view == nil || native == nil)
        return;
    const NSEventType type = [native type];
    const bool moved = type == NSMouseMoved;
    if (moved || type == NSMouseEntered)
    {
        NSView* root = nil;
        for (NSView* ancestor = [view superview]; ancestor != nil; ancestor = [ancestor superview])
            root = ancestor;
        const NSPoint point = [root convertPoint:[native locationInWindow] fromView:nil];
        NSView* under = [root hitTest:point];
        EndHoverAwayFrom(under, event);
        if (under != view)
        {
            // Another view lies on top.
            if (moved)
                EndHover(event);
            return;
        }
        ICursor* cursor = GetCursor();
        if (cursor != nullptr && cursor->GetNativeCursor() != nullptr)
        {
            OSXGUIUtils::SetCurrentCursor(cursor->GetNativeCursor());
        }
        else
        {
            void* arrow = OSXGUIUtils::CreateSystemCursor(0);
            OSXGUIUtils::SetCurrentCursor(arrow);
            OSXGUIUtils::ReleaseCursor(arrow);
        }
    }
    ProcessTrackingEvent(event);
    if (IsMouseOver())
        s_hovered = this;
    else if (s_hovered == this)
        s_hovered = nullptr;
    NotifyNativeEventListeners(event);
}

void CWidgetBase::EndHoverAwayFrom(void* viewUnderPointer, const COSXNativeNSEvent& event)
{
    CWidgetBase* hovered = s_hovered;
    if (hovered == nullptr || hovered == this || hovered->GetNativeHandle() == viewUnderPointer)
        return;
    s_hovered = nullptr;
    hovered->EndHover(COSXNativeNSEvent(static_cast<id>(hovered->GetNativeHandle()),
                                        reinterpret_cast<SEL>(event.GetSelector()), event.GetEvent()));
}

void CWidgetBase::EndHover(const COSXNativeNSEvent& event)
{
    if (s_hovered == this)
        s_hovered = nullptr;
    if (!IsMouseOver())
        return;
    SetMouseOver(false);
    OnHoverEnded(event);
    GetMouseOverChangedEvent().Notify();
}

void CWidgetBase::NotifyNativeEventListeners(const IEvent& event)
{
    // The provider skips a listener that is already inside its call.
    GetNativeEventProvider().Notify(event);
}

bool IsInKeyWindow(IWidget& widget)
{
    return OSXGUIUtils::IsWindowKey(widget.GetNativeWindow());
}

void ClientToScreen(IWidget& widget, Core::C2DPoint& point)
{
    OSXGUIUtils::ViewToScreen(widget.GetNativeHandle(), point);
}

} // namespace GUI
} // namespace Zelvo
