#pragma once

// What the Dual and Stereo strips must both do beside their mix: metering each output like the
// Mono strip, "Reset Max", parameter values only after Initialize, blocks without enough streams,
// in-place processing, flushing and NaN recovery, and copies that go on from the original. A strip
// test instantiates the suite for its strip type:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Dual, TwoChannelStripTest, PluginsFilters::CDualMixerChannel);
// The strip's defaults pass input 1 to output 1 and input 2 to output 2, and its parameter 0 is a
// gain of channel 1 in dB.

#include "Support/MultibandTestCore.h"
#include "Support/TestStreams.h"

#include "Zelvo/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

// A strip initialised at 48 kHz with its defaults, fed block by block.
template <class TStrip>
struct TStripRig
{
    static constexpr double kRate = 48000.0;

    struct CPair
    {
        std::vector<float> first;
        std::vector<float> second;
    };

    TStripRig()
    {
        strip.Initialize(Zelvo::Audio::DSP::CInitOptions(), kRate);
        values = DefaultValues(strip);
    }

    void Set(int index, float value)
    {
        values[static_cast<std::size_t>(index)] = value;
        strip.SetInputParamsValues(ToParams(values));
    }

    CPair Process(const std::vector<float>& x1, const std::vector<float>& x2,
                  const Zelvo::Audio::DSP::IParamsVariations* variations = nullptr)
    {
        CTestStreams in({x1, x2});
        CTestStreams out(2, static_cast<int>(x1.size()));
        Zelvo::Audio::DSP::CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(x1.size());
        block.variations = variations;
        strip.Process(block);
        return {out[0], out[1]};
    }

    // Constant inputs for seconds, in blocks of 480.
    void Feed(float value1, float value2, double seconds)
    {
        const int blocks = static_cast<int>(seconds * kRate / 480.0 + 0.5);
        for (int b = 0; b < blocks; ++b)
            Process(std::vector<float>(480, value1), std::vector<float>(480, value2));
    }

    float Reading(int index)
    {
        strip.UpdateOutputs();
        return strip.GetOutputParamsValues().GetValue(index);
    }

    TStrip strip;
    std::vector<float> values;
};

// Variations of one block: the start values, and a per-frame step of parameter index alone.
inline Zelvo::Audio::DSP::CDynamicParamsVariations StepVariations(const std::vector<float>& start, int index, float step)
{
    Zelvo::Audio::DSP::CDynamicParamsVariations ramp(2, static_cast<int>(start.size()));
    for (std::size_t i = 0; i < start.size(); ++i)
    {
        ramp.GetOrder(0).SetValue(static_cast<int>(i), start[i]);
        ramp.GetOrder(1).SetValue(static_cast<int>(i), 0.0f);
    }
    ramp.GetOrder(1).SetValue(index, step);
    return ramp;
}

template <class TStrip>
class TwoChannelStripTest : public ::testing::Test
{
};

TYPED_TEST_SUITE_P(TwoChannelStripTest);

namespace TwoChannelStripReadings {
enum EReading
{
    ePeak1,
    ePeakHold1,
    eMaxPeak1,
    ePeak2,
    ePeakHold2,
    eMaxPeak2
};
} // namespace TwoChannelStripReadings

// Readings per output: 0.5 is -6.02 dB on all three; 2.0 shows "Peak" and "Peak Hold" at their
// 0 dB top and "Max Peak" at +6.02 dB; above 3.1623 "Max Peak" stops at +10; silence reads -60.
// Output 2 carries a steady 0.25 (-12.04 dB) meanwhile.
TYPED_TEST_P(TwoChannelStripTest, MetersReadEachOutputThroughTheTables)
{
    using namespace TwoChannelStripReadings;
    struct CCase
    {
        float level;
        float peak;
        float maxPeak;
    };
    for (const CCase& c : {CCase{0.5f, -6.0206f, -6.0206f}, CCase{2.0f, 0.0f, 6.0206f}, CCase{5.0f, 0.0f, 10.0f},
                           CCase{0.0f, -60.0f, -60.0f}, CCase{1e-4f, -60.0f, -60.0f}})
    {
        TStripRig<TypeParam> rig;
        rig.Feed(c.level, 0.25f, 0.1);
        EXPECT_NEAR(rig.Reading(ePeak1), c.peak, 0.01f) << c.level;
        EXPECT_NEAR(rig.Reading(ePeakHold1), c.peak, 0.01f) << c.level;
        EXPECT_NEAR(rig.Reading(eMaxPeak1), c.maxPeak, 0.01f) << c.level;
        for (int reading : {ePeak2, ePeakHold2, eMaxPeak2})
            EXPECT_NEAR(rig.Reading(reading), -12.041f, 0.01f) << c.level;
    }
}

