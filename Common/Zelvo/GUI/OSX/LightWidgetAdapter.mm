#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"

#include "Zelvo/GUI/LightWidgetHost.h"

namespace Zelvo {
namespace GUI {

namespace {

ICreatableWidget* MakeLightWidgetHost(ILightWidget* root, bool owned)
{
    return new CLightWidgetAdapter(root, owned);
}

const bool hostMakerRegistered = (SetLightWidgetHostMaker(&MakeLightWidgetHost), true);

} // namespace

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, bool owned)
    : CWidgetEventsTarget(&GetBuiltInEventsHandler()), m_root(root, owned ? 1 : 0), m_inputManager(*this),
      m_mouseTarget(*root, m_inputManager), m_keyboardTarget(m_inputManager),
      m_sizeFollower(this, &CLightWidgetAdapter::FollowRootSize),
      m_enabledFollower(this, &CLightWidgetAdapter::FollowRootEnabled)
{
    SetOffscreenType(2);
    root->SetHost(this, &m_inputManager);
    root->GetEnabledEventProvider().AddListener(&m_enabledFollower);
    root->GetGraphics().GetSizeChangedEvent().AddListener(&m_sizeFollower);
    SetSize(root->GetGraphics().GetSize());
    SetEnabled(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter()
{
    m_root->GetEnabledEventProvider().RemoveListener(&m_enabledFollower);
    m_root->GetGraphics().GetSizeChangedEvent().RemoveListener(&m_sizeFollower);
    // The root must not keep pointers to this adapter or its input manager.
    if (m_root.GetOwnership() == 1)
        m_root.Reset(nullptr);
    else
        m_root->SetHost(nullptr, nullptr);
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive)
{
    m_root->SetMouseSensitive(sensitive);
    CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor)
{
    m_root->SetCursor(cursor);
}

ICursor* CLightWidgetAdapter::GetCursor()
{
    ILightWidget* hovered = m_inputManager.GetHovered();
    return hovered != nullptr ? hovered->GetCursor() : nullptr;
}

bool CLightWidgetAdapter::HitTestPoint(const Core::C2DPoint& point)
{
    return IsMouseSensitive() && HitTestLightWidgetsFromHost(*m_root, point) != nullptr;
}

void CLightWidgetAdapter::OnSize(const ISizeEvent& event)
{
    m_root->GetGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event)
{
    m_root->SetEnabled(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::FollowRootSize()
{
    SetSize(m_root->GetGraphics().GetSize());
}

void CLightWidgetAdapter::FollowRootEnabled()
{
    SetEnabled(m_root->IsEnabled());
}

} // namespace GUI
} // namespace Zelvo
