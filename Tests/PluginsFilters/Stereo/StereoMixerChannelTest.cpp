/*
 * Checks the two-channel mixer strip: how it describes its parameters, outputs and curves, which
 * samples it gives for fixed and ramped gain, spread and pan, and what its curves show. Each test
 * past the descriptions drives a rig that holds a strip with its parameter values. Fixed settings
 * go in through Apply, ramps as variations handed to Process, and curve values and dirty flags are
 * read after UpdateOutputs.
 */
#include "Stereo/StereoMixerChannel.h"

#include "Support/DescriptionChecks.h"
#include "Support/TwoChannelStripChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace StereoMixerChannelTests {

using namespace Zelvo::Audio::DSP;
using PluginsFilters::CStereoMixerChannel;
using Zelvo::Math::FunctionsLibrary::FromdB;

// The shared checks are type-parameterized, so they run for this strip only because it is
// instantiated here.
INSTANTIATE_TYPED_TEST_SUITE_P(Stereo, TwoChannelStripTest, CStereoMixerChannel);

namespace {

typedef TStripRig<CStereoMixerChannel> CRig;

// The order of the values must match the parameter indices: gain 0, spread 1, pan 2, and "Reset
// Max" 3, held at 0.
void Apply(CRig& rig, float gaindB, float spread, float pan)
{
    rig.values = {gaindB, spread, pan, 0.0f};
    rig.strip.SetInputParamsValues(ToParams(rig.values));
}

} // namespace

