/*
 * Checks that the gain filter turns decibels into the linear factor 10^(dB/20), whether the value
 * is set directly or ramped through a block's variations. The helpers send a block of ones through
 * the filter, so each output sample is the factor applied at that frame. The gain is state that
 * outlives a block: where a ramp ends, the next block goes on. The curves are separate state, and
 * after initialisation a new gain shows in them once UpdateOutputs has run.
 */
#include "Zelvo/Audio/DSP/Gain.h"

#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace GainTests {

using namespace Zelvo::Audio::DSP;
using Zelvo::Audio::DSP::Filters::CGain;

namespace {

// Variations of one parameter: one value per order.
CDynamicParamsVariations Orders(std::vector<float> orders)
{
    // Order 0 is the start value, order 1 the change per sample and order 2 the growth of that
    // change: {0.0f, 0.1f} starts at 0 dB and rises by 0.1 dB a sample.
    CDynamicParamsVariations variations(static_cast<int>(orders.size()), 1);
    for (std::size_t k = 0; k < orders.size(); ++k)
        variations.GetOrder(static_cast<int>(k)).SetValue(0, orders[k]);
    return variations;
}

// The filter's output for a block of ones.
std::vector<float> ProcessOnes(CGain& gain, int frames, const IParamsVariations* variations = nullptr)
{
    // The block only points at these local streams, so they have to live until Process returns.
    CTestStreams in(1, frames, 1.0f), out(1, frames);
    CProcessBlock block;
    block.inputs = &in.Set();
    block.outputs = &out.Set();
    block.frames = frames;
    block.variations = variations;
    gain.Process(block);
    return out[0];
}

void Set(CGain& gain, float dB)
{
    // The pointer refers to the by-value argument and is valid only until this function returns.
    gain.SetInputParamsValues(CParamsValues(1, &dB));
}

// Reads the dirty flag of curve 0 and clears it, so a call reports what changed since the previous
// one.
bool GainCurveChanged(CGain& gain)
{
    const bool changed = gain.GetCurvesDirty().GetAt(0).IsDirty();
    gain.GetCurvesDirty().GetAt(0).ClearDirty();
    return changed;
}

} // namespace

TEST(Gain, DecibelsBecomeFactors)
{
    const struct
    {
        float dB;
        float factor;
    } cases[] = {{-60.0f, 0.001f}, {-6.0206f, 0.5f}, {0.0f, 1.0f}, {20.0f, 10.0f}, {60.0f, 1000.0f}};
    for (const auto& c : cases)
    {
        // A new filter for each case keeps one gain from carrying over into the next.
        CGain gain;
        gain.Initialize(CInitOptions(), 48000.0);
        Set(gain, c.dB);
        const std::vector<float> out = ProcessOnes(gain, 3);
        // The tolerance scales with the factor: 0.01 at 1000, but 1e-8 at 0.001, where a fixed one
        // would accept almost anything.
        EXPECT_NEAR(c.factor, out[0], c.factor * 1e-5f) << c.dB;
        EXPECT_EQ(out[0], out[2]) << c.dB;
    }
}

TEST(Gain, LinearDecibelRampIsGeometric)
{
    CGain gain;
    gain.Initialize(CInitOptions(), 48000.0);
    // A step of 0.1 dB multiplies the factor by 10^0.005. Sample 0 still has factor 1, and after
    // 200 steps the gain stands at 20 dB, a factor of 10.
    const CDynamicParamsVariations ramp = Orders({0.0f, 0.1f});
    const std::vector<float> out = ProcessOnes(gain, 200, &ramp);
    for (int i = 0; i < 200; ++i)
    {
        const double expected = std::pow(10.0, 0.005 * i);
        EXPECT_NEAR(expected, out[static_cast<std::size_t>(i)], expected * 2e-5) << i;
    }
    // The next block without variations keeps the gain the ramp reached.
    EXPECT_NEAR(std::pow(10.0, 0.005 * 200), ProcessOnes(gain, 1)[0], 1e-3);
}

