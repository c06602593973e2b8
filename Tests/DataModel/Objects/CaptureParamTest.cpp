/*
 * Checks a single parameter: how it limits and stores a value, which events a set raises, and how
 * its edit gesture works. A set first limits the value to the range, then compares it with the
 * stored one; the changed event depends on that comparison, while the set event follows either
 * way. The last test reaches the same object through its base interfaces.
 */
#include "Zelvo/DataModel/Objects/CaptureParam.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CaptureParamTests {

using namespace Zelvo::DataModel::Objects;
using Zelvo::DataModel::TIConstCaptureObject;
using Zelvo::DataModel::TIConstCaptureValue;

namespace {

// One set on a parameter that already holds start; events lists the expected notifications in
// order.
struct CSetCase
{
    float min;
    float max;
    float start;
    float set;
    float stored;
    const char* events;
};

TEST(CaptureParam, SetValueClampsToTheRangeAndReportsChangesAndSets)
{
    const float nan = std::nanf("");
    // The unusual rows: -0 equals 0 and so counts as no change, NaN ends at the upper bound, and
    // when min is above max the upper bound wins, so both 3 and 30 end at -10.
    const CSetCase cases[] = {
        {-60.0f, 60.0f, 0.0f, 100.0f, 60.0f, "changed set "},
        {-60.0f, 60.0f, 60.0f, 100.0f, 60.0f, "set "},
        {-60.0f, 60.0f, 0.0f, -100.0f, -60.0f, "changed set "},
        {-60.0f, 60.0f, 0.0f, 12.5f, 12.5f, "changed set "},
        {-60.0f, 60.0f, 0.0f, -0.0f, 0.0f, "set "},
        {-60.0f, 60.0f, 0.0f, nan, 60.0f, "changed set "},
        {0.0f, 0.0f, 0.0f, 5.0f, 0.0f, "set "},
        {10.0f, -10.0f, 0.0f, 3.0f, -10.0f, "changed set "},
        {10.0f, -10.0f, 0.0f, 30.0f, -10.0f, "changed set "},
    };
    for (const auto& c : cases)
    {
        CCaptureParam param;
        // The range is first stretched to include start, so that start is stored as given. The
        // real bounds follow, and changing them leaves the stored value alone.
        param.GetParamInfo().SetMax(std::fmax(c.max, c.start));
        param.GetParamInfo().SetMin(std::fmin(c.min, c.start));
        param.SetValue(c.start);
        param.GetParamInfo().SetMax(c.max);
        param.GetParamInfo().SetMin(c.min);
        // Recording begins after the setup, so only the set under test is counted.
        CEventRecorder events;
        events.Listen(param.GetValueChangedEvent(), "changed");
        events.Listen(param.GetValueSetEvent(), "set");

        param.SetValue(c.set);
        EXPECT_EQ(c.stored, param.GetValue()) << c.set << " in [" << c.min << ", " << c.max << "]";
        EXPECT_EQ(c.events, events.Take()) << c.set << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST(CaptureParam, ANarrowerRangeAppliesFromTheNextSet)
{
    CCaptureParam param;
    param.GetParamInfo().SetMax(20.0f);
    param.SetValue(10.0f);
    param.GetParamInfo().SetMax(5.0f);
    EXPECT_EQ(10.0f, param.GetValue());
    // The argument equals the stored value, yet the result is 5, because the limit is applied
    // before the comparison.
    param.SetValue(10.0f);
    EXPECT_EQ(5.0f, param.GetValue());
}

TEST(CaptureParam, ValueAndEditGestureAreIndependent)
{
    CCaptureParam param;
    param.GetParamInfo().SetMax(1.0f);
    CEventRecorder events;
    events.Listen(param.GetValueChangedEvent(), "changed");
    events.Listen(param.GetBeginCaptureEvent(), "begin");
    events.Listen(param.GetEndCaptureEvent(), "end");

    param.BeginCapture();
    param.SetValue(0.5f);
    EXPECT_TRUE(param.IsCaptured());
    // A repeated begin raises nothing, and neither does the second of the two ends below.
    param.BeginCapture();
    param.EndCapture();
    param.EndCapture();
    EXPECT_EQ("begin changed end ", events.Take());
    EXPECT_EQ(0.5f, param.GetValue());
}

TEST(CaptureParam, IsOneObjectBehindEveryInterface)
{
    CCaptureParam param;
    param.GetParamInfo().SetName("Gain");
    param.GetParamInfo().SetMax(2.0f);
    param.SetValue(1.5f);

    const TIConstCaptureObject<float, IConstParamInfo>& object = param;
    const TIConstCaptureValue<float>& value = param;
    const Zelvo::Core::IConstCapture& capture = param;
    EXPECT_EQ(1.5f, value.GetValue());
    EXPECT_FALSE(capture.IsCaptured());
    // Comparing addresses shows that the interfaces lead to one shared description and not to
    // equal copies.
    EXPECT_EQ(&object.GetInfo(), &param.GetInfo());
    EXPECT_EQ(&param.GetObjectInfo(), &object.GetObjectInfo());
    EXPECT_STREQ("Gain", object.GetObjectInfo().GetName());
}

} // namespace

} // namespace CaptureParamTests
