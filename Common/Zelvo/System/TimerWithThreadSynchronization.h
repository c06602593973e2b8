#pragma once

// A timer provider whose ticks are measured by one provider (a timing thread) and delivered to
// another thread through that thread's invoker, without piling up posts when the receiving thread
// is slow: each timer has at most one post pending, and while a post stays pending, one further
// post after 16 skipped ticks (one post per 17 ticks).
//
// AddTimer, RemoveTimer, the delivered ticks and destruction run on the receiving thread.
// Destruction unregisters every timer from the measuring provider first; posts still pending on
// the receiving thread then do nothing.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/System/CriticalSection.h"
#include "Zelvo/System/ThreadInvoker.h"
#include "Zelvo/System/TimerProvider.h"

#include <atomic>
#include <memory>
#include <unordered_map>

namespace Zelvo {
namespace System {

class CTimerWithThreadSynchronization : public virtual ITimerProvider
{
public:
    // Registered on the measuring provider in place of a command: posts its ticks.
    class CThreadSyncCommandAdapter : public virtual Core::ICommand
    {
    public:
        CThreadSyncCommandAdapter(Core::ICommand* command, CTimerWithThreadSynchronization* owner);

        // On the timing thread.
        void Execute() override;
        // On the receiving thread, when a posted tick arrives.
        void SetReady();

    private:
        Core::ICommand* command;
        CTimerWithThreadSynchronization* owner;
        bool ready;
        CCriticalSection lock;
        // Timing thread only.
        int skippedTicks;
    };

    CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* invoker);
    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;
    ~CTimerWithThreadSynchronization() override;

    // A null command is ignored; a registered one only changes its period.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    // A posted tick, on the receiving thread: runs the command unless its timer was removed.
    void OnSyncTick(Core::ICommand* command);

    // Ticks skipped while a post is pending before one more post is made anyway.
    static const int maxSkippedTicks = 16;

private:
    class CSyncTick;
    // Shared with the posted ticks, so that a tick delivered after the owner's destruction can
    // tell that the owner is gone.
    struct CLifeline
    {
        std::atomic<CTimerWithThreadSynchronization*> owner;
    };

    void Post(Core::ICommand* command);

    ITimerProvider* provider;
    IThreadInvoker* invoker;
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> adapters;
    std::shared_ptr<CLifeline> lifeline;
};

} // namespace System
} // namespace Zelvo
