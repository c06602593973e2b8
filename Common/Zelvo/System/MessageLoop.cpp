/*
 * Runs posted commands and periodic timers on one worker thread. Posts and timer changes set
 * wakeEvent; Run then lets Dispatch empty the queue and the list of due timers, and
 * ComputeWaitTime refills that list and sets the next sleep. Queue, timers and the decision to end
 * each have their own lock, and commands execute outside all three. Start and Stop communicate
 * with the loop through runRequested, which GoesOn checks between steps.
 */
#include "Zelvo/System/MessageLoop.h"

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/System/PreciseCPUWatch.h"

#include <algorithm>

namespace Zelvo {
namespace System {

using Core::CAutoLock;
using Core::ICommand;
using Core::TCommand;
using Core::TOwnership;

// Where a synchronous caller waits; executed is written before done is set.
struct CMessageLoop::CSyncCompletion
{
    CEvent done{false};
    bool executed = false;

    void Complete(bool ran)
    {
        executed = ran;
        // Comes last: the waiting InvokeSync may now return, and this object on its stack goes
        // with it.
        done.Set();
    }
};

struct CMessageLoop::CQueueItem
{
    CQueueItem(ICommand* command, bool owned, CSyncCompletion* completion)
        : command(command, owned ? 1 : 0), completion(completion)
    {
    }

