/*
 * Turns mouse and key input on an area into relative changes of three parameters. The mouse and
 * keyboard objects hold references to the same three controls and bracket their changes in
 * captures: a drag from press to release, the wheel within one event, a key until its key up. Fine
 * mode is set on the controls before a step is worked out, because the step size depends on it.
 * The widget owns the controls and both input objects and hands each setting to both. Each mouse,
 * key down and key up handler does its own work first and then passes the event to its base class.
 */
#include "Zelvo/DataModel/GUIWidgets/ScratchPad.h"

#include "Zelvo/DataModel/GUIWidgets/ParamKnob.h"

#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

int RoundPixelRange(float range)
{
    // Rounds where a plain cast would cut off: 39.6 gives 40 and -39.6 gives -40, not 39 and -39.
    return static_cast<int>(std::lround(static_cast<double>(range)));
}

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget,
                                                 const CPadControls& controls)
    : CMouseTarget(target), m_widget(widget), m_controls(controls)
{
}

void CScratchPadMouseControl::SetXYFineMode(bool fine)
{
    // z is left out because a drag does not move it; the wheel handler sets z's fine mode for
    // itself.
    m_controls.x.SetFineMode(fine);
    m_controls.y.SetFineMode(fine);
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::eModifierOption))
    {
        // One gesture over the three parameters; each hears of it only when it changes.
        for (Controls::IParamControl* control : {&m_controls.x, &m_controls.y, &m_controls.z})
            control->BeginCaptureOnChange();
        // The resets wait until all three captures are prepared, and none is ended before the last
        // reset, so the three changes overlap as one gesture. m_dragging is not set on this path,
        // so a following drag or release does not touch x and y captures.
        for (Controls::IParamControl* control : {&m_controls.x, &m_controls.y, &m_controls.z})
            control->ResetToDefault();
        for (Controls::IParamControl* control : {&m_controls.x, &m_controls.y, &m_controls.z})
            control->EndCapture();
    }
    else
    {
        m_dragging = true;
        // Positions and pointer are remembered together as the anchor: the drag handler computes
        // each new position from this pair, not from the previous event, so a pointer that returns
        // to its start also brings back the starting values.
        m_startX = m_controls.x.GetPosition();
        m_startY = m_controls.y.GetPosition();
        m_start = m_last = event.GetPosition();
        SetXYFineMode(event.IsModifierDown(GUI::eModifierShift));
        // Read back from the controls rather than from the Shift key, so that the drag handler
        // compares like with like when it looks for a change of speed.
        m_lastFine = m_controls.x.IsFineMode() || m_controls.y.IsFineMode();
        // The drag opens its captures at the press, before any movement, unlike the resets and the
        // wheel, which use BeginCaptureOnChange.
        m_controls.x.BeginCapture();
        m_controls.y.BeginCapture();
    }
    CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (m_dragging)
    {
        SetXYFineMode(event.IsModifierDown(GUI::eModifierShift));
        const bool fine = m_controls.x.IsFineMode() || m_controls.y.IsFineMode();
        if (fine != m_lastFine)
        {
            // Shift pressed or released: the drag goes on from here at the new speed, without a jump.
            m_start = m_last;
            // The anchor moves to the last handled point and the values reached there, so only the
            // movement since then counts at the new speed. If 10 pixels have brought x from 0.5 to
            // 0.75 and Shift is down 2 pixels later, x becomes 0.75 plus those 2 pixels at fine
            // speed; with the old anchor all 12 would be rescaled.
            m_startX = m_controls.x.GetPosition();
            m_startY = m_controls.y.GetPosition();
        }
        const Core::C2DPoint point = event.GetPosition();
        // The test also keeps a zero range out of the division. With a range of 40, 10 pixels to
        // the right of a start at 0.5 give 0.5 + 10 / 40 = 0.75.
        if (m_xRange != 0.0f)
            m_controls.x.SetPosition(m_startX + static_cast<float>(point.x - m_start.x) * FineFactor(m_controls.x) /
                                                    m_xRange);
        // The subtraction is turned round against x because pointer y grows downwards while the
        // value has to rise as the pointer goes up.
        if (m_yRange != 0.0f)
            m_controls.y.SetPosition(m_startY + static_cast<float>(m_start.y - point.y) * FineFactor(m_controls.y) /
                                                    m_yRange);
        m_last = point;
        m_lastFine = fine;
    }
    CMouseTarget::OnMouseDrag(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    // An Option-click opens no drag, so its release must not end captures here.
    if (m_dragging)
    {
        m_dragging = false;
        m_controls.x.EndCapture();
        m_controls.y.EndCapture();
    }
    SetXYFineMode(event.IsModifierDown(GUI::eModifierShift));
    CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    for (Controls::IParamControl* control : {&m_controls.x, &m_controls.y, &m_controls.z})
    {
        // The capture stays open after the reset; the release of the right button ends it.
        control->BeginCaptureOnChange();
        control->ResetToDefault();
    }
    CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    for (Controls::IParamControl* control : {&m_controls.x, &m_controls.y, &m_controls.z})
        control->EndCapture();
    CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    Controls::IParamControl& z = m_controls.z;
    z.BeginCaptureOnChange();
    // Fine mode has to be set before KnobStep is called, which takes it into account. It is
    // switched off again below because the wheel has no release event that could do so.
    z.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    z.MovePosition(static_cast<float>(event.GetDelta()) * KnobStep(z, m_zRange));
    z.SetFineMode(false);
    z.EndCapture();
    CMouseTarget::OnMouseWheel(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    if (m_fineEditEnabled)
    {
        Core::C2DPoint point = event.GetPosition();
        // Converts the point in place from widget to screen coordinates, which is what the dialog
        // is given.
        GUI::LocalToScreen(m_widget, point);
        m_dialog.Open(m_widget, m_controls.z, point);
    }
    CMouseTarget::OnLeftDoubleClick(event);
}

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget,
                                                       const CPadControls& controls)
    : CKeyboardTarget(target), m_widget(widget), m_controls(controls)
{
}

