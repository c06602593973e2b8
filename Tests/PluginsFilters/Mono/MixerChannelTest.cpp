#include "Mono/MixerChannel.h"

#include "Zelvo/Math/FunctionsLibrary.h"

#include "Support/DescriptionChecks.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace MixerChannelTests {

using namespace Zelvo::Audio::DSP;
using PluginsFilters::CMixerChannel;
using Zelvo::Math::FunctionsLibrary::FromdB;

namespace {

const double kRate = 48000.0;

CParamsValues Values(float gaindB, float resetMax = 0.0f)
{
    const float values[] = {gaindB, resetMax};
    return CParamsValues(2, values);
}

// A strip initialised at 48 kHz, fed block by block.
struct CStrip
{
    CStrip() { strip.Initialize(CInitOptions(), kRate); }

    std::vector<float> Process(const std::vector<float>& input, const IParamsVariations* variations = nullptr)
    {
        CTestStreams in({input});
        CTestStreams out(1, static_cast<int>(input.size()));
        CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(input.size());
        block.variations = variations;
        strip.Process(block);
        return out[0];
    }

    // Constant input for seconds, in blocks of 480.
    void Feed(float value, double seconds)
    {
        const int blocks = static_cast<int>(seconds * kRate / 480.0 + 0.5);
        for (int b = 0; b < blocks; ++b)
            Process(std::vector<float>(480, value));
    }

    float Reading(int index)
    {
        strip.UpdateOutputs();
        return strip.GetOutputParamsValues().GetValue(index);
    }

    CMixerChannel strip;
};

enum EReading
{
    ePeak,
    ePeakHold,
    eMaxPeak
};

} // namespace

TEST(MixerChannelTest, DescribesItsParametersOutputsAndCurve)
{
    CMixerChannel strip;
    EXPECT_EQ(strip.GetInputParamsInfo().GetCount(), 2);
    EXPECT_EQ(strip.GetOutputParamsInfo().GetCount(), 3);
    ExpectParamDescriptions(strip.GetInputParamsInfo(),
                            {
                                {0, "Gain", 2, "dB", -60, 60, 0, 3.04f, "+3.0"},
                                {1, "Reset Max", 3, "", 0, 1, 0, 1, "1"},
                            });
    ExpectParamDescriptions(strip.GetOutputParamsInfo(),
                            {
                                {0, "Peak", 2, "dB", -60, 0, -60, -6.02f, "-6.0"},
                                {1, "Peak Hold", 2, "dB", -60, 0, -60, 0, "+0.0"},
                                {2, "Max Peak", 2, "dB", -60, 10, -60, 10, "+10.0"},
                            });
    ASSERT_EQ(strip.GetCurvesInfo().GetCount(), 1);
    ExpectGainCurveDescription(strip.GetCurvesInfo().GetAt(0), "Frequency Response (Gain)");

    EXPECT_STREQ(strip.GetProductInfo().GetName(), "Mixer Channel");
    EXPECT_STREQ(strip.GetProductInfo().GetVersion(), "1");
    EXPECT_EQ(strip.GetProcessInfo().GetInputs().GetCount(), 1);
    EXPECT_EQ(strip.GetProcessInfo().GetOutputs().GetCount(), 1);
}

TEST(MixerChannelTest, GainMultipliesTheSignal)
{
    struct CCase
    {
        float gaindB;
        float factor;
    };
    for (const CCase& c : {CCase{0.0f, 1.0f}, CCase{-60.0f, 0.001f}, CCase{60.0f, 1000.0f}, CCase{-6.0f, FromdB(-6.0f)},
                           CCase{100.0f, 1000.0f}, CCase{std::numeric_limits<float>::quiet_NaN(), 1.0f}})
    {
        CStrip strip;
        strip.strip.SetInputParamsValues(Values(c.gaindB));
        const std::vector<float> out = strip.Process({0.5f, -0.25f});
        EXPECT_FLOAT_EQ(out[0], 0.5f * c.factor) << c.gaindB;
        EXPECT_FLOAT_EQ(out[1], -0.25f * c.factor) << c.gaindB;
    }
}

