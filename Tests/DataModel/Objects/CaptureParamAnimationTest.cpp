/*
 * Checks an animator that accepts a goal value and moves a connected parameter towards it in timed
 * steps. A goal set on the animator passes through its time link, which writes the parameter on
 * timer ticks; a change made to the parameter from outside travels the other way and becomes the
 * goal. Edit gestures follow the same path. Time stands still unless Step moves the fake clock and
 * fires the timer, so each glide can be followed tick by tick.
 */
#include "Zelvo/DataModel/Objects/CaptureParamAnimation.h"

#include "DataModel/ParamTestHelpers.h"
#include "Support/EventRecorder.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace CaptureParamAnimationTests {

using namespace Zelvo::DataModel::Objects;
using ZelvoTest::CFakeClock;
using ZelvoTest::CFakeTimerProvider;

namespace {

// An animator driving a 0..1 parameter, on a timer and a clock the test moves.
class ParamAnimation : public ::testing::Test
{
protected:
    ParamAnimation()
    {
        // Replaces the clock's time source, so that a glide advances by the test's milliseconds
        // and not by real time.
        animator.GetTimeLink().GetClock().SetClockSource(&clock);
        param.setCalls = 0;
        events.Listen(animator.GetValueChangedEvent(), "goal");
    }

    float Step(double milliseconds = 50.0)
    {
        // The clock has to move before the tick, because the tick works out the glide's position
        // from the elapsed time.
        clock.AdvanceMs(milliseconds);
        timers.Tick();
        return param.GetValue();
    }

    // Order matters here: animator uses timers and param, so it is declared after them and
    // destroyed before them.
    CFakeClock clock;
    CFakeTimerProvider timers;
    CTestParam param{0.0f, 1.0f, 0.0f};
    CCaptureParamAnimation animator{timers, &param};
    CEventRecorder events;
};

TEST_F(ParamAnimation, TakesTheParametersValueAndDescriptionWhenConnected)
{
    CTestParam other(-10.0f, 10.0f, 4.0f);
    other.GetParamInfo().SetUnit("dB");
    animator.Connect(other);
    EXPECT_EQ(4.0f, animator.GetValue());
    EXPECT_STREQ("dB", animator.GetInfo().GetUnit());
    EXPECT_EQ(10.0f, animator.GetInfo().GetMax());
    EXPECT_EQ(&other, animator.GetParam());
    EXPECT_FALSE(animator.GetTimeLink().IsGliding());
    EXPECT_EQ(0, other.setCalls) << "connecting moves nothing";
    other.GetParamInfo().SetUnit("%");
    EXPECT_STREQ("%", animator.GetInfo().GetUnit()) << "the description follows";
    // other is a local that dies before the fixture's animator, so it is disconnected here. The
    // animator keeps the last value, 4, and ignores the later change to 1.
    animator.Disconnect();
    EXPECT_EQ(nullptr, animator.GetParam());
    other.SetValue(1.0f);
    EXPECT_EQ(4.0f, animator.GetValue());
}

TEST_F(ParamAnimation, AGoalGlidesTheParameterOnePeriodAtATime)
{
    animator.SetValue(1.0f);
    EXPECT_EQ("goal ", events.Take());
    EXPECT_EQ(0.0f, param.GetValue());
    std::vector<float> steps;
    // The limit of 20 keeps the loop finite should the glide never end. Five steps of 50 ms make
    // up the default duration of 250 ms.
    while (animator.GetTimeLink().IsGliding() && steps.size() < 20)
        steps.push_back(Step());
    ASSERT_EQ(5u, steps.size());
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i], steps[i - 1]);
    EXPECT_EQ(1.0f, steps.back());
    EXPECT_EQ("", events.Take()) << "the glide's own writes are not taken as outside changes";
    EXPECT_EQ(1.0f, animator.GetValue());
}

TEST_F(ParamAnimation, AnOutsideChangeBecomesTheGoalAtOnceAndStopsTheGlide)
{
    animator.SetValue(1.0f);
    Step();
    events.Take();
    // The glide stands part of the way to 1 when the parameter is written directly; that write
    // replaces the goal, so the next tick must not write again.
    param.SetValue(0.1f);
    EXPECT_EQ("goal ", events.Take());
    EXPECT_FLOAT_EQ(0.1f, animator.GetValue());
    EXPECT_FALSE(animator.GetTimeLink().IsGliding());
    const int writes = param.setCalls;
    Step();
    EXPECT_EQ(writes, param.setCalls);
}

