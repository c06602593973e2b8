/*
 * Checks a link that lets a target parameter follow its source over time. A source change starts a
 * glide; each timer tick reads the clock and writes the next value, until the end value is reached
 * or the glide is stopped. A gesture's begin passes straight to the target, but its end waits for
 * a running glide. The fixture supplies a fake clock and timer, and Step advances both in the
 * order a tick needs.
 */
#include "Zelvo/DataModel/Objects/CaptureParamTimeLink.h"

#include "DataModel/ParamTestHelpers.h"
#include "Support/EventRecorder.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace CaptureParamTimeLinkTests {

using namespace Zelvo::DataModel::Objects;
using ZelvoTest::CFakeClock;
using ZelvoTest::CFakeTimerProvider;

namespace {

// A link from a 0..1 source to a 0..1 target on a timer and a clock the test moves.
class TimeLink : public ::testing::Test
{
protected:
    TimeLink()
    {
        link.GetClock().SetClockSource(&clock);
        // Source and target both stand at 0, so enabling starts no glide and each test begins at
        // rest.
        link.SetEnabled(true);
    }
    ~TimeLink() override { link.Disconnect(); }

    // Advances the clock by one period and ticks; returns the target's value.
    float Step(double milliseconds = 50.0)
    {
        // The tick computes the position from elapsed time, so the clock has to be moved first.
        clock.AdvanceMs(milliseconds);
        timers.Tick();
        return target.GetValue();
    }

