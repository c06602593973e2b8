#pragma once

// The targets a native widget or window uses when its user installs none. They handle nothing:
// each event either does nothing or goes back to the owner's default processing (IWindowProc::
// CallDefaultProc), so that the Cocoa superclass does its own work. Right clicks, entering, moving
// and leaving do nothing; the keyboard target accepts no key, so every key goes straight to Cocoa.
// The owner (not owned) embeds them and outlives them.

#include "Zelvo/GUI/GUIInterfaces.h"
#include "Zelvo/GUI/InputTargets.h"

namespace Zelvo {
namespace GUI {

class CNativeMouseTarget : public IMouseTarget
{
public:
    explicit CNativeMouseTarget(IWindowProc* owner) : owner(owner) {}

    void OnLeftButtonDown(const IMouseEvent& event) override { Forward(event); }
    void OnLeftButtonUp(const IMouseEvent& event) override { Forward(event); }
    void OnLeftClick(const IMouseEvent& event) override { Forward(event); }
    void OnLeftDoubleClick(const IMouseEvent& event) override { Forward(event); }
    void OnRightButtonDown(const IMouseEvent& event) override { Forward(event); }
    void OnRightButtonUp(const IMouseEvent& event) override { Forward(event); }
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& event) override { Forward(event); }
    void OnMouseEnter(const IMouseEvent&) override {}
    void OnMouseMove(const IMouseEvent&) override {}
    void OnMouseHover(const IMouseEvent& event) override { Forward(event); }
    void OnMouseLeave(const IEvent&) override {}
    void OnMouseDrag(const IMouseEvent& event) override { Forward(event); }
    void OnMouseWheel(const IMouseWheelEvent& event) override { Forward(event); }

private:
    void Forward(const IEvent& event);

    IWindowProc* const owner;
};

class CNativeKeyboardTarget : public IKeyboardTarget
{
public:
    explicit CNativeKeyboardTarget(IWindowProc* owner) : owner(owner) {}

    void OnKeyDown(const IKeyEvent& event) override { Forward(event); }
    void OnKeyUp(const IKeyEvent& event) override { Forward(event); }
    void OnKeyPress(const IKeyEvent& event) override { Forward(event); }
    bool AcceptsKey(const IKeyEvent&) override { return false; }
    void OnFocusGained(const IEvent& event) override { Forward(event); }
    void OnFocusLost(const IEvent& event) override { Forward(event); }

private:
    void Forward(const IEvent& event);

    IWindowProc* const owner;
};

class CNativeWidgetEventsHandler : public IWidgetEventsTarget
{
public:
    explicit CNativeWidgetEventsHandler(IWindowProc* owner) : owner(owner) {}

    void OnSize(const ISizeEvent&) override {}
    void OnPosition(const IPositionEvent&) override {}
    void OnEnable(const IEnableEvent&) override {}
    void OnGenericEvent(const IEvent&) override {}
    // Creation is accepted.
    bool OnCreate(const IWindowCreateEvent&) override { return true; }
    void OnDestroy(const IEvent&) override {}
    void OnMovedToWindow(const IEvent& event) override { Forward(event); }
    // Any other native message: to the default processing.
    virtual void OnNativeEvent(const IEvent& event) { Forward(event); }

private:
    void Forward(const IEvent& event);

    IWindowProc* const owner;
};

} // namespace GUI
} // namespace Zelvo
