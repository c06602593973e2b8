#pragma once

// An events target that passes every notification on to another target (not owned), given at
// construction. A class that wants a native widget's default handling and changes a few
// notifications derives from it, gives the widget's built-in events handler as the target and
// overrides only those. Built on no target it does nothing and accepts every new native object.

#include "Zelvo/GUI/GUIInterfaces.h"

namespace Zelvo {
namespace GUI {

class CWidgetEventsTarget : public IWidgetEventsTarget
{
public:
    explicit CWidgetEventsTarget(IWidgetEventsTarget* target) : m_target(target) {}

    void OnSize(const ISizeEvent& event) override { Forward(&IWidgetEventsTarget::OnSize, event); }
    void OnPosition(const IPositionEvent& event) override { Forward(&IWidgetEventsTarget::OnPosition, event); }
    void OnEnable(const IEnableEvent& event) override { Forward(&IWidgetEventsTarget::OnEnable, event); }
    void OnGenericEvent(const IEvent& event) override { Forward(&IWidgetEventsTarget::OnGenericEvent, event); }
    bool OnCreate(const IWindowCreateEvent& event) override { return m_target == nullptr || m_target->OnCreate(event); }
    void OnDestroy(const IEvent& event) override { Forward(&IWidgetEventsTarget::OnDestroy, event); }
    void OnMovedToWindow(const IEvent& event) override { Forward(&IWidgetEventsTarget::OnMovedToWindow, event); }

private:
    template <class Operation, class Event>
    void Forward(Operation operation, const Event& event)
    {
        if (m_target != nullptr)
            (m_target->*operation)(event);
    }

    IWidgetEventsTarget* const m_target;
};

} // namespace GUI
} // namespace Zelvo