// Values count only once a sample rate is known and only as a pair; a block without variations
// keeps the gain.
TEST(MixerChannelTest, ParameterValuesNeedASampleRateAndBothValues)
{
    CMixerChannel uninitialised;
    uninitialised.SetInputParamsValues(Values(20.0f));
    EXPECT_EQ(uninitialised.GetGain(), 1.0f);

    CStrip strip;
    strip.strip.SetInputParamsValues(Values(20.0f));
    const float one[] = {-20.0f};
    strip.strip.SetInputParamsValues(CParamsValues(1, one));
    EXPECT_FLOAT_EQ(strip.strip.GetGain(), 10.0f);
    strip.Process(std::vector<float>(64, 1.0f));
    EXPECT_FLOAT_EQ(strip.Process({1.0f})[0], 10.0f);
}

// A linear dB ramp is a geometric gain ramp: sample i of a ramp of 0.06 dB per sample from 0 dB
// has the gain FromdB(0.06 i); the next block restarts from its own start values.
TEST(MixerChannelTest, GainRampsFollowTheVariationsSampleBySample)
{
    CStrip strip;
    CDynamicParamsVariations ramp(2, 2);
    ramp.GetOrder(0).SetValue(0, 0.0f);
    ramp.GetOrder(0).SetValue(1, 0.0f);
    ramp.GetOrder(1).SetValue(0, 0.06f);
    ramp.GetOrder(1).SetValue(1, 0.0f);
    const std::vector<float> out = strip.Process(std::vector<float>(100, 1.0f), &ramp);
    for (int i = 0; i < 100; ++i)
        EXPECT_NEAR(out[static_cast<std::size_t>(i)], FromdB(0.06f * static_cast<float>(i)), 2e-5f) << i;

    CDynamicParamsVariations target(1, 2);
    target.GetOrder(0).SetValue(0, 6.0f);
    target.GetOrder(0).SetValue(1, 0.0f);
    const std::vector<float> held = strip.Process(std::vector<float>(10, 1.0f), &target);
    for (float sample : held)
        EXPECT_FLOAT_EQ(sample, FromdB(6.0f));

    // Three orders: the increment itself grows by 0.01 dB per sample.
    CDynamicParamsVariations curved(3, 2);
    curved.GetOrder(0).SetValue(0, 0.0f);
    curved.GetOrder(0).SetValue(1, 0.0f);
    curved.GetOrder(1).SetValue(0, 0.0f);
    curved.GetOrder(1).SetValue(1, 0.0f);
    curved.GetOrder(2).SetValue(0, 0.01f);
    curved.GetOrder(2).SetValue(1, 0.0f);
    const std::vector<float> bent = strip.Process(std::vector<float>(20, 1.0f), &curved);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(bent[static_cast<std::size_t>(i)], FromdB(0.01f * static_cast<float>(i * (i + 1) / 2)), 1e-5f) << i;
}

// Readings: 0.5 is -6.02 dB on all three; 2.0 shows "Peak" at its 0 dB top and "Max Peak" +6.02;
// above 3.1623 "Max Peak" stops at +10; silence reads -60.
TEST(MixerChannelTest, MetersReadPeaksThroughTheirTables)
{
    struct CCase
    {
        float level;
        float peak;
        float maxPeak;
    };
    for (const CCase& c : {CCase{0.5f, -6.0206f, -6.0206f}, CCase{2.0f, 0.0f, 6.0206f}, CCase{5.0f, 0.0f, 10.0f},
                           CCase{0.0f, -60.0f, -60.0f}, CCase{1e-4f, -60.0f, -60.0f}})
    {
        CStrip strip;
        strip.strip.SetInputParamsValues(Values(0.0f));
        strip.Feed(c.level, 0.1);
        EXPECT_NEAR(strip.Reading(ePeak), c.peak, 0.01f) << c.level;
        EXPECT_NEAR(strip.Reading(ePeakHold), c.peak, 0.01f) << c.level;
        EXPECT_NEAR(strip.Reading(eMaxPeak), c.maxPeak, 0.01f) << c.level;
    }
}

