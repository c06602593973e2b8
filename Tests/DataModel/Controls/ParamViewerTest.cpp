#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/Controls/ParamViewer.h"
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"

#include "DataModel/ParamTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace ParamViewerTests {

using namespace Zelvo::DataModel::Objects;
using Zelvo::DataModel::Controls::CParamControl;
using Zelvo::DataModel::Controls::CParamViewer;

namespace {

TEST(ParamViewer, FollowsTheValueAndTheConfiguration)
{
    CTestParam param(0.0f, 1.0f, 0.3f);
    CParamViewer viewer(param);
    EXPECT_FLOAT_EQ(0.3f, viewer.GetPosition());
    CEventRecorder events;
    events.Listen(viewer.GetPositionChangedEvent(), "moved");

    param.SetValue(0.3f);
    EXPECT_EQ("", events.Take());
    param.SetValue(0.6f);
    EXPECT_EQ("moved ", events.Take());
    EXPECT_FLOAT_EQ(0.6f, viewer.GetPosition());

    viewer.SetReverse(true);
    EXPECT_FLOAT_EQ(0.4f, viewer.GetPosition());
    viewer.SetZoom(2.0f);
    EXPECT_FLOAT_EQ(0.8f, viewer.GetPosition());
    viewer.SetOffset(1.0f);
    EXPECT_FLOAT_EQ(0.0f, viewer.GetPosition());
    viewer.SetReverse(false);
    EXPECT_FLOAT_EQ(0.2f, viewer.GetPosition());
    viewer.SetZoom(1.0f);
    viewer.SetPositionCount(3);
    EXPECT_FLOAT_EQ(0.5f, viewer.GetPosition());
    viewer.SetValueCurve(eParamValueCurveSquare);
    EXPECT_FLOAT_EQ(1.0f, viewer.GetPosition());
    EXPECT_EQ("moved moved moved moved moved moved moved ", events.Take());
}

TEST(ParamViewer, ConnectMovesToAnotherParameter)
{
    CTestParam first(0.0f, 1.0f, 0.2f);
    CTestParam second(eParamTypeInteger, 0.0f, 4.0f, 3.0f);
    CParamViewer viewer(first);
    CEventRecorder events;
    events.Listen(viewer.GetPositionChangedEvent(), "moved");
    events.Listen(viewer.GetParamInfoChangedEvent(), "info");

    viewer.Connect(second);
    EXPECT_EQ(second.GetValue(), viewer.GetParam()->GetValue());
    EXPECT_FLOAT_EQ(0.75f, viewer.GetPosition());
    EXPECT_EQ(5, viewer.GetPositionCount());
    EXPECT_EQ("moved info ", events.Take());

    first.SetValue(0.9f);
    first.BeginCapture();
    EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());
    EXPECT_EQ("", events.Take());
    second.SetValue(1.0f);
    EXPECT_FLOAT_EQ(0.25f, viewer.GetPosition());
}

TEST(ParamViewer, MirrorsTheParametersGestureApartFromItsOwn)
{
    CTestParam param(0.0f, 1.0f, 0.0f);
    CParamViewer viewer(param);
    CEventRecorder events;
    events.Listen(viewer.GetParamCapture().GetBeginCaptureEvent(), "param-begin");
    events.Listen(viewer.GetParamCapture().GetEndCaptureEvent(), "param-end");
    events.Listen(viewer.GetBeginCaptureEvent(), "begin");

    param.BeginCapture();
    EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());
    EXPECT_FALSE(viewer.IsCaptured());
    param.EndCapture();
    EXPECT_EQ("param-begin param-end ", events.Take());
}

TEST(ParamControl, CarriesTheGestureToTheParameterOnce)
{
    CTestParam param(0.0f, 1.0f, 0.0f);
    CParamControl control(param);
    CEventRecorder events;
    events.Listen(control.GetBeginCaptureEvent(), "begin");
    events.Listen(control.GetEndCaptureEvent(), "end");
    events.Listen(control.GetParamCapture().GetBeginCaptureEvent(), "param-begin");
    events.Listen(control.GetParamCapture().GetEndCaptureEvent(), "param-end");

    control.EndCapture();
    EXPECT_EQ(0, param.endCalls);
    control.BeginCapture();
    control.BeginCapture();
    EXPECT_EQ(1, param.beginCalls);
    EXPECT_TRUE(param.IsCaptured());
    control.EndCapture();
    EXPECT_EQ(1, param.endCalls);
    EXPECT_EQ("begin param-begin end param-end ", events.Take());

    // The mirror alone: the parameter is not touched.
    control.BeginParamCapture();
    EXPECT_TRUE(control.GetParamCapture().IsCaptured());
    EXPECT_FALSE(param.IsCaptured());
    control.EndParamCapture();
    EXPECT_EQ("param-begin param-end ", events.Take());
}