void CScratchPadKeyboardControl::SetFineMode(bool fine)
{
    for (Controls::IParamControl* control : {&m_controls.x, &m_controls.y, &m_controls.z})
        control->SetFineMode(fine);
}

bool CScratchPadKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsParamEditKey(event) || CKeyboardTarget::AcceptsKey(event);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    // Comes before the switch because both step helpers read the fine mode through KnobStep.
    SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    // An event may stand for several strokes: a repeat count of 3 moves three steps at once.
    const float strokes = static_cast<float>(event.GetRepeatCount());
    // Each key is a gesture until its key up, which reaches a parameter only when it changes it.
    auto step = [](Controls::IParamControl& control, float count, float range) {
        control.BeginCaptureOnChange();
        control.MovePosition(count * KnobStep(control, range));
    };
    auto pageStep = [](Controls::IParamControl& control, float count, float range) {
        // A page is the plain step times the control's own ratio: a step of 0.025 and a ratio of 5
        // move 0.125 per stroke.
        control.BeginCaptureOnChange();
        control.MovePosition(count * (KnobStep(control, range) * control.GetPageStepRatio()));
    };
    Controls::IParamControl& z = m_controls.z;
    switch (event.GetKeyCode())
    {
    case GUI::eKeyUp:
        step(m_controls.y, strokes, m_yRange);
        break;
    case GUI::eKeyDown:
        step(m_controls.y, -strokes, m_yRange);
        break;
    case GUI::eKeyRight:
        step(m_controls.x, strokes, m_xRange);
        break;
    case GUI::eKeyLeft:
        step(m_controls.x, -strokes, m_xRange);
        break;
    case GUI::eKeyPageUp:
        pageStep(m_controls.y, strokes, m_yRange);
        break;
    case GUI::eKeyPageDown:
        pageStep(m_controls.y, -strokes, m_yRange);
        break;
    case GUI::eKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
            // A reversed z turns the sign, so two strokes of "+" at a step of 0.025 move the
            // position by -0.05, and "-" does the opposite.
            step(z, z.IsReverse() ? -strokes : strokes, m_zRange);
            break;
        case '-':
            step(z, z.IsReverse() ? strokes : -strokes, m_zRange);
            break;
        case 'D':
        case 'd':
            for (Controls::IParamControl* control : {&m_controls.x, &m_controls.y, &m_controls.z})
            {
                control->BeginCaptureOnChange();
                control->ResetToDefault();
            }
            break;
        case 'E':
        case 'e':
            if (m_fineEditEnabled)
            {
                // A key has no pointer position, so the dialog is opened at the middle of the
                // widget.
                const Core::C2DPoint size = m_widget.GetSize();
                Core::C2DPoint centre(size.x / 2, size.y / 2);
                GUI::LocalToScreen(m_widget, centre);
                m_dialog.Open(m_widget, z, centre);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (AcceptsKey(event))
        for (Controls::IParamControl* control : {&m_controls.x, &m_controls.y, &m_controls.z})
            control->EndCapture();
    SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    CKeyboardTarget::OnKeyUp(event);
}

// The light widget's own targets call these handlers and then its native-event listeners, so the
// controls wrap no further target.
CParamScratchPad::CParamScratchPad(Controls::TICaptureParam& xParam, Controls::TICaptureParam& yParam,
                                   Controls::TICaptureParam& zParam)
    : m_xControl(xParam), m_yControl(yParam), m_zControl(zParam), m_graphics(true, true),
      m_mouseControl(nullptr, *this, {m_xControl, m_yControl, m_zControl}),
      m_keyboardControl(nullptr, *this, {m_xControl, m_yControl, m_zControl})
{
    // The three controls are declared ahead of the input objects in the class, so they exist
    // before references to them are handed over; keep that order.
    ConnectGraphics();
    SetAutoFocus(true);
}

CParamScratchPad::~CParamScratchPad()
{
    // Done in the destructor body, while m_graphics still exists.
    DisconnectGraphics();
}

void CParamScratchPad::SetXPixelRange(int pixels)
{
    // Each input object keeps its own copy of the range, so both must be set or a drag and a key
    // step would differ in scale.
    m_mouseControl.SetXPixelRange(pixels);
    m_keyboardControl.SetXPixelRange(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels)
{
    m_mouseControl.SetYPixelRange(pixels);
    m_keyboardControl.SetYPixelRange(pixels);
}

void CParamScratchPad::SetZPixelRange(int pixels)
{
    m_mouseControl.SetZPixelRange(pixels);
    m_keyboardControl.SetZPixelRange(pixels);
}

int CParamScratchPad::GetXPixelRange() const
{
    // Reads the mouse object's copy, which equals the keyboard's as long as ranges are set through
    // this widget.
    return RoundPixelRange(m_mouseControl.GetXPixelRange());
}

int CParamScratchPad::GetYPixelRange() const
{
    return RoundPixelRange(m_mouseControl.GetYPixelRange());
}

int CParamScratchPad::GetZPixelRange() const
{
    return RoundPixelRange(m_mouseControl.GetZPixelRange());
}

void CParamScratchPad::SetFineEditEnabled(bool enabled)
{
    m_mouseControl.SetFineEditEnabled(enabled);
    m_keyboardControl.SetFineEditEnabled(enabled);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