TEST(Gain, SecondOrderRampGrowsTheIncrement)
{
    CGain gain;
    gain.Initialize(CInitOptions(), 48000.0);
    // Start at -6 dB, increment 0.02 dB per sample, growing by 0.01 dB each sample: after i
    // samples the gain is -6 + 0.02 i + 0.01 i (i + 1) / 2 dB.
    const CDynamicParamsVariations curve = Orders({-6.0f, 0.02f, 0.01f});
    const std::vector<float> out = ProcessOnes(gain, 100, &curve);
    for (int i = 0; i < 100; ++i)
    {
        // The increment grows before it is applied: the first step is already 0.03 dB and the
        // second 0.04 dB, so i = 2 gives -5.93 dB.
        const double dB = -6.0 + 0.02 * i + 0.01 * i * (i + 1) / 2.0;
        const double expected = std::pow(10.0, dB / 20.0);
        // Rounding of the factors accumulates over the products; advancing the orders the other
        // way round would be off by 0.01 i dB.
        EXPECT_NEAR(expected, out[static_cast<std::size_t>(i)], expected * 3e-4) << i;
    }
}

TEST(Gain, ValuesIgnoredWithoutRateOrWithTheWrongCount)
{
    CGain gain;
    EXPECT_EQ(1.0f, gain.GetGain());
    // Without a sample rate from Initialize the value is dropped, not kept for later.
    Set(gain, 20.0f);
    EXPECT_EQ(1.0f, gain.GetGain());

    gain.Initialize(CInitOptions(), 44100.0);
    // The filter has one parameter; a set of two values is refused as a whole, and its first value
    // is not used either.
    const float two[] = {20.0f, 40.0f};
    gain.SetInputParamsValues(CParamsValues(2, two));
    EXPECT_EQ(1.0f, gain.GetGain());

    // A variation order of another size leaves its factor; order 0 applies without a rate test.
    CDynamicParamsVariations mixed = Orders({20.0f, 0.0f});
    // Order 1 no longer matches the single parameter, while order 0 still does and sets 20 dB, a
    // factor of 10.
    mixed.GetOrder(1).SetCount(3);
    EXPECT_NEAR(10.0f, ProcessOnes(gain, 2, &mixed)[1], 1e-5f);
}

TEST(Gain, MissingStreamsStillRunTheRamp)
{
    CGain gain;
    gain.Initialize(CInitOptions(), 48000.0);
    const CDynamicParamsVariations ramp = Orders({0.0f, 0.5f});
    // The input set has one entry, but that stream is default-constructed and carries no samples.
    // The gain must still advance by 40 steps of 0.5 dB, to 20 dB, so that it is right when sound
    // returns.
    CAudioStream nothing;
    CAudioStreams input(1, &nothing);
    CTestStreams out(1, 40);
    CProcessBlock block;
    block.inputs = &input;
    block.outputs = &out.Set();
    block.frames = 40;
    block.variations = &ramp;
    gain.Process(block);
    EXPECT_NEAR(10.0f, gain.GetGain(), 1e-4f);

    // A silent block past the (zero) tail applies the start values only.
    const CDynamicParamsVariations start = Orders({-20.0f, 0.5f});
    // Had the 40 increments run here too, the gain would have ended at 0 dB, a factor of 1,
    // instead of 0.1.
    block.variations = &start;
    EXPECT_FALSE(gain.ProcessSilence(block));
    EXPECT_NEAR(0.1f, gain.GetGain(), 1e-6f);
}

TEST(Gain, CurvesFollowTheGainOnUpdate)
{
    CGain gain;
    gain.Initialize(CInitOptions(), 48000.0);
    // Initialisation brought the gain curve from 0 to unity.
    EXPECT_TRUE(GainCurveChanged(gain));
    EXPECT_EQ(1.0f, gain.GetCurves().GetValue(0).Evaluate(1000.0f));

    // 46 dB is a factor of 10^2.3, about 199.526, while the axis ends at 100. The second
    // UpdateOutputs finds the same gain and must leave the flag clear.
    Set(gain, 46.0f);
    gain.UpdateOutputs();
    EXPECT_TRUE(GainCurveChanged(gain));
    gain.UpdateOutputs();
    EXPECT_FALSE(GainCurveChanged(gain));
    // Above +40 dB the curve leaves its axis.
    const float value = gain.GetCurves().GetValue(0).Evaluate(20.0f);
    EXPECT_GT(value, gain.GetCurvesInfo().GetAt(0).GetYInfo().GetMax());
    EXPECT_NEAR(199.526f, value, 1e-2f);

    // Curve 1 is the phase: a plain gain shifts none, so the curve stays at 0 and is not marked
    // dirty.
    for (float f : {20.0f, 1000.0f, 22000.0f})
        EXPECT_EQ(0.0f, gain.GetCurves().GetValue(1).Evaluate(f));
    EXPECT_FALSE(gain.GetCurvesDirty().GetAt(1).IsDirty());
}

