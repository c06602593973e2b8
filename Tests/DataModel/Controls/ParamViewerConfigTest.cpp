/*
 * Checks CParamViewerConfig, which converts between a parameter's values and the 0 to 1 positions
 * a control shows. Most tests walk a table: a row gives a kind, a range and a CSettings, a
 * CParamInfo is made from the first two, a configuration is bound to it, ApplyTo sets it up, and
 * one conversion or count is compared. The response curves and their names are tested directly,
 * without a configuration. The remaining tests drive setters in sequence and compare the recorded
 * event names as one string, so the order of notifications is part of what they pin down.
 */
#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"

#include "Support/EventRecorder.h"
#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ParamViewerConfigTests {

using namespace Zelvo::DataModel::Objects;
using Zelvo::DataModel::Controls::CParamViewerConfig;

namespace {

using Support::kNaN;

// The settings a case applies to a fresh configuration, in this order.
struct CSettings
{
    int curve = eParamValueCurveLinear;
    bool reverse = false;
    bool logScale = false;
    float zoom = 1.0f;
    float offset = 0.0f;
    // True counts the positions over the full range, so zooming shows fewer of them; false counts
    // them over the visible window, so zooming adds steps to the full range.
    bool zoomPositions = true;
    // -1 means the row leaves alone the count the configuration took from its description.
    int positionCount = -1;