// An edit that may change nothing is the control's gesture at once, and the parameter's (a host's
// touch) only from the first write that changes it; a press joins that wait at once.
TEST(ParamControl, AGestureBegunOnChangeReachesTheParameterWithTheFirstChange)
{
    CTestParam param(-60.0f, 60.0f, 60.0f);
    param.GetParamInfo().SetDefault(0.0f);
    CParamControl control(param);
    CEventRecorder events;
    events.Listen(control.GetBeginCaptureEvent(), "begin");
    events.Listen(control.GetEndCaptureEvent(), "end");
    events.Listen(param.GetBeginCaptureEvent(), "touch");
    events.Listen(param.GetEndCaptureEvent(), "release");
    events.Listen(param.GetValueChangedEvent(), "set");

    const struct
    {
        const char* edit;
        std::function<void()> write;
        std::string events;
    } edits[] = {
        {"nothing", [] {}, "begin end "},
        {"the maximum again", [&] { control.SetPosition(1.0f); }, "begin end "},
        {"beyond the maximum", [&] { control.MovePosition(0.5f); }, "begin end "},
        {"the same, then down", [&] {
             control.SetPosition(1.0f);
             control.SetPosition(0.75f);
             control.SetPosition(0.5f);
         },
         "begin touch set set end release "},
        {"the default at the default", [&] { control.ResetToDefault(); }, "begin end "},
        {"a press joins", [&] { control.BeginCapture(); }, "begin touch end release "},
    };
    for (const auto& e : edits)
    {
        control.BeginCaptureOnChange();
        control.BeginCaptureOnChange();
        e.write();
        control.EndCapture();
        EXPECT_EQ(e.events, events.Take()) << e.edit;
        EXPECT_EQ(param.beginCalls, param.endCalls) << e.edit;
    }
    EXPECT_FLOAT_EQ(0.0f, param.GetValue());

    // Inside a press's gesture every write goes to the parameter, as before.
    control.BeginCapture();
    control.BeginCaptureOnChange();
    control.SetPosition(0.5f);
    control.EndCapture();
    EXPECT_EQ("begin touch end release ", events.Take());
    EXPECT_EQ(param.beginCalls, param.endCalls);
}

// A step goes from where the value is: one set between two positions keeps its offset, one on a
// position stays on them, whatever the scale, the zoom or the order group.
TEST(ParamControl, MovePositionStepsFromWhereTheValueIs)
{
    const struct
    {
        const char* what;
        int positions;
        bool log;
        float zoom, offset;
        float min, max, from, delta, expected;
    } cases[] = {
        {"a gain in 1 dB steps", 121, false, 1.0f, 0.0f, -60.0f, 60.0f, 18.7f, 1.0f / 120, 19.7f},
        {"down", 121, false, 1.0f, 0.0f, -60.0f, 60.0f, 18.7f, -1.0f / 120, 17.7f},
        {"five steps", 121, false, 1.0f, 0.0f, -60.0f, 60.0f, 16.5f, 5.0f / 120, 21.5f},
        {"on a step", 121, false, 1.0f, 0.0f, -60.0f, 60.0f, 18.0f, 1.0f / 120, 19.0f},
        {"limited", 121, false, 1.0f, 0.0f, -60.0f, 60.0f, 59.5f, 1.0f / 120, 60.0f},
        {"limited below", 121, false, 1.0f, 0.0f, -60.0f, 60.0f, -59.5f, -1.0f / 120, -60.0f},
        {"fine steps", 1201, false, 1.0f, 0.0f, -60.0f, 60.0f, 18.75f, 1.0f / 1200, 18.85f},
        {"continuous", -1, false, 1.0f, 0.0f, 0.0f, 1.0f, 0.123f, 0.01f, 0.133f},
        {"log", 11, true, 1.0f, 0.0f, 10.0f, 1000.0f, 15.0f, 0.1f, 15.0f * 1.584893f},
        {"zoomed", 11, false, 2.0f, 0.0f, 0.0f, 1.0f, 0.125f, 0.2f, 0.225f},
    };
    for (const auto& c : cases)
    {
        CTestParam param(c.min, c.max, c.from);
        CParamControl control(param);
        control.SetPositionCount(c.positions);
        control.SetLogScale(c.log);
        control.SetZoom(c.zoom);
        control.SetOffset(c.offset);
        control.MovePosition(c.delta);
        EXPECT_NEAR(c.expected, param.GetValue(), 1e-4 * (c.max - c.min)) << c.what;
    }
}