    TOwnership<ICommand> command;
    CSyncCompletion* completion;
};

// Guarded by timerLock, except command, which never changes.
struct CMessageLoop::CTimerEntry
{
    CPreciseCPUWatch watch;
    uint64_t period = 0;
    ICommand* command = nullptr;
    // Removed while its tick was running: deleted by the loop once the tick returned.
    bool releaseAfterTick = false;
};

CMessageLoop::CMessageLoop()
    : runRequested(false),
      loopActive(false),
      wakeEvent(false),
      startedEvent(false),
      thread(new TCommand<CMessageLoop>(this, &CMessageLoop::Run), 1, false),
      waitTime(-1),
      loopEnding(false),
      runningTimer(nullptr),
      timerSerializer(this)
{
}

CMessageLoop::~CMessageLoop()
{
    // The loop has to end first, so that no command or tick uses the queue and timers while they
    // are discarded.
    Stop();
    Clear();
}

bool CMessageLoop::Start()
{
    {
        CAutoLock guard(&runLock);
        // Running, or stopped by one of its own commands that has not returned yet: the loop goes
        // on instead of ending.
        if (loopActive.load() && !loopEnding)
        {
            runRequested.store(true);
            return true;
        }
    }
    // Never started, stopped, or past its last look at the request (never on the loop thread,
    // which is inside a command until then): its thread ends by itself and is joined first.
    thread.Wait(-1);
    // Set before the thread starts, as the new loop would otherwise find no request in GoesOn and
    // end at once.
    runRequested.store(true);
    if (thread.Start() != 0)
    {
        runRequested.store(false);
        return false;
    }
    // Run sets loopActive before this event, so a Stop that follows directly sees an active loop
    // and withdraws the request.
    startedEvent.Wait(-1);
    return true;
}

void CMessageLoop::Stop()
{
    if (loopActive.load())
    {
        runRequested.store(false);
        wakeEvent.Set();
    }
    // The loop thread cannot join itself; the join is then left to a later Start or Stop from
    // another thread.
    if (!IsLoopThread())
        thread.Wait(-1);
}

bool CMessageLoop::GoesOn()
{
    // The usual answer needs no lock. A false is checked again under runLock, so Start either gets
    // its request seen here or finds loopEnding set and joins the thread.
    if (runRequested.load())
        return true;
    CAutoLock guard(&runLock);
    // A Start after the Stop may have come meanwhile; from here on one joins the thread.
    if (runRequested.load())
        return true;
    loopEnding = true;
    return false;
}

bool CMessageLoop::IsLoopThread()
{
    return thread.IsCurrentThread();
}

bool CMessageLoop::InvokeSync(ICommand* command, bool owned)
{
    if (IsLoopThread())
    {
        // Runs in place, since waiting here for the queue would block the only thread that empties
        // it.
        TOwnership<ICommand> held(command, owned ? 1 : 0);
        if (command != nullptr)
            command->Execute();
        return true;
    }

    CSyncCompletion completion;
    {
        CAutoLock guard(&queueLock);
        // Later synchronous posts also overtake earlier ones: with A queued, posting S1 and then
        // S2 gives the order S2, S1, A.
        queue.push_front(new CQueueItem(command, owned, &completion));
    }
    wakeEvent.Set();
    completion.done.Wait(-1);
    return completion.executed;
}

bool CMessageLoop::InvokeAsync(ICommand* command, bool owned)
{
    {
        CAutoLock guard(&queueLock);
        queue.push_back(new CQueueItem(command, owned, nullptr));
    }
    wakeEvent.Set();
    return true;
}

void CMessageLoop::AddTimer(int periodMs, ICommand* command)
{
    if (command == nullptr)
        return;
    CTimerEntry* entry = new CTimerEntry;
    entry->watch.Start();
    // Periods are kept in the watch's own units, so that they compare directly with GetElapsed.
    entry->period = entry->watch.MillisecondsToUnits(periodMs);
    entry->command = command;
    {
        CAutoLock guard(&timerLock);
        auto inserted = timers.emplace(command, entry);
        if (!inserted.second)
        {
            // A command has one entry at most. Adding it again changes the period and counts from
            // now: a 1000 ms timer added again with 200 ticks 200 ms later, and a tick already due
            // is dropped.
            CTimerEntry* existing = inserted.first->second;
            existing->period = entry->period;
            existing->watch.Start();
            dueTimers.remove(existing);
            delete entry;
        }
    }
    // The loop may be sleeping without limit or past the new tick, so it has to work out its wait
    // again.
    wakeEvent.Set();
}

void CMessageLoop::RemoveTimer(ICommand*& command, bool destroy)
{
    CTimerEntry* detached = nullptr;
    CEvent tickDone(false);
    bool mustWait = false;
    {
        CAutoLock guard(&timerLock);
        auto found = timers.find(command);
        if (found != timers.end())
        {
            CTimerEntry* entry = found->second;
            if (DetachTimer(entry, tickDone, mustWait))
                detached = entry;
        }
    }
    delete detached;
    // Waits without timerLock, which RunDueTimer needs to finish the tick. The command may be
    // destroyed only after this, as the tick is still executing it.
    if (mustWait)
        tickDone.Wait(-1);
    DestroyRemovedTimer(command, destroy);
}

bool CMessageLoop::DetachTimer(CTimerEntry* entry, CEvent& tickDone, bool& mustWait)
{
    timers.erase(entry->command);
    dueTimers.remove(entry);
    if (entry != runningTimer)
        return true;
    entry->releaseAfterTick = true;
    if (!IsLoopThread())
    {
        tickWaiters.push_back(&tickDone);
        mustWait = true;
    }
    return false;
}

void CMessageLoop::Clear()
{
    std::deque<CQueueItem*> discarded;
    {
        CAutoLock guard(&queueLock);
        // Taking the whole queue at once lets the commands be deleted with no lock held, so their
        // destructors may post again.
        discarded.swap(queue);
    }
    for (CQueueItem* item : discarded)
    {
        CSyncCompletion* completion = item->completion;
        // Deleted before the caller is released, because the command may refer to things that the
        // caller destroys once InvokeSync returns.
        delete item;
        if (completion != nullptr)
            completion->Complete(false);
    }

    std::vector<CTimerEntry*> detached;
    CEvent tickDone(false);
    bool mustWait = false;
    {
        CAutoLock guard(&timerLock);
        // DetachTimer erases from timers, which would invalidate the iterator of a loop running
        // over the map itself.
        std::vector<CTimerEntry*> all;
        for (const auto& timer : timers)
            all.push_back(timer.second);
        for (CTimerEntry* entry : all)
        {
            if (DetachTimer(entry, tickDone, mustWait))
                detached.push_back(entry);
        }
    }
    for (CTimerEntry* entry : detached)
        delete entry;
    if (mustWait)
        tickDone.Wait(-1);
}

void CMessageLoop::Run()
{
    loopActive.store(true);
    startedEvent.Set();
    for (;;)
    {
        wakeEvent.Wait(waitTime);
        if (!Dispatch() || !GoesOn())
            break;
        waitTime = ComputeWaitTime();
    }
    // Makes the next Start wait for its own thread instead of passing on this run's signal.
    startedEvent.Reset();
    CAutoLock guard(&runLock);
    loopActive.store(false);
    loopEnding = false;
}

bool CMessageLoop::Dispatch()
{
    for (;;)
    {
        if (!GoesOn())
            return false;
        // One command and one due timer take turns, so a long queue does not hold back ticks
        // already listed. Timers that fall due meanwhile are listed by ComputeWaitTime after this
        // returns.
        const bool ranCommand = RunQueuedCommand();
        const bool ranTimer = RunDueTimer();
        if (!ranCommand && !ranTimer)
            return true;
    }
}

bool CMessageLoop::RunQueuedCommand()
{
    CQueueItem* item = nullptr;
    {
        CAutoLock guard(&queueLock);
        if (queue.empty())
            return false;
        item = queue.front();
        queue.pop_front();
    }
    if (ICommand* command = item->command.GetObject())
        command->Execute();
    CSyncCompletion* completion = item->completion;
    delete item;
    if (completion != nullptr)
        completion->Complete(true);
    return true;
}

bool CMessageLoop::RunDueTimer()
{
    CTimerEntry* entry = nullptr;
    {
        CAutoLock guard(&timerLock);
        if (dueTimers.empty())
            return false;
        entry = dueTimers.front();
        dueTimers.pop_front();
        // Restarted before the tick, so its duration counts towards the period: with 100 ms and a
        // tick of 30 ms, the next is due 70 ms after this one returns.
        entry->watch.Start();
        // From here on a remover leaves the entry to this tick instead of freeing it.
        runningTimer = entry;
    }
    entry->command->Execute();
    bool release = false;
    std::vector<CEvent*> waiters;
    {
        CAutoLock guard(&timerLock);
        // Cleared in the same locked step that reads the flag and takes the waiters, so a remover
        // comes either before it and is served here, or after it and frees the entry itself.
        runningTimer = nullptr;
        release = entry->releaseAfterTick;
        waiters.swap(tickWaiters);
    }
    for (CEvent* waiter : waiters)
        waiter->Set();
    if (release)
        delete entry;
    return true;
}

int CMessageLoop::ComputeWaitTime()
{
    CPreciseCPUWatch local;
    local.Start();
    bool anyTimer = false;
    int64_t smallest = 0;
    {
        CAutoLock guard(&timerLock);
        for (const auto& timer : timers)
        {
            CTimerEntry* entry = timer.second;
            // Signed, so that an overdue timer gives a negative number instead of wrapping: period
            // 100 and elapsed 130 give -30.
            int64_t remaining = static_cast<int64_t>(entry->period) - static_cast<int64_t>(entry->watch.GetElapsed());
            if (remaining <= 0)
            {
                // Waiting entries do not count down: their elapsed time stays 0 until they run.
                entry->watch.Reset();
                dueTimers.push_back(entry);
                remaining = 0;
            }
            // Entries are read at slightly different moments, so each is expressed as time since
            // local started. With 50 units left, read at 2, the candidate is 52; if the scan ends
            // at 5, the wait is 47.
            const int64_t candidate = remaining + static_cast<int64_t>(local.GetElapsed());
            smallest = anyTimer ? std::min(smallest, candidate) : candidate;
            anyTimer = true;
        }
        if (!dueTimers.empty())
            smallest = 0;
    }
    if (!anyTimer)
        return -1;
    // The clamp matters because a negative value would become huge in the unsigned conversion that
    // follows.
    const int64_t wait = std::max<int64_t>(0, smallest - static_cast<int64_t>(local.GetElapsed()));
    const double milliseconds = local.UnitsToMilliseconds(static_cast<uint64_t>(wait));
    // Rounds down, so the loop may wake slightly early; it then finds nothing due and computes the
    // short rest.
    return milliseconds < 1.0 ? 0 : static_cast<int>(milliseconds);
}

} // namespace System
} // namespace Zelvo
