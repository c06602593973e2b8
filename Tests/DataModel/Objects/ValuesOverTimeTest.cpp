/*
 * Checks the histories that turn a parameter into a curve over time, and a curve into a surface
 * over time. Fake timers and a fake clock drive both, so a sample is taken only when a test ticks,
 * and its age is exact. Time runs along X from minus the history length up to 0, the newest
 * sample. The fixtures' Sample methods set the source, advance the clock by one period and tick,
 * in that order. The tests then read the value, the history capacity and the recorded events.
 */
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/ValuesOverTime.h"
#include "Zelvo/Math/Constants.h"

#include "DataModel/ParamTestHelpers.h"
#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace ValuesOverTimeTests {

using namespace Zelvo::DataModel::Objects;
using ZelvoTest::CFakeClock;
using ZelvoTest::CFakeTimerProvider;

namespace {

// Gives -1 unless exactly one timer is registered, so a leftover or missing tick fails the
// comparison with the expected period.
int PeriodOfOnlyTimer(const CFakeTimerProvider& timers)
{
    return timers.registered.size() == 1 ? timers.registered.begin()->second : -1;
}

class CurveOverTime : public ::testing::Test
{
protected:
    CurveOverTime()
    {
        param.GetParamInfo().SetName("Gain");
        param.GetParamInfo().SetUnit("dB");
        param.GetParamInfo().SetDefault(-6.0f);
        curve.reset(new CCurveFromParamOverTime(param, timers));
        // With the fake clock in place, time moves only through AdvanceMs, which lets the tests
        // expect exact sample ages.
        curve->GetClock().SetClockSource(&clock);
        // Listening starts after the set-up, so notices from construction don't appear in the
        // recorded events.
        events.Listen(curve->GetValueChangedEvent(), "changed");
    }

    void Sample(float value)
    {
        param.SetValue(value);
        // The clock moves before the tick, so the sample is taken at the new time and is the one
        // read at X = 0. Using the curve's own period keeps the spacing right after
        // SetRefreshTime.
        clock.AdvanceMs(curve->GetRefreshTime());
        timers.Tick();
    }