// After one full-scale peak "Peak" falls by 20 dB in 0.6 s; "Peak Hold" stays at 0 dB for 1.5 s,
// then falls by 20 dB per 0.8 s.
TEST(MixerChannelTest, PeakFallsAfterAPeakAndPeakHoldHoldsFirst)
{
    CStrip strip;
    strip.strip.SetInputParamsValues(Values(0.0f));
    std::vector<float> peak(480, 0.0f);
    peak[0] = 1.0f;
    strip.Process(peak);
    strip.Feed(0.0f, 0.6 - 0.01);
    EXPECT_NEAR(strip.Reading(ePeak), -20.0f, 0.05f);
    EXPECT_NEAR(strip.Reading(ePeakHold), 0.0f, 1e-3f);
    strip.Feed(0.0f, 0.9);
    EXPECT_NEAR(strip.Reading(ePeakHold), 0.0f, 0.05f);
    strip.Feed(0.0f, 0.8);
    EXPECT_NEAR(strip.Reading(ePeakHold), -20.0f, 0.1f);
    EXPECT_NEAR(strip.Reading(eMaxPeak), 0.0f, 1e-3f);
}

// Every change of "Reset Max" clears the maximum, from off to on and back; staying on does not.
TEST(MixerChannelTest, ResetMaxClearsTheMaximumOnEveryChange)
{
    CStrip strip;
    strip.strip.SetInputParamsValues(Values(0.0f, 0.0f));
    strip.Feed(0.5f, 0.01);
    strip.Feed(0.0f, 2.0);
    EXPECT_NEAR(strip.Reading(eMaxPeak), -6.02f, 0.01f);
    strip.strip.SetInputParamsValues(Values(0.0f, 1.0f));
    EXPECT_EQ(strip.Reading(eMaxPeak), -60.0f);

    strip.Feed(0.5f, 0.01);
    strip.strip.SetInputParamsValues(Values(0.0f, 1.0f));
    EXPECT_NEAR(strip.Reading(eMaxPeak), -6.02f, 0.01f);
    strip.strip.SetInputParamsValues(Values(0.0f, 0.0f));
    EXPECT_EQ(strip.Reading(eMaxPeak), -60.0f);
}

TEST(MixerChannelTest, InitializeSetsTheMeterTimesAndTheTail)
{
    struct CCase
    {
        double rate;
        int hold;
        int holdRelease;
        int peakRelease;
        int tail;
    };
    for (const CCase& c : {CCase{48000.0, 72000, 38400, 28800, 206400}, CCase{44100.0, 66150, 35280, 26460, 189630},
                           CCase{0.0, 0, 0, 0, 0}})
    {
        CMixerChannel strip;
        strip.Initialize(CInitOptions(), c.rate);
        EXPECT_EQ(strip.GetMeters().GetHoldFollower().GetHoldTime(), c.hold) << c.rate;
        EXPECT_EQ(strip.GetMeters().GetHoldFollower().GetReleaseTime(), c.holdRelease) << c.rate;
        EXPECT_EQ(strip.GetMeters().GetPeakFollower().GetReleaseTime(), c.peakRelease) << c.rate;
        EXPECT_EQ(strip.GetMeters().GetPeakFollower().GetHoldTime(), 0) << c.rate;
        EXPECT_EQ(strip.GetTailSize(), c.tail) << c.rate;
    }
}

