#include "Zelvo/DataModel/GUIWidgets/ParamButtons.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

namespace {

// Return, the arrows and the page keys: one step of a button, the hold of a switch.
bool IsStepKey(const GUI::IKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case GUI::eKeyReturn:
    case GUI::eKeyUp:
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
    case GUI::eKeyRight:
    case GUI::eKeyPageUp:
    case GUI::eKeyPageDown:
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
    // The pushed flag rather than the image shown: a button disabled while held shows the
    // disabled image, and letting it go must still end its gesture.
    if (pushed == m_state.IsPushed())
        return;
    if (pushed)
        m_control.BeginCapture();
    else
    {
        if (step)
            Step();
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

void CButtonUserControl::Step()
{
    const int positions = static_cast<int>(m_control.GetVisiblePositionCount());
    if (positions <= 1)
        return;
    const float last = static_cast<float>(positions - 1);
    const int index = static_cast<int>(static_cast<double>(m_control.GetPosition() * last) + 0.5);
    if (static_cast<float>(index) < last)
        m_control.SetPosition(static_cast<float>(index + 1) / last);
    else if (m_loop)
        m_control.SetPosition(0.0f);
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
    CHoldKeysUserControl::OnKeyDown(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsCharacter(event, 'd') || CHoldKeysUserControl::AcceptsKey(event);
}

bool CButtonUserControl::IsHoldKey(const GUI::IKeyEvent& event) const
{
    return IsStepKey(event);
}

void CButtonUserControl::PushByKey()
{
    SetPushed(true, true);
}

void CButtonUserControl::LetGoByKey(bool counts)
{
    // A leave that came first ended the push without a step; then there is nothing to step.
    SetPushed(false, counts);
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
    return IsStepKey(event);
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
