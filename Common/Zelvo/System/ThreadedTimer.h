#pragma once

// A timer provider with a timing thread of its own (a message loop) that delivers its ticks to a
// given thread through that thread's invoker, without piling up posts. It measures time only
// while enabled; timers added while it is disabled stay registered and resume when it is enabled.

#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/System/MTEventProvider.h"
#include "Zelvo/System/MessageLoop.h"
#include "Zelvo/System/TimerWithThreadSynchronization.h"

namespace Zelvo {
namespace System {

class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable
{
public:
    // invoker: the receiving thread's.
    CThreadedTimer(IThreadInvoker* invoker, bool enabled);
    CThreadedTimer(const CThreadedTimer&) = delete;
    CThreadedTimer& operator=(const CThreadedTimer&) = delete;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    // Disabling stops the timing thread and joins it.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledEvent; }

private:
    // Declared in this order so that the synchronised timer unregisters from the loop before the
    // loop stops and goes.
    CMessageLoop loop;
    CTimerWithThreadSynchronization syncTimer;
    bool enabled;
    CMTEventProvider enabledEvent;
};

} // namespace System
} // namespace Zelvo
