#pragma once

// The interfaces through which everything outside the toolkit (skin engine, skin widgets, plug-in
// GUI, editor bridge) holds on-screen objects: native widgets (one platform view each), windows
// (one platform window each) and windowless light widgets drawn and fed by a native host widget.
// The same skin code thus drives a native widget and a light widget alike.
//
// Coordinates are integer pixels, origin top-left, y growing downwards; C2DPoint serves as point
// and as size. A widget's position is relative to its parent view, a window's is on screen. Only
// the OS X layer converts to the platform's bottom-left coordinates. Native handles are opaque
// pointers to the platform's view, window or cursor.
//
// Every event provider is notified without arguments, and the change events (enabled, visible,
// focus, opacity, mouse-over, size) only when the value really changes.
//
// Life of a native object: the object is constructed without it (setters store, getters answer
// what was stored); one of the IChildCreate operations (a window: ICreatableWindow::CreateWindow)
// makes it, and the events target's OnCreate may refuse it; from then on setters also act on it
// and getters read it where it can answer; DestroyNative, or the platform releasing it, fires the
// native destroyed event and clears the handle.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/Containers/Iterators.h"
#include "Zelvo/GUI/EventInterfaces.h"
#include "Zelvo/Graphics/GraphicsInterfaces.h"

namespace Zelvo {
namespace System {
class ITimerProvider;
class IThreadInvoker;
} // namespace System

namespace GUI {

class CDefaultButtonManager;
class ICursor;
class IWidget;
class IWindow;

typedef Core::TArgEventProvider<const IEvent&> CNativeEventProvider;
typedef Core::TArgEventProvider<const Core::C2DPoint&> CPointEventProvider;

// What widgets and windows have in common. The size comes from I2DSize; opacity is in [0, 1].
class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize
{
public:
    // A widget: the window its view lies in; a window: its parent window; null when there is none.
    virtual void* GetNativeWindow() = 0;
    virtual void SetVisible(bool visible) = 0;
    // The object's own flag.
    virtual bool IsVisible() const = 0;
    // Really shown: a view without hidden ancestors, a window on screen.
    virtual bool IsVisibleInTree() = 0;
    virtual Core::CEventProvider& GetVisibleChangedEvent() = 0;
    virtual void SetPosition(const Core::C2DPoint& position) = 0;
    virtual void MoveBy(const Core::C2DPoint& offset) = 0;
    virtual Core::C2DPoint GetPosition() = 0;
    // A widget goes on top of its siblings; a window becomes key and is ordered in front.
    virtual void BringToFront() = 0;
    virtual bool IsTransparent() = 0;
    // true takes the keyboard focus, false gives it up.
    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() = 0;
    virtual Core::CEventProvider& GetFocusChangedEvent() = 0;
    // Clamped to [0, 1].
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::CEventProvider& GetOpacityChangedEvent() = 0;
    // Passes every native event the object processes to its listeners.
    virtual CNativeEventProvider& GetNativeEventProvider() = 0;
};

// What native and light widgets have in common.
class IWidgetBase : public virtual IObject
{
public:
    // What a widget's drawing shows.
    enum EWidgetState
    {
        eDisabledState = 0,
        eNormalState = 1,
        eFocusedState = 2,
        eMouseOverState = 3
    };