TEST(Gain, Descriptions)
{
    const CGain gain;
    const IFilter& filter = gain;
    ASSERT_EQ(1, filter.GetInputParamsInfo().GetCount());
    const auto& param = filter.GetInputParamsInfo().GetAt(0);
    EXPECT_STREQ("Gain", param.GetName());
    EXPECT_EQ(-60.0f, param.GetMin());
    EXPECT_EQ(60.0f, param.GetMax());
    // ValueToText points text at a new array, which the caller has to release with delete[].
    char* text = nullptr;
    param.GetValueToText()->ValueToText(text, 3.0f);
    EXPECT_STREQ("+3.0", text);
    delete[] text;

    ASSERT_EQ(2, filter.GetCurvesInfo().GetCount());
    EXPECT_STREQ("Frequency Response (Gain)", filter.GetCurvesInfo().GetAt(0).GetName());
    EXPECT_STREQ("Frequency Response (Phase)", filter.GetCurvesInfo().GetAt(1).GetName());
    EXPECT_EQ(22000.0f, filter.GetCurvesInfo().GetAt(0).GetXInfo().GetMax());
    // The axis runs from 0.01 to 100, which is -40 to +40 dB, narrower than the parameter's 60 dB
    // either way.
    EXPECT_NEAR(0.01f, filter.GetCurvesInfo().GetAt(0).GetYInfo().GetMin(), 1e-8f);
    EXPECT_NEAR(100.0f, filter.GetCurvesInfo().GetAt(0).GetYInfo().GetMax(), 1e-4f);
    EXPECT_STREQ("Phase", filter.GetCurvesInfo().GetAt(1).GetYInfo().GetName());
    EXPECT_EQ(1, filter.GetProcessInfo().GetInputs().GetCount());
    EXPECT_EQ(1, filter.GetProcessInfo().GetOutputs().GetCount());
    EXPECT_STREQ("1", filter.GetProductInfo().GetVersion());
    EXPECT_EQ(0, filter.GetTailSize());
    EXPECT_EQ(0, filter.GetLatency());
}

TEST(Gain, CloneKeepsTheGainWithItsOwnCurves)
{
    CGain gain;
    gain.Initialize(CInitOptions(), 48000.0);
    Set(gain, 20.0f);
    const std::unique_ptr<IFilter> clone(gain.Clone());
    // Casting to a reference throws if the clone is of another type, so the test cannot go on with
    // a bad pointer.
    auto& copy = dynamic_cast<CGain&>(*clone);
    EXPECT_EQ(gain.GetGain(), copy.GetGain());
    // The clone takes over the gain of 10, but its curve starts at 0 with a clean flag until its
    // own UpdateOutputs.
    EXPECT_EQ(0.0f, copy.GetCurves().GetValue(0).Evaluate(100.0f));
    EXPECT_FALSE(copy.GetCurvesDirty().GetAt(0).IsDirty());

    copy.UpdateOutputs();
    EXPECT_NEAR(10.0f, copy.GetCurves().GetValue(0).Evaluate(100.0f), 1e-5f);
    // The original was set to 20 dB but not updated, so its curve still shows the unity from
    // Initialize; updating the clone must not touch it.
    EXPECT_EQ(1.0f, gain.GetCurves().GetValue(0).Evaluate(100.0f));
    EXPECT_NEAR(10.0f, ProcessOnes(copy, 1)[0], 1e-5f);
}

} // namespace GainTests
