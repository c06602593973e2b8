/*
 * Turns the mouse and keyboard events of one native host into calls on the light widgets inside
 * it. Button and move events pick a widget from the capture or from a hit test down the tree, and
 * reach it with positions shifted into its own coordinates; wheel and key events follow the focus.
 * Both targets share the input manager, which keeps bare pointers to the focused, capturing and
 * hovered widgets, so ForgetWidget has to run before a widget leaves the tree or dies.
 */
#include "Zelvo/GUI/LightWidgetInput.h"

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/GUI/DummyEvent.h"
#include "Zelvo/GUI/TranslatedMouseEvent.h"

#include <memory>

namespace Zelvo {
namespace GUI {

namespace {

// Whether the widget is the ancestor or lies below it.
bool IsInSubtree(const ILightWidget* widget, const ILightWidget& ancestor)
{
    // The climb starts at the widget itself, so a widget counts as part of its own subtree; null
    // gives false.
    for (const ILightWidget* w = widget; w != nullptr; w = const_cast<ILightWidget*>(w)->GetParent())
        if (w == &ancestor)
            return true;
    return false;
}

// The event as the widget sees it, in its own coordinates.
class CEventForWidget : public Private::CTranslatedMouseEvent
{
public:
    CEventForWidget(const IMouseEvent& event, ILightWidget& widget) : CTranslatedMouseEvent(event)
    {
        // A widget at (30, 40) in the native view gives the offset (-30, -40). The negation is
        // done in double because negating the smallest int would overflow.
        const Core::C2DPoint position = widget.GetPositionInNativeView();
        SetOffset(Core::C2DPoint(CoreUtilities::TruncateToInt(-static_cast<double>(position.x)),
                                 CoreUtilities::TruncateToInt(-static_cast<double>(position.y))));
    }
};

// An event without a position over another event's native side.
class CBareEvent : public IEvent
{
public:
    explicit CBareEvent(const INativeEvent& native) : m_native(native) {}
    const INativeEvent& GetNativeEvent() const override { return m_native; }

private:
    // Only a reference, so the native event must outlive this object; OnMouseMove uses it as a
    // temporary for one call.
    const INativeEvent& m_native;
};

// A point strictly inside the rectangle: its left and top edges miss.
bool IsStrictlyInside(const Core::C2DPoint& p, const Core::C2DPoint& origin, const Core::C2DPoint& size)
{
    // Compared in double so that origin plus size cannot overflow. With origin 10 and size 20, 11
    // to 29 are inside, while 10 and 30 miss.
    const double x = p.x, y = p.y;
    return x > origin.x && x < static_cast<double>(origin.x) + size.x && y > origin.y &&
           y < static_cast<double>(origin.y) + size.y;
}

} // namespace

// CInputManager

ILightWidget* CInputManager::SetFocus(ILightWidget* widget)
{
    // The new focus is stored before anyone is notified, so handlers that ask for the focus, and
    // the host's keyboard target, already find the new widget.
    ILightWidget* previous = m_focus;
    m_focus = widget;
    const Private::CDummyEvent event;
    if (previous != nullptr && previous != widget)
        previous->GetKeyboardTarget().OnFocusLost(event);
    const bool nativeFocus = m_host.HasFocus();
    // If the host lacks the native focus and a widget is given, the gain arrives through
    // CLightWidgetsKeyboardTarget::OnFocusGained; notifying here too would report it twice.
    if (nativeFocus != (widget != nullptr))
        m_host.SetFocus(widget != nullptr); // the native change reaches the host's keyboard target
    else if (widget != nullptr)
        widget->GetKeyboardTarget().OnFocusGained(event);
    return previous;
}

ILightWidget* CInputManager::SetMouseCapture(ILightWidget* widget)
{
    ILightWidget* previous = m_capture;
    m_capture = widget;
    return previous;
}

// Clears the slots for the whole subtree, without sending leave or focus-lost events. The test
// climbs parent links from each slot, so call it while the subtree is still linked up to the
// widget.
void CInputManager::ForgetWidget(const ILightWidget& widget)
{
    for (ILightWidget** slot : {&m_focus, &m_capture, &m_hovered})
        if (IsInSubtree(*slot, widget))
            *slot = nullptr;
}

// Hit test

ILightWidget* HitTestLightWidgets(ILightWidget& widget, const Core::C2DPoint& point)
{
    if (!widget.IsVisibleInTree())
        return nullptr;
    const std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> child(widget.CreateChildrenIterator());
    // Last to first, since later children lie on top. A child that contains the point but answers
    // null does not end the search: the sibling beneath it is tried next.
    for (child->GoToLast(); !child->IsEnd(); child->GoToPrevious())
    {
        ILightWidget& candidate = child->GetCurrent();
        const Core::C2DPoint origin = candidate.GetPosition();
        if (!candidate.IsVisibleInTree() || !IsStrictlyInside(point, origin, candidate.GetSize()))
            continue;
        // For example, point (50, 40) in a child at (30, 10) becomes (20, 30), the child's own
        // coordinates for the recursive call.
        const Core::C2DPoint inner(point.x - origin.x, point.y - origin.y); // both inside the child: no overflow
        if (ILightWidget* hit = HitTestLightWidgets(candidate, inner))
            return hit;
    }
    return widget.IsEnabled() && widget.IsMouseSensitive() && widget.HitTest(point) ? &widget : nullptr;
}

ILightWidget* HitTestLightWidgetsFromHost(ILightWidget& root, const Core::C2DPoint& pointInHost)
{
    const Core::C2DPoint origin = root.GetPosition();
    const Core::C2DPoint inRoot(CoreUtilities::TruncateToInt(static_cast<double>(pointInHost.x) - origin.x),
                                CoreUtilities::TruncateToInt(static_cast<double>(pointInHost.y) - origin.y));
    return HitTestLightWidgets(root, inRoot);
}

// CLightWidgetsMouseTarget

ILightWidget* CLightWidgetsMouseTarget::HitTest(const IMouseEvent& event)
{
    return HitTestLightWidgetsFromHost(m_root, event.GetPosition());
}

ILightWidget* CLightWidgetsMouseTarget::CaptureOrHit(const IMouseEvent& event)
{
    ILightWidget* capture = m_manager.GetMouseCapture();
    return capture != nullptr ? capture : HitTest(event);
}

// Asks this widget alone: children, visibility and enabled state play no part, unlike in the tree
// hit test.
bool CLightWidgetsMouseTarget::Hits(ILightWidget& widget, const IMouseEvent& event)
{
    return widget.HitTest(CEventForWidget(event, widget).GetPosition());
}

// The translated event is a temporary that dies when the call returns, so a target must not keep a
// reference to it.
void CLightWidgetsMouseTarget::Deliver(ILightWidget& widget, COperation operation, const IMouseEvent& event)
{
    (widget.GetMouseTarget().*operation)(CEventForWidget(event, widget));
}

void CLightWidgetsMouseTarget::Press(const IMouseEvent& event, COperation press)
{
    ILightWidget* widget = m_manager.GetMouseCapture();
    if (widget == nullptr)
    {
        widget = HitTest(event);
        // Captured before delivery, so the press handler can already see or change the capture. A
        // second button pressed during a capture skips this and goes to the same holder.
        m_manager.SetMouseCapture(widget);
    }
    if (widget != nullptr)
        Deliver(*widget, press, event);
}

// The click follows the release even if the pointer has moved off the holder, as no hit test is
// made for it. A widget that was merely hit, without the capture, gets the release but no click.
void CLightWidgetsMouseTarget::Release(const IMouseEvent& event, COperation release, COperation click)
{
    if (ILightWidget* widget = CaptureOrHit(event))
    {
        Deliver(*widget, release, event);
        // The release may have removed the widget from the tree, which clears the capture.
        if (m_manager.HasMouseCapture(widget))
            Deliver(*widget, click, event);
    }
    // With both buttons down, releasing the left one keeps the capture until the right one is up
    // as well.
    if (!event.IsAnyButtonDown())
        m_manager.SetMouseCapture(nullptr);
}

void CLightWidgetsMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    Press(event, &IMouseTarget::OnLeftButtonDown);
}

void CLightWidgetsMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    Press(event, &IMouseTarget::OnRightButtonDown);
}

void CLightWidgetsMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    Release(event, &IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick);
}

void CLightWidgetsMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    Release(event, &IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick);
}

void CLightWidgetsMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    if (ILightWidget* widget = CaptureOrHit(event))
        Deliver(*widget, &IMouseTarget::OnLeftDoubleClick, event);
}

void CLightWidgetsMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    if (ILightWidget* widget = CaptureOrHit(event))
        Deliver(*widget, &IMouseTarget::OnRightDoubleClick, event);
}

void CLightWidgetsMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    // Starts afresh: a widget still recorded as hovered is dropped without a leave event.
    m_manager.SetHovered(nullptr);
    if (ILightWidget* widget = HitTest(event))
    {
        Deliver(*widget, &IMouseTarget::OnMouseEnter, event);
        m_manager.SetHovered(widget);
    }
}

void CLightWidgetsMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    ILightWidget* widget = CaptureOrHit(event);
    const bool captured = widget != nullptr && m_manager.HasMouseCapture(widget);
    // The pointer has moved off the capture holder: it gets its leave now, and later moves reach
    // it un-hovered until the pointer returns.
    if (captured && widget->IsMouseOver() && !Hits(*widget, event))
    {
        widget->GetMouseTarget().OnMouseLeave(CEventForWidget(event, *widget));
        m_manager.SetHovered(nullptr);
    }
    if (ILightWidget* hovered = m_manager.GetHovered())
    {
        if (hovered == widget)
        {
            Deliver(*widget, &IMouseTarget::OnMouseMove, event);
            return;
        }
        // Cleared before the call, so the leave handler no longer finds itself recorded as
        // hovered.
        m_manager.SetHovered(nullptr);
        hovered->GetMouseTarget().OnMouseLeave(CBareEvent(event.GetNativeEvent()));
    }
    if (widget == nullptr)
        return;
    if (captured && !Hits(*widget, event))
    {
        Deliver(*widget, &IMouseTarget::OnMouseMove, event); // stays un-hovered
        return;
    }
    // Crossing onto a widget delivers an enter in place of the move; plain moves start with the
    // next event.
    m_manager.SetHovered(widget);
    Deliver(*widget, &IMouseTarget::OnMouseEnter, event);
}

void CLightWidgetsMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    if (ILightWidget* widget = HitTest(event))
        Deliver(*widget, &IMouseTarget::OnMouseHover, event);
}

void CLightWidgetsMouseTarget::OnMouseLeave(const IEvent& event)
{
    if (ILightWidget* hovered = m_manager.GetHovered())
    {
        // The capture is left alone, so drags arriving after the pointer has left the host still
        // reach the holder.
        m_manager.SetHovered(nullptr);
        hovered->GetMouseTarget().OnMouseLeave(event);
    }
}

void CLightWidgetsMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    ILightWidget* widget = m_manager.GetMouseCapture();
    if (widget == nullptr)
        return;
    // Coming back over the holder sends the enter before the drag, while going off it sends the
    // leave after the drag. Dragging out and back in thus gives drag, leave, drags, then enter and
    // drag.
    if (m_manager.GetHovered() == nullptr && Hits(*widget, event))
    {
        m_manager.SetHovered(widget);
        Deliver(*widget, &IMouseTarget::OnMouseEnter, event);
    }
    Deliver(*widget, &IMouseTarget::OnMouseDrag, event);
    // The drag may have removed the widget from the tree, which clears the capture.
    if (m_manager.GetMouseCapture() != widget)
        return;
    if (m_manager.GetHovered() != nullptr && widget->IsMouseOver() && !Hits(*widget, event))
    {
        widget->GetMouseTarget().OnMouseLeave(CEventForWidget(event, *widget));
        m_manager.SetHovered(nullptr);
    }
}

void CLightWidgetsMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (ILightWidget* focus = m_manager.GetFocus())
        focus->GetMouseTarget().OnMouseWheel(event);
}

// CLightWidgetsKeyboardTarget

IKeyboardTarget* CLightWidgetsKeyboardTarget::FocusTarget() const
{
    // Looked up for each event, so if a key-down handler moves the focus, the key press that
    // follows goes to the new widget.
    ILightWidget* focus = m_manager.GetFocus();
    return focus != nullptr ? &focus->GetKeyboardTarget() : nullptr;
}

void CLightWidgetsKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    if (IKeyboardTarget* target = FocusTarget())
        target->OnKeyDown(event);
}

void CLightWidgetsKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    if (IKeyboardTarget* target = FocusTarget())
        target->OnKeyUp(event);
}

void CLightWidgetsKeyboardTarget::OnKeyPress(const IKeyEvent& event)
{
    if (IKeyboardTarget* target = FocusTarget())
        target->OnKeyPress(event);
}

bool CLightWidgetsKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    IKeyboardTarget* target = FocusTarget();
    return target != nullptr && target->AcceptsKey(event);
}

void CLightWidgetsKeyboardTarget::OnFocusGained(const IEvent& event)
{
    if (IKeyboardTarget* target = FocusTarget())
        target->OnFocusGained(event);
}

void CLightWidgetsKeyboardTarget::OnFocusLost(const IEvent&)
{
    // The host's event is not forwarded: SetFocus clears the focus first and then tells the old
    // widget with an event of its own.
    m_manager.SetFocus(nullptr);
}

} // namespace GUI
} // namespace Zelvo
