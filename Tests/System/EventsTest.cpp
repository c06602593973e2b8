#include "Zelvo/System/Events.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using Zelvo::System::CEvent;
using Zelvo::System::CWaitableEvent;
using namespace ZelvoTest;

namespace {

// Milliseconds that call took.
template <class F>
long long Timed(F call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(EventsTest, SignalledEventReleasesEveryWaitUntilReset)
{
    CEvent event(true);
    EXPECT_LT(Timed([&] {
                  EXPECT_TRUE(event.Wait(-1));
                  EXPECT_TRUE(event.Wait(0));
                  EXPECT_TRUE(event.Wait(1000));
              }),
              500);

    EXPECT_TRUE(event.Reset());
    // A time-out also reports true.
    EXPECT_GE(Timed([&] { EXPECT_TRUE(event.Wait(30)); }), 29);
}

TEST(EventsTest, SetWakesEveryWaiter)
{
    CEvent event(false);
    std::atomic<int> woken{0};
    std::thread first([&] {
        event.Wait(-1);
        ++woken;
    });
    std::thread second([&] {
        event.Wait(-1);
        ++woken;
    });
    SleepMs(10);
    EXPECT_TRUE(event.Set());
    first.join();
    second.join();
    EXPECT_EQ(2, woken);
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
    EXPECT_LT(Timed([&] { EXPECT_TRUE(event.Wait(1000)); }), 500);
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
    CWaitableEvent event(false);
    std::thread setter([&] {
        SleepMs(10);
        event.Set();
    });
    EXPECT_LT(Timed([&] { EXPECT_TRUE(event.Wait(5000)); }), 2500);
    setter.join();
    EXPECT_LT(Timed([&] { EXPECT_TRUE(event.Wait(5000)); }), 2500);
    EXPECT_GE(Timed([&] { event.Wait(30); }), 29);
}

TEST(EventsTest, WaitableEventSetWakesOneWaiterAtATime)
{
    CWaitableEvent event(false);
    std::atomic<int> woken{0};
    std::thread first([&] {
        event.Wait(-1);
        ++woken;
    });
    std::thread second([&] {
        event.Wait(-1);
        ++woken;
    });
    SleepMs(10);
    event.Set();
    ASSERT_TRUE(WaitUntil([&] { return woken == 1; }));
    SleepMs(20);
    EXPECT_EQ(1, woken);
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(2, woken);
}

} // namespace