    // Take the keyboard focus when the mouse comes over the widget (a light widget gives it up
    // when the mouse leaves, or at the release of a drag that ended outside it, so that keys go
    // to the control under the pointer); false at first.
    virtual void SetAutoFocus(bool autoFocus) = 0;
    virtual bool IsAutoFocus() const = 0;
    virtual bool IsMouseOver() const = 0;
    // The point in the widget's own coordinates.
    virtual bool HitTest(const Core::C2DPoint& point) = 0;
    // A light widget fires it with the mouse position on a hover notification; native widgets
    // never fire it.
    virtual CPointEventProvider& GetPointEvent() = 0;
    virtual Core::CEventProvider& GetMouseOverChangedEvent() = 0;
    // Whether the widget takes mouse input; true at first.
    virtual void SetMouseSensitive(bool sensitive) = 0;
    virtual bool IsMouseSensitive() const = 0;
    virtual void InvalidateRect(const Core::C2DRectangle& rectangle) = 0;
    virtual void Invalidate() = 0;
    // Keeps a clone of the cursor (the caller keeps its own); null clears it.
    virtual void SetCursor(const ICursor* cursor) = 0;
    virtual ICursor* GetCursor() = 0;
    // Relative to the nearest native view: a light widget adds its light ancestors' positions.
    virtual Core::C2DPoint GetPositionInNativeView() = 0;
};

// The life of a widget's view or a window's platform window, and the thread it lives on.
class ISystemObject
{
public:
    // Takes the view out of its parent view, or detaches and closes the window.
    virtual void DestroyNative() = 0;
    virtual Core::CEventProvider& GetNativeDestroyedEvent() = 0;
    virtual bool HasNative() const = 0;
    virtual Core::C2DPoint GetClientSize() = 0;
    // For a widget (0, 0, width, height).
    virtual Core::C2DRectangle GetClientRect() = 0;
    // Periodic commands and posted commands run on the object's thread.
    virtual System::ITimerProvider& GetTimerProvider() = 0;
    virtual System::IThreadInvoker& GetThreadInvoker() = 0;
    virtual ~ISystemObject() {}
};

// A native widget: one platform view.
class IWidget : public virtual IWidgetBase, public virtual ISystemObject
{
public:
    // Null before creation and after the view went away.
    virtual void* GetNativeHandle() const = 0;
    virtual void ReservedHook(void* first, void* second) = 0;
    // Null for a window's content view.
    virtual IWidget* GetParent() = 0;
    // Moves the view into the parent's view.
    virtual void SetParent(IWidget& parent) = 0;
    // Over the child views' widgets; the caller deletes it.
    virtual Containers::IIterator<IWidget>* CreateChildIterator() = 0;
    // Stacks the view directly above a sibling.
    virtual void PlaceRelativeTo(IWidget& sibling) = 0;
    // Whether keyboard navigation may give the view the focus, as the view answers it.
    virtual bool CanBecomeKeyView() = 0;
    virtual void SetAcceptsFocus(bool accepts) = 0;
    // The origin in the parent view as the platform reports it; (0, 0) for a content view.
    virtual Core::C2DPoint GetNativePosition() = 0;
    virtual Core::C2DPoint GetScreenPosition() = 0;
    virtual void ReservedHook2() = 0;
    // 0 none and 1 card draw straight onto the view, 2 through an offscreen bitmap.
    virtual void SetOffscreenType(int type) = 0;
    // A redraw request also asks for an immediate display.
    virtual void SetImmediateRedraw(bool immediate) = 0;
};

// A window: one platform window.
class IWindow : public virtual IObject, public virtual ISystemObject
{
public:
    // Null before creation.
    virtual void* GetNativeHandle() const = 0;
    // Raises the window to the screen-saver level, makes it key and orders it in front.
    virtual void ShowOnTop() = 0;
    // UTF-8; null is an empty title.
    virtual void SetTitle(const char* title) = 0;
    virtual const char* GetTitle() = 0;
    virtual IWidget* GetContentWidget() = 0;
    // ownership 1: the window deletes the widget. The window then follows the widget's size.
    virtual void SetContentWidget(IWidget* widget, int ownership) = 0;
    virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    // The Escape key closes the window; false at first.
    virtual void SetCloseOnEscape(bool close) = 0;
};

// Creation of the native object inside a parent; each result says whether it exists afterwards.
class IChildCreate
{
public:
    // Inside a light-widget parent: moved by the parent's position in its native view, then
    // created in the parent's host widget.
    virtual bool Create(IWidgetBase& parent) = 0;
    virtual bool CreateInNativeView(IWidget& parent) = 0;
    // Created for the window, which takes it as its content widget without owning it.
    virtual bool CreateInWindow(IWindow& window) = 0;
    virtual ~IChildCreate() {}
};

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate
{
};

class ICreatableWindow : public virtual IWindow, public virtual IChildCreate
{
public:
    // At the stored position and size; a child of the parent window when one is given.
    virtual bool CreateWindow(void* parentWindow) = 0;
};

// Hands a native event on to the platform's default handling.
class IWindowProc
{
public:
    virtual void CallDefaultProc(const INativeEvent& event) = 0;
    virtual ~IWindowProc() {}
};

class IWidgetBaseEventsTarget
{
public:
    virtual void OnSize(const ISizeEvent& event) = 0;
    virtual void OnPosition(const IPositionEvent& event) = 0;
    virtual void OnEnable(const IEnableEvent& event) = 0;
    // Nothing in the toolkit sends it.
    virtual void OnGenericEvent(const IEvent& event) = 0;
    virtual ~IWidgetBaseEventsTarget() {}
};

class IWidgetEventsTarget : public IWidgetBaseEventsTarget
{
public:
    // false refuses the new native object, which is destroyed again.
    virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
    // The native object is going away (a window closes).
    virtual void OnDestroy(const IEvent& event) = 0;
    // The view was put into a window.
    virtual void OnMovedToWindow(const IEvent& event) = 0;
};

// A platform cursor; clones share it.
class ICursor
{
public:
    virtual void* GetNativeCursor() const = 0;
    // A new object the caller deletes.
    virtual ICursor* Clone() const = 0;
    virtual ~ICursor() {}
};

} // namespace GUI
} // namespace Zelvo
