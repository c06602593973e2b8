/*
 * Carries timer ticks from a timing thread to a receiving thread. Each command gets an adapter,
 * which the measuring provider ticks; the adapter posts a CSyncTick through the invoker, and that
 * calls OnSyncTick, which rearms the adapter and runs the command. The adapter's ready flag,
 * guarded by its lock, links the two threads and limits the posts, while the shared lifeline lets
 * late posts see that the owner is gone.
 */
#include "Zelvo/System/TimerWithThreadSynchronization.h"

namespace Zelvo {
namespace System {

using Core::CAutoLock;
using Core::ICommand;

// The post of one tick, owned by the receiving thread's invoker.
class CTimerWithThreadSynchronization::CSyncTick : public virtual ICommand
{
public:
    CSyncTick(const std::shared_ptr<CLifeline>& lifeline, ICommand* command)
        : lifeline(lifeline), command(command)
    {
    }

    void Execute() override
    {
        // Destruction also happens on the receiving thread, so an owner found here cannot be
        // destroyed between this test and the call.
        if (CTimerWithThreadSynchronization* owner = lifeline->owner.load())
            owner->OnSyncTick(command);
    }

private:
    std::shared_ptr<CLifeline> lifeline;
    ICommand* command;
};

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    ICommand* command, CTimerWithThreadSynchronization* owner)
    : command(command), owner(owner), ready(true), skippedTicks(0)
{
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute()
{
    {
        CAutoLock guard(&lock);
        // After a post, ticks 1 to 16 are counted and dropped while it stays pending; on tick 17
        // skippedTicks is 16, the test fails and another post goes out.
        if (!ready && skippedTicks < maxSkippedTicks)
        {
            ++skippedTicks;
            return;
        }
        ready = false;
    }
    skippedTicks = 0;
    // Posting happens after the lock is released, so SetReady on the receiving thread does not
    // wait for the invoker.
    owner->Post(command);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SetReady()
{
    CAutoLock guard(&lock);
    ready = true;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider,
                                                                 IThreadInvoker* invoker)
    : provider(provider), invoker(invoker), lifeline(std::make_shared<CLifeline>())
{
    lifeline->owner.store(this);
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
    // Unregistering waits for an adapter tick running on the timing thread; after it no new post
    // can be made, and the ones still queued find the lifeline cut.
    for (auto& registered : adapters)
    {
        ICommand* adapter = registered.second;
        provider->RemoveTimer(adapter, true);
    }
    adapters.clear();
    lifeline->owner.store(nullptr);
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, ICommand* command)
{
    if (command == nullptr)
        return;
    // The map creates a null slot for a new command, which is filled below; a known command keeps
    // its adapter, and only its period is passed on again.
    CThreadSyncCommandAdapter*& adapter = adapters[command];
    if (adapter == nullptr)
        adapter = new CThreadSyncCommandAdapter(command, this);
    provider->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(ICommand*& command, bool destroy)
{
    auto found = adapters.find(command);
    if (found != adapters.end())
    {
        ICommand* adapter = found->second;
        adapters.erase(found);
        // true has the provider delete the adapter, which was allocated in AddTimer; the caller's
        // command is handled separately by destroy.
        provider->RemoveTimer(adapter, true);
    }
    DestroyRemovedTimer(command, destroy);
}

void CTimerWithThreadSynchronization::OnSyncTick(ICommand* command)
{
    if (command == nullptr)
        return;
    // The post may have been queued before its timer was removed, so the command is looked up by
    // address and not touched unless it is still registered.
    auto found = adapters.find(command);
    if (found == adapters.end())
        return;
    // Rearming comes before the command, because the command may remove its own timer, which
    // deletes the adapter and invalidates found.
    found->second->SetReady();
    command->Execute();
}

void CTimerWithThreadSynchronization::Post(ICommand* command)
{
    invoker->InvokeAsync(new CSyncTick(lifeline, command), true);
}

} // namespace System
} // namespace Zelvo
