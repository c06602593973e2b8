/*
 * Tests a stopwatch first on a clock moved by hand, so elapsed milliseconds can be compared
 * exactly, and then on its default clock, where only the order of two readings is predictable.
 */
#include "Zelvo/System/PreciseCPUWatch.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace PreciseCPUWatchTests {

using Zelvo::System::CPreciseCPUWatch;
using ZelvoTest::CFakeClock;

namespace {

TEST(PreciseCPUWatch, MeasuresOnTheClockItIsGivenAndKeepsWhatElapsedBefore)
{
    CFakeClock clock;
    CPreciseCPUWatch watch;
    watch.SetClockSource(&clock);
    watch.Start();
    clock.AdvanceMs(250.0);
    EXPECT_DOUBLE_EQ(250.0, watch.GetElapsedTime());
    watch.Stop();
    clock.AdvanceMs(100.0);
    EXPECT_DOUBLE_EQ(250.0, watch.GetElapsedTime()) << "stopped";

    CFakeClock later;
    later.now = 5;
    // Starting again drops the 250 ms of the first run, so 40 is expected below and not 290.
    watch.Start();
    clock.AdvanceMs(40.0);
    watch.SetClockSource(&later);
    EXPECT_DOUBLE_EQ(40.0, watch.GetElapsedTime()) << "a clock reading less than the old one";
    later.AdvanceMs(10.0);
    EXPECT_DOUBLE_EQ(50.0, watch.GetElapsedTime());
}

TEST(PreciseCPUWatch, RunsOnTheMonotonicClockByDefault)
{
    CPreciseCPUWatch watch;
    EXPECT_EQ(0u, watch.GetElapsed());
    watch.Start();
    const uint64_t first = watch.GetElapsed();
    // Two readings may fall on the same clock value, so equality has to pass too.
    EXPECT_GE(watch.GetElapsed(), first);
    EXPECT_TRUE(watch.IsRunning());
}

} // namespace

} // namespace PreciseCPUWatchTests
