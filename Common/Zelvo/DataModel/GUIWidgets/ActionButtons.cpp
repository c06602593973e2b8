/*
 * Turns mouse and Return strokes into a pushed flag and, at the release, into a run of the
 * connected action. Push sets the flag; Release clears it and decides whether the action runs. A
 * second flag, m_pushedAtLeave, carries a push across a leave of the pointer. The widget moves its
 * enabled listener from the old action to the new one as the action pointer changes.
 */
#include "Zelvo/DataModel/GUIWidgets/ActionButtons.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* mouseTarget,
                                                   GUI::IKeyboardTarget* keyboardTarget, GUI::ILightWidget& widget,
                                                   CActionPointer& action, CPushableWidgetState& state)
    : CHoldKeysUserControl(mouseTarget, keyboardTarget), m_widget(widget), m_action(action), m_state(state)
{
}

void CActionButtonUserControl::Push()
{
    m_state.SetPushed(true);
}

void CActionButtonUserControl::Release(bool counts)
{
    // The pushed flag is cleared also for a button disabled while held (it shows the disabled
    // image), so that it does not come back pushed when enabled again; it runs nothing then.
    if (!m_state.IsPushed())
        return;
    // Read before the flag is cleared, because the shown state depends on that flag.
    const bool shownPushed = m_state.GetValue() == PushableWidget::ePushed;
    m_state.SetPushed(false);
    if (counts && shownPushed)
        if (Objects::IConstAction* action = m_action.GetPointer())
            action->Execute();
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Push();
    CMouseTarget::OnLeftButtonDown(event);
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    Release(m_widget.IsMouseOver());
    m_pushedAtLeave = false;
    CMouseTarget::OnLeftButtonUp(event);
}

void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second press of a double click comes only as this call.
    OnLeftButtonDown(event);
    // The whole stroke is played here, so the action can run at the second press; a button-up that
    // follows finds the flag cleared and runs nothing more.
    OnLeftButtonUp(event);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    // Press, leave and return with the button held: the flag comes back. After a release outside,
    // OnLeftButtonUp has cleared m_pushedAtLeave, so the button stays up.
    if (m_pushedAtLeave != m_state.IsPushed())
        m_state.SetPushed(m_pushedAtLeave);
    CMouseTarget::OnMouseEnter(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    m_pushedAtLeave = m_state.IsPushed();
    if (m_pushedAtLeave)
        m_state.SetPushed(false);
    CMouseTarget::OnMouseLeave(event);
}

bool CActionButtonUserControl::IsHoldKey(const GUI::IKeyEvent& event) const
{
    return event.GetKeyCode() == GUI::eKeyReturn;
}

void CActionButtonUserControl::PushByKey()
{
    Push();
}

void CActionButtonUserControl::LetGoByKey(bool counts)
{
    // Cleared before the action runs: it may show a menu, whose loop delivers enters and leaves.
    m_pushedAtLeave = false;
    Release(counts);
}

CActionButtonWidget::CActionButtonWidget(Objects::IConstAction& action)
    : m_action(&action), m_state(*this), m_userControl(nullptr, nullptr, *this, m_action, m_state),
      m_actionConnected(this, &CActionButtonWidget::OnActionConnected),
      m_actionDisconnecting(this, &CActionButtonWidget::OnActionDisconnecting),
      m_actionEnabled(this, &CActionButtonWidget::OnActionEnabledChanged)
{
    // The first action is in the pointer before the change listeners below are added, so
    // OnActionConnected does not run for it and its work is done here.
    action.GetEnabledEventProvider().AddListener(&m_actionEnabled);
    SetEnabled(action.IsEnabled());
    SetAutoFocus(true);
    m_action.GetAfterChangeEvent().AddListener(&m_actionConnected);
    m_action.GetBeforeChangeEvent().AddListener(&m_actionDisconnecting);
}

CActionButtonWidget::~CActionButtonWidget()
{
    m_action.GetAfterChangeEvent().RemoveListener(&m_actionConnected);
    m_action.GetBeforeChangeEvent().RemoveListener(&m_actionDisconnecting);
    // Called by hand, since the pointer's events are no longer heard: an action that outlives the
    // widget would otherwise keep a listener that is gone.
    OnActionDisconnecting();
}

void CActionButtonWidget::OnActionDisconnecting()
{
    // Runs before the change, while the pointer still gives the old action; afterwards there would
    // be no way to reach its event.
    if (Objects::IConstAction* action = m_action.GetPointer())
        action->GetEnabledEventProvider().RemoveListener(&m_actionEnabled);
}

void CActionButtonWidget::OnActionConnected()
{
    if (Objects::IConstAction* action = m_action.GetPointer())
    {
        action->GetEnabledEventProvider().AddListener(&m_actionEnabled);
        // The event tells only of later changes, so the current flag is taken over at once. With a
        // null pointer the widget keeps its last enabled state.
        SetEnabled(action->IsEnabled());
    }
}

void CActionButtonWidget::OnActionEnabledChanged()
{
    if (Objects::IConstAction* action = m_action.GetPointer())
        SetEnabled(action->IsEnabled());
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
