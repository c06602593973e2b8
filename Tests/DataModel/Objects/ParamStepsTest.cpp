/*
 * Checks how a value that lies between two steps of a parameter is read. NearestWhole gives the
 * rounding rule, IsSwitchOn must agree with it between 0 and 1, and SteppedValue applies it to a
 * description according to its kind and range. NaN is tried at all three.
 */
#include "Zelvo/DataModel/Objects/ParamSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ParamStepsTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// The default is set to the minimum, so it lies within the range whatever ends a row names, even
// when they run downwards.
CParamInfo Described(int type, float min, float max)
{
    return CParamInfo(type, "P", "", "", nullptr, min, max, min);
}

// The one rule: the nearest step, a half going up; a float just below a half stays below.
TEST(ParamSteps, AValueBetweenTwoStepsIsTheNearestAHalfGoingUp)
{
    // The largest float below 0.5. Adding 0.5 to it in float arithmetic rounds to exactly 1, so a
    // floor of that sum would wrongly give 1 instead of 0.
    const float justBelowAHalf = std::nextafter(0.5f, 0.0f);
    const struct
    {
        double value;
        double whole;
    } wholes[] = {
        {0.0, 0.0}, {0.49, 0.0}, {justBelowAHalf, 0.0}, {0.5, 1.0}, {2.5, 3.0}, {2.7, 3.0},
        {2.49, 2.0}, {-0.5, 0.0}, {-2.5, -2.0}, {-2.51, -3.0}, {7.0, 7.0},
    };
    for (const auto& w : wholes)
        EXPECT_EQ(w.whole, NearestWhole(w.value)) << w.value;
    EXPECT_TRUE(std::isnan(NearestWhole(std::nan(""))));

    for (const auto& w : wholes)
    {
        // Only rows in a switch's range are compared: 0, 0.49, the float just below a half, and
        // 0.5.
        if (w.value >= 0.0 && w.value <= 1.0)
        {
            EXPECT_EQ(w.whole >= 1.0, IsSwitchOn(static_cast<float>(w.value))) << w.value;
        }
    }
    // NearestWhole hands NaN on, but a switch has to be on or off, and NaN counts as off.
    EXPECT_FALSE(IsSwitchOn(std::numeric_limits<float>::quiet_NaN()));
}

TEST(ParamSteps, EachKindReadsAsItsStep)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        int type;
        float min;
        float max;
        float value;
        float read;
    } cases[] = {
        {eParamTypeBoolean, 0.0f, 1.0f, 0.5f, 1.0f},
        {eParamTypeBoolean, 0.0f, 1.0f, 0.49f, 0.0f},
        {eParamTypeBoolean, 0.0f, 1.0f, 1.0f, 1.0f},
        {eParamTypeTrigger, 0.0f, 1.0f, 0.5f, 1.0f},
        // A switch between other ends: the middle is the upper end, also for a range running down.
        {eParamTypeBoolean, 2.0f, 4.0f, 3.0f, 4.0f},
        {eParamTypeBoolean, 2.0f, 4.0f, 2.9f, 2.0f},
        {eParamTypeBoolean, 1.0f, 0.0f, 0.5f, 0.0f},
        {eParamTypeBoolean, 1.0f, 0.0f, 0.6f, 1.0f},
        {eParamTypeBoolean, 0.0f, 1.0f, nan, 0.0f},
        {eParamTypeInteger, 1.0f, 7.0f, 2.7f, 3.0f},
        {eParamTypeInteger, 1.0f, 7.0f, 2.5f, 3.0f},
        {eParamTypeInteger, 1.0f, 7.0f, 2.49f, 2.0f},
        {eParamTypeInteger, -12.0f, 12.0f, -2.5f, -2.0f},
        {eParamTypeFloat, -60.0f, 60.0f, 2.5f, 2.5f},
        {7, 0.0f, 10.0f, 2.5f, 2.5f},
    };
    // For a range from 1 down to 0, the value 0.6 lies 0.4 of the way from minimum to maximum and
    // reads as the minimum, 1; 0.5 is halfway and reads as the maximum, 0. Kinds without steps
    // return 2.5 unchanged.
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsSteppedType(c.type), c.type != eParamTypeFloat && c.type != 7) << c.type;
        EXPECT_EQ(c.read, SteppedValue(Described(c.type, c.min, c.max), c.value))
            << c.type << " " << c.min << ".." << c.max << " at " << c.value;
    }
}

} // namespace

} // namespace ParamStepsTests