    // Members are destroyed in reverse order: the recorder goes first, then the curve, while the
    // parameter, timers and clock it uses still exist.
    CFakeClock clock;
    CFakeTimerProvider timers;
    CTestParam param{-60.0f, 12.0f, 0.0f};
    std::unique_ptr<CCurveFromParamOverTime> curve;
    CEventRecorder events;
};

TEST_F(CurveOverTime, ANewCurveShowsTenSecondsOfTheParameterSampledEvery50Ms)
{
    // The cast to const makes the test go through the read-only GetInfo.
    const IConstCurveInfo& info = static_cast<const CCurveFromParamOverTime&>(*curve).GetInfo();
    EXPECT_STREQ("time", info.GetXInfo().GetName());
    EXPECT_STREQ("s", info.GetXInfo().GetUnit());
    EXPECT_EQ(-10.0f, info.GetXInfo().GetMin());
    EXPECT_EQ(0.0f, info.GetXInfo().GetMax());
    EXPECT_EQ(eParamTypeFloat, info.GetXInfo().GetType());
    EXPECT_STREQ("Gain", info.GetYInfo().GetName());
    EXPECT_STREQ("dB", info.GetYInfo().GetUnit());
    // 10000 ms at 50 ms make 200 samples, and the capacity is the next power of two, 256.
    EXPECT_EQ(256, curve->GetHistoryCapacity()) << "200 samples";
    EXPECT_EQ(50, PeriodOfOnlyTimer(timers));
    EXPECT_EQ(50, curve->GetRefreshTime());
    EXPECT_FALSE(curve->IsCaptured());
    EXPECT_EQ(-6.0f, curve->GetValue().Evaluate(-1.0f)) << "an empty history reads the default";
}

TEST_F(CurveOverTime, EveryTickSamplesTheParameterAndNotifies)
{
    Sample(1.0f);
    Sample(3.0f);
    Sample(5.0f);
    EXPECT_EQ("changed changed changed ", events.Take());
    EXPECT_FLOAT_EQ(5.0f, curve->GetValue().Evaluate(0.0f));
    // The three samples lie at -0.1, -0.05 and 0 s with the values 1, 3 and 5. So -0.075 falls
    // halfway between 1 and 3 and reads 2.
    EXPECT_FLOAT_EQ(3.0f, curve->GetValue().Evaluate(-0.05f));
    EXPECT_FLOAT_EQ(2.0f, curve->GetValue().Evaluate(-0.075f)) << "linear between samples";
}

TEST_F(CurveOverTime, PausedOrDisconnectedItSamplesNothing)
{
    // A tick during the pause takes no sample and sends no notice, although the clock and the
    // parameter move on.
    curve->SetPaused(true);
    EXPECT_TRUE(curve->IsPaused());
    Sample(1.0f);
    curve->SetPaused(false);
    curve->Disconnect();
    Sample(2.0f);
    EXPECT_EQ("", events.Take());
    EXPECT_EQ(0.0f, curve->GetValue().Evaluate(-1.0f)) << "disconnected: the default is 0";
    // Reconnecting is silent here: the one event expected below comes from the sample that
    // follows.
    curve->SetSource(param);
    Sample(2.0f);
    EXPECT_EQ("changed ", events.Take());
}

TEST_F(CurveOverTime, ChangingThePeriodOrTheLengthEmptiesTheHistory)
{
    Sample(4.0f);
    Sample(4.0f);
    curve->SetRefreshTime(100);
    EXPECT_EQ(100, PeriodOfOnlyTimer(timers));
    // 10000 / 100 = 100 samples, rounded up to 128 slots.
    EXPECT_EQ(128, curve->GetHistoryCapacity());
    // The default of -6 shows that the two samples of 4 are gone.
    EXPECT_EQ(-6.0f, curve->GetValue().Evaluate(0.0f));
    Sample(4.0f);
    Sample(4.0f);
    curve->SetHistoryLength(2000);
    // 2000 / 100 = 20 samples, rounded up to 32 slots.
    EXPECT_EQ(32, curve->GetHistoryCapacity());
    EXPECT_EQ(-2.0f, curve->GetInfo().GetXInfo().GetMin());
    EXPECT_EQ(-6.0f, curve->GetValue().Evaluate(0.0f));
    Sample(4.0f);
    // The count is taken just before the call, so the check below sees only the registration
    // caused by setting the same period.
    const int adds = timers.addCount;
    curve->SetRefreshTime(100);
    EXPECT_EQ(-6.0f, curve->GetValue().Evaluate(0.0f)) << "the same period also empties it";
    EXPECT_EQ(adds + 1, timers.addCount) << "and registers a new tick";
    EXPECT_EQ(1u, timers.registered.size());
    // Two, two and one samples were taken, hence five notices; the changes of period and length
    // add none.
    EXPECT_EQ("changed changed changed changed changed ", events.Take()) << "only the samples notify";
}

TEST_F(CurveOverTime, PeriodsAndLengthsFromModelFilesAreBounded)
{
    // Each row gives the requested period and length, then the period, capacity and X minimum that
    // must result. A period below 1 ms becomes 1, and a negative length becomes 0 but still leaves
    // one slot. With 10 ms at 1 ms, 10 samples need 16 slots. In the last two rows the capacity
    // stops at MaxCurveSlots, yet the X minimum still shows the full requested length. The last
    // minimum is -2147483.647 rounded to the nearest float.
    const struct
    {
        int periodMs;
        int lengthMs;
        int period;
        int capacity;
        float xMin;
    } cases[] = {
        {0, 10000, 1, 16384, -10.0f},
        {-20, 10, 1, 16, -0.01f},
        {50, -500, 50, 1, 0.0f},
        {50, 2000000000, 50, CCurveFromParamOverTime::MaxCurveSlots, -2000000.0f},
        {1, 2147483647, 1, CCurveFromParamOverTime::MaxCurveSlots, -2147483.75f},
    };
    // All rows use the same curve, so each one also starts from the settings left by the row
    // before.
    for (const auto& c : cases)
    {
        curve->SetRefreshTime(c.periodMs);
        curve->SetHistoryLength(c.lengthMs);
        EXPECT_EQ(c.period, curve->GetRefreshTime()) << c.periodMs;
        EXPECT_EQ(c.period, PeriodOfOnlyTimer(timers)) << c.periodMs;
        EXPECT_EQ(c.capacity, curve->GetHistoryCapacity()) << c.lengthMs;
        EXPECT_FLOAT_EQ(c.xMin, curve->GetInfo().GetXInfo().GetMin()) << c.lengthMs;
        // Even with a single slot, the newest sample must be stored and readable.
        Sample(1.0f);
        EXPECT_EQ(1.0f, curve->GetValue().Evaluate(0.0f));
    }
}

TEST_F(CurveOverTime, DestructionRemovesTheTick)
{
    // A tick left registered would later call into a destroyed curve.
    curve.reset();
    EXPECT_TRUE(timers.registered.empty());
}

class SurfaceOverTime : public ::testing::Test
{
protected:
    SurfaceOverTime()
    {
        source.GetCurveInfo().GetXInfo().SetName("Frequency");
        source.GetCurveInfo().GetYInfo().SetName("Level");
        // A default of -90 differs from any sampled value in these tests, so reading it means that
        // no curve was found at that time.
        source.GetCurveInfo().GetYInfo().SetDefault(-90.0f);
        surface.reset(new CCaptureSurfaceFromCurveOverTime(source, timers));
        surface->GetClock().SetClockSource(&clock);
        events.Listen(surface->GetValueChangedEvent(), "changed");
    }

