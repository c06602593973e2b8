/*
 * Checks the stereo mixer as one filter chained from a multiband core and a master stage: its
 * parameter lists, tail, sound and cloning. The list helpers append the master's names to the
 * core's, and a fresh mixer and a clone are held to the same lists. The sound tests set a
 * parameter by its index in the chain, run a left and a right signal through the fixture's mixer
 * and judge the returned pair of channels.
 */
#include "Stereo/StereoVantoMixer.h"

#include "Support/DescriptionChecks.h"
#include "Support/HiddenBandSolo.h"
#include "Support/MultibandTestCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace StereoVantoMixerTests {

using namespace Zelvo::Audio::DSP;
using PluginsFilters::CStereoVantoMixer;

namespace {

const double kRate = 48000.0;

// Three readings per side. Each of the seven bands and the master has these six, which makes 7 * 6
// + 6 = 48 outputs.
const std::vector<std::string> kStripOutputs = {"Peak(L)", "Peak Hold(L)", "Max Peak(L)",
                                                "Peak(R)", "Peak Hold(R)", "Max Peak(R)"};

std::vector<std::string> ExpectedInputs()
{
    // The last four of the 66 inputs are added here, which leaves 62 to the core.
    std::vector<std::string> names = SevenBandCoreInputNames({"Gain", "Spread", "Pan", "Reset Max"});
    for (const char* name : {"Gain", "Spread", "Reset Max", "Analysis"})
        names.push_back(name);
    return names;
}

std::vector<std::string> ExpectedOutputs()
{
    std::vector<std::string> names = SevenBandCoreOutputNames(kStripOutputs);
    names.insert(names.end(), kStripOutputs.begin(), kStripOutputs.end());
    return names;
}

void ExpectStereoLists(const IFilter& filter)
{
    EXPECT_EQ(DescriptionNames(filter.GetInputParamsInfo()), ExpectedInputs());
    EXPECT_EQ(DescriptionNames(filter.GetOutputParamsInfo()), ExpectedOutputs());
    EXPECT_EQ(filter.GetOutputParamsValues().GetCount(), 48);
    ASSERT_EQ(filter.GetCurves().GetCount(), 11);
    // Nine curves without a name come before the two spectra.
    std::vector<std::string> curves(9, "");
    curves.push_back("Instant Spectrum (0)");
    curves.push_back("Instant Spectrum (1)");
    EXPECT_EQ(CurveNames(filter), curves);
    EXPECT_EQ(filter.GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(filter.GetProcessInfo().GetOutputs().GetCount(), 2);
}

typedef TMixerFixture<CStereoVantoMixer> CMixerFixture;

} // namespace

TEST(StereoVantoMixerTest, ListsSixtySixInputsFortyEightOutputsAndElevenCurves)
{
    CStereoVantoMixer mixer;
    ExpectStereoLists(mixer);

    // The last two entries of a row are a value and its displayed text: 1 reads "1" for "Reset
    // Max" and "On" for "Analysis".
    ExpectParamDescriptions(mixer.GetInputParamsInfo(),
                            {
                                {6, "B1 Pan", 2, "%", -100, 100, 0, -25, "-25.0"},
                                {CStereoVantoMixer::kMasterGain, "Gain", 2, "dB", -60, 60, 0, -3, "-3.0"},
                                {CStereoVantoMixer::kMasterSpread, "Spread", 2, "%", -100, 0, 0, -50, "-50.0"},
                                {CStereoVantoMixer::kMasterResetMax, "Reset Max", 3, "", 0, 1, 0, 1, "1"},
                                {CStereoVantoMixer::kAnalysisSwitch, "Analysis", 0, "", 0, 1, 1, 1, "On"},
                            });
    // The replacement describes the chain's parameter only; the master's own stays as it is.
    EXPECT_EQ(mixer.GetMaster().GetInputParamsInfo().GetAt(1).GetMax(), 100.0f);

    EXPECT_STREQ(mixer.GetProductInfo().GetName(), "Tessel Mixer");
    EXPECT_STREQ(mixer.GetProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(mixer.GetProductInfo().GetDescription(), "Spectrum Shaper");
    EXPECT_EQ(mixer.GetOutputDataSync(), nullptr);
}

TEST(StereoVantoMixerTest, TheTailIsTheLongestOfTheInnerFilters)
{
    CStereoVantoMixer mixer;
    mixer.Initialize(CInitOptions(), kRate);
    EXPECT_EQ(mixer.GetTailSize(), 206400);
    // A longest tail can be below the sum only if at least two inner filters have one, so adding
    // the tails up would fail here.
    EXPECT_LT(mixer.GetTailSize(), SumOfInnerTails(mixer));
}

// At the defaults each channel passes an allpass of itself (flat magnitude) and nothing of the
// other; the master gain scales both.
TEST(StereoVantoMixerTest, TheDefaultsKeepTheChannelsApartWithAFlatResponse)
{
    CMixerFixture fixture;
    fixture.Set(CStereoVantoMixer::kMasterGain, -6.0f);
    // Only the left input gets the impulse, so the left output's magnitudes are the response
    // itself and a nonzero right sample would be a leak.
    const auto out = RunStereoFilter(fixture.mixer, Impulse(16384), std::vector<float>(16384, 0.0f));
    double worst = 0.0;
    for (double level : MagnitudesdB(out.first))
        worst = std::max(worst, std::fabs(level + 6.0));
    EXPECT_LT(worst, 0.01);
    // A maximum and a minimum of zero together force every right sample to zero, with no
    // tolerance.
    EXPECT_EQ(*std::max_element(out.second.begin(), out.second.end()), 0.0f);
    EXPECT_EQ(*std::min_element(out.second.begin(), out.second.end()), 0.0f);
}

// The master's "Spread" at -100 % puts the mid signal on both sides; its pan stays centred.
TEST(StereoVantoMixerTest, MasterSpreadNarrowsToMono)
{
    CMixerFixture fixture;
    fixture.Set(CStereoVantoMixer::kMasterSpread, -100.0f);
    const auto out = RunStereoFilter(fixture.mixer, TestNoise(4800, 1), TestNoise(4800, 2), 480);
    EXPECT_EQ(out.first, out.second);
    // Two silent channels would be equal as well, hence the check for a real peak.
    EXPECT_GT(*std::max_element(out.first.begin(), out.first.end()), 0.1f);

    // The same noise at the default spread supplies the separate sides: 0.4 on the left and 0.2 on
    // the right must have become 0.3 on both.
    CMixerFixture reference;
    const std::vector<float> left = TestNoise(4800, 1), right = TestNoise(4800, 2);
    const auto separate = RunStereoFilter(reference.mixer, left, right, 480);
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_NEAR(out.first[i], 0.5f * (separate.first[i] + separate.second[i]), 1e-6f) << i;
}

// A clone meters from zero on its master while its band meters go on.
TEST(StereoVantoMixerTest, AClonesMasterMetersFromZeroWhileItsBandsGoOn)
{
    CMixerFixture fixture;
    // Noise runs before the cloning so that the source's meters hold peaks; otherwise a zero in
    // the clone would prove nothing.
    RunStereoFilter(fixture.mixer, TestNoise(4800, 3), TestNoise(4800, 4), 480);
    std::unique_ptr<IFilter> copy(fixture.mixer.Clone());
    CStereoVantoMixer& clone = dynamic_cast<CStereoVantoMixer&>(*copy);
    ExpectStereoLists(clone);
    for (int side = 0; side < 2; ++side)
    {
        EXPECT_GT(fixture.mixer.GetMaster().GetMeters(side).GetPeakFollower().GetMax(0), 0.1f);
        EXPECT_EQ(clone.GetMaster().GetMeters(side).GetPeakFollower().GetMax(0), 0.0f);
        EXPECT_EQ(clone.GetCore().GetBandFilter(0).GetMeters(side).GetPeakFollower().GetMax(0),
                  fixture.mixer.GetCore().GetBandFilter(0).GetMeters(side).GetPeakFollower().GetMax(0));
    }
    EXPECT_GT(clone.GetCore().GetBandFilter(0).GetMeters(0).GetPeakFollower().GetMax(0), 0.0f);
    // The clone's chain must hold its own core and master; pointers left on the source's would
    // fail here.
    EXPECT_EQ(clone.GetItem(0).GetFilter(), &clone.GetCore());
    EXPECT_EQ(clone.GetItem(1).GetFilter(), &clone.GetMaster());
}

// A solo left on a band beyond "Bands" changes nothing until "Bands" takes the band in.
TEST(StereoVantoMixerTest, ASoloBeyondTheBandCountCountsOnceTheBandIsInUse)
{
    HiddenBandSolo::ExpectASoloBeyondTheBandCountToChangeNothing<PluginsFilters::CStereoVantoMixer>(2, 0);
}

} // namespace StereoVantoMixerTests