// At 48 kHz, after one full-scale click: "Peak" is 20 dB down 0.6 s later; "Peak Hold" stays at
// 0 dB for 1.5 s (72000 samples), then falls 20 dB per 0.8 s; "Max Peak" stays. The tail is
// 72000 + 3.5 x 38400 = 206400 samples, after which silent blocks read -60 dB but the maximum.
TYPED_TEST_P(TwoChannelStripTest, MeterTimingAndTailAt48kHz)
{
    using namespace TwoChannelStripReadings;
    TStripRig<TypeParam> rig;
    EXPECT_EQ(rig.strip.GetTailSize(), 206400);
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ(rig.strip.GetMeters(channel).GetHoldFollower().GetHoldTime(), 72000);
        EXPECT_EQ(rig.strip.GetMeters(channel).GetHoldFollower().GetReleaseTime(), 38400);
        EXPECT_EQ(rig.strip.GetMeters(channel).GetPeakFollower().GetHoldTime(), 0);
        EXPECT_EQ(rig.strip.GetMeters(channel).GetPeakFollower().GetReleaseTime(), 28800);
    }

    std::vector<float> click(480, 0.0f);
    click[0] = 1.0f;
    rig.Process(click, click);
    rig.Feed(0.0f, 0.0f, 0.6 - 0.01);
    for (int offset : {0, 3})
    {
        EXPECT_NEAR(rig.Reading(ePeak1 + offset), -20.0f, 0.05f);
        EXPECT_NEAR(rig.Reading(ePeakHold1 + offset), 0.0f, 1e-3f);
    }
    rig.Feed(0.0f, 0.0f, 0.9);
    EXPECT_NEAR(rig.Reading(ePeakHold1), 0.0f, 0.05f);
    rig.Feed(0.0f, 0.0f, 0.8);
    EXPECT_NEAR(rig.Reading(ePeakHold1), -20.0f, 0.1f);
    EXPECT_NEAR(rig.Reading(ePeakHold2), -20.0f, 0.1f);

    // Silent blocks through ProcessSilence: processed until the tail is used up.
    CTestStreams out(2, 4800);
    Zelvo::Audio::DSP::CProcessBlock silent;
    silent.outputs = &out.Set();
    silent.frames = 4800;
    int processed = 0;
    while (rig.strip.ProcessSilence(silent))
        ++processed;
    EXPECT_EQ(processed, (206400 + 4799) / 4800);
    for (int reading : {ePeak1, ePeakHold1, ePeak2, ePeakHold2})
        EXPECT_EQ(rig.Reading(reading), -60.0f) << reading;
    EXPECT_NEAR(rig.Reading(eMaxPeak1), 0.0f, 1e-3f);
    EXPECT_NEAR(rig.Reading(eMaxPeak2), 0.0f, 1e-3f);
}

// Every change of "Reset Max" clears both maxima, from off to on and back; staying on does not.
// Initialize (ResetState) clears the envelopes but keeps the maxima.
TYPED_TEST_P(TwoChannelStripTest, ResetMaxClearsBothMaximaOnEachTransitionOnly)
{
    using namespace TwoChannelStripReadings;
    const int resetMax = TypeParam::eResetMax;
    TStripRig<TypeParam> rig;
    rig.Feed(0.5f, 0.25f, 0.01);
    rig.Feed(0.0f, 0.0f, 2.0);
    EXPECT_NEAR(rig.Reading(eMaxPeak1), -6.02f, 0.01f);
    EXPECT_NEAR(rig.Reading(eMaxPeak2), -12.04f, 0.01f);

    rig.Set(resetMax, 1.0f);
    EXPECT_EQ(rig.Reading(eMaxPeak1), -60.0f);
    EXPECT_EQ(rig.Reading(eMaxPeak2), -60.0f);

    rig.Feed(0.5f, 0.25f, 0.01);
    rig.Set(resetMax, 1.0f);
    EXPECT_NEAR(rig.Reading(eMaxPeak1), -6.02f, 0.01f) << "staying on clears nothing";
    rig.Set(resetMax, 0.0f);
    EXPECT_EQ(rig.Reading(eMaxPeak1), -60.0f);
    EXPECT_EQ(rig.Reading(eMaxPeak2), -60.0f);

    rig.Feed(0.5f, 0.25f, 0.01);
    Zelvo::Audio::DSP::CInitOptions keep;
    keep.loadDefaults = false;
    rig.strip.Initialize(keep, TStripRig<TypeParam>::kRate);
    EXPECT_EQ(rig.Reading(ePeak1), -60.0f);
    EXPECT_NEAR(rig.Reading(eMaxPeak1), -6.02f, 0.01f);
}

