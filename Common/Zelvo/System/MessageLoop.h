#pragma once

// A worker thread that runs commands posted to it by other threads, one at a time and in order,
// and runs periodic timer commands between them.
//
// Posting: InvokeAsync appends to the queue; InvokeSync inserts at the front, so it overtakes
// every queued asynchronous command, and waits until its command ran (at once when called on the
// loop thread itself). A stopped loop accepts posts and keeps them for when it runs again; a
// synchronous post to it blocks until then. Clear and destruction discard queued commands unrun
// and release the synchronous callers among them, whose InvokeSync then returns false.
//
// Timers: a timer's next tick is due one period after its previous tick started; ticks that fall
// due while the loop is busy are not accumulated. RemoveTimer and Clear from another thread wait
// for a running tick of the removed timer to finish; on the loop thread (a tick removing itself)
// they do not wait, and the entry is released once the tick returned. Commands and ticks run with
// no loop lock held, so they may post, add or remove timers on the same loop, while other threads
// do the same, without any order of locks to get wrong.

#include "Zelvo/System/CriticalSection.h"
#include "Zelvo/System/Events.h"
#include "Zelvo/System/Thread.h"
#include "Zelvo/System/ThreadInvoker.h"
#include "Zelvo/System/TimerProvider.h"
#include "Zelvo/System/TimerSerializer.h"

#include <atomic>
#include <deque>
#include <list>
#include <unordered_map>
#include <vector>

namespace Zelvo {
namespace System {

class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider
{
public:
    // Stopped, with no posts and no timers.
    CMessageLoop();
    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;
    // Stops the loop, then discards what is left as Clear does.
    ~CMessageLoop() override;

    // Returns once the loop thread runs. After a Stop made on the loop thread, from that thread
    // (the same command) or from another while the loop winds down, the loop goes on running.
    bool Start();
    // From another thread, ends the loop after its current step and joins its thread; on the loop
    // thread, only lets the loop end after the current step. Start and Stop come from one
    // controlling thread at a time, or from the loop's own commands.
    void Stop();
    bool IsActive() const { return loopActive.load(); }

    // True once the command ran; false when it was discarded unrun by Clear or destruction.
    bool InvokeSync(Core::ICommand* command, bool owned) override;
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    // A null command is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // With destroy, deletes the command and nulls the variable even when it was not registered.
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    // Registers timers that this loop multiplexes at multiples of 10 ms.
    CTimerSerializer& GetTimerSerializer() { return timerSerializer; }

    // Discards every queued command unrun (deleting owned ones) and every timer.
    void Clear();

private:
    struct CSyncCompletion;
    struct CQueueItem;
    struct CTimerEntry;

    void Run();
    // Loop thread: whether the loop is to go on; once it answers false, the loop ends and a Start
    // joins its thread before starting another.
    bool GoesOn();
    // Runs queued commands and due timers until neither is left; false when asked to stop.
    bool Dispatch();
    bool RunQueuedCommand();
    bool RunDueTimer();
    // Finds the timers that are due and returns how long the loop may sleep (-1: no limit).
    int ComputeWaitTime();

    bool IsLoopThread();
    // Under timerLock: takes the entry out of timers and dueTimers. Returns true when the caller
    // may delete it. When its tick is running, the loop deletes it once the tick returned; a
    // caller on another thread then has tickDone set at that moment and mustWait set to true.
    bool DetachTimer(CTimerEntry* entry, CEvent& tickDone, bool& mustWait);

    CCriticalSection queueLock;
    std::deque<CQueueItem*> queue;
    std::unordered_map<Core::ICommand*, CTimerEntry*> timers;
    std::list<CTimerEntry*> dueTimers;
    CCriticalSection timerLock;
    std::atomic<bool> runRequested;
    std::atomic<bool> loopActive;
    CWaitableEvent wakeEvent;
    CEvent startedEvent;
    CCommandThread thread;
    // Loop thread only.
    int waitTime;
    // Guards the loop's decision to end against a Start that would have it go on.
    CCriticalSection runLock;
    // Guarded by runLock: the loop thread has decided to end and runs no more commands.
    bool loopEnding;
    // Guarded by timerLock: the entry whose tick is running (null between ticks), and the events
    // of the removers on other threads that wait for that tick to end. Each remover waits on an
    // event of its own, so that no later tick can take back the signal it is owed.
    CTimerEntry* runningTimer;
    std::vector<CEvent*> tickWaiters;
    CTimerSerializer timerSerializer;
};

// A message loop that runs from its construction.
class CMessageLoopThread : public CMessageLoop
{
public:
    CMessageLoopThread() { Start(); }
};

} // namespace System
} // namespace Zelvo
