#include "Dual/DualMixerChannel.h"

#include "Support/DescriptionChecks.h"
#include "Support/TwoChannelStripChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace DualMixerChannelTests {

using namespace Zelvo::Audio::DSP;
using PluginsFilters::CDualMixerChannel;
using Zelvo::Math::FunctionsLibrary::FromdB;

INSTANTIATE_TYPED_TEST_SUITE_P(Dual, TwoChannelStripTest, CDualMixerChannel);

namespace {

typedef TStripRig<CDualMixerChannel> CRig;

// Gain, pan and mute of both channels, in parameter order, with "Reset Max" off.
struct CSettings
{
    float gain1 = 0.0f;
    float gain2 = 0.0f;
    float pan1 = -100.0f;
    float pan2 = 100.0f;
    float mute1 = 0.0f;
    float mute2 = 0.0f;
};

void Apply(CRig& rig, const CSettings& s)
{
    rig.values = {s.gain1, s.gain2, s.pan1, s.pan2, s.mute1, s.mute2, 0.0f};
    rig.strip.SetInputParamsValues(ToParams(rig.values));
}

// The factor from input j to output i, read from one frame per input.
struct CMatrix
{
    float out1From1, out1From2, out2From1, out2From2;
};

CMatrix Routing(CRig& rig)
{
    const auto one = rig.Process({1.0f}, {0.0f});
    const auto two = rig.Process({0.0f}, {1.0f});
    return {one.first[0], two.first[0], one.second[0], two.second[0]};
}

} // namespace

