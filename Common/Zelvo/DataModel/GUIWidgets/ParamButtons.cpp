#include "Zelvo/DataModel/GUIWidgets/ParamButtons.h"

#include "Zelvo/DataModel/Objects/ParamSteps.h"

#include <algorithm>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

namespace {

// Where a key moves a button: Return as a click does, the others the way they point, as they move
// a knob; false for any other key.
bool KeyMoveOf(const GUI::IKeyEvent& event, CButtonUserControl::EMove& move)
{
    switch (event.GetKeyCode())
    {
    case GUI::eKeyReturn:
        move = CButtonUserControl::eMoveNext;
        return true;
    case GUI::eKeyUp:
    case GUI::eKeyRight:
    case GUI::eKeyPageUp:
        move = CButtonUserControl::eMoveUp;
        return true;
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
    case GUI::eKeyPageDown:
        move = CButtonUserControl::eMoveDown;
        return true;
    case GUI::eKeyHome:
        move = CButtonUserControl::eMoveFirst;
        return true;
    case GUI::eKeyEnd:
        move = CButtonUserControl::eMoveLast;
        return true;
    default:
        return false;
    }
}

bool IsCharacter(const GUI::IKeyEvent& event, char character)
{
    return event.GetKeyCode() == GUI::eKeyCharacter && event.GetCharacter() == character;
}

} // namespace

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget,
                                       GUI::ILightWidget& widget, Controls::IParamControl& control,
                                       CPushableWidgetState& state)
    : CHoldKeysUserControl(mouseTarget, keyboardTarget), m_widget(widget), m_control(control), m_state(state)
{
}

void CButtonUserControl::SetPushed(bool pushed, bool step)
{
    Push(pushed, step ? eMoveNext : eMoveNone, false);
}

void CButtonUserControl::Push(bool pushed, EMove move, bool onChange)
{
    // The pushed flag rather than the image shown: a button disabled while held shows the
    // disabled image, and letting it go must still end its gesture.
    if (pushed == m_state.IsPushed())
        return;
    if (pushed && onChange)
        m_control.BeginCaptureOnChange();
    else if (pushed)
        m_control.BeginCapture();
    else
    {
        Step(move);
        m_control.EndCapture();
    }
    m_state.SetPushed(pushed);
}

void CButtonUserControl::Reset()
{
    // At the default already, the parameter hears of no gesture.
    m_control.BeginCaptureOnChange();
    m_control.ResetToDefault();
    m_control.EndCapture();
}

void CButtonUserControl::Step(EMove move)
{
    const int positions = static_cast<int>(m_control.GetVisiblePositionCount());
    if (positions <= 1 || move == eMoveNone)
        return;
    const int last = positions - 1;
    // The position the value stands for, a half going up (a switch at 0.5 is on).
    const double nearest = Objects::NearestWhole(static_cast<double>(m_control.GetPosition()) * last);
    const int index = nearest > 0.0 ? (nearest < last ? static_cast<int>(nearest) : last) : 0;
    int target = index;
    switch (move)
    {
    case eMoveNext:
        target = index < last ? index + 1 : (m_loop ? 0 : index);
        break;
    case eMoveUp:
        target = std::min(index + 1, last);
        break;
    case eMoveDown:
        target = std::max(index - 1, 0);
        break;
    case eMoveFirst:
        target = 0;
        break;
    case eMoveLast:
        target = last;
        break;
    case eMoveNone:
        break;
    }
    if (target != index)
        m_control.SetPosition(static_cast<float>(target) / static_cast<float>(last));
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    if (event.IsModifierDown(GUI::eModifierOption))
        Reset();
    else
        SetPushed(true, true);
    CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    SetPushed(false, m_widget.IsMouseOver());
    m_pushedAtLeave = false;
    CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second press of a double click comes only as this call.
    OnLeftButtonDown(event);
    OnLeftButtonUp(event);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    m_control.BeginCaptureOnChange();
    m_control.ResetToDefault();
    CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    m_control.EndCapture();
    CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    SetPushed(m_pushedAtLeave, false);
    CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    m_pushedAtLeave = m_state.IsPushed();
    SetPushed(false, false);
    CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsCharacter(event, 'd'))
        Reset();
    // The key that starts a hold gives the move: a repeat, or another key pressed meanwhile, keeps it.
    if (!IsKeyHeld())
        KeyMoveOf(event, m_keyMove);
    CHoldKeysUserControl::OnKeyDown(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsCharacter(event, 'd') || CHoldKeysUserControl::AcceptsKey(event);
}

bool CButtonUserControl::IsHoldKey(const GUI::IKeyEvent& event) const
{
    EMove move = eMoveNone;
    return KeyMoveOf(event, move);
}

void CButtonUserControl::PushByKey()
{
    // A key that moves nothing (Up on a switch that is on) sends a host nothing.
    Push(true, eMoveNone, true);
}

void CButtonUserControl::LetGoByKey(bool counts)
{
    // A leave that came first ended the push without a step; then there is nothing to step.
    Push(false, counts ? m_keyMove : eMoveNone, false);
    m_pushedAtLeave = false;
}

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* mouseTarget,
                                                   GUI::IKeyboardTarget* keyboardTarget,
                                                   Controls::IParamControl& control, CPushableWidgetState& state)
    : CHoldKeysUserControl(mouseTarget, keyboardTarget), m_control(control), m_state(state)
{
}

void CToggleSwitchUserControl::SetPushed(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (on)
    {
        m_control.BeginCapture();
        m_control.SetPosition(1.0f);
    }
    else
    {
        m_control.SetPosition(0.0f);
        m_control.EndCapture();
    }
    m_state.SetPushed(on);
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    SetPushed(true);
    CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::LetGo()
{
    SetPushed(false);
    m_onAtLeave = false;
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    LetGo();
    CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    OnLeftButtonDown(event);
    OnLeftButtonUp(event);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    SetPushed(m_onAtLeave);
    CMouseTarget::OnMouseEnter(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    m_onAtLeave = m_on;
    SetPushed(false);
    CMouseTarget::OnMouseLeave(event);
}

bool CToggleSwitchUserControl::IsHoldKey(const GUI::IKeyEvent& event) const
{
    // The keys that move a button on or onwards; those that point down or to the first position
    // point where the switch rests already.
    CButtonUserControl::EMove move = CButtonUserControl::eMoveNone;
    return KeyMoveOf(event, move) && move != CButtonUserControl::eMoveDown && move != CButtonUserControl::eMoveFirst;
}

void CToggleSwitchUserControl::PushByKey()
{
    SetPushed(true);
}

void CToggleSwitchUserControl::LetGoByKey(bool)
{
    LetGo();
}

CParamButtonWidget::CParamButtonWidget(Controls::TICaptureParam& param)
    : m_control(param), m_state(*this), m_userControl(nullptr, nullptr, *this, m_control, m_state)
{
    SetAutoFocus(true);
}

CParamToggleSwitchWidget::CParamToggleSwitchWidget(Controls::TICaptureParam& param)
    : m_control(param), m_state(*this), m_userControl(nullptr, nullptr, m_control, m_state)
{
    SetAutoFocus(true);
    m_control.SetPositionCount(2);
}

CGUIImageParamButton::CGUIImageParamButton(Controls::TICaptureParam& param)
    : CParamButtonWidget(param), m_graphics(GetControl(), GetState())
{
    ConnectGraphics();
}

CGUIImageParamButton::~CGUIImageParamButton()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