TEST(ParamControl, SetsPositionsInsideTheRangeOnlyWhileEnabled)
{
    const struct
    {
        float position;
        float value;
    } cases[] = {{0.25f, -30.0f}, {1.7f, 60.0f}, {-2.0f, -60.0f}, {std::nanf(""), 60.0f}};
    for (const auto& c : cases)
    {
        CTestParam param(-60.0f, 60.0f, 10.0f);
        CParamControl control(param);
        control.SetPosition(c.position);
        EXPECT_FLOAT_EQ(c.value, param.GetValue()) << c.position;
    }

    CTestParam param(-60.0f, 60.0f, 10.0f);
    param.GetParamInfo().SetDefault(6.0f);
    CParamControl control(param);
    CEventRecorder events;
    events.Listen(control.GetEnabledEventProvider(), "enabled");
    control.SetEnabled(false);
    control.SetEnabled(false);
    control.SetPosition(1.0f);
    control.ResetToDefault();
    control.BeginCapture();
    EXPECT_EQ(0, param.setCalls);
    EXPECT_TRUE(param.IsCaptured());
    control.SetEnabled(true);
    control.ResetToDefault();
    EXPECT_EQ(6.0f, param.GetValue());
    EXPECT_FLOAT_EQ(0.55f, control.GetPosition());
    EXPECT_EQ("enabled enabled ", events.Take());
}

TEST(ParamControl, KeepsWhatItSetsBetweenItsNeighboursInTheOrderGroup)
{
    // Three splits at 100, 400 and 2000; the control edits the one in the middle, or the first.
    const struct
    {
        int edited;
        bool placeholderBelow;
        float position; // 0 .. 1 over 0 .. 10000
        float value;
    } cases[] = {
        {1, false, 0.03f, 300.0f},  // between the neighbours: as asked
        {1, false, 0.5f, 2000.0f},  // past the upper neighbour: held at it
        {1, false, 0.0f, 100.0f},   // below the lower one: held at it
        {1, true, 0.0f, 0.0f},      // a neighbour still on the placeholder bounds nothing
        {0, false, 0.0f, 0.0f},     // the first has no lower neighbour
        {0, false, 0.9f, 400.0f},   // its upper one holds it
    };
    for (const auto& c : cases)
    {
        CTestParam placeholder(0.0f, 10000.0f, 0.0f);
        CTestParam splits[] = {{0.0f, 10000.0f, 100.0f}, {0.0f, 10000.0f, 400.0f}, {0.0f, 10000.0f, 2000.0f}};
        CParamControl control(splits[c.edited]);
        auto* group = new Zelvo::DataModel::Controls::CParamOrderGroup(3, placeholder);
        for (int i = 0; i < 3; ++i)
            if (!(c.placeholderBelow && i == c.edited - 1))
                group->GetMember(i).Connect(splits[i]);
        control.SetOrderGroup(group);
        control.SetPosition(c.position);
        EXPECT_FLOAT_EQ(c.value, splits[c.edited].GetValue()) << "split " << c.edited << " at " << c.position;
    }

    // A reset to a default beyond a neighbour stops at the neighbour too; the parameter itself
    // still takes any value from elsewhere.
    CTestParam placeholder(0.0f, 10000.0f, 0.0f);
    CTestParam low(0.0f, 10000.0f, 3000.0f);
    CTestParam high(0.0f, 10000.0f, 4000.0f);
    high.GetParamInfo().SetDefault(80.0f);
    CParamControl control(high);
    auto* group = new Zelvo::DataModel::Controls::CParamOrderGroup(2, placeholder);
    group->GetMember(0).Connect(low);
    group->GetMember(1).Connect(high);
    control.SetOrderGroup(group);
    control.ResetToDefault();
    EXPECT_FLOAT_EQ(3000.0f, high.GetValue());
    high.SetValue(1000.0f);
    EXPECT_FLOAT_EQ(1000.0f, high.GetValue());
    control.SetPosition(0.35f);
    EXPECT_FLOAT_EQ(3500.0f, high.GetValue());
}

