/*
 * Pairs a message loop, which measures time, with a synchronizing timer that posts the loop's
 * ticks to the invoker's thread. Adding and removing timers goes to syncTimer, while enabling and
 * disabling only start and stop the loop.
 */
#include "Zelvo/System/ThreadedTimer.h"

namespace Zelvo {
namespace System {

CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker, bool enabled)
    : syncTimer(&loop, invoker), enabled(enabled)
{
    if (enabled)
        loop.Start();
}

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* command)
{
    syncTimer.AddTimer(periodMs, command);
}

void CThreadedTimer::RemoveTimer(Core::ICommand*& command, bool destroy)
{
    syncTimer.RemoveTimer(command, destroy);
}

void CThreadedTimer::SetEnabled(bool newEnabled)
{
    // Setting the current state again neither touches the loop nor notifies listeners.
    if (newEnabled == enabled)
        return;
    enabled = newEnabled;
    if (!enabled)
        loop.Stop();
    else if (!loop.IsActive())
        loop.Start();
    enabledEvent.Notify();
}

} // namespace System
} // namespace Zelvo
