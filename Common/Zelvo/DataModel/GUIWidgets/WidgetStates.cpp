/*
 * Each state listens to its owner light widget's state value and works its own int value out again
 * on every change. The constructor subscribes and then calls Update once, the destructor
 * unsubscribes, and whoever observes the inherited value sees the result.
 */
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CPushableWidgetState::CPushableWidgetState(GUI::CLightWidget& owner)
    : Core::TValue<int>(PushableWidget::eNormal), m_update(this, &CPushableWidgetState::Update), m_owner(owner)
{
    m_owner.GetStateValue().GetValueChangedEvent().AddListener(&m_update);
    Update();
}

CPushableWidgetState::~CPushableWidgetState()
{
    m_owner.GetStateValue().GetValueChangedEvent().RemoveListener(&m_update);
}

void CPushableWidgetState::Update()
{
    int state = PushableWidget::eNormal;
    // The order of the tests is the priority. A widget disabled while held shows eDisabled, but
    // m_pushed stays set, so enabling it again shows ePushed.
    if (!m_owner.IsEnabled())
        state = PushableWidget::eDisabled;
    else if (m_pushed)
        state = PushableWidget::ePushed;
    else if (m_owner.IsMouseOver())
        state = PushableWidget::eHover;
    else if (m_owner.HasFocus())
        state = PushableWidget::eFocus;
    SetValue(state);
}

void CPushableWidgetState::SetPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    // The pushed flag is no part of the owner's state value, so no event announces it and Update
    // has to be called here.
    m_pushed = pushed;
    Update();
}

CInactiveWidgetState::CInactiveWidgetState(GUI::CLightWidget& owner)
    : Core::TValue<int>(InactiveWidget::eActive), m_update(this, &CInactiveWidgetState::Update), m_owner(owner)
{
    m_owner.GetStateValue().GetValueChangedEvent().AddListener(&m_update);
    Update();
}

CInactiveWidgetState::~CInactiveWidgetState()
{
    m_owner.GetStateValue().GetValueChangedEvent().RemoveListener(&m_update);
}

void CInactiveWidgetState::Update()
{
    SetValue(m_owner.IsEnabled() ? InactiveWidget::eActive : InactiveWidget::eInactive);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