TEST(DualMixerChannelTest, DescribesItsParametersOutputsAndCurves)
{
    CDualMixerChannel strip;
    EXPECT_EQ(strip.GetInputParamsInfo().GetCount(), 7);
    EXPECT_EQ(strip.GetOutputParamsInfo().GetCount(), 6);
    EXPECT_EQ(strip.GetOutputParamsValues().GetCount(), 6);
    ExpectParamDescriptions(strip.GetInputParamsInfo(),
                            {
                                {0, "Gain Ch1", 2, "dB", -60, 60, 0, 3.04f, "+3.0"},
                                {1, "Gain Ch2", 2, "dB", -60, 60, 0, -12, "-12.0"},
                                {2, "Pan Ch1", 2, "%", -100, 100, -100, 50, "+50.0"},
                                {3, "Pan Ch2", 2, "%", -100, 100, 100, 0, "+0.0"},
                                {4, "Mute Ch1", 0, "", 0, 1, 0, 1, "On"},
                                {5, "Mute Ch2", 0, "", 0, 1, 0, 0, "Off"},
                                {6, "Reset Max", 3, "", 0, 1, 0, 1, "1"},
                            });
    ExpectParamDescriptions(strip.GetOutputParamsInfo(),
                            {
                                {0, "Peak Ch1", 2, "dB", -60, 0, -60, -6.02f, "-6.0"},
                                {1, "Peak Hold Ch1", 2, "dB", -60, 0, -60, 0, "+0.0"},
                                {2, "Max Peak Ch1", 2, "dB", -60, 10, -60, 10, "+10.0"},
                                {3, "Peak Ch2", 2, "dB", -60, 0, -60, -60, "-60.0"},
                                {4, "Peak Hold Ch2", 2, "dB", -60, 0, -60, -1, "-1.0"},
                                {5, "Max Peak Ch2", 2, "dB", -60, 10, -60, 6, "+6.0"},
                            });

    ASSERT_EQ(strip.GetCurvesInfo().GetCount(), 3);
    ASSERT_EQ(strip.GetCurves().GetCount(), 3);
    ExpectGainCurveDescription(strip.GetCurvesInfo().GetAt(0), "Frequency Response (Gain)");
    ExpectGainCurveDescription(strip.GetCurvesInfo().GetAt(1), "Frequency Response (Gain) 1");
    ExpectGainCurveDescription(strip.GetCurvesInfo().GetAt(2), "Frequency Response (Gain) 2");

    EXPECT_STREQ(strip.GetProductInfo().GetName(), "Dual Mixer Channel");
    EXPECT_STREQ(strip.GetProductInfo().GetVersion(), "1");
    EXPECT_STREQ(strip.GetProductInfo().GetDescription(), "");
    EXPECT_EQ(strip.GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(strip.GetProcessInfo().GetOutputs().GetCount(), 2);
}

// The defaults pass input 1 to output 1 and input 2 to output 2 bit for bit.
TEST(DualMixerChannelTest, DefaultsPassBothChannelsUnchanged)
{
    CRig rig;
    std::vector<float> x1, x2;
    for (int i = 0; i < 500; ++i)
    {
        x1.push_back(std::sin(0.01f * static_cast<float>(i)) * 0.9f);
        x2.push_back(i % 7 == 0 ? -1.0f : 1e-3f * static_cast<float>(i % 13));
    }
    const auto out = rig.Process(x1, x2);
    EXPECT_EQ(out.first, x1);
    EXPECT_EQ(out.second, x2);
}

// Louder side at the full gain, the other at g (1 - |pan|) / (1 + |pan|); no pan law at 0.
TEST(DualMixerChannelTest, GainPanAndMuteMixTwoByTwo)
{
    const float third = 1.0f / 3.0f;
    const float minus6 = FromdB(-6.0f);
    struct CCase
    {
        const char* what;
        CSettings settings;
        CMatrix expected;
    };
    const CCase cases[] = {
        {"defaults", CSettings{}, {1, 0, 0, 1}},
        {"both pans at 0", CSettings{0, 0, 0, 0, 0, 0}, {1, 1, 1, 1}},
        {"Pan Ch1 +100", CSettings{0, 0, 100, 100, 0, 0}, {0, 0, 1, 1}},
        {"Pan Ch1 +50", CSettings{0, 0, 50, 100, 0, 0}, {third, 0, 1, 1}},
        {"Pan Ch1 -50", CSettings{0, 0, -50, 100, 0, 0}, {1, 0, third, 1}},
        {"swapped", CSettings{0, 0, 100, -100, 0, 0}, {0, 1, 1, 0}},
        {"Pan Ch2 0 at -6 dB", CSettings{0, -6, -100, 0, 0, 0}, {1, minus6, 0, minus6}},
        {"Gain Ch1 +60 dB", CSettings{60, 0, -100, 100, 0, 0}, {1000, 0, 0, 1}},
        {"Gain Ch2 -60 dB", CSettings{0, -60, -100, 100, 0, 0}, {1, 0, 0, 0.001f}},
        {"Gain Ch1 +6 dB at Pan +50", CSettings{6, 0, 50, 100, 0, 0}, {FromdB(6) * third, 0, FromdB(6), 1}},
        {"Mute Ch1", CSettings{0, 0, 0, 0, 1, 0}, {0, 1, 0, 1}},
        {"Mute Ch2", CSettings{0, 0, -100, 100, 0, 1}, {1, 0, 0, 0}},
        // A mute between off and on is on from its middle, as its text "On" says: whole, not half.
        {"Mute Ch1 at 0.5", CSettings{0, 0, 0, 0, 0.5f, 0}, {0, 1, 0, 1}},
        {"Mute Ch2 at 0.49", CSettings{0, 0, -100, 100, 0, 0.49f}, {1, 0, 0, 1}},
    };
    for (const CCase& c : cases)
    {
        CRig rig;
        Apply(rig, c.settings);
        const CMatrix m = Routing(rig);
        EXPECT_NEAR(m.out1From1, c.expected.out1From1, 1e-6f * (1.0f + c.expected.out1From1)) << c.what;
        EXPECT_NEAR(m.out1From2, c.expected.out1From2, 1e-6f * (1.0f + c.expected.out1From2)) << c.what;
        EXPECT_NEAR(m.out2From1, c.expected.out2From1, 1e-6f * (1.0f + c.expected.out2From1)) << c.what;
        EXPECT_NEAR(m.out2From2, c.expected.out2From2, 1e-6f * (1.0f + c.expected.out2From2)) << c.what;
    }
}

// Ramps run frame by frame: a mute ramp fades linearly, a dB ramp of the gain is a straight line
// in dB, and a pan ramp moves the normalised gains with it (recomputed after every frame).
TEST(DualMixerChannelTest, RampsFollowTheVariationsFrameByFrame)
{
    const int frames = 200;
    const std::vector<float> ones(frames, 1.0f), zeros(frames, 0.0f);

    CRig mute;
    const CDynamicParamsVariations muteRamp = StepVariations(mute.values, CDualMixerChannel::eMute1, 1.0f / frames);
    const auto faded = mute.Process(ones, zeros, &muteRamp);
    for (int n = 0; n < frames; ++n)
        EXPECT_NEAR(faded.first[static_cast<std::size_t>(n)], 1.0f - static_cast<float>(n) / frames, 1e-5f) << n;

    CRig gain;
    const CDynamicParamsVariations gainRamp = StepVariations(gain.values, CDualMixerChannel::eGain1, -20.0f / frames);
    const auto lowered = gain.Process(ones, zeros, &gainRamp);
    for (int n = 0; n < frames; ++n)
        EXPECT_NEAR(20.0f * std::log10(lowered.first[static_cast<std::size_t>(n)]), -0.1f * static_cast<float>(n), 1e-3f)
            << n;

    CRig pan;
    pan.values[CDualMixerChannel::ePan1] = 0.0f;
    const CDynamicParamsVariations panRamp = StepVariations(pan.values, CDualMixerChannel::ePan1, 100.0f / frames);
    const auto moved = pan.Process(ones, zeros, &panRamp);
    for (int n = 0; n < frames; ++n)
    {
        const float p = static_cast<float>(n) / frames;
        EXPECT_NEAR(moved.first[static_cast<std::size_t>(n)], (1.0f - p) / (1.0f + p), 1e-5f) << n;
        EXPECT_NEAR(moved.second[static_cast<std::size_t>(n)], 1.0f, 1e-5f) << n;
    }

    // The next block starts from its own values, whatever the ramp reached.
    CDynamicParamsVariations start(1, static_cast<int>(pan.values.size()));
    for (std::size_t i = 0; i < pan.values.size(); ++i)
        start.GetOrder(0).SetValue(static_cast<int>(i), pan.values[i]);
    const auto held = pan.Process({1.0f}, {0.0f}, &start);
    EXPECT_EQ(held.first[0], 1.0f);
    EXPECT_EQ(held.second[0], 1.0f);
}

// A mute ramp that runs past the switch's range (steps toward a value beyond it, or the rounding of
// a long ramp) neither turns a channel's phase over nor lifts it above its level, in the sound or
// in the curves.
TEST(DualMixerChannelTest, AMuteRampPastItsRangeStaysBetweenSilenceAndTheFullLevel)
{
    const int frames = 200;
    const std::vector<float> ones(frames, 1.0f), zeros(frames, 0.0f);
    const struct
    {
        const char* what;
        float step; // of Mute Ch1 per frame, from off
    } cases[] = {{"muting on to 2", 2.0f / frames}, {"unmuting to -1", -1.0f / frames}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CRig rig;
        const CDynamicParamsVariations ramp = StepVariations(rig.values, CDualMixerChannel::eMute1, c.step);
        const auto out = rig.Process(ones, zeros, &ramp);
        for (int n = 0; n < frames; ++n)
        {
            const float kept = std::min(std::max(1.0f - c.step * static_cast<float>(n), 0.0f), 1.0f);
            EXPECT_NEAR(out.first[static_cast<std::size_t>(n)], kept, 1e-5f) << n;
        }
        rig.strip.UpdateOutputs();
        const float end = c.step > 0.0f ? 0.0f : 1.0f;
        EXPECT_NEAR(rig.strip.GetCurves().GetValue(0).Evaluate(440.0f), end, 1e-5f);
        EXPECT_NEAR(rig.strip.GetCurves().GetValue(1).Evaluate(440.0f), end, 1e-5f);
    }
}

// Curve 0 is the geometric mean of the channel gains, 1 and 2 the gains reaching each output;
// a curve is flagged only when its value changed.
TEST(DualMixerChannelTest, CurvesShowTheGainsAndAreFlaggedWhenTheyChange)
{
    struct CCase
    {
        const char* what;
        CSettings settings;
        float curves[3];
    };
    const CCase cases[] = {
        {"defaults", CSettings{}, {1.0f, 1.0f, 1.0f}},
        {"both pans at 0", CSettings{0, 0, 0, 0, 0, 0}, {1.0f, 2.0f, 2.0f}},
        {"+6 and -6 dB", CSettings{6, -6, -100, 100, 0, 0}, {1.0f, FromdB(6.0f), FromdB(-6.0f)}},
        {"Pan Ch1 +50", CSettings{0, 0, 50, 100, 0, 0}, {1.0f, 1.0f / 3.0f, 2.0f}},
        {"Mute Ch1", CSettings{0, 0, -100, 100, 1, 0}, {0.0f, 0.0f, 1.0f}},
    };
    for (const CCase& c : cases)
    {
        CRig rig;
        Apply(rig, c.settings);
        rig.strip.UpdateOutputs();
        for (int q = 0; q < 3; ++q)
        {
            EXPECT_NEAR(rig.strip.GetCurves().GetValue(q).Evaluate(440.0f), c.curves[q], 1e-5f) << c.what << " " << q;
            EXPECT_TRUE(rig.strip.GetCurvesDirty().GetAt(q).IsDirty()) << c.what << " " << q;
        }
    }

    CRig rig;
    for (int q = 0; q < 3; ++q)
        rig.strip.GetCurvesDirty().GetAt(q).ClearDirty();
    rig.strip.UpdateOutputs();
    Apply(rig, CSettings{0, 0, -100, 100, 0, 1});
    rig.strip.UpdateOutputs();
    EXPECT_TRUE(rig.strip.GetCurvesDirty().GetAt(0).IsDirty());
    EXPECT_FALSE(rig.strip.GetCurvesDirty().GetAt(1).IsDirty());
    EXPECT_TRUE(rig.strip.GetCurvesDirty().GetAt(2).IsDirty());
}

} // namespace DualMixerChannelTests
