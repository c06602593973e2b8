#pragma once

// The OS X layer under every native widget. It holds the Cocoa view that stands for the widget,
// makes that view an instance of a run-time class whose methods call back into this object, and
// turns the view's messages (mouse, keys, responder questions, hit testing, frame changes,
// hiding, enabling, deallocation) into calls of its own virtual operations and into the widget
// root's portable events. It owns a timer provider on the run loop of the thread that built it
// and an invoker bound to the thread that made or adopted the view.
//
// Hover: a tracking rectangle over the view's bounds (kept in step with its size) reports
// entering and leaving to a small tracker object, and the view's own mouseMoved: reports moves;
// the view's window is told to accept moved events. At most one widget is hovered at a time: the
// one whose view is under the pointer. GNUstep has no tracking areas and sends a move only to the
// view under the pointer, so a widget hears nothing when the pointer goes on to a view lying over
// it (an edit box over a light-widget host); instead, the next move or entry that reaches any view
// of the toolkit (a foreign view passes its moves up to its superview) with another view under
// the pointer ends the hovered widget's hover, as leaving it would.
//
// Frames: when an unflipped view changes height, its subviews move so that they keep their
// distance from its top edge. Immediate redraw: an invalidation also posts one displayIfNeeded
// through the invoker; further invalidations wait for that post, and destroying the view or the
// widget cancels it.
//
// It makes no view itself: CWidget creates views, CWidgetAdapter adopts foreign ones. Every
// method of the view class tolerates a view whose widget is gone (it does nothing, answers a
// fixed value or leaves the message to Cocoa). Main thread only. The header is plain C++; class
// handles are the runtime's Class, passed as opaque pointers.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/CocoaObjectBase.h"
#include "Zelvo/GUI/WidgetRoot.h"

namespace Zelvo {
namespace GUI {

namespace Private {
class COSXNativeEvent;
class COSXNativeNSEvent;
class COSXNativeHitTestEvent;
class COSXNativeBoolEvent;
class COSXNativeBoolReturnEvent;
} // namespace Private

class CWidgetBase : public TCocoaObjectBase<CWidgetRoot>
{
public:
    // Makes sure the shared application exists (when a display can be opened).
    CWidgetBase();
    CWidgetBase(const CWidgetBase&) = delete;
    CWidgetBase& operator=(const CWidgetBase&) = delete;
    // Cuts the view loose from this object (its later messages find no widget) and takes it out
    // of its parent view; fires none of the widget's events.
    ~CWidgetBase() override;

    // While the view is first responder.
    bool HasFocus() override { return m_focused; }
    // Clamped to [0, 1] (not a number gives 0), then given to the view and to the root.
    void SetOpacity(float opacity) override;
    void InvalidateRect(const Core::C2DRectangle& rectangle) override;
    void Invalidate() override;
    bool CanBecomeKeyView() override;
    // What the view answers to canBecomeKeyView (acceptsFirstResponder is not changed).
    void SetAcceptsFocus(bool accepts) override { m_canBecomeKeyView = accepts; }
    void SetImmediateRedraw(bool immediate) override { m_immediateRedraw = immediate; }
    // Takes the view out of its parent; a view that somebody else keeps alive no longer reaches
    // this object.
    void DestroyNative() override;
    void ReservedHook(void*, void*) override {}

    void OnFrameChanged();
    // Moves, entering and leaving, with the receiver set to the widget's view.
    void HandleTrackingEvent(const Private::COSXNativeNSEvent& event);
    // Every native-event listener, in order; a listener already inside its call is skipped.
    void NotifyNativeEventListeners(const IEvent& event);
    void OnDeferredRedraw();

    // Whether a redraw has been posted and has not run yet.
    bool IsRedrawPending() const { return m_redrawPending; }

protected:
    // Adds the view methods to a new, unregistered class; subclasses add theirs after calling it.
    void* CreateNativeClass(void* superclass, const char* fullName) override;
    // Frame notifications, the tracking rectangle and moved events of the window.
    virtual void AttachNativeObservers();
    virtual void DetachNativeObservers();
    // The view is being deallocated: events, observers, listeners, then Cocoa's dealloc.
    virtual void OnNativeDealloc(const Private::COSXNativeEvent& event);
    // The base passes every message on to Cocoa.
    virtual void ProcessNativeEvent(const Private::COSXNativeNSEvent& event);
    virtual void ProcessTrackingEvent(const Private::COSXNativeNSEvent&) {}
    // Called by EndHover between clearing the flag and firing its event; CWidget tells its mouse
    // target that the pointer left.
    virtual void OnHoverEnded(const Private::COSXNativeNSEvent&) {}
    // Unbinds the invoker and drops the posts still pending.
    virtual void OnNativeDestroy(const Private::COSXNativeEvent& event);
    virtual void NotifyFrameChanged() {}
    // The event holds Cocoa's answer; a handler may replace it.
    virtual void OnHitTest(const Private::COSXNativeHitTestEvent& event);
    virtual void OnAcceptsFirstResponder(const Private::COSXNativeBoolReturnEvent& event);
    virtual void OnFocusGained(const Private::COSXNativeBoolReturnEvent& event);
    virtual void OnFocusLost(const Private::COSXNativeBoolReturnEvent& event);
    virtual void OnSetEnabled(const Private::COSXNativeBoolEvent&) {}
    // The view went into a window (or out of one); Cocoa's handling by default.
    virtual void OnViewMovedToWindow(const Private::COSXNativeEvent& event);

    // Takes the view (null forgets it) without touching it.
    void SetNativeView(void* view) { SetNativeHandle(view); }
    // The pointer is no longer over the view (it left, or another view lies on top there): when
    // the hover is on, the flag is cleared and its event fired.
    void EndHover(const Private::COSXNativeNSEvent& event);
    // Forgets the view and the superclass after the view went away.
    void ForgetNativeView();
    void SetLastSize(const Core::C2DPoint& size) { m_lastSize = size; }

private:
    friend struct CWidgetBaseMethods;

    // Ends the hover of the hovered widget unless it is this one or its view is under the pointer.
    void EndHoverAwayFrom(void* viewUnderPointer, const Private::COSXNativeNSEvent& event);
    // Posts the deferred redraw when immediate redraw is on and none is pending.
    void PostRedraw();
    void UpdateTrackingRectangle();

    long m_trackingRectangle = 0; // the tag, 0 when none
    void* m_tracker;              // owned
    bool m_focused = false;
    bool m_observersAttached = false;
    Core::C2DPoint m_lastSize;
    bool m_canBecomeKeyView = false;
    bool m_shouldNotMoveWhileResize = false;
    bool m_redrawPending = false;
    bool m_immediateRedraw = false;
    bool m_applyingEnabled = false; // inside SetEnabled on behalf of the view
    bool m_changingFocus = false;   // inside a responder change
    Core::TCommand<CWidgetBase> m_redrawCommand;
};

// Whether the widget's window is the key window.
bool IsInKeyWindow(IWidget& widget);
// The point, in the widget's coordinates, converted in place to screen coordinates; unchanged
// when the widget has no view.
void ClientToScreen(IWidget& widget, Core::C2DPoint& point);

} // namespace GUI
} // namespace Zelvo
