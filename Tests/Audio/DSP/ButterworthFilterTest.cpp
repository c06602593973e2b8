/*
 * Checks the Butterworth designs in two ways: from the coefficients, through a transfer function
 * worked out in double precision, and by running signals until the output settles. A low-pass is
 * designed first and the allpass is derived from it. Other tests fix how an order maps to
 * second-order sections plus a first-order stage, and what a change of order does to coefficients
 * and running states.
 */
#include "Zelvo/Audio/DSP/ButterworthFilter.h"

#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace ButterworthFilterTests {

using Zelvo::Audio::DSP::Algorithm::TButterworthFilter;
using Zelvo::Audio::DSP::Algorithm::TFiltersCascade;

namespace {

using Support::kPi;
// About 0.7071, which is -3.01 dB and also the Q of a second-order Butterworth section; the tests
// use it in both roles.
const double kHalfPowerGain = std::sqrt(0.5);

// The cascade's transfer function at e^{iw}, from its coefficients.
std::complex<double> Response(const TFiltersCascade<float>& cascade, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    std::complex<double> h = 1.0;
    for (int j = 0; j < cascade.GetSectionCount(); ++j)
    {
        const auto& s = cascade.GetSection(j);
        // The feedback coefficients are added in the recursion, so they carry minus signs in the
        // denominator.
        h *= (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 - s.a1 * z1 - s.a2 * z2);
    }
    if (cascade.HasOddStage())
    {
        const auto& s = cascade.GetFirstOrderStage();
        h *= (s.b0 + s.b1 * z1) / (1.0 - s.a1 * z1);
    }
    return h;
}

struct CCrossoverPair
{
    CCrossoverPair(int order, float w) : lowPass(order), allPass(order)
    {
        lowPass.DesignLowPass(w);
        allPass.DesignAllPass(lowPass);
    }

    TButterworthFilter<float> lowPass;
    TButterworthFilter<float> allPass;
};

// Peak amplitude of the settled output for a unit sine at w.
double SettledAmplitude(TFiltersCascade<float>& cascade, double w)
{
    double peak = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        const double y = cascade.ProcessSample(std::sin(w * i));
        // The first 15000 samples let the start-up transient die away. The last 5000 hold over 100
        // periods of a 1000 Hz sine at 48 kHz.
        if (i >= 15000)
            peak = std::fmax(peak, std::fabs(y));
    }
    return peak;
}

} // namespace

TEST(ButterworthFilter, StagesFollowTheOrder)
{
    // An order gives order / 2 sections, and an odd one the first-order stage as well: 5 is two
    // sections plus the stage. Zero and negative orders give nothing, even the odd -3. At 13 the
    // sections stop at four, but the stage is still added.
    const struct
    {
        int order;
        int sections;
        bool oddStage;
    } cases[] = {
        {1, 0, true}, {2, 1, false}, {4, 2, false}, {5, 2, true}, {8, 4, false}, {0, 0, false}, {-3, 0, false},
        // Beyond the allocated sections the cascade uses all it has.
        {12, 4, false}, {13, 4, true},
    };
    for (const auto& c : cases)
    {
        TButterworthFilter<float> constructed(c.order);
        // The limited counts for 12 and 13 describe a filter with four sections, so they are
        // checked on the one built for order 8.
        if (c.order <= 8)
        {
            EXPECT_EQ(c.sections, constructed.GetSectionCount()) << c.order;
            EXPECT_EQ(c.oddStage, constructed.HasOddStage()) << c.order;
        }
        TButterworthFilter<float> reordered(8);
        reordered.SetOrder(c.order);
        EXPECT_EQ(c.sections, reordered.GetSectionCount()) << c.order;
        EXPECT_EQ(c.oddStage, reordered.HasOddStage()) << c.order;
        EXPECT_EQ(4, reordered.GetSectionCapacity());
    }
    TButterworthFilter<float> byDefault;
    EXPECT_EQ(2, byDefault.GetSectionCount());
    EXPECT_FALSE(byDefault.HasOddStage());
}

TEST(ButterworthFilter, LowPassAtZeroFrequency)
{
    TButterworthFilter<float> filter(5);
    // With sin(w) = 0 and cos(w) = 1 the input gain falls to 0 and the poles reach z = 1. Silent
    // stages stay silent, but a state already there would no longer decay.
    filter.DesignLowPass(0.0f);
    for (int j = 0; j < 2; ++j)
    {
        const auto& s = filter.GetSection(j);
        EXPECT_EQ(0.0, s.b0);
        EXPECT_EQ(0.0, s.b1);
        EXPECT_EQ(0.0, s.b2);
        EXPECT_EQ(2.0, s.a1);
        EXPECT_EQ(-1.0, s.a2);
    }
    EXPECT_EQ(0.0, filter.GetFirstOrderStage().b0);
    EXPECT_EQ(0.0, filter.GetFirstOrderStage().b1);
    EXPECT_EQ(1.0, filter.GetFirstOrderStage().a1);
}

// alpha = sin(w) / (2 Q) and a2 = (alpha - 1) / (alpha + 1) of the design.
TEST(ButterworthFilter, SecondOrderHasTheButterworthQuality)
{
    for (float w : {0.01f, 0.3f, 1.0f, 2.5f})
    {
        TButterworthFilter<float> filter(2);
        filter.DesignLowPass(w);
        const double a2 = filter.GetSection(0).a2;
        // The formula for a2 solved for alpha. For w = 1, a2 is about -0.2539 and alpha 0.5950,
        // and 0.8415 / 1.1900 gives 0.7071. The sine is taken in double because float rounding
        // could exceed the tolerance of 1e-9.
        const double alpha = (1.0 + a2) / (1.0 - a2);
        EXPECT_NEAR(kHalfPowerGain, std::sin(static_cast<double>(w)) / (2.0 * alpha), 1e-9) << w;
    }
}

