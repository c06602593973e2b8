#pragma once

// The routing of a native host's input into its tree of light widgets: the input manager (the
// keyboard focus, the mouse capture and the hovered widget among the light widgets of one host),
// the tree hit test, and the mouse and keyboard targets the host hands to its native dispatch.
// Each light widget receives mouse events in its own coordinates.
//
// Routing rules:
// - a press goes to the capture holder, or to the widget hit, which then holds the capture (also
//   when nothing is hit); a release goes to the holder (else the widget hit), the holder also gets
//   the click, and the capture ends when no button is down any more;
// - moves go to the capture holder or the widget hit, with enter and leave as the pointer crosses
//   widgets; drags only to the capture holder; the wheel to the focused widget;
// - keys go to the focused widget; the host losing the native focus clears the focus.
// Main thread only.

#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace GUI {

// Drives the host's native focus along with the light focus.
class CInputManager : public IInputManager
{
public:
    explicit CInputManager(IWidget& host) : m_host(host) {}
    CInputManager(const CInputManager&) = delete;
    CInputManager& operator=(const CInputManager&) = delete;

    // The previous focus loses it; the new one gains it, through the host's native focus when
    // that has to change, directly otherwise (also when it had the focus already).
    ILightWidget* SetFocus(ILightWidget* widget) override;
    ILightWidget* GetFocus() const override { return m_focus; }
    ILightWidget* SetMouseCapture(ILightWidget* widget) override;
    ILightWidget* GetMouseCapture() const override { return m_capture; }
    bool HasMouseCapture(const ILightWidget* widget) const override { return widget != nullptr && widget == m_capture; }
    void SetHovered(ILightWidget* widget) override { m_hovered = widget; }
    ILightWidget* GetHovered() const override { return m_hovered; }
    void ForgetWidget(const ILightWidget& widget) override;

private:
    IWidget& m_host;
    ILightWidget* m_focus = nullptr;
    ILightWidget* m_capture = nullptr;
    ILightWidget* m_hovered = nullptr;
};

// The light widget under the point (in the widget's coordinates): the top child whose area
// strictly contains the point (its left and top edges miss it) and that answers, else the widget
// itself when it is enabled, mouse sensitive and hit; null when the widget is not shown. A
// disabled or insensitive widget does not stop the search in its children.
ILightWidget* HitTestLightWidgets(ILightWidget& widget, const Core::C2DPoint& point);

// The same for a point in the host's coordinates: the root may stand anywhere in its host, and the
// search runs in the root's own coordinates, as events are delivered.
ILightWidget* HitTestLightWidgetsFromHost(ILightWidget& root, const Core::C2DPoint& pointInHost);

// The host's mouse target: routes into the tree of the root, positions taken in the host's
// coordinates.
class CLightWidgetsMouseTarget : public IMouseTarget
{
public:
    CLightWidgetsMouseTarget(ILightWidget& root, IInputManager& inputManager) : m_root(root), m_manager(inputManager) {}

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    // Ignored: clicks are made from releases.
    void OnLeftClick(const IMouseEvent&) override {}
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    typedef void (IMouseTarget::*COperation)(const IMouseEvent&);

    ILightWidget* HitTest(const IMouseEvent& event);
    // The capture holder, else the widget hit.
    ILightWidget* CaptureOrHit(const IMouseEvent& event);
    void Press(const IMouseEvent& event, COperation press);
    void Release(const IMouseEvent& event, COperation release, COperation click);
    // Whether the widget's own hit test takes the event's point in its coordinates.
    static bool Hits(ILightWidget& widget, const IMouseEvent& event);
    static void Deliver(ILightWidget& widget, COperation operation, const IMouseEvent& event);

    ILightWidget& m_root;
    IInputManager& m_manager;
};

// The host's keyboard target: keys to the focused light widget.
class CLightWidgetsKeyboardTarget : public IKeyboardTarget
{
public:
    explicit CLightWidgetsKeyboardTarget(IInputManager& inputManager) : m_manager(inputManager) {}

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyPress(const IKeyEvent& event) override;
    // False without a focused widget.
    bool AcceptsKey(const IKeyEvent& event) override;
    void OnFocusGained(const IEvent& event) override;
    // The host resigned the native focus: no light widget keeps it.
    void OnFocusLost(const IEvent& event) override;

private:
    IKeyboardTarget* FocusTarget() const;

    IInputManager& m_manager;
};

} // namespace GUI
} // namespace Zelvo
