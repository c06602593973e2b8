/*
 * Builds both events on one flag, guarded by a mutex and announced through a condition variable.
 * Set raises the flag and wakes waiters; Wait takes the mutex, then sleeps in WaitSignalled or
 * WaitFor, which give the mutex up only while asleep. The two classes differ in how many waiters
 * they wake and in who clears the flag.
 */
#include "Zelvo/System/Events.h"

#include <cerrno>
#include <ctime>

namespace Zelvo {
namespace System {

namespace {

class CLockedMutex
{
public:
    explicit CLockedMutex(pthread_mutex_t& mutex) : mutex(mutex) { pthread_mutex_lock(&mutex); }
    ~CLockedMutex() { pthread_mutex_unlock(&mutex); }

private:
    pthread_mutex_t& mutex;
};

timespec DeadlineAfter(int milliseconds)
{
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // Keeps the nanoseconds below one second, as a timed wait requires: 2500 ms after 10.7 s gives
    // 12 s and 1200000000 ns, carried to 13 s and 200000000 ns.
    if (deadline.tv_nsec > 999999999L)
    {
        deadline.tv_nsec -= 1000000000L;
        deadline.tv_sec += 1;
    }
    return deadline;
}

} // namespace

CEventCondition::CEventCondition(bool initial)
    : signalled(initial)
{
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // Must be the clock DeadlineAfter reads; the deadline would otherwise be compared with an
    // unrelated time.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&condition, &attributes);
    pthread_condattr_destroy(&attributes);
    pthread_mutex_init(&mutex, nullptr);
}

CEventCondition::~CEventCondition()
{
    pthread_cond_destroy(&condition);
    pthread_mutex_destroy(&mutex);
}

bool CEventCondition::Signal(bool wakeAll)
{
    CLockedMutex locked(mutex);
    // Changed under the mutex, so a waiter cannot miss it between testing the flag and falling
    // asleep.
    signalled = true;
    return (wakeAll ? pthread_cond_broadcast(&condition) : pthread_cond_signal(&condition)) == 0;
}

bool CEventCondition::WaitSignalled()
{
    while (!signalled)
    {
        if (pthread_cond_wait(&condition, &mutex) != 0)
            return false;
    }
    return true;
}

bool CEventCondition::WaitFor(int milliseconds)
{
    // Computed once before the loop, so that spurious wake-ups do not prolong the wait.
    const timespec deadline = DeadlineAfter(milliseconds);
    while (!signalled)
    {
        const int result = pthread_cond_timedwait(&condition, &mutex, &deadline);
        if (result == ETIMEDOUT)
            return true;
        if (result != 0)
            return false;
    }
    return true;
}

CEvent::CEvent(bool initial)
    : CEventCondition(initial)
{
}

bool CEvent::Set()
{
    return Signal(true);
}

bool CEvent::Reset()
{
    CLockedMutex locked(mutex);
    signalled = false;
    return true;
}

bool CEvent::Wait(int milliseconds)
{
    CLockedMutex locked(mutex);
    if (milliseconds < 0)
        return WaitSignalled();
    return WaitFor(milliseconds);
}

CWaitableEvent::CWaitableEvent(bool initial)
    : CEventCondition(initial)
{
}

bool CWaitableEvent::Set()
{
    return Signal(false);
}

bool CWaitableEvent::Wait(int milliseconds)
{
    CLockedMutex locked(mutex);
    if (signalled)
    {
        signalled = false;
        return true;
    }
    if (milliseconds >= 0)
        return WaitFor(milliseconds);
    if (!WaitSignalled())
        return false;
    // The mutex is held again after the wait, so no second waiter can take the same signal.
    signalled = false;
    return true;
}

} // namespace System
} // namespace Zelvo
