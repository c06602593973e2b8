#pragma once

// The observable states that pick a skin widget's state image. A pushable widget (knob, slider,
// button) shows one of five images, an inactive-capable widget (meter) one of two; each state
// follows its owner light widget's enabled, mouse-over and focus condition, and the pushable one
// also a pushed flag the widget's mouse control sets while the widget is held. The numbers are
// the indexes of the images in every state image catalog. The owner outlives its state, which is
// one of its members. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

namespace PushableWidget {
enum EStateValue
{
    eDisabled = 0,
    eNormal = 1,
    eFocus = 2,
    eHover = 3,
    ePushed = 4,
    eStateCount = 5
};
} // namespace PushableWidget

namespace InactiveWidget {
enum EStateValue
{
    eInactive = 0,
    eActive = 1,
    eStateCount = 2
};
} // namespace InactiveWidget

// Disabled wins over pushed, pushed over hover, hover over focus. The value is an int so that
// the state image drawings (which take any int state) can observe it.
class CPushableWidgetState : public Core::TValue<int>, public virtual Core::IUpdate
{
public:
    explicit CPushableWidgetState(GUI::CLightWidget& owner);
    CPushableWidgetState(const CPushableWidgetState&) = delete;
    CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;
    ~CPushableWidgetState() override;

    void Update() override;
    bool IsPushed() const { return m_pushed; }
    void SetPushed(bool pushed);

private:
    Core::TCommand<CPushableWidgetState> m_update;
    GUI::CLightWidget& m_owner;
    bool m_pushed = false;
};

// Active while the owner is enabled.
class CInactiveWidgetState : public Core::TValue<int>, public virtual Core::IUpdate
{
public:
    explicit CInactiveWidgetState(GUI::CLightWidget& owner);
    CInactiveWidgetState(const CInactiveWidgetState&) = delete;
    CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;
    ~CInactiveWidgetState() override;

    void Update() override;

private:
    Core::TCommand<CInactiveWidgetState> m_update;
    GUI::CLightWidget& m_owner;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