// Values count only once a sample rate is known and only as a complete vector; values outside
// their ranges are limited (+100 dB is +60 dB, NaN the default).
TYPED_TEST_P(TwoChannelStripTest, TakesCompleteValueVectorsAfterInitializeWithinRange)
{
    TypeParam uninitialised;
    std::vector<float> loud = DefaultValues(uninitialised);
    loud[0] = 20.0f;
    uninitialised.SetInputParamsValues(ToParams(loud));
    Zelvo::Audio::DSP::CInitOptions keep;
    keep.loadDefaults = false;
    uninitialised.Initialize(keep, 48000.0);
    CTestStreams io(std::vector<std::vector<float>>{{0.5f}, {0.0f}});
    Zelvo::Audio::DSP::CProcessBlock block;
    block.inputs = &io.Set();
    block.outputs = &io.Set();
    block.frames = 1;
    uninitialised.Process(block);
    EXPECT_EQ(io[0][0], 0.5f);

    TStripRig<TypeParam> rig;
    rig.Set(0, 20.0f);
    std::vector<float> shorter(rig.values.begin(), rig.values.end() - 1);
    shorter[0] = -20.0f;
    rig.strip.SetInputParamsValues(ToParams(shorter));
    EXPECT_FLOAT_EQ(rig.Process({0.1f}, {0.0f}).first[0], 1.0f);

    for (float value : {100.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    {
        rig.Set(0, value);
        const float expected = std::isnan(value) ? 0.1f : value > 0.0f ? 100.0f : 1e-4f;
        EXPECT_FLOAT_EQ(rig.Process({0.1f}, {0.0f}).first[0], expected) << value;
    }
}

// A block with fewer than two input or output streams writes nothing and takes none of its
// parameter values; in place (inputs and outputs the same streams) gives the same samples as
// separate buffers.
TYPED_TEST_P(TwoChannelStripTest, NeedsTwoStreamsEachWayAndMayRunInPlace)
{
    TStripRig<TypeParam> rig;
    std::vector<float> loud = rig.values;
    loud[0] = 20.0f;
    Zelvo::Audio::DSP::CParamsValues start = ToParams(loud);
    Zelvo::Audio::DSP::CDynamicParamsVariations variations(1, static_cast<int>(loud.size()));
    for (int i = 0; i < start.GetCount(); ++i)
        variations.GetOrder(0).SetValue(i, start.GetValue(i));
    for (int inputs : {1, 2})
    {
        CTestStreams in(inputs, 16, 0.5f);
        CTestStreams out(3 - inputs, 16, -1.0f);
        Zelvo::Audio::DSP::CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = 16;
        block.variations = &variations;
        rig.strip.Process(block);
        EXPECT_EQ(out[0], std::vector<float>(16, -1.0f)) << inputs << " input streams";
    }
    EXPECT_EQ(rig.Process({0.5f}, {0.25f}).first[0], 0.5f) << "the variations were not taken";

    std::mt19937 generator(3);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> x1(300), x2(300);
    for (std::size_t i = 0; i < x1.size(); ++i)
    {
        x1[i] = uniform(generator);
        x2[i] = uniform(generator);
    }
    TStripRig<TypeParam> separate;
    TStripRig<TypeParam> inPlace;
    // Every parameter but "Reset Max" somewhere within half its range.
    for (std::size_t i = 0; i + 1 < separate.values.size(); ++i)
    {
        const float maximum = separate.strip.GetInputParamsInfo().GetAt(static_cast<int>(i)).GetMax();
        separate.values[i] = inPlace.values[i] = 0.5f * uniform(generator) * maximum;
    }
    separate.strip.SetInputParamsValues(ToParams(separate.values));
    inPlace.strip.SetInputParamsValues(ToParams(inPlace.values));
    const auto expected = separate.Process(x1, x2);
    CTestStreams io({x1, x2});
    Zelvo::Audio::DSP::CProcessBlock block;
    block.inputs = &io.Set();
    block.outputs = &io.Set();
    block.frames = 300;
    inPlace.strip.Process(block);
    EXPECT_EQ(io[0], expected.first);
    EXPECT_EQ(io[1], expected.second);
}

// Products that fall below the smallest normal float become +0 before they reach the outputs and
// the meters; a NaN that reached the meters stops them only until the next block.
TYPED_TEST_P(TwoChannelStripTest, FlushesTinyOutputsAndRecoversMetersFromNaN)
{
    using namespace TwoChannelStripReadings;
    TStripRig<TypeParam> rig;
    rig.Set(0, -60.0f);
    const auto out = rig.Process({1e-36f, -1e-37f, 1e-30f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(out.first[0], 0.0f);
    EXPECT_EQ(out.first[1], 0.0f);
    EXPECT_FALSE(std::signbit(out.first[1]));
    EXPECT_NE(out.first[2], 0.0f);

    rig.Set(0, 0.0f);
    rig.Process({std::numeric_limits<float>::quiet_NaN(), 0.5f}, {0.25f, 0.25f});
    rig.Feed(0.5f, 0.25f, 0.01);
    EXPECT_NEAR(rig.Reading(ePeak1), -6.02f, 0.01f);
    EXPECT_NEAR(rig.Reading(ePeak2), -12.04f, 0.01f);
}

// A copy goes on from the original: same meters (the maximum included), same parameter values,
// the same samples from the same input; its curves read 0 until its next output update.
TYPED_TEST_P(TwoChannelStripTest, ACopyGoesOnFromTheOriginal)
{
    using namespace TwoChannelStripReadings;
    TStripRig<TypeParam> rig;
    rig.Set(0, -6.0f);
    rig.Feed(0.8f, 0.4f, 0.05);
    rig.Feed(0.1f, 0.1f, 0.05);
    std::unique_ptr<Zelvo::Audio::DSP::IFilter> copy(rig.strip.Clone());
    TypeParam& clone = dynamic_cast<TypeParam&>(*copy);
    for (int q = 0; q < clone.GetCurves().GetCount(); ++q)
        EXPECT_EQ(clone.GetCurves().GetValue(q).Evaluate(1000.0f), 0.0f) << q;
    EXPECT_NE(&clone.GetCurves().GetValue(0), &rig.strip.GetCurves().GetValue(0));
    EXPECT_EQ(clone.GetTailSize(), rig.strip.GetTailSize());

    const std::vector<float> x1(480, 0.05f), x2(480, -0.02f);
    const auto expected = rig.Process(x1, x2);
    CTestStreams in({x1, x2});
    CTestStreams out(2, 480);
    Zelvo::Audio::DSP::CProcessBlock block;
    block.inputs = &in.Set();
    block.outputs = &out.Set();
    block.frames = 480;
    clone.Process(block);
    EXPECT_EQ(out[0], expected.first);
    EXPECT_EQ(out[1], expected.second);

    rig.strip.UpdateOutputs();
    clone.UpdateOutputs();
    for (int r = ePeak1; r <= eMaxPeak2; ++r)
        EXPECT_EQ(clone.GetOutputParamsValues().GetValue(r), rig.strip.GetOutputParamsValues().GetValue(r)) << r;
    EXPECT_NEAR(clone.GetOutputParamsValues().GetValue(eMaxPeak1), 20.0f * std::log10(0.8f) - 6.0f, 0.02f);
    for (int q = 0; q < clone.GetCurves().GetCount(); ++q)
        EXPECT_EQ(clone.GetCurves().GetValue(q).Evaluate(1000.0f), rig.strip.GetCurves().GetValue(q).Evaluate(1000.0f));
}

// A block without ramps whose samples lie side by side runs apart from the frame driver, which
// interleaved samples (stride 2) still take: over blocks with new start values, a ramp, no values
// at all, an odd length, loud and tiny samples, both give the same samples and meters exactly.
TYPED_TEST_P(TwoChannelStripTest, SteadyBlocksMatchTheFrameDriver)
{
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    TStripRig<TypeParam> steady;
    TStripRig<TypeParam> framed;
    for (int b = 0; b < 6; ++b)
    {
        const int frames = b == 3 ? 37 : 300;
        std::vector<float> x1(static_cast<std::size_t>(frames)), x2(x1.size());
        std::vector<float> interleaved(2 * x1.size());
        for (std::size_t i = 0; i < x1.size(); ++i)
        {
            // Every third stretch is tiny enough for some outputs to be flushed.
            const float scale = (i / 25) % 3 == 2 ? 1e-37f : 2.5f;
            interleaved[2 * i] = x1[i] = scale * uniform(generator);
            interleaved[2 * i + 1] = x2[i] = scale * uniform(generator);
        }
        // Every parameter but "Reset Max" somewhere within half its range.
        for (std::size_t i = 0; i + 1 < steady.values.size(); ++i)
        {
            const float maximum = steady.strip.GetInputParamsInfo().GetAt(static_cast<int>(i)).GetMax();
            steady.values[i] = 0.5f * uniform(generator) * maximum;
        }
        const Zelvo::Audio::DSP::CDynamicParamsVariations ramp = StepVariations(steady.values, 0, 0.01f);
        Zelvo::Audio::DSP::CDynamicParamsVariations start(1, static_cast<int>(steady.values.size()));
        for (std::size_t i = 0; i < steady.values.size(); ++i)
            start.GetOrder(0).SetValue(static_cast<int>(i), steady.values[i]);
        const Zelvo::Audio::DSP::IParamsVariations* variations = b == 1 ? &ramp : b % 2 == 0 ? &start : nullptr;

        const auto expected = steady.Process(x1, x2, variations);
        Zelvo::Audio::DSP::CAudioStream records[2] = {
            Zelvo::Audio::DSP::CAudioStream(interleaved.data(), 2 * frames, 2, 0),
            Zelvo::Audio::DSP::CAudioStream(interleaved.data(), 2 * frames, 2, 1)};
        Zelvo::Audio::DSP::CAudioStreams streams(2, records);
        Zelvo::Audio::DSP::CProcessBlock block;
        block.inputs = &streams;
        block.outputs = &streams;
        block.frames = frames;
        block.variations = variations;
        framed.strip.Process(block);
        for (std::size_t i = 0; i < x1.size(); ++i)
        {
            ASSERT_EQ(interleaved[2 * i], expected.first[i]) << "block " << b << ", frame " << i;
            ASSERT_EQ(interleaved[2 * i + 1], expected.second[i]) << "block " << b << ", frame " << i;
        }
        for (int c = 0; c < 2; ++c)
        {
            const auto& meters = steady.strip.GetMeters(c);
            const auto& reference = framed.strip.GetMeters(c);
            EXPECT_EQ(meters.GetPeakFollower().GetEnvelope(0), reference.GetPeakFollower().GetEnvelope(0)) << b;
            EXPECT_EQ(meters.GetPeakFollower().GetMax(0), reference.GetPeakFollower().GetMax(0)) << b;
            EXPECT_EQ(meters.GetHoldFollower().GetEnvelope(0), reference.GetHoldFollower().GetEnvelope(0)) << b;
            EXPECT_EQ(meters.GetHoldFollower().LoadChannel(0).holdCounter,
                      reference.GetHoldFollower().LoadChannel(0).holdCounter) << b;
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(TwoChannelStripTest, MetersReadEachOutputThroughTheTables, MeterTimingAndTailAt48kHz,
                            ResetMaxClearsBothMaximaOnEachTransitionOnly,
                            TakesCompleteValueVectorsAfterInitializeWithinRange,
                            NeedsTwoStreamsEachWayAndMayRunInPlace, FlushesTinyOutputsAndRecoversMetersFromNaN,
                            ACopyGoesOnFromTheOriginal, SteadyBlocksMatchTheFrameDriver);
