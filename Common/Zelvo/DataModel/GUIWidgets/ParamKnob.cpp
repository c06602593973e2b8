/*
 * Turns mouse and keyboard input on a knob into position changes of one parameter control,
 * bracketed by capture gestures. A left press opens a gesture at once and keeps it until release,
 * and drags in between set the position from an anchor taken at the press. Keys open theirs only
 * for a change and close it at key up or loss of focus. Both targets take fine mode from Shift on
 * that shared control, so a change made by one is seen by the other. Each handler finishes by
 * calling its base class.
 */
#include "Zelvo/DataModel/GUIWidgets/ParamKnob.h"

#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

// A ratio of zero or less counts as no fine mode, which also keeps the division defined. With a
// ratio of 10, fine mode gives 0.1.
float FineFactor(const Controls::IParamControl& control)
{
    const int ratio = control.GetFineRatio();
    return control.IsFineMode() && ratio > 0 ? 1.0f / static_cast<float>(ratio) : 1.0f;
}

// The travel from 0 to 1 has one gap fewer than it has positions: 5 positions give steps of 0.25,
// and fine mode does not shrink them. Without positions a step is one pixel's worth of travel: a
// range of 200 gives 0.005, or 0.0005 at a fine ratio of 10.
float KnobStep(Controls::IParamControl& control, float pixelRange)
{
    const float positions = control.GetVisiblePositionCount();
    if (positions > 0.0f)
        // A single position has no neighbour to step to.
        return positions > 1.0f ? 1.0f / (positions - 1.0f) : 0.0f;
    if (pixelRange == 0.0f)
        return 0.0f;
    return FineFactor(control) / pixelRange;
}

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget,
                                               CPushableWidgetState& state, Controls::IParamControl& control)
    : CMouseTarget(target), m_widget(widget), m_control(control), m_state(state)
{
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    if (event.IsModifierDown(GUI::eModifierOption))
    {
        // A whole gesture of its own, closed before the button comes up; no drag starts from it.
        m_control.BeginCaptureOnChange();
        m_control.ResetToDefault();
        m_control.EndCapture();
    }
    else
    {
        // The parameter's gesture too: a drag may follow, and a knob held holds its value.
        m_dragging = true;
        // Drags measure from this anchor instead of adding up event by event, so rounding on the
        // way does not accumulate.
        m_startPosition = m_control.GetPosition();
        m_start = m_last = event.GetPosition();
        // Taken after the mode was set above, so a press with Shift already down does not move the
        // anchor at the first drag event.
        m_previousFineMode = m_control.IsFineMode();
        m_control.BeginCapture();
        m_state.SetPushed(true);
    }
    CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (!m_dragging)
    {
        CMouseTarget::OnMouseMove(event);
        return;
    }
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    const bool fine = m_control.IsFineMode();
    if (fine != m_previousFineMode)
    {
        // Shift pressed or released: the drag goes on from here at the new speed, without a jump.
        m_start = m_last;
        // The anchor moves to the previous event's point, not the present one, so the movement
        // since then still counts, at the new factor.
        m_startPosition = m_control.GetPosition();
    }
    const float factor = FineFactor(m_control);
    const Core::C2DPoint point = event.GetPosition();
    // Right or up raises the value. Going from y 120 to y 100 gives 20, which adds 0.1 at a pixel
    // range of 200.
    const int delta = m_horizontal ? point.x - m_start.x : m_start.y - point.y;
    if (m_pixelRange != 0.0f)
        m_control.SetPosition(m_startPosition + factor * static_cast<float>(delta) / m_pixelRange);
    m_last = point;
    m_previousFineMode = fine;
    CMouseTarget::OnMouseMove(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    m_dragging = false;
    m_control.EndCapture();
    m_state.SetPushed(false);
    CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    m_dialog.Open(m_widget, m_control);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    // The gesture stays open until the right button comes up, which ends it.
    m_control.BeginCaptureOnChange();
    m_control.ResetToDefault();
    CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    m_control.EndCapture();
    CMouseTarget::OnRightButtonUp(event);
}

// Each event is a complete gesture. Notches follow the same step sizes as KnobStep: one notch
// moves 5 positions by 0.25.
void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    const float notches = static_cast<float>(event.GetDelta());
    const float positions = m_control.GetVisiblePositionCount();
    float delta = 0.0f;
    if (positions > 0.0f)
        delta = positions > 1.0f ? notches / (positions - 1.0f) : 0.0f;
    else if (m_pixelRange != 0.0f)
        delta = notches / m_pixelRange * FineFactor(m_control);
    m_control.BeginCaptureOnChange();
    m_control.MovePosition(delta);
    m_control.EndCapture();
    // A wheel has no release at which a later event would clear the mode.
    m_control.SetFineMode(false);
    CMouseTarget::OnMouseWheel(event);
}

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget,
                                                     Controls::IParamControl& control)
    : CKeyboardTarget(target), m_widget(widget), m_control(control)
{
}

