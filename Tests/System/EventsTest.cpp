#include "Zelvo/System/Events.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace EventsTests {

using Zelvo::System::CEvent;
using Zelvo::System::CWaitableEvent;
using namespace ZelvoTest;

namespace {

// A wait that takes the signal it expects returns at once; one that times out instead takes this
// long, longer than anything a busy machine delays a thread by.
const int kHungMs = 60000;

// Milliseconds that call took.
template <class F>
long long Timed(F call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Two threads that wait without limit on one event and count themselves when woken.
template <class E>
class CTwoWaiters
{
public:
    explicit CTwoWaiters(E& event)
        : event(event), first([this] { Wait(); }), second([this] { Wait(); })
    {
    }
    ~CTwoWaiters()
    {
        // Releases a waiter that a failed expectation left behind.
        while (woken < 2)
        {
            event.Set();
            SleepMs(1);
        }
        first.join();
        second.join();
    }

    std::atomic<int> woken{0};

private:
    void Wait()
    {
        event.Wait(-1);
        ++woken;
    }

    E& event;
    std::thread first;
    std::thread second;
};

TEST(EventsTest, SignalledEventReleasesEveryWaitUntilReset)
{
    CEvent event(true);
    EXPECT_LT(Timed([&] {
                  EXPECT_TRUE(event.Wait(-1));
                  EXPECT_TRUE(event.Wait(0));
                  EXPECT_TRUE(event.Wait(kHungMs));
              }),
              kHungMs);

    EXPECT_TRUE(event.Reset());
    // A time-out also reports true.
    EXPECT_GE(Timed([&] { EXPECT_TRUE(event.Wait(30)); }), 29);
}

TEST(EventsTest, SetWakesEveryWaiter)
{
    CEvent event(false);
    CTwoWaiters<CEvent> waiters(event);
    SleepMs(10);
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(WaitUntil([&] { return waiters.woken == 2; }));
}

TEST(EventsTest, WaitableEventZeroWaitTimesOutAndStaysUnsignalled)
{
    CWaitableEvent event(false);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_GE(Timed([&] { EXPECT_TRUE(event.Wait(30)); }), 29);
}

TEST(EventsTest, WaitableEventTwoSetsAreTakenByOneWait)
{
    CWaitableEvent event(false);
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Set());
    EXPECT_LT(Timed([&] { EXPECT_TRUE(event.Wait(kHungMs)); }), kHungMs);
    EXPECT_GE(Timed([&] { EXPECT_TRUE(event.Wait(30)); }), 29);
}

TEST(EventsTest, WaitableEventInfiniteWaitTakesTheSignal)
{
    CWaitableEvent event(false);
    std::thread setter([&] {
        SleepMs(10);
        event.Set();
    });
    EXPECT_TRUE(event.Wait(-1));
    setter.join();
    EXPECT_GE(Timed([&] { event.Wait(30); }), 29);
}

TEST(EventsTest, WaitableEventSignalArrivingDuringATimedWaitIsKeptForTheNextWait)
{
    // Only a Set that arrives while the first Wait waits shows the rule. On a busy machine it may
    // arrive before that Wait begins, which then takes it; such a round is tried again.
    bool kept = false;
    for (int round = 0; round < 10 && !kept; ++round)
    {
        CWaitableEvent event(false);
        std::thread setter([&] {
            SleepMs(10);
            event.Set();
        });
        EXPECT_LT(Timed([&] { EXPECT_TRUE(event.Wait(kHungMs)); }), kHungMs);
        setter.join();
        kept = Timed([&] { EXPECT_TRUE(event.Wait(500)); }) < 250;
        if (kept)
        {
            EXPECT_GE(Timed([&] { event.Wait(30); }), 29);
        }
    }
    EXPECT_TRUE(kept);
}

TEST(EventsTest, WaitableEventSetWakesOneWaiterAtATime)
{
    CWaitableEvent event(false);
    CTwoWaiters<CWaitableEvent> waiters(event);
    SleepMs(10);
    event.Set();
    ASSERT_TRUE(WaitUntil([&] { return waiters.woken == 1; }));
    SleepMs(20);
    EXPECT_EQ(1, waiters.woken);
    event.Set();
    EXPECT_TRUE(WaitUntil([&] { return waiters.woken == 2; }));
}

} // namespace

} // namespace EventsTests
