/*
 * Checks two functions that replace tiny values by +0, one for double stage outputs and one for
 * floats, with inputs just below, at and above their thresholds and with both signs.
 */
#include "Zelvo/Audio/DSP/Flush.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace FlushTests {

using Zelvo::Audio::DSP::FlushStageOutput;
using Zelvo::Audio::DSP::FlushSubnormal;

// Both rules give +0, never -0, and leave NaN and everything from their threshold on alone.
TEST(Flush, DoubleStageOutputsBelowTwoToTheMinus1021)
{
    // Twice DBL_MIN, so the smallest normal doubles are flushed along with the subnormal ones.
    const double threshold = std::ldexp(1.0, -1021);
    const struct
    {
        double in;
        double out;
    } cases[] = {
        {0.0, 0.0}, {-0.0, 0.0}, {5e-324, 0.0}, {-1e-310, 0.0}, {DBL_MIN, 0.0}, {std::nextafter(threshold, 0.0), 0.0},
        {threshold, threshold}, {-threshold, -threshold}, {1e-300, 1e-300}, {-2.5, -2.5},
    };
    for (const auto& c : cases)
    {
        const double flushed = FlushStageOutput(c.in);
        EXPECT_EQ(c.out, flushed) << c.in;
        // Needed because -0 == 0 holds, so the comparison above would accept a negative zero.
        EXPECT_EQ(std::signbit(c.out), std::signbit(flushed)) << c.in;
    }
    EXPECT_TRUE(std::isnan(FlushStageOutput(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Flush, SubnormalFloats)
{
    // The float threshold is FLT_MIN itself: the smallest normal float stays, unlike DBL_MIN in
    // the double rule.
    const struct
    {
        float in;
        float out;
    } cases[] = {
        {0.0f, 0.0f}, {-0.0f, 0.0f}, {1e-45f, 0.0f}, {-1e-40f, 0.0f}, {std::nextafter(FLT_MIN, 0.0f), 0.0f},
        {FLT_MIN, FLT_MIN}, {-FLT_MIN, -FLT_MIN}, {1e-30f, 1e-30f}, {0.5f, 0.5f},
    };
    for (const auto& c : cases)
    {
        const float flushed = FlushSubnormal(c.in);
        EXPECT_EQ(c.out, flushed) << c.in;
        EXPECT_EQ(std::signbit(c.out), std::signbit(flushed)) << c.in;
    }
    EXPECT_TRUE(std::isnan(FlushSubnormal(std::numeric_limits<float>::quiet_NaN())));
}

} // namespace FlushTests