    // The count is skipped at -1 rather than passed on, because a negative count is itself a
    // request: it asks for the kind's natural count.
    void ApplyTo(CParamViewerConfig& config) const
    {
        config.SetValueCurve(curve);
        config.SetReverse(reverse);
        config.SetLogScale(logScale);
        config.SetZoom(zoom);
        config.SetOffset(offset);
        config.SetZoomPositions(zoomPositions);
        if (positionCount != -1)
            config.SetPositionCount(positionCount);
    }
};

// Like the builders after it, starts from the defaults and changes one aspect, so a table row
// shows just what differs from a plain linear mapping.
CSettings Curve(int curve)
{
    CSettings settings;
    settings.curve = curve;
    return settings;
}

CSettings Reversed()
{
    CSettings settings;
    settings.reverse = true;
    return settings;
}

CSettings Log()
{
    CSettings settings;
    settings.logScale = true;
    return settings;
}

// A zoom of 2 shows half the range, and the offset slides that window from the start (0) to the
// end (1). With zoom 2 and offset 1 the window begins at 0.5, so position 0 is value 0.5 and value
// 0.25 lies at (0.25 - 0.5) * 2 = -0.5.
CSettings Zoomed(float zoom, float offset, bool zoomPositions = true)
{
    CSettings settings;
    settings.zoom = zoom;
    settings.offset = offset;
    settings.zoomPositions = zoomPositions;
    return settings;
}

// A count of -1 would have no effect here, since ApplyTo takes it as not set.
CSettings Steps(int count)
{
    CSettings settings;
    settings.positionCount = count;
    return settings;
}

struct CMappingCase
{
    const char* what;
    int type;
    float min;
    float max;
    CSettings settings;
    float value;
    // Expected with clipping to 0 .. 1 asked for, where a value that is not a number gives 0.
    float position;
    // Expected without clipping: values outside the range or the zoomed window run past 0 .. 1,
    // and NaN stays NaN.
    float unclipped;
};

// The default value matters to the end position test, which passes its own. The mapping rows leave
// it at 0 even where the range, such as 20 to 20000, does not contain 0.
CParamInfo Description(int type, float min, float max, float defaultValue = 0.0f)
{
    return CParamInfo(type, "p", "", "", nullptr, min, max, defaultValue);
}

TEST(ParamViewerConfig, MapsValuesToPositions)
{
    // Snapping comes before clipping: with 5 steps, -0.2 is -0.8 of a step, goes to step -1 and so
    // to -0.25 unclipped, 0 clipped. The log middle is the geometric mean, sqrt(20 * 20000) =
    // 632.456. This direction applies the inverse of the named curve, so the square root curve
    // turns 0.25 into 0.0625. An empty range gives 0, and reversal turns that into 1.
    const CMappingCase cases[] = {
        {"linear float", eParamTypeFloat, 0, 1, CSettings(), 0.25f, 0.25f, 0.25f},
        {"reversed", eParamTypeFloat, 0, 1, Reversed(), 0.25f, 0.75f, 0.75f},
        {"integer steps", eParamTypeInteger, 0, 4, CSettings(), 2.0f, 0.5f, 0.5f},
        {"snapped to the nearest step", eParamTypeFloat, 0, 1, Steps(5), 0.3f, 0.25f, 0.25f},
        {"snapped to the nearest step below the range", eParamTypeFloat, 0, 1, Steps(5), -0.2f, 0.0f, -0.25f},
        {"integer below the range at its nearest step", eParamTypeInteger, 0, 4, CSettings(), -0.7f, 0.0f, -0.25f},
        {"zoomed window", eParamTypeFloat, 0, 1, Zoomed(2, 0), 0.25f, 0.5f, 0.5f},
        {"zoomed to the end", eParamTypeFloat, 0, 1, Zoomed(2, 1), 0.25f, 0.0f, -0.5f},
        {"beyond the range", eParamTypeFloat, 0, 1, CSettings(), 1.5f, 1.0f, 1.5f},
        {"log scale middle", eParamTypeFloat, 20, 20000, Log(), 632.456f, 0.5f, 0.5f},
        {"log scale at zero minimum", eParamTypeFloat, 0, 100, Log(), 50.0f, 0.0f, 0.0f},
        {"square root curve", eParamTypeFloat, 0, 1, Curve(eParamValueCurveSquareRoot), 0.25f, 0.0625f, 0.0625f},
        {"square curve", eParamTypeFloat, 0, 1, Curve(eParamValueCurveSquare), 0.25f, 0.5f, 0.5f},
        {"curve 3 is linear", eParamTypeFloat, 0, 1, Curve(3), 0.25f, 0.25f, 0.25f},
        {"curve 9 is linear", eParamTypeFloat, 0, 1, Curve(9), 0.25f, 0.25f, 0.25f},
        {"unknown curve is linear", eParamTypeFloat, 0, 1, Curve(42), 0.25f, 0.25f, 0.25f},
        {"empty range", eParamTypeFloat, 5, 5, CSettings(), 7.0f, 0.0f, 0.0f},
        {"empty range reversed", eParamTypeFloat, 5, 5, Reversed(), 7.0f, 1.0f, 1.0f},
        {"not a number", eParamTypeFloat, 0, 1, CSettings(), kNaN, 0.0f, kNaN},
    };
    for (const auto& c : cases)
    {
        // Declared before the configuration so that it is destroyed after it.
        CParamInfo info = Description(c.type, c.min, c.max);
        CParamViewerConfig config(info);
        c.settings.ApplyTo(config);
        EXPECT_NEAR(c.position, config.ValueToPosition(true, c.value), 1e-5f) << c.what;
        // NaN needs its own check: it compares false with everything, so EXPECT_NEAR could not
        // pass.
        if (std::isnan(c.unclipped))
            EXPECT_TRUE(std::isnan(config.ValueToPosition(false, c.value))) << c.what;
        else
            EXPECT_NEAR(c.unclipped, config.ValueToPosition(false, c.value), 1e-5f) << c.what;
    }
}

struct CPositionCase
{
    const char* what;
    int type;
    float min;
    float max;
    CSettings settings;
    float position;
    float value;
};

TEST(ParamViewerConfig, MapsPositionsToValues)
{
    // The position is turned into a value over the range, and stepped kinds then round: 0.26 over
    // 0 .. 10 is 2.6, which gives 3. Here the curve is applied forward, so the square root curve
    // turns 0.25 into 0.5, and reversal reads 0.2 over 0 .. 10 as 8.
    const CPositionCase cases[] = {
        {"linear float", eParamTypeFloat, -60, 60, CSettings(), 0.75f, 30.0f},
        {"integer rounds to its step", eParamTypeInteger, 0, 4, CSettings(), 0.6f, 2.0f},
        {"boolean below the middle", eParamTypeBoolean, 0, 1, CSettings(), 0.49f, 0.0f},
        {"boolean above the middle", eParamTypeBoolean, 0, 1, CSettings(), 0.51f, 1.0f},
        // Three steps over the range: position 1 lands on the middle value 3, which is on, as a
        // switch at its middle reads everywhere.
        {"boolean on its middle step", eParamTypeBoolean, 2, 4, Zoomed(2, 0, false), 1.0f, 4.0f},
        {"trigger acts as a boolean", eParamTypeTrigger, 0, 1, CSettings(), 0.8f, 1.0f},
        {"unknown kind rounds", 7, 0, 10, CSettings(), 0.26f, 3.0f},
        {"integer halves round up", eParamTypeInteger, 0, 3, Steps(3), 0.5f, 2.0f},
        // A half goes up below zero too (-1.5 is -1), as every reader of a stepped value takes it.
        {"negative integer halves round up", eParamTypeInteger, -3, 0, Steps(3), 0.5f, -1.0f},
        {"single step gives the start", eParamTypeFloat, 0, 1, Steps(1), 0.9f, 0.0f},
        {"square root curve", eParamTypeFloat, 0, 1, Curve(eParamValueCurveSquareRoot), 0.25f, 0.5f},
        {"reversed", eParamTypeFloat, 0, 10, Reversed(), 0.2f, 8.0f},
        {"zoomed window", eParamTypeFloat, 0, 1, Zoomed(2, 1), 0.0f, 0.5f},
        {"log scale middle", eParamTypeFloat, 20, 20000, Log(), 0.5f, 632.456f},
    };
    for (const auto& c : cases)
    {
        CParamInfo info = Description(c.type, c.min, c.max);
        CParamViewerConfig config(info);
        c.settings.ApplyTo(config);
        // The tolerance is in units of the value; the expected 632.456 is itself rounded to three
        // decimals.
        EXPECT_NEAR(c.value, config.PositionToValue(c.position), 1e-3f) << c.what;
    }
}

TEST(ParamViewerConfig, ResponseCurvesAreMirrorPairsOfSharedFunctions)
{
    // Curve n and curve 12 - n swap their two functions, as 4 (square root) and 8 (square) do.
    // Curve 6, linear, is its own mirror, so its forward and inverse must be the same object.
    for (int curve = 0; curve <= 12; ++curve)
    {
        const Zelvo::Math::IFunction* forward = nullptr;
        const Zelvo::Math::IFunction* inverse = nullptr;
        const Zelvo::Math::IFunction* mirrorForward = nullptr;
        const Zelvo::Math::IFunction* mirrorInverse = nullptr;
        GetParamValueCurveFunctions(curve, forward, inverse);
        GetParamValueCurveFunctions(12 - curve, mirrorForward, mirrorInverse);
        // Pointers are compared, so the mirror must hand out the very same function objects, not
        // equal copies.
        EXPECT_EQ(forward, mirrorInverse) << curve;
        EXPECT_EQ(inverse, mirrorForward) << curve;
        for (float x : {0.0f, 0.3f, 1.0f})
            EXPECT_NEAR(x, forward->Evaluate(inverse->Evaluate(x)), 1e-5f) << curve << " at " << x;
    }
}

TEST(ParamViewerConfig, ResponseCurvesAreNamedAsSkinsNameThem)
{
    // Names match by exact case: "LOG" is not "log" and falls back to 6, linear, as a null name
    // does.
    const struct
    {
        const char* name;
        int curve;
    } cases[] = {
        {"log3", 0}, {"log2", 1}, {"log1", 2}, {"square_root", 4}, {"log", 5}, {"exp", 7}, {"square", 8},
        {"exp1", 10}, {"exp2", 11}, {"exp3", 12}, {"linear", 6}, {"LOG", 6}, {"", 6}, {nullptr, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.curve, ParamValueCurveFromName(c.name)) << (c.name != nullptr ? c.name : "(null)");
}

struct CCountCase
{
    const char* what;
    int type;
    float max;
    int set;
    int stored;
    const char* events;
};

TEST(ParamViewerConfig, PositionCountsAreLimitedByTheKind)
{
    // An event is due just when the stored count changes. An integer from 0 to 4 has 5 values, so
    // asking for 9 is cut to the 5 it already had and nothing fires, while 3 is stored and
    // announced.
    const CCountCase cases[] = {
        {"boolean keeps its two positions", eParamTypeBoolean, 1, 10, 2, ""},
        {"float takes any count", eParamTypeFloat, 1, 10, 10, "config "},
        {"zero is one position", eParamTypeFloat, 1, 0, 1, "config "},
        {"negative float is continuous", eParamTypeFloat, 1, -5, -1, ""},
        {"negative boolean gives its natural count", eParamTypeBoolean, 1, -5, 2, ""},
        {"integer limited to its values", eParamTypeInteger, 4, 9, 5, ""},
        {"integer may have fewer", eParamTypeInteger, 4, 3, 3, "config "},
    };
    for (const auto& c : cases)
    {
        CParamInfo info = Description(c.type, 0, c.max);
        CParamViewerConfig config(info);
        CEventRecorder events;
        // Listening starts after construction, so the record holds what SetPositionCount alone
        // caused.
        events.Listen(config.GetConfigChangedEvent(), "config");
        config.SetPositionCount(c.set);
        EXPECT_EQ(c.stored, config.GetPositionCount()) << c.what;
        EXPECT_EQ(c.events, events.Take()) << c.what;
    }
}

TEST(ParamViewerConfig, WithoutZoomPositionsTheFullRangeGetsMoreSteps)
{
    CParamInfo info = Description(eParamTypeInteger, 0, 4);
    CParamViewerConfig config(info);
    config.SetZoomPositions(false);
    config.SetZoom(2.0f);
    // Five values are four intervals; zoom 2 doubles them to eight, so nine positions, of which 8
    // / 2 + 1 = 5 are visible.
    EXPECT_EQ(9, config.GetPositionCount());
    EXPECT_EQ(5.0f, config.GetVisiblePositionCount());

    config.SetZoomPositions(true);
    EXPECT_EQ(5, config.GetPositionCount());
    // The full range is back to four intervals, and half of them are visible: 4 / 2 + 1 = 3.
    EXPECT_EQ(3.0f, config.GetVisiblePositionCount());

    CParamInfo continuous = Description(eParamTypeFloat, 0, 1);
    CParamViewerConfig floatConfig(continuous);
    floatConfig.SetPositionCount(10);
    // Resetting drops the count of 10 for the kind's own, which for a float is -1, continuous; the
    // visible count is then -1 too, not a scaled number.
    floatConfig.ResetPositionCount();
    EXPECT_EQ(-1, floatConfig.GetPositionCount());
    EXPECT_EQ(-1.0f, floatConfig.GetVisiblePositionCount());
}

TEST(ParamViewerConfig, ZoomIsAtLeastOneAndNotifiesBeforeTheConfiguration)
{
    CParamInfo info = Description(eParamTypeFloat, 0, 1);
    CParamViewerConfig config(info);
    CEventRecorder events;
    events.Listen(config.GetZoomChangedEvent(), "zoom");
    events.Listen(config.GetOffsetChangedEvent(), "offset");
    events.Listen(config.GetReverseChangedEvent(), "reverse");
    events.Listen(config.GetConfigChangedEvent(), "config");

    // Compared before the limit applies: the request differs from 1, so both events fire.
    config.SetZoom(0.3f);
    EXPECT_EQ(1.0f, config.GetZoom());
    EXPECT_EQ("zoom config ", events.Take());
    // Nothing fires here: a setter given the value it already holds stays silent, and a NaN zoom
    // is ignored.
    config.SetZoom(1.0f);
    config.SetZoom(kNaN);
    config.SetOffset(0.0f);
    config.SetReverse(false);
    config.SetLogScale(false);
    EXPECT_EQ("", events.Take());

    config.SetOffset(0.5f);
    config.SetReverse(true);
    config.SetValueCurve(eParamValueCurveLinear);
    // Offset and reversal announce themselves before the general event; the curve adds just the
    // general one.
    EXPECT_EQ("offset config reverse config config ", events.Take());
}

TEST(ParamViewerConfig, EndPositionsFollowReversalAndTheDefault)
{
    CParamInfo info = Description(eParamTypeFloat, -10, 10, 5);
    CParamViewerConfig config(info);
    EXPECT_EQ(0.0f, config.GetMinPosition(true));
    EXPECT_EQ(1.0f, config.GetMaxPosition(true));
    // The default 5 in -10 .. 10 lies at 15 / 20 = 0.75, and reversal mirrors it to 0.25. The
    // minimum and maximum are the ends of the position scale, so they stay 0 and 1.
    EXPECT_EQ(0.75f, config.GetDefaultPosition(true));
    config.SetReverse(true);
    EXPECT_EQ(0.0f, config.GetMinPosition(true));
    EXPECT_EQ(1.0f, config.GetMaxPosition(true));
    EXPECT_EQ(0.25f, config.GetDefaultPosition(true));
}

TEST(ParamViewerConfig, FollowsItsDescription)
{
    // Descriptions outlive the configuration bound to them.
    CParamInfo info = Description(eParamTypeInteger, 0, 4);
    CParamInfo other = Description(eParamTypeBoolean, 0, 1);
    CParamViewerConfig config(info);
    CEventRecorder events;
    events.Listen(config.GetConfigChangedEvent(), "config");
    events.Listen(config.GetParamInfoChangedEvent(), "info");

    // The change is made on the description alone; the configuration must notice it and cut its
    // count from 5 to the 3 values left in 0 .. 2.
    info.SetMax(2.0f);
    EXPECT_EQ("config ", events.Take());
    EXPECT_EQ(3, config.GetPositionCount());
    EXPECT_EQ(0.5f, config.ValueToPosition(true, 1.0f));
    // A wider range keeps the count the configuration had.
    info.SetMax(10.0f);
    EXPECT_EQ(3, config.GetPositionCount());

    config.SetParamInfo(other);
    // Rebinding announces the configuration twice and the new description last; the count of 3
    // drops to the boolean's 2.
    EXPECT_EQ("config config info ", events.Take());
    EXPECT_EQ(2, config.GetPositionCount());
    EXPECT_EQ(&other, config.GetParamInfo());
    // The old description no longer reaches it.
    info.SetMax(20.0f);
    EXPECT_EQ("", events.Take());
}

} // namespace

} // namespace ParamViewerConfigTests
