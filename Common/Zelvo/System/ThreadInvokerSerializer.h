#pragma once

// A thread invoker that collects asynchronous commands and runs them all, in order, on the next
// tick of a timer, so that a burst of posts costs one pass on the receiving thread. Synchronous
// calls bypass the queue and go to a synchronous invoker of the same thread. The queue runs only
// while the serializer is started; posts made while stopped wait for the next start.
//
// InvokeAsync may come from any thread. Lock order: runLock before queueLock; commands run with
// queueLock released.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/System/CriticalSection.h"
#include "Zelvo/System/ThreadInvoker.h"
#include "Zelvo/System/TimerProvider.h"

#include <atomic>
#include <deque>

namespace Zelvo {
namespace System {

class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 private virtual Core::ICommand,
                                 public virtual Core::IRefreshTime
{
public:
    CThreadInvokerSerializer(IThreadInvoker* syncInvoker, ITimerProvider* provider, int refreshTime);
    CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
    CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;
    // Stops (unregistering from the provider) when still started, then clears.
    ~CThreadInvokerSerializer() override;

    bool InvokeSync(Core::ICommand* command, bool owned) override;
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    void Start();
    void Stop();
    // Discards every queued command unrun (deleting owned ones).
    void Clear();

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() override { return refreshTime; }

private:
    using CItem = Core::TOwnership<Core::ICommand>;

    // The provider's tick: runs the queue, including commands posted while it runs.
    void Execute() override;
    CItem* TakeFirst();
    void Register();
    void Unregister();

    std::deque<CItem*> queue;
    ITimerProvider* provider;
    IThreadInvoker* syncInvoker;
    CCriticalSection queueLock;
    CCriticalSection runLock;
    int refreshTime;
    std::atomic<bool> started;
};

} // namespace System
} // namespace Zelvo