TEST_F(ParamAnimation, DisabledOrWithoutDurationTheParameterTakesTheGoalAtOnce)
{
    animator.SetEnabled(false);
    EXPECT_FALSE(animator.IsEnabled());
    animator.SetValue(0.5f);
    EXPECT_EQ(0.5f, param.GetValue());
    animator.SetEnabled(true);
    // A negative duration is held as 0, which makes the next goal take effect without a tick.
    animator.SetDuration(-100);
    EXPECT_EQ(0, animator.GetDuration());
    animator.SetValue(0.75f);
    EXPECT_EQ(0.75f, param.GetValue());
    animator.SetDuration(100);
    animator.SetValue(0.25f);
    // From 0.75 to 0.25 in 100 ms, one step of 50 ms covers half the distance and lands on 0.5.
    EXPECT_FLOAT_EQ(0.5f, Step()) << "half of 100 ms";
}

TEST_F(ParamAnimation, GoalsAreComparedBeforeTheyAreHeldToTheRange)
{
    animator.SetValue(0.0f);
    animator.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ("", events.Take()) << "the same goal, and NaN, change nothing";
    animator.SetValue(1.0f);
    // 5 differs from the current goal of 1, so it notifies, and only then is it limited to 1.
    // Comparing after the limit would give a single notification.
    animator.SetValue(5.0f);
    EXPECT_EQ("goal goal ", events.Take()) << "beyond the bound while at it still notifies";
    EXPECT_EQ(1.0f, animator.GetValue());
}

TEST_F(ParamAnimation, PausedGoalsMoveNothingUntilResumed)
{
    animator.Pause(true);
    animator.SetValue(1.0f);
    Step();
    EXPECT_EQ(0.0f, param.GetValue());
    // The goal set during the pause is kept, and resuming starts its glide from the beginning, so
    // five full steps are needed.
    animator.Pause(false);
    EXPECT_TRUE(animator.GetTimeLink().IsGliding());
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(1.0f, param.GetValue());
}

TEST_F(ParamAnimation, TheRefreshTimeReRegistersTheTickOnlyWhenItChanges)
{
    // The tick command identifies the registration, so its period can be looked up at the timer
    // provider.
    Zelvo::Core::ICommand* tick = &animator.GetTimeLink().GetTickCommand();
    EXPECT_EQ(50, timers.PeriodOf(tick));
    const int adds = timers.addCount;
    animator.SetRefreshTime(50);
    EXPECT_EQ(adds, timers.addCount);
    animator.SetRefreshTime(20);
    EXPECT_EQ(20, timers.PeriodOf(tick));
    EXPECT_EQ(20, animator.GetRefreshTime());
}

TEST_F(ParamAnimation, TheGestureReachesTheParameterAndEndsWithTheGlide)
{
    animator.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    animator.SetValue(1.0f);
    // The animator's own gesture ends here, but the parameter's is held open until the last step,
    // so that the glide's writes fall inside it.
    animator.EndCapture();
    EXPECT_FALSE(animator.IsCaptured());
    EXPECT_TRUE(param.IsCaptured());
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(param.IsCaptured());

    animator.BeginCapture();
    animator.EndCapture();
    EXPECT_FALSE(param.IsCaptured()) << "no glide: the end passes at once";
}

TEST_F(ParamAnimation, AnUnconnectedAnimatorHoldsEveryGoalAtZero)
{
    CFakeTimerProvider provider;
    CCaptureParamAnimation alone(provider);
    // With no parameter there is no range to hold the goal to, and 3 reads back as 0.
    alone.SetValue(3.0f);
    EXPECT_EQ(0.0f, alone.GetValue());
    EXPECT_TRUE(alone.GetTimeLink().IsEnabled());
    EXPECT_EQ(nullptr, alone.GetParam());
}

TEST_F(ParamAnimation, DestructionLeavesTheParameterAndTheTimer)
{
    {
        CCaptureParamAnimation second(timers, &param);
    }
    param.SetValue(0.5f);
    // The registration left is that of the fixture's animator; the second one has removed its own.
    EXPECT_EQ(1u, timers.registered.size());
}

} // namespace

} // namespace CaptureParamAnimationTests