    // The link uses the members above it, so it is declared last and destroyed before them.
    CFakeClock clock;
    CFakeTimerProvider timers;
    CTestParam source{0.0f, 1.0f, 0.0f};
    CTestParam target{0.0f, 1.0f, 0.0f};
    CCaptureParamTimeLink link{timers, &source, &target};
};

TEST_F(TimeLink, TicksFromConstructionToDestructionAtItsPeriod)
{
    CFakeTimerProvider provider;
    {
        // The timer registration belongs to the link's lifetime and needs neither parameters nor
        // the enabled state.
        CCaptureParamTimeLink idle(provider);
        ASSERT_EQ(1u, provider.registered.size());
        EXPECT_EQ(50, provider.registered.begin()->second);
        EXPECT_EQ(50, idle.GetRefreshTime());
        const int adds = provider.addCount;
        idle.SetRefreshTime(50);
        EXPECT_EQ(adds, provider.addCount) << "the same period changes nothing";
        idle.SetRefreshTime(20);
        EXPECT_EQ(20, provider.registered.begin()->second);
        idle.SetRefreshTime(0);
        EXPECT_EQ(1, provider.registered.begin()->second) << "below 1 ms counts as 1 ms";
        idle.SetRefreshTime(-5);
        EXPECT_EQ(1, idle.GetRefreshTime());
    }
    EXPECT_TRUE(provider.registered.empty());
}

TEST_F(TimeLink, AGlideOverTheDefaultDurationRisesOncePerTickAndEndsExactlyAtTheEnd)
{
    source.SetValue(1.0f);
    EXPECT_TRUE(link.IsGliding());
    EXPECT_EQ(0.0f, target.GetValue()) << "nothing moves before the first tick";
    std::vector<float> steps;
    // The limit of 20 ends the loop even if the glide never does.
    while (link.IsGliding() && steps.size() < 20)
        steps.push_back(Step());
    ASSERT_EQ(5u, steps.size());
    // Each 50 ms step is one fifth of the default 250 ms.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_FLOAT_EQ(expected[i], steps[i]) << i;
    EXPECT_EQ(1.0f, steps.back()) << "exactly the end value";
    const int writes = target.setCalls;
    Step();
    EXPECT_EQ(writes, target.setCalls) << "an idle tick writes nothing";
}

TEST_F(TimeLink, ADurationOfZeroOrLessWritesInsideTheSourcesNotification)
{
    float seen = -1.0f;
    CEventRecorder events;
    // The listener reads the target during the source's own notification, so seen matches the goal
    // only if the link has written by then and not on a later tick.
    events.Listen(source.GetValueChangedEvent(), "source", [&] { seen = target.GetValue(); });
    for (int duration : {0, -40})
    {
        link.SetDuration(duration);
        EXPECT_EQ(0.0, link.GetDuration());
        // Picks the end of the range away from the target, so each pass makes a real change: up to
        // 1 first, then back to 0.
        const float goal = target.GetValue() < 0.5f ? 1.0f : 0.0f;
        source.SetValue(goal);
        EXPECT_EQ(goal, seen) << duration;
        EXPECT_FALSE(link.IsGliding());
    }
    link.Disconnect();
}

TEST_F(TimeLink, ValuesOutsideTheTargetsRangeGlideToTheNearestBound)
{
    CTestParam wide(-10.0f, 10.0f, 0.0f);
    link.SetSource(&wide);
    // 5 lies above the target's range, so this starts a glide towards 1, the nearest bound.
    wide.SetValue(5.0f);
    link.SetDuration(0);
    wide.SetValue(7.0f);
    EXPECT_EQ(1.0f, target.GetValue());
    wide.SetValue(-7.0f);
    EXPECT_EQ(0.0f, target.GetValue());
    const int writes = target.setCalls;
    wide.SetValue(-8.0f);
    EXPECT_EQ(writes, target.setCalls) << "the clamped value equals the target's: nothing starts";
    EXPECT_FALSE(link.IsGliding());
    // wide is a local that dies before the fixture's link, so the link has to let go of it here.
    link.Disconnect();
}

TEST_F(TimeLink, ANewChangeDuringAGlideRestartsFromWhereTheTargetStands)
{
    source.SetValue(1.0f);
    Step();
    Step();
    EXPECT_FLOAT_EQ(0.4f, target.GetValue());
    source.SetValue(0.0f);
    // The new glide takes the full 250 ms again, so the first step removes one fifth of 0.4, which
    // is 0.08.
    EXPECT_FLOAT_EQ(0.32f, Step()) << "0.4 to 0 with a fresh clock: one fifth of the way";
}

TEST_F(TimeLink, AnotherWriterReachingTheEndStopsTheGlideWithoutAWrite)
{
    source.SetValue(1.0f);
    Step();
    target.SetValue(1.0f);
    const int writes = target.setCalls;
    // This tick finds the target already at the end value, so it closes the glide without writing.
    Step();
    EXPECT_FALSE(link.IsGliding());
    EXPECT_EQ(writes, target.setCalls);
}

TEST_F(TimeLink, TheEndOfAGestureDuringAGlideReachesTheTargetWhenTheGlideEnds)
{
    source.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
    source.SetValue(1.0f);
    source.EndCapture();
    EXPECT_TRUE(target.IsCaptured()) << "the glide is still running";
    // Four steps reach 200 of 250 ms, so the gesture is still open; the fifth ends the glide and
    // passes the end on, once.
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_TRUE(target.IsCaptured());
    Step();
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_EQ(1, target.endCalls);
}

TEST_F(TimeLink, TheEndOfAGestureWithNoGlideRunningReachesTheTargetAtOnce)
{
    source.BeginCapture();
    source.SetValue(1.0f);
    for (int i = 0; i < 5; ++i)
        Step();
    ASSERT_FALSE(link.IsGliding());
    source.EndCapture();
    EXPECT_FALSE(target.IsCaptured());

    source.BeginCapture();
    source.SetValue(0.5f);
    source.EndCapture();
    // The target never left 1, since no tick has run, so this value leaves nothing to glide to.
    source.SetValue(1.0f);
    EXPECT_FALSE(link.IsGliding()) << "back at the target's value: the glide stops";
    EXPECT_FALSE(target.IsCaptured()) << "the pending end is passed on with it";
}

TEST_F(TimeLink, AGlideRunsToItsEndWhenTheLinkIsDisabledOrPaused)
{
    for (bool disable : {true, false})
    {
        const float goal = target.GetValue() < 0.5f ? 1.0f : 0.0f;
        source.SetValue(goal);
        Step();
        if (disable)
            link.SetEnabled(false);
        else
            link.Pause(true);
        // One step came before the switch-off and three follow here; the fifth, in the check
        // below, has to land on the goal.
        for (int i = 0; i < 3; ++i)
            Step();
        EXPECT_EQ(goal, Step()) << disable;
        EXPECT_FALSE(link.IsGliding());
        // Both states are restored whichever was changed, so the second pass starts like the
        // first.
        link.SetEnabled(true);
        link.Pause(false);
    }
}

TEST_F(TimeLink, AGlideWithoutATargetRunsOutItsTimeWithoutWriting)
{
    source.SetValue(1.0f);
    // The target is taken away in mid-glide. The five ticks still use up the duration, and the
    // former target receives no more writes.
    link.SetTarget(nullptr);
    const int writes = target.setCalls;
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(link.IsGliding());
    EXPECT_EQ(writes, target.setCalls);
}

} // namespace

} // namespace CaptureParamTimeLinkTests
