#pragma once

// Waitable events over a POSIX condition variable. CEvent stays signalled until it is reset and
// wakes every waiter; CWaitableEvent wakes one waiter, and a waiter that finds it signalled takes
// (clears) the signal.
//
// Wait (ms): a negative ms waits without limit and returns only once the event is signalled (or
// the wait itself fails: false). Otherwise it waits at most ms milliseconds, measured on the
// monotonic clock so that a change of the wall clock cannot stretch it, and returns true whether
// it was signalled or timed out; false only when the wait failed for another reason.

#include <pthread.h>

namespace Zelvo {
namespace System {

// The state the two events share: the flag, the mutex guarding it and the condition.
class CEventCondition
{
public:
    explicit CEventCondition(bool initial);
    CEventCondition(const CEventCondition&) = delete;
    CEventCondition& operator=(const CEventCondition&) = delete;
    virtual ~CEventCondition();

protected:
    // Sets the flag and wakes every waiter or one; true when waking succeeded.
    bool Signal(bool wakeAll);
    // Called with mutex held; they return with it held. WaitSignalled loops over spurious
    // wake-ups until signalled is set; WaitFor returns when signalled or timed out.
    bool WaitSignalled();
    bool WaitFor(int milliseconds);

    pthread_cond_t condition;
    pthread_mutex_t mutex;
    bool signalled;
};

class CEvent : private CEventCondition
{
public:
    explicit CEvent(bool initial);

    bool Set();
    bool Reset();
    // A successful wait leaves the event signalled.
    bool Wait(int milliseconds);
};

class CWaitableEvent : private CEventCondition
{
public:
    explicit CWaitableEvent(bool initial);

    bool Set();
    // An infinite wait consumes the signal it took. A timed wait consumes only a signal it finds
    // already set on entry: one that arrives during it stays for the next Wait.
    bool Wait(int milliseconds);
};

} // namespace System
} // namespace Zelvo