// At the design frequency the low-pass is 3.01 dB down and the allpass passes unchanged; the two
// make a Linkwitz-Riley pair: high = AP - LP LP is 6.02 dB down there like the low band, and
// vanishes at low frequencies.
TEST(ButterworthFilter, LowPassAllPassAndTheirCrossover)
{
    for (int order = 1; order <= 8; ++order)
    {
        for (float w : {0.02f, 0.4f, 2.0f})
        {
            const CCrossoverPair pair(order, w);
            const std::complex<double> low = Response(pair.lowPass, w);
            EXPECT_NEAR(kHalfPowerGain, std::abs(low), 1e-9) << "order " << order << ", w " << w;
            EXPECT_NEAR(1.0, std::abs(Response(pair.lowPass, 0.0)), 1e-12) << "order " << order << ", w " << w;
            for (double at : {0.0, 0.5 * w, static_cast<double>(w), 0.5 * (w + kPi), kPi})
                EXPECT_NEAR(1.0, std::abs(Response(pair.allPass, at)), 1e-12) << "order " << order << ", w " << w;

            // At w, LP LP has amplitude 0.5 and the same phase as the allpass, so 1 - 0.5 leaves
            // 0.5.
            const std::complex<double> high = Response(pair.allPass, w) - low * low;
            EXPECT_NEAR(0.5, std::abs(high), 1e-9) << "order " << order << ", w " << w;
            const double below = 0.1 * w;
            const std::complex<double> lowBelow = Response(pair.lowPass, below);
            // Order 1 comes closest to the limit: at a tenth of a low w the high band is about
            // 0.01 / 1.01 = 0.0099. Higher orders fall off faster.
            EXPECT_LT(std::abs(Response(pair.allPass, below) - lowBelow * lowBelow), 0.02) << "order " << order << ", w " << w;
        }
    }
}

TEST(ButterworthFilter, SignalsThroughTheDesignedCascades)
{
    // The period is 48 samples. At this frequency the low-pass lags by 6 samples per order and the
    // allpass by 12, so a sample falls on the crest and the sampled peak shows the true amplitude.
    const double w = 2.0 * kPi * 1000.0 / 48000.0;
    for (int order : {1, 4, 7})
    {
        CCrossoverPair sine(order, static_cast<float>(w));
        EXPECT_NEAR(kHalfPowerGain, SettledAmplitude(sine.lowPass, w), 1e-3) << order;
        EXPECT_NEAR(1.0, SettledAmplitude(sine.allPass, w), 1e-3) << order;

        // A new pair, since the sine has left its states in the other one.
        CCrossoverPair constant(order, static_cast<float>(w));
        double low = 0.0, all = 0.0;
        for (int i = 0; i < 20000; ++i)
        {
            low = constant.lowPass.ProcessSample(1.0);
            all = constant.allPass.ProcessSample(1.0);
        }
        EXPECT_NEAR(1.0, low, 1e-9) << order;
        EXPECT_NEAR(1.0, all, 1e-9) << order;
    }
}

TEST(ButterworthFilter, StagesComingIntoUseStartSilent)
{
    TButterworthFilter<float> filter(7);
    filter.DesignLowPass(0.3f);
    for (int i = 0; i < 10; ++i)
        filter.ProcessSample(1.0);
    const double thirdSectionState = filter.GetSection(2).y1;
    const double firstOrderState = filter.GetFirstOrderStage().y1;
    ASSERT_NE(0.0, thirdSectionState);
    ASSERT_NE(0.0, firstOrderState);

    // Out of use, the third section and the first-order stage keep their states.
    filter.SetOrder(4);
    for (int i = 0; i < 10; ++i)
        filter.ProcessSample(1.0);
    EXPECT_EQ(thirdSectionState, filter.GetSection(2).y1);
    EXPECT_EQ(firstOrderState, filter.GetFirstOrderStage().y1);
    const double secondSectionState = filter.GetSection(1).y1;
    const double thirdSectionCoefficient = filter.GetSection(2).b0;

    // Going from 4 to 6 brings back the third section, zeroed so that its old history does not
    // leak into the output. As 6 is even, the first-order stage stays out of use and keeps its old
    // state until order 7.
    filter.SetOrder(6);
    EXPECT_EQ(3, filter.GetSectionCount());
    EXPECT_EQ(secondSectionState, filter.GetSection(1).y1) << "sections staying in use keep their states";
    const auto& third = filter.GetSection(2);
    EXPECT_EQ(0.0, third.x1);
    EXPECT_EQ(0.0, third.x2);
    EXPECT_EQ(0.0, third.y1);
    EXPECT_EQ(0.0, third.y2);
    EXPECT_EQ(thirdSectionCoefficient, third.b0) << "coefficients stay as they were";
    EXPECT_EQ(firstOrderState, filter.GetFirstOrderStage().y1);

    filter.SetOrder(7);
    EXPECT_EQ(0.0, filter.GetFirstOrderStage().x1);
    EXPECT_EQ(0.0, filter.GetFirstOrderStage().y1);
    filter.ProcessSample(1.0);
    const double runningState = filter.GetFirstOrderStage().y1;
    filter.SetOrder(7);
    EXPECT_EQ(runningState, filter.GetFirstOrderStage().y1) << "an odd stage already in use keeps its state";
}

} // namespace ButterworthFilterTests
