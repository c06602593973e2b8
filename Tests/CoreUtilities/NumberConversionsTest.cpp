/*
 * Checks the conversion of floating-point values to int over the whole input range: fractions are
 * dropped toward zero, values beyond the range stop at INT_MIN or INT_MAX, and NaN gives 0. A
 * plain cast is undefined for NaN and for values whose whole part does not fit.
 */
#include "Zelvo/CoreUtilities/NumberConversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace NumberConversionsTests {

using Zelvo::CoreUtilities::TruncateToInt;

namespace {

TEST(NumberConversions, TruncatesTowardZeroAndSaturatesEveryInput)
{
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int expected;
    };
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {2147483646.9, 2147483646},
        {2147483647.0, INT_MAX},
        {2147483647.5, INT_MAX},
        {1e300, INT_MAX},
        {infinity, INT_MAX},
        {-2147483647.9, -2147483647},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-1e300, INT_MIN},
        {-infinity, INT_MIN},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TruncateToInt(c.value)) << c.value;
    // Floats widen exactly, so the largest float below 2^31 keeps its value.
    EXPECT_EQ(2147483520, TruncateToInt(std::nextafter(2147483648.0f, 0.0f)));
    // 2^31 is one more than INT_MAX, so it is the first float that saturates.
    EXPECT_EQ(INT_MAX, TruncateToInt(2147483648.0f));
}

} // namespace

} // namespace NumberConversionsTests