void CParamKnobKeyboardControl::BeginKeyGesture()
{
    // Begun at every key that finds no gesture open (one ended meanwhile by a click on the knob
    // with the key held starts again); a gesture open for another reason (a drag, the value
    // dialog) is not the keys' to end.
    if (!m_control.IsCaptured())
    {
        m_control.BeginCaptureOnChange();
        // Marks the gesture as the keys' own; EndKeyGesture leaves any other alone.
        m_keyGesture = true;
    }
}

void CParamKnobKeyboardControl::MoveTo(float position)
{
    BeginKeyGesture();
    m_control.SetPosition(position);
}

void CParamKnobKeyboardControl::EndKeyGesture()
{
    if (!m_keyGesture)
        return;
    // Cleared before the capture ends, so a call arriving meanwhile finds nothing left to end.
    m_keyGesture = false;
    m_control.EndCapture();
}

void CParamKnobKeyboardControl::Step(float steps)
{
    BeginKeyGesture();
    m_control.MovePosition(steps * KeyStep());
}

void CParamKnobKeyboardControl::PageStep(int count)
{
    BeginKeyGesture();
    m_control.MovePosition(static_cast<float>(count) * (KeyStep() * m_control.GetPageStepRatio()));
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    // One event can stand for several repeats, and all of them are applied in a single move.
    const int strokes = event.GetRepeatCount();
    switch (event.GetKeyCode())
    {
    case GUI::eKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
            // Plus and minus swap direction on a reversed control, unlike the arrows: two strokes
            // of plus then move two steps down in position.
            Step(static_cast<float>(m_control.IsReverse() ? -strokes : strokes));
            break;
        case '-':
            Step(static_cast<float>(m_control.IsReverse() ? strokes : -strokes));
            break;
        case 'D':
        case 'd':
            // The reset joins the key's gesture, which lasts until key up.
            BeginKeyGesture();
            m_control.ResetToDefault();
            break;
        case 'E':
        case 'e':
            m_dialog.Open(m_widget, m_control);
            break;
        default:
            break;
        }
        break;
    case GUI::eKeyUp:
    case GUI::eKeyRight:
        Step(static_cast<float>(strokes));
        break;
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
        Step(static_cast<float>(-strokes));
        break;
    case GUI::eKeyPageUp:
        PageStep(strokes);
        break;
    case GUI::eKeyPageDown:
        PageStep(-strokes);
        break;
    // The ends of the travel, as the arrows go by position (whatever the reverse setting).
    case GUI::eKeyHome:
        MoveTo(0.0f);
        break;
    case GUI::eKeyEnd:
        MoveTo(1.0f);
        break;
    default:
        break;
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    // Shift is an accepted key too: letting it go while an arrow is held ends the gesture, and the
    // arrow's next repeat begins another.
    if (AcceptsKey(event))
        EndKeyGesture();
    CKeyboardTarget::OnKeyUp(event);
}

void CParamKnobKeyboardControl::OnFocusLost(const GUI::IEvent& event)
{
    // The key up will go elsewhere.
    EndKeyGesture();
    CKeyboardTarget::OnFocusLost(event);
}

// Home, End and Shift are left out here and added by AcceptsKey. A key newly handled in OnKeyDown
// has to be accepted by one of the two, or its release will not end the gesture.
bool IsParamEditKey(const GUI::IKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case GUI::eKeyUp:
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
    case GUI::eKeyRight:
    case GUI::eKeyPageUp:
    case GUI::eKeyPageDown:
        return true;
    case GUI::eKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
        case '-':
        case 'D':
        case 'E':
        case 'd':
        case 'e':
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    const GUI::EKeyCode code = event.GetKeyCode();
    if (code == GUI::eKeyShift || code == GUI::eKeyHome || code == GUI::eKeyEnd || IsParamEditKey(event))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
