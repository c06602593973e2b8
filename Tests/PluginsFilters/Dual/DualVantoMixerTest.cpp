/*
 * Sets parameters on the dual mixer, runs noise through it in blocks and compares its sound, lists
 * and state with what the chain should give. The chain is reached by item index: item 0 encodes to
 * mid/side, item 1 is the core, item 3 follows the analysis switch and item 4 decodes. Both coders
 * read one switch, input 0, so they have to change together. The expected names are joined in
 * chain order, so a parameter's index follows from its place in these lists.
 */
#include "Dual/DualVantoMixer.h"

#include "Support/DescriptionChecks.h"
#include "Support/HiddenBandSolo.h"
#include "Support/MultibandTestCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace DualVantoMixerTests {

using namespace Zelvo::Audio::DSP;
using PluginsFilters::CDualVantoMixer;

namespace {

const double kRate = 48000.0;
// The master channel's "Mute Ch2", after "M/S" and the core's 83 inputs.
const int kMasterMute2 = 1 + 83 + 5;

// The order matters, as an entry's position is its offset within a strip. The master strip starts
// at input 84, so "Mute Ch2" at position 5 is input 89, the value of kMasterMute2.
const std::vector<std::string> kStripInputs = {"Gain Ch1", "Gain Ch2", "Pan Ch1", "Pan Ch2",
                                               "Mute Ch1", "Mute Ch2", "Reset Max"};
const std::vector<std::string> kStripOutputs = {"Peak Ch1", "Peak Hold Ch1", "Max Peak Ch1",
                                                "Peak Ch2", "Peak Hold Ch2", "Max Peak Ch2"};

// Builds the names in index order: "M/S" at 0, the core's 83 at 1 to 83, the master strip's seven
// at 84 to 90 and "Analysis" at 91, which makes 92.
std::vector<std::string> ExpectedInputs()
{
    std::vector<std::string> names = {"M/S"};
    for (const std::string& name : SevenBandCoreInputNames(kStripInputs))
        names.push_back(name);
    names.insert(names.end(), kStripInputs.begin(), kStripInputs.end());
    names.push_back("Analysis");
    return names;
}

// The master's six meters come after the core's outputs, so with 48 in all they take 42 to 47.
std::vector<std::string> ExpectedOutputs()
{
    std::vector<std::string> names = SevenBandCoreOutputNames(kStripOutputs);
    names.insert(names.end(), kStripOutputs.begin(), kStripOutputs.end());
    return names;
}

// Used for a new mixer and for a clone, which holds both to the same names and counts.
void ExpectDualLists(const IFilter& filter)
{
    EXPECT_EQ(DescriptionNames(filter.GetInputParamsInfo()), ExpectedInputs());
    EXPECT_EQ(DescriptionNames(filter.GetOutputParamsInfo()), ExpectedOutputs());
    EXPECT_EQ(filter.GetOutputParamsValues().GetCount(), 48);
    // A wrong count returns from this helper only; the calling test still goes on.
    ASSERT_EQ(filter.GetCurves().GetCount(), 11);
    // The core's nine curves have empty names, and the two spectra after them bring the total to
    // 11.
    const std::vector<std::string> core(9, "");
    std::vector<std::string> curves = core;
    curves.push_back("Instant Spectrum (0)");
    curves.push_back("Instant Spectrum (1)");
    EXPECT_EQ(CurveNames(filter), curves);
    EXPECT_EQ(filter.GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(filter.GetProcessInfo().GetOutputs().GetCount(), 2);
}

typedef TMixerFixture<CDualVantoMixer> CMixerFixture;

} // namespace

TEST(DualVantoMixerTest, ListsNinetyTwoInputsFortyEightOutputsAndElevenCurves)
{
    CDualVantoMixer mixer;
    ExpectDualLists(mixer);

    // The last two columns of a row are a value and the text it must be shown as, such as -25 and
    // "-25.0".
    ExpectParamDescriptions(mixer.GetInputParamsInfo(),
                            {
                                {0, "M/S", 0, "", 0, 1, 0, 1, "On"},
                                {1, "Bands", 1, "", 1, 7, 4, 4, "4"},
                                {7, "B1 Pan Ch1", 2, "%", -100, 100, -100, -25, "-25.0"},
                                {8, "B1 Pan Ch2", 2, "%", -100, 100, 100, 0, "+0.0"},
                                {84, "Gain Ch1", 2, "dB", -60, 60, 0, -3, "-3.0"},
                                {88, "Mute Ch1", 0, "", 0, 1, 0, 0, "Off"},
                                {90, "Reset Max", 3, "", 0, 1, 0, 1, "1"},
                                {91, "Analysis", 0, "", 0, 1, 1, 0, "Off"},
                            });
    // The first and last of the master's meters.
    for (int output : {42, 47})
        EXPECT_STREQ(mixer.GetOutputParamsInfo().GetAt(output).GetUnit(), "dB");
    EXPECT_EQ(mixer.GetOutputParamsInfo().GetAt(47).GetMax(), 10.0f);

    EXPECT_STREQ(mixer.GetProductInfo().GetName(), "Tessel Mixer");
    EXPECT_STREQ(mixer.GetProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(mixer.GetProductInfo().GetDescription(), "Dual Channels Spectrum Shaper");
    EXPECT_EQ(mixer.GetOutputDataSync(), nullptr);
}

// The inner filters run side by side on one signal: the tail is the longest of theirs (the
// strips' meters), not their sum.
TEST(DualVantoMixerTest, TheTailIsTheLongestOfTheInnerFilters)
{
    CDualVantoMixer mixer;
    mixer.Initialize(CInitOptions(), kRate);
    // At 48 kHz this is 4.3 seconds.
    EXPECT_EQ(mixer.GetTailSize(), 206400);
    // The sum can exceed the longest tail only if more than one inner filter has a tail, so this
    // also shows that the value above tells the two rules apart.
    EXPECT_LT(mixer.GetTailSize(), SumOfInnerTails(mixer));
}

// At the defaults the channels pass straight through and the core filters both alike, so mid/side
// processing changes nothing but rounding. The switch is set before Initialize, so that neither
// chain starts with a fade.
TEST(DualVantoMixerTest, MidSideOnAndOffSoundAlikeAtTheDefaults)
{
    // Different seeds make left and right differ, so the side signal is not zero and the coders
    // have real work to do.
    const std::vector<float> left = TestNoise(48000, 1), right = TestNoise(48000, 2);
    CDualVantoMixer off;
    CDualVantoMixer on;
    std::vector<float> values = DefaultValues(off);
    off.SetInputParamsValues(ToParams(values));
    // Changed after the first mixer has received its values, so this switch is the one setting in
    // which the two differ.
    values[CDualVantoMixer::kMidSideSwitch] = 1.0f;
    on.SetInputParamsValues(ToParams(values));
    for (IFilter* mixer : {static_cast<IFilter*>(&off), static_cast<IFilter*>(&on)})
        mixer->Initialize(CInitOptions(), kRate);
    EXPECT_FALSE(off.GetItem(0).GetBypassManager()->IsActive());
    EXPECT_TRUE(on.GetItem(0).GetBypassManager()->IsActive());

    const auto plain = RunStereoFilter(off, left, right, 480);
    const auto coded = RunStereoFilter(on, left, right, 480);
    double worst = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        worst = std::max({worst, std::fabs(static_cast<double>(plain.first[i] - coded.first[i])),
                          std::fabs(static_cast<double>(plain.second[i] - coded.second[i]))});
        loudest = std::max(loudest, std::fabs(static_cast<double>(plain.first[i])));
    }
    EXPECT_LT(worst, 1e-6);
    // Guards against a hollow pass: two silent outputs would also differ by less than 1e-6.
    EXPECT_GT(loudest, 0.1);
}

// With "M/S" on and the master's second channel (the side) muted, both outputs carry the mid.
TEST(DualVantoMixerTest, MutingTheSideLeavesTheMidOnBothOutputs)
{
    const std::vector<float> left = TestNoise(9600, 3), right = TestNoise(9600, 4);
    CMixerFixture fixture;
    fixture.values[0] = 1.0f;
    fixture.Set(kMasterMute2, 1.0f);
    const auto out = RunStereoFilter(fixture.mixer, left, right, 480);

    CMixerFixture reference;
    std::vector<float> mid(left.size());
    // The mid is half the sum: 0.8 and 0.2 give 0.5. The reference mixer gets it on both channels.
    for (std::size_t i = 0; i < left.size(); ++i)
        mid[i] = 0.5f * (left[i] + right[i]);
    const auto expected = RunStereoFilter(reference.mixer, mid, mid, 480);
    // Skips the first 480 samples, the length of the crossfade that switching "M/S" on can start.
    for (std::size_t i = 480; i < left.size(); ++i)
    {
        // Exact equality holds because a muted side is zero, and adding or subtracting zero leaves
        // the same mid on both outputs.
        EXPECT_EQ(out.first[i], out.second[i]) << i;
        EXPECT_NEAR(out.first[i], expected.first[i], 1e-6f) << i;
    }
}

// One switch value, two bypass managers: encoder and decoder change state in the same block and
// crossfade over the same 10 ms (480 samples at 48 kHz).
TEST(DualVantoMixerTest, TogglingMidSideCrossfadesBothCodersOverTenMilliseconds)
{
    CMixerFixture fixture;
    fixture.Set(0, 0.0f);
    const CFilterBypassManager& encoder = *fixture.mixer.GetItem(0).GetBypassManager();
    const CFilterBypassManager& decoder = *fixture.mixer.GetItem(4).GetBypassManager();
    EXPECT_EQ(fixture.mixer.GetItem(0).GetSwitchIndex(), CDualVantoMixer::kMidSideSwitch);
    EXPECT_EQ(fixture.mixer.GetItem(4).GetSwitchIndex(), CDualVantoMixer::kMidSideSwitch);
    EXPECT_EQ(fixture.mixer.GetItem(3).GetSwitchIndex(), CDualVantoMixer::kAnalysisSwitch);
    // Two blocks of 480 samples give any fade left from the setup time to end, so the loop starts
    // from a settled state.
    RunStereoFilter(fixture.mixer, TestNoise(960, 5), TestNoise(960, 6), 480);
    EXPECT_FALSE(encoder.IsActive());
    EXPECT_FALSE(decoder.IsFading());

    for (float state : {1.0f, 0.0f})
    {
        fixture.Set(0, state);
        // The state flips as soon as the value is set, before a sample is processed; only the
        // sound takes the 480 samples to follow.
        EXPECT_EQ(encoder.IsActive(), state > 0.5f);
        EXPECT_EQ(decoder.IsActive(), state > 0.5f);
        EXPECT_TRUE(encoder.IsFading());
        EXPECT_TRUE(decoder.IsFading());
        // One sample short of the fade's length, so both coders must still be fading; the single
        // sample after it makes 480 and must end both fades. Together they pin the length exactly.
        RunStereoFilter(fixture.mixer, TestNoise(479, 7), TestNoise(479, 8), 479);
        EXPECT_TRUE(encoder.IsFading());
        EXPECT_TRUE(decoder.IsFading());
        RunStereoFilter(fixture.mixer, TestNoise(1, 9), TestNoise(1, 10), 1);
        EXPECT_FALSE(encoder.IsFading());
        EXPECT_FALSE(decoder.IsFading());
    }
}

// A clone has the same lists, the core's and the analyser's state, and a master metering from zero.
TEST(DualVantoMixerTest, AClonesMasterMetersFromZero)
{
    CMixerFixture fixture;
    // Gives the original's meters something to hold, without which the zeros expected of the clone
    // would prove nothing.
    RunStereoFilter(fixture.mixer, TestNoise(4800, 11), TestNoise(4800, 12), 480);
    fixture.mixer.UpdateOutputs();
    std::unique_ptr<IFilter> copy(fixture.mixer.Clone());
    // The reference form of the cast throws if the clone has another type, which fails the test.
    CDualVantoMixer& clone = dynamic_cast<CDualVantoMixer&>(*copy);
    ExpectDualLists(clone);
    EXPECT_EQ(clone.GetMaster().GetMeters(0).GetPeakFollower().GetEnvelope(0), 0.0f);
    EXPECT_EQ(clone.GetMaster().GetMeters(0).GetPeakFollower().GetMax(0), 0.0f);
    EXPECT_GT(fixture.mixer.GetMaster().GetMeters(0).GetPeakFollower().GetMax(0), 0.1f);
    // Unlike the master's, the core's meter state is carried over to the clone.
    EXPECT_EQ(clone.GetCore().GetBandFilter(0).GetMeters(1).GetPeakFollower().GetMax(0),
              fixture.mixer.GetCore().GetBandFilter(0).GetMeters(1).GetPeakFollower().GetMax(0));
    EXPECT_NE(&clone.GetCore(), &fixture.mixer.GetCore());
    // The clone's chain must point at its own core; a pointer left on the original's would process
    // audio through the wrong mixer and dangle once that one is gone.
    EXPECT_EQ(clone.GetItem(1).GetFilter(), &clone.GetCore());
}

// A solo left on a band beyond "Bands" changes nothing until "Bands" takes the band in.
TEST(DualVantoMixerTest, ASoloBeyondTheBandCountCountsOnceTheBandIsInUse)
{
    HiddenBandSolo::ExpectASoloBeyondTheBandCountToChangeNothing<PluginsFilters::CDualVantoMixer>(2, 1);
}

} // namespace DualVantoMixerTests