TEST(ParamControl, OnlyTheMembersInUseHoldAKnobInUseAndNoKnobJumps)
{
    // Three splits at 100, 400 and 2000 (the edited one may start elsewhere), of which the
    // first `inUse` are in use (-1: the count still on the placeholder, so all of them).
    const struct
    {
        int inUse;
        int edited;
        float start;
        float position; // 0 .. 1 over 0 .. 10000
        float value;
    } cases[] = {
        {3, 1, 400.0f, 0.5f, 2000.0f},  // all in use: held by the one above
        {-1, 1, 400.0f, 0.5f, 2000.0f}, // no count: all in use
        {2, 1, 400.0f, 0.5f, 5000.0f},  // the last in use passes the idle one above
        {2, 1, 400.0f, 0.0f, 100.0f},   // and is still held by the one below
        {1, 0, 100.0f, 0.9f, 9000.0f},  // one band split in two: free upwards
        {2, 2, 2000.0f, 0.0f, 400.0f},  // an idle one is held by the one below in use
        {0, 0, 100.0f, 0.9f, 400.0f},   // and by the one above, idle too
        {3, 1, 2500.0f, 0.3f, 2500.0f}, // beyond the one above: kept, not pulled back down
        {3, 1, 2500.0f, 0.22f, 2200.0f}, // moved towards the order
        {3, 1, 2500.0f, 0.1f, 1000.0f},
        {3, 1, 50.0f, 0.0f, 50.0f},     // below the one below: never further away
        {3, 1, 50.0f, 0.03f, 300.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "split " << c.edited << " from " << c.start << " to " << c.position
                                          << " with " << c.inUse << " in use");
        CTestParam placeholder(0.0f, 10000.0f, 0.0f);
        CTestParam splits[] = {{0.0f, 10000.0f, 100.0f}, {0.0f, 10000.0f, 400.0f}, {0.0f, 10000.0f, 2000.0f}};
        splits[c.edited].SetValue(c.start);
        CTestParam inUse(0.0f, 7.0f, static_cast<float>(c.inUse));
        CParamControl control(splits[c.edited]);
        auto* group = new Zelvo::DataModel::Controls::CParamOrderGroup(3, placeholder);
        for (int i = 0; i < 3; ++i)
            group->GetMember(i).Connect(splits[i]);
        group->GetInUseCount().Connect(c.inUse < 0 ? placeholder : inUse);
        control.SetOrderGroup(group);
        control.SetPosition(c.position);
        EXPECT_FLOAT_EQ(c.value, splits[c.edited].GetValue());
    }
}

// A parameter that keeps its value whatever it is given.
class CStubbornParam : public CTestParam
{
public:
    using CTestParam::CTestParam;
    void SetValue(float) override { ++setCalls; }
};

TEST(ParamControl, ThePositionFollowsWhatTheParameterTookNotWhatWasAsked)
{
    CStubbornParam param(0.0f, 10.0f, 5.0f);
    CParamControl control(param);
    CEventRecorder events;
    events.Listen(control.GetPositionChangedEvent(), "moved");
    control.SetPosition(0.8f);
    EXPECT_EQ(1, param.setCalls);
    EXPECT_FLOAT_EQ(0.5f, control.GetPosition());
    EXPECT_EQ("", events.Take());
}

struct CFineCase
{
    const char* what;
    int type;
    float max;
    int count;
    int fineCount;
    bool fineMode;
};

TEST(ParamControl, FineModeMultipliesThePositionsWhereTheDescriptionAllows)
{
    const CFineCase cases[] = {
        {"float with steps", eParamTypeFloat, 1, 101, 1001, true},
        {"integer limited to its values", eParamTypeInteger, 4, -1, 5, false},
        {"continuous", eParamTypeFloat, 1, -1, -1, true},
    };
    for (const auto& c : cases)
    {
        CTestParam param(c.type, 0.0f, c.max, 0.0f);
        CParamControl control(param);
        if (c.count != -1)
            control.SetPositionCount(c.count);
        const int count = control.GetPositionCount();
        CEventRecorder events;
        events.Listen(control.GetConfigChangedEvent(), "config");

        control.SetFineMode(true);
        EXPECT_EQ(c.fineCount, control.GetPositionCount()) << c.what;
        EXPECT_EQ(c.fineMode, control.IsFineMode()) << c.what;
        events.Take();
        control.SetFineMode(false);
        EXPECT_EQ(count, control.GetPositionCount()) << c.what;
        EXPECT_EQ("", events.Take()) << c.what;
    }
}

TEST(ParamControl, ANewFineRatioReappliesFineMode)
{
    CTestParam param(0.0f, 1.0f, 0.0f);
    CParamControl control(param);
    control.SetPositionCount(101);
    control.SetFineRatio(0);
    EXPECT_EQ(1, control.GetFineRatio());
    control.SetFineRatio(10);
    control.SetFineMode(true);
    EXPECT_EQ(1001, control.GetPositionCount());
    control.SetFineRatio(5);
    EXPECT_TRUE(control.IsFineMode());
    EXPECT_EQ(501, control.GetPositionCount());
    control.SetFineMode(false);
    EXPECT_EQ(101, control.GetPositionCount());
}

} // namespace

} // namespace ParamViewerTests
