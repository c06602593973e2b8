/*
 * Runs a low-pass and an allpass side by side through one pair object and compares each lane with
 * a twin cascade processed alone. Load takes in the two cascades, ProcessSample gives both outputs
 * for one input, and Store hands the states back, so a signal can be processed in several runs.
 */
#include "Zelvo/Audio/DSP/CascadePair.h"

#include "Zelvo/Audio/DSP/ButterworthFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace CascadePairTests {

using Zelvo::Audio::DSP::Algorithm::TButterworthFilter;
using Zelvo::Audio::DSP::Algorithm::TCascadePair;

namespace {

// Bit for bit, signed zeros included; any NaN matches any NaN.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

} // namespace

// Each lane gives exactly what its cascade gives on its own, for every order, across runs, and
// leaves the same states behind; tiny values, signed zeros and NaN take the same way.
TEST(CascadePairTest, LanesMatchTheirCascadesBitForBit)
{
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> input(600);
    for (double& x : input)
        x = uniform(generator);
    // 1e-310 is below the smallest normal double, and 0x1p-1021 is just twice that smallest value,
    // so scaling can take it below. The NaN comes in the last run because it stays in the
    // recursion and would mask later comparisons.
    input[100] = 1e-310;
    input[101] = -0.0;
    input[102] = 0x1p-1021;
    input[500] = std::numeric_limits<double>::quiet_NaN();

    for (int order = 1; order <= 16; ++order)
    {
        TButterworthFilter<float> lowPass(16), allPass(16), lowPassAlone(16), allPassAlone(16);
        // The order is set before the design, as changing it leaves the coefficients as they were.
        for (TButterworthFilter<float>* cascade : {&lowPass, &allPass, &lowPassAlone, &allPassAlone})
            cascade->SetOrder(order);
        lowPass.DesignLowPass(0.05f);
        allPass.DesignAllPass(lowPass);
        lowPassAlone.DesignLowPass(0.05f);
        allPassAlone.DesignAllPass(lowPassAlone);

        TCascadePair<float> pair(8);
        // Four runs of 150 samples: a state lost between Store and the next Load would show as a
        // mismatch in the following run.
        for (std::size_t start = 0; start < input.size(); start += 150)
        {
            ASSERT_TRUE(pair.Load(lowPass, allPass));
            for (std::size_t t = start; t < start + 150; ++t)
            {
                double first;
                double second;
                pair.ProcessSample(input[t], first, second);
                ASSERT_TRUE(SameBits(first, lowPassAlone.ProcessSample(input[t]))) << order << ", sample " << t;
                ASSERT_TRUE(SameBits(second, allPassAlone.ProcessSample(input[t]))) << order << ", sample " << t;
            }
            pair.Store(lowPass, allPass);
        }
        for (int j = 0; j < lowPass.GetSectionCount(); ++j)
            EXPECT_TRUE(SameBits(lowPass.GetSection(j).y1, lowPassAlone.GetSection(j).y1)) << order;
    }
}

TEST(CascadePairTest, CascadesOfDifferentStructureAreRefused)
{
    // With order 5 the second cascade has the same two sections as the first, but a first-order
    // stage as well. The third uses eight sections, more than the four this pair holds.
    TButterworthFilter<float> four(4), five(6), big(16);
    five.SetOrder(5);
    TCascadePair<float> pair(4);
    EXPECT_FALSE(pair.Load(four, five));
    EXPECT_TRUE(pair.Load(four, four));
    EXPECT_FALSE(pair.Load(big, big));
}

} // namespace CascadePairTests