    void Sample(const Zelvo::Math::IFunction& curve)
    {
        // The tests pass temporaries, so the source has to hold a copy of its own by the time the
        // tick samples it.
        source.SetValue(curve);
        clock.AdvanceMs(surface->GetRefreshTime());
        timers.Tick();
    }

    CFakeClock clock;
    CFakeTimerProvider timers;
    CCaptureCurve source;
    std::unique_ptr<CCaptureSurfaceFromCurveOverTime> surface;
    CEventRecorder events;
};

TEST_F(SurfaceOverTime, ANewSurfaceShowsTenSecondsOfTheCurveSampledEvery100Ms)
{
    const IConstSurfaceInfo& info = surface->GetInfo();
    EXPECT_STREQ("time", info.GetXInfo().GetName());
    EXPECT_EQ(-10.0f, info.GetXInfo().GetMin());
    EXPECT_STREQ("Frequency", info.GetYInfo().GetName());
    EXPECT_STREQ("Level", info.GetZInfo().GetName());
    // 10000 / 100 = 100 curves, rounded up to 128 slots.
    EXPECT_EQ(128, surface->GetHistoryCapacity()) << "100 curves";
    EXPECT_EQ(100, PeriodOfOnlyTimer(timers));
    EXPECT_EQ(-90.0f, surface->GetValue().Evaluate(-1.0f, 3.0f)) << "an empty history reads the default curve";
}

TEST_F(SurfaceOverTime, EveryTickKeepsACopyOfTheCurve)
{
    // Taken before the first sample, this count is the level to which the number of living
    // functions must return at the end.
    const int live = CTrackedFunction::LiveCount();
    Sample(CTrackedFunction(1.0f));
    Sample(CTrackedFunction(3.0f));
    EXPECT_EQ("changed changed ", events.Take());
    EXPECT_FLOAT_EQ(6.0f, surface->GetValue().Evaluate(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(-90.0f, surface->GetValue().Evaluate(-0.2f, 2.0f)) << "before the oldest curve";
    // At Y = 2 the older curve reads 2 and the newer one 6. The time -0.05 s is halfway between
    // them, which gives 4.
    EXPECT_FLOAT_EQ(4.0f, surface->GetValue().Evaluate(-0.05f, 2.0f));
    // The source holds a copy too. It is replaced first, so that after the surface is gone no
    // tracked function should remain.
    source.SetValue(Zelvo::Math::CConstantFunction(0.0f));
    surface.reset();
    EXPECT_EQ(live, CTrackedFunction::LiveCount());
}

TEST_F(SurfaceOverTime, DisconnectingAndTheLengthNotify)
{
    // Unlike the curve history, the surface notifies when its length changes. 1000 / 100 = 10
    // curves need 16 slots.
    surface->SetHistoryLength(1000);
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(16, surface->GetHistoryCapacity());
    surface->Disconnect();
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(0.0f, surface->GetValue().Evaluate(-1.0f, 3.0f));
    surface->SetSource(source);
    EXPECT_EQ("changed ", events.Take()) << "the disconnection before the new source";
    // A new period is silent, in contrast to the length and the source.
    surface->SetRefreshTime(20);
    EXPECT_EQ("", events.Take());
}

TEST_F(SurfaceOverTime, AHugeHistoryIsCappedByTheSurfaceCeiling)
{
    // At 1 ms this length would need 2000000000 curves, so the capacity has to stop at the
    // surface's own limit.
    surface->SetRefreshTime(1);
    surface->SetHistoryLength(2000000000);
    EXPECT_EQ(CCaptureSurfaceFromCurveOverTime::MaxSurfaceSlots, surface->GetHistoryCapacity());
}

} // namespace

} // namespace ValuesOverTimeTests
