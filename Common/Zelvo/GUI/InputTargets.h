#pragma once

// The receivers of a widget's mouse and keyboard input. A native widget turns platform messages
// into events and calls its targets in a fixed order; a host of windowless widgets receives the
// same calls and passes them on into its tree.
//
// The order a native widget guarantees:
// - a left press gives OnLeftButtonDown, except the second press of a double click; a release
//   always gives OnLeftButtonUp, then, after a press it saw, OnLeftClick (click count 1) or
//   OnLeftDoubleClick (click count 2); the right button likewise;
// - moving with a button held gives OnMouseDrag, the wheel OnMouseWheel;
// - moving onto the widget gives OnMouseEnter, then OnMouseMove; moving off it OnMouseLeave (with
//   a bare event when the pointer left the tracking area);
// - a key press or release asks AcceptsKey first: true gives OnKeyDown or OnKeyUp, false leaves
//   the key to the platform; Option and Shift changes come as key events with eKeyOption and
//   eKeyShift, Option first;
// - becoming and resigning the keyboard focus give OnFocusGained and OnFocusLost.
// No mouse operation reports whether it handled the event. Nothing native produces OnMouseHover
// or OnKeyPress; they are passed on like the others. Targets must not keep events beyond a call.

#include "Zelvo/GUI/EventInterfaces.h"

namespace Zelvo {
namespace GUI {

class IMouseTarget
{
public:
    virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
    virtual void OnLeftClick(const IMouseEvent& event) = 0;
    virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRightClick(const IMouseEvent& event) = 0;
    virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    virtual void OnMouseHover(const IMouseEvent& event) = 0;
    // The event may be a bare one, without a position.
    virtual void OnMouseLeave(const IEvent& event) = 0;
    virtual void OnMouseDrag(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
    virtual ~IMouseTarget() {}
};

class IKeyboardTarget
{
public:
    virtual void OnKeyDown(const IKeyEvent& event) = 0;
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    virtual void OnKeyPress(const IKeyEvent& event) = 0;
    // true: the target takes the key and receives OnKeyDown and OnKeyUp for it.
    virtual bool AcceptsKey(const IKeyEvent& event) = 0;
    virtual void OnFocusGained(const IEvent& event) = 0;
    virtual void OnFocusLost(const IEvent& event) = 0;
    virtual ~IKeyboardTarget() {}
};

// Passes every call on to the wrapped target (not owned, may be null: then every call does
// nothing). Control targets derive from it and override what they handle; the wrapped target
// must outlive it.
class CMouseTarget : public IMouseTarget
{
public:
    explicit CMouseTarget(IMouseTarget* target) : m_target(target) {}

    void OnLeftButtonDown(const IMouseEvent& event) override { Forward(&IMouseTarget::OnLeftButtonDown, event); }
    void OnLeftButtonUp(const IMouseEvent& event) override { Forward(&IMouseTarget::OnLeftButtonUp, event); }
    void OnLeftClick(const IMouseEvent& event) override { Forward(&IMouseTarget::OnLeftClick, event); }
    void OnLeftDoubleClick(const IMouseEvent& event) override { Forward(&IMouseTarget::OnLeftDoubleClick, event); }
    void OnRightButtonDown(const IMouseEvent& event) override { Forward(&IMouseTarget::OnRightButtonDown, event); }
    void OnRightButtonUp(const IMouseEvent& event) override { Forward(&IMouseTarget::OnRightButtonUp, event); }
    void OnRightClick(const IMouseEvent& event) override { Forward(&IMouseTarget::OnRightClick, event); }
    void OnRightDoubleClick(const IMouseEvent& event) override { Forward(&IMouseTarget::OnRightDoubleClick, event); }
    void OnMouseEnter(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseEnter, event); }
    void OnMouseMove(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseMove, event); }
    void OnMouseHover(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseHover, event); }
    void OnMouseLeave(const IEvent& event) override { Forward(&IMouseTarget::OnMouseLeave, event); }
    void OnMouseDrag(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseDrag, event); }
    void OnMouseWheel(const IMouseWheelEvent& event) override { Forward(&IMouseTarget::OnMouseWheel, event); }

private:
    template <class E>
    void Forward(void (IMouseTarget::*operation)(const E&), const E& event)
    {
        if (m_target != nullptr)
            (m_target->*operation)(event);
    }

    IMouseTarget* const m_target;
};

class CKeyboardTarget : public IKeyboardTarget
{
public:
    explicit CKeyboardTarget(IKeyboardTarget* target) : m_target(target) {}

    void OnKeyDown(const IKeyEvent& event) override { Forward(&IKeyboardTarget::OnKeyDown, event); }
    void OnKeyUp(const IKeyEvent& event) override { Forward(&IKeyboardTarget::OnKeyUp, event); }
    void OnKeyPress(const IKeyEvent& event) override { Forward(&IKeyboardTarget::OnKeyPress, event); }
    // Without a target the key is left to the platform.
    bool AcceptsKey(const IKeyEvent& event) override { return m_target != nullptr && m_target->AcceptsKey(event); }
    void OnFocusGained(const IEvent& event) override { Forward(&IKeyboardTarget::OnFocusGained, event); }
    void OnFocusLost(const IEvent& event) override { Forward(&IKeyboardTarget::OnFocusLost, event); }

private:
    template <class E>
    void Forward(void (IKeyboardTarget::*operation)(const E&), const E& event)
    {
        if (m_target != nullptr)
            (m_target->*operation)(event);
    }

    IKeyboardTarget* const m_target;
};

} // namespace GUI
} // namespace Zelvo