TEST(StereoMixerChannelTest, DescribesItsParametersOutputsAndCurves)
{
    CStereoMixerChannel strip;
    EXPECT_EQ(strip.GetInputParamsInfo().GetCount(), 4);
    EXPECT_EQ(strip.GetOutputParamsInfo().GetCount(), 6);
    // The last two entries of a row pair a value with its text: 3.04 reads "+3.0", with a sign and
    // one decimal.
    ExpectParamDescriptions(strip.GetInputParamsInfo(),
                            {
                                {0, "Gain", 2, "dB", -60, 60, 0, 3.04f, "+3.0"},
                                {1, "Spread", 2, "%", -100, 100, 0, -100, "-100.0"},
                                {2, "Pan", 2, "%", -100, 100, 0, 25, "+25.0"},
                                {3, "Reset Max", 3, "", 0, 1, 0, 1, "1"},
                            });
    ExpectParamDescriptions(strip.GetOutputParamsInfo(),
                            {
                                {0, "Peak(L)", 2, "dB", -60, 0, -60, -6.02f, "-6.0"},
                                {1, "Peak Hold(L)", 2, "dB", -60, 0, -60, 0, "+0.0"},
                                {2, "Max Peak(L)", 2, "dB", -60, 10, -60, 10, "+10.0"},
                                {3, "Peak(R)", 2, "dB", -60, 0, -60, -60, "-60.0"},
                                {4, "Peak Hold(R)", 2, "dB", -60, 0, -60, -1, "-1.0"},
                                {5, "Max Peak(R)", 2, "dB", -60, 10, -60, 6, "+6.0"},
                            });

    ASSERT_EQ(strip.GetCurvesInfo().GetCount(), 3);
    ASSERT_EQ(strip.GetCurves().GetCount(), 3);
    ExpectGainCurveDescription(strip.GetCurvesInfo().GetAt(0), "Frequency Response (Gain)");
    ExpectGainCurveDescription(strip.GetCurvesInfo().GetAt(1), "Frequency Response (Gain) 1");
    ExpectGainCurveDescription(strip.GetCurvesInfo().GetAt(2), "Frequency Response (Gain) 2");

    EXPECT_STREQ(strip.GetProductInfo().GetName(), "Mixer Channel");
    EXPECT_STREQ(strip.GetProductInfo().GetVersion(), "1");
    EXPECT_EQ(strip.GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(strip.GetProcessInfo().GetOutputs().GetCount(), 2);
}

// Spread, pan and gain on a pair (L, R) = (0.6, 0.2), with the values the matrix must give.
TEST(StereoMixerChannelTest, SpreadPanAndGainShapeThePair)
{
    const float L = 0.6f;
    const float R = 0.2f;
    struct CCase
    {
        float gaindB;
        float spread;
        float pan;
        float left;
        float right;
    };
    // With s = spread / 100 the left side is (L - s * R) / (1 + |s|), and the right side mirrors
    // it: spread -50 gives (0.6 + 0.1) / 1.5 = 0.467 on the left. Pan lowers only the side it
    // moves away from, by (1 - p) / (1 + p): at +50 the left gain is 0.5 / 1.5 = 1/3. The last row
    // chains all three: the mono sum 0.4, the left side silenced, the right side at 0.501 * 0.4 =
    // 0.2.
    const CCase cases[] = {
        {0, 0, 0, L, R},
        {0, -100, 0, (L + R) / 2, (L + R) / 2},
        {0, 100, 0, (L - R) / 2, (R - L) / 2},
        {0, -50, 0, (L + 0.5f * R) / 1.5f, (R + 0.5f * L) / 1.5f},
        {0, 0, 100, 0.0f, R},
        {0, 0, -100, L, 0.0f},
        {0, 0, 50, L / 3, R},
        {0, 0, -50, L, R / 3},
        {60, 0, 0, 1000 * L, 1000 * R},
        {-60, 0, 0, 0.001f * L, 0.001f * R},
        {-6, -100, 100, 0.0f, FromdB(-6.0f) * (L + R) / 2},
    };
    for (const CCase& c : cases)
    {
        CRig rig;
        Apply(rig, c.gaindB, c.spread, c.pan);
        const auto out = rig.Process({L}, {R});
        const std::string what = std::to_string(c.gaindB) + " dB, spread " + std::to_string(c.spread) + ", pan " +
                                 std::to_string(c.pan);
        // The tolerance grows with the expected value, as float rounding does: at +60 dB the left
        // side is 600 and may be off by about 0.0006.
        EXPECT_NEAR(out.first[0], c.left, 1e-6f * (1.0f + std::fabs(c.left))) << what;
        EXPECT_NEAR(out.second[0], c.right, 1e-6f * (1.0f + std::fabs(c.right))) << what;
    }

    // Gain 0 dB, spread 0 and pan 0 are exact.
    CRig rig;
    // Beside 3e-9, the sample 1e-20 would be swamped by any leak from the other side, and 1.5 and
    // -2.5 would show clipping at full scale.
    const std::vector<float> x1 = {0.3f, -0.7f, 1e-20f, 1.5f}, x2 = {-0.1f, 0.9f, 3e-9f, -2.5f};
    const auto out = rig.Process(x1, x2);
    EXPECT_EQ(out.first, x1);
    EXPECT_EQ(out.second, x2);
}

// Ramps run frame by frame: a dB ramp of the gain falls geometrically, a pan ramp to +100 fades
// the left side to silence with the normalised gain recomputed after every frame.
TEST(StereoMixerChannelTest, RampsFollowTheVariationsFrameByFrame)
{
    const int frames = 200;
    const std::vector<float> ones(frames, 1.0f);

    CRig gain;
    // The step is -0.1 dB per frame and counts from the second frame on: frame 0 is still at 0 dB,
    // frame 199 at -19.9 dB.
    const CDynamicParamsVariations gainRamp = StepVariations(gain.values, CStereoMixerChannel::eGain, -20.0f / frames);
    const auto lowered = gain.Process(ones, ones, &gainRamp);
    for (int n = 0; n < frames; ++n)
    {
        const std::size_t i = static_cast<std::size_t>(n);
        EXPECT_NEAR(20.0f * std::log10(lowered.first[i]), -0.1f * static_cast<float>(n), 1e-3f) << n;
        EXPECT_EQ(lowered.first[i], lowered.second[i]) << n;
    }

    CRig pan;
    const CDynamicParamsVariations panRamp = StepVariations(pan.values, CStereoMixerChannel::ePan, 100.0f / frames);
    const auto moved = pan.Process(ones, ones, &panRamp);
    for (int n = 0; n < frames; ++n)
    {
        const float p = static_cast<float>(n) / frames;
        // Halfway, at n = 100, p is 0.5 and the left gain 1/3, where a straight fade would give
        // 0.5.
        EXPECT_NEAR(moved.first[static_cast<std::size_t>(n)], (1.0f - p) / (1.0f + p), 1e-5f) << n;
        EXPECT_NEAR(moved.second[static_cast<std::size_t>(n)], 1.0f, 1e-5f) << n;
    }
    // The last frame has p = 0.995, so 0.005 / 1.995 = 0.0025 is left; +100 itself would come one
    // frame later.
    EXPECT_LT(moved.first.back(), 0.01f);
}

// Curve 0 is the gain, 1 and 2 the left and right gains with pan; flagged only when changed.
TEST(StereoMixerChannelTest, CurvesShowTheGainsAndAreFlaggedWhenTheyChange)
{
    struct CCase
    {
        float gaindB;
        float spread;
        float pan;
        float curves[3];
    };
    // Curves hold linear gains, so -20 dB reads 0.1. The last row shows that spread leaves all
    // three at 1.
    const CCase cases[] = {
        {0, 0, 0, {1.0f, 1.0f, 1.0f}},
        {-20, 0, 0, {0.1f, 0.1f, 0.1f}},
        {0, 0, 50, {1.0f, 1.0f / 3.0f, 1.0f}},
        {6, 0, -100, {FromdB(6.0f), FromdB(6.0f), 0.0f}},
        {0, -100, 0, {1.0f, 1.0f, 1.0f}},
    };
    for (const CCase& c : cases)
    {
        CRig rig;
        Apply(rig, c.gaindB, c.spread, c.pan);
        rig.strip.UpdateOutputs();
        for (int q = 0; q < 3; ++q)
            EXPECT_NEAR(rig.strip.GetCurves().GetValue(q).Evaluate(440.0f), c.curves[q], 1e-6f) << c.gaindB << " " << q;
    }

    CRig rig;
    // Cleared first, so that a flag seen below can only come from the changes that follow.
    for (int q = 0; q < 3; ++q)
        rig.strip.GetCurvesDirty().GetAt(q).ClearDirty();
    Apply(rig, 0, 40, 0);
    rig.strip.UpdateOutputs();
    for (int q = 0; q < 3; ++q)
        EXPECT_FALSE(rig.strip.GetCurvesDirty().GetAt(q).IsDirty()) << "spread is not drawn " << q;
    // Pan -100 keeps the left side at unity and silences the right one.
    Apply(rig, 0, 40, -100);
    rig.strip.UpdateOutputs();
    // No clearing is needed in between, as the loop above found all three flags clean. Only the
    // right gain moves, from 1 to 0.
    EXPECT_FALSE(rig.strip.GetCurvesDirty().GetAt(0).IsDirty());
    EXPECT_FALSE(rig.strip.GetCurvesDirty().GetAt(1).IsDirty());
    EXPECT_TRUE(rig.strip.GetCurvesDirty().GetAt(2).IsDirty());
}

} // namespace StereoMixerChannelTests