TEST(MixerChannelTest, ResetStateKeepsTheMaximum)
{
    CStrip strip;
    strip.strip.SetInputParamsValues(Values(0.0f));
    strip.Feed(0.5f, 0.01);
    CInitOptions keep;
    keep.loadDefaults = false;
    strip.strip.Initialize(keep, kRate);
    EXPECT_EQ(strip.Reading(ePeak), -60.0f);
    EXPECT_NEAR(strip.Reading(eMaxPeak), -6.02f, 0.01f);
}

// The curve is the linear gain, flagged when it changed since the last update (the first update
// after construction included).
TEST(MixerChannelTest, TheCurveFollowsTheGain)
{
    CStrip strip;
    IFilter::IDirtyFlags& flags = strip.strip.GetCurvesDirty();
    EXPECT_TRUE(flags.GetAt(0).IsDirty());
    EXPECT_EQ(strip.strip.GetCurves().GetValue(0).Evaluate(1000.0f), 1.0f);
    flags.GetAt(0).ClearDirty();
    strip.strip.UpdateOutputs();
    EXPECT_FALSE(flags.GetAt(0).IsDirty());
    strip.strip.SetInputParamsValues(Values(-20.0f));
    strip.strip.UpdateOutputs();
    EXPECT_TRUE(flags.GetAt(0).IsDirty());
    EXPECT_FLOAT_EQ(strip.strip.GetCurves().GetValue(0).Evaluate(50.0f), 0.1f);
}

// Tiny products of signal and gain become +0 before they reach the output and the meters, so
// the decay after a loud burst never runs on subnormal numbers; a NaN that reached the meters
// does not stop them for good.
TEST(MixerChannelTest, TinyOutputsAreFlushedAndMetersRecoverFromNaN)
{
    CStrip strip;
    strip.strip.SetInputParamsValues(Values(-60.0f));
    const std::vector<float> out = strip.Process({1e-36f, -1e-37f, 1e-30f});
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FALSE(std::signbit(out[1]));
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_NE(out[2], 0.0f);

    strip.strip.SetInputParamsValues(Values(0.0f));
    strip.Process({std::numeric_limits<float>::quiet_NaN(), 0.5f});
    strip.Feed(0.5f, 0.01);
    EXPECT_NEAR(strip.Reading(ePeak), -6.02f, 0.01f);
}

// A copy keeps the gain; its meters start afresh with the same times.
TEST(MixerChannelTest, ACopyKeepsTheGainAndStartsItsMetersAfresh)
{
    CStrip strip;
    strip.strip.SetInputParamsValues(Values(-6.0f));
    strip.Feed(1.0f, 0.01);
    std::unique_ptr<IFilter> copy(strip.strip.Clone());
    CMixerChannel& clone = dynamic_cast<CMixerChannel&>(*copy);
    EXPECT_EQ(clone.GetGain(), strip.strip.GetGain());
    EXPECT_EQ(clone.GetMeters().GetPeakFollower().GetEnvelope(0), 0.0f);
    EXPECT_EQ(clone.GetMeters().GetPeakFollower().GetMax(0), 0.0f);
    EXPECT_EQ(clone.GetTailSize(), strip.strip.GetTailSize());
    EXPECT_EQ(clone.GetCurves().GetCount(), 1);
    EXPECT_NE(&clone.GetCurves().GetValue(0), &strip.strip.GetCurves().GetValue(0));
}

TEST(MixerChannelTest, BlocksWithoutStreamsChangeNothing)
{
    CStrip strip;
    strip.strip.SetInputParamsValues(Values(0.0f));
    CTestStreams none(0, 16);
    CTestStreams out(1, 16, -1.0f);
    CProcessBlock block;
    block.inputs = &none.Set();
    block.outputs = &out.Set();
    block.frames = 16;
    strip.strip.Process(block);
    EXPECT_EQ(out[0], std::vector<float>(16, -1.0f));
}

} // namespace MixerChannelTests
