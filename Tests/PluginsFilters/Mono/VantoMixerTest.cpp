#include "Mono/VantoMixer.h"

#include "Support/HiddenBandSolo.h"
#include "Support/MultibandTestCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace VantoMixerTests {

using namespace Zelvo::Audio::DSP;
using PluginsFilters::CVantoMixer;

namespace {

const double kRate = 48000.0;

std::vector<std::string> ExpectedInputs()
{
    std::vector<std::string> names = SevenBandCoreInputNames({"Gain", "Reset Max"});
    names.push_back("Gain");
    names.push_back("Max Peak Reset");
    names.push_back("Analysis");
    return names;
}

std::vector<std::string> ExpectedOutputs()
{
    std::vector<std::string> names = SevenBandCoreOutputNames({"Peak", "Peak Hold", "Max Peak"});
    names.push_back("Peak");
    names.push_back("Peak Hold");
    names.push_back("Peak Max");
    return names;
}

void ExpectMonoLists(const IFilter& filter)
{
    EXPECT_EQ(DescriptionNames(filter.GetInputParamsInfo()), ExpectedInputs());
    EXPECT_EQ(DescriptionNames(filter.GetOutputParamsInfo()), ExpectedOutputs());
    ASSERT_EQ(filter.GetCurves().GetCount(), 9);
    EXPECT_EQ(CurveNames(filter), (std::vector<std::string>{"", "", "", "", "", "", "", "", "Instant Spectrum"}));
    EXPECT_EQ(filter.GetStringsInfo().GetCount(), 0);
    EXPECT_EQ(filter.GetSurfacesInfo().GetCount(), 0);
}

struct CMixerFixture
{
    CMixerFixture()
    {
        mixer.Initialize(CInitOptions(), kRate);
        values = DefaultValues(mixer);
    }

    void Apply() { mixer.SetInputParamsValues(ToParams(values)); }

    CVantoMixer mixer;
    std::vector<float> values;
};

} // namespace

TEST(VantoMixerTest, ListsFiftyOneInputsTwentyFourOutputsAndNineCurves)
{
    CVantoMixer mixer;
    ExpectMonoLists(mixer);
    EXPECT_EQ(mixer.GetInputParamsInfo().GetAt(48).GetUnit(), std::string("dB"));
    EXPECT_EQ(mixer.GetInputParamsInfo().GetAt(41).GetDefault(), 16000.0f);
    EXPECT_EQ(mixer.GetInputParamsInfo().GetAt(50).GetDefault(), 1.0f);
    EXPECT_EQ(mixer.GetProcessInfo().GetInputs().GetCount(), 1);
    EXPECT_EQ(mixer.GetProcessInfo().GetOutputs().GetCount(), 1);
    EXPECT_STREQ(mixer.GetProductInfo().GetName(), "Tessel Mixer");
    EXPECT_STREQ(mixer.GetProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(mixer.GetProductInfo().GetDescription(), "Spectrum Shaper");

    std::unique_ptr<IFilter> clone(mixer.Clone());
    ExpectMonoLists(*clone);
}

// The inner filters run side by side on one signal: the chain's tail is the longest of theirs.
TEST(VantoMixerTest, TheTailIsTheLongestOfTheInnerFilters)
{
    CVantoMixer mixer;
    mixer.Initialize(CInitOptions(), 44100.0);
    EXPECT_EQ(mixer.GetCore().GetTailSize(), 189630);
    int longest = 0;
    for (int i = 0; i < mixer.GetItemCount(); ++i)
        longest = std::max(longest, mixer.GetItem(i).GetFilter()->GetTailSize());
    EXPECT_EQ(mixer.GetTailSize(), longest);
    EXPECT_LT(mixer.GetTailSize(), SumOfInnerTails(mixer));
}

// With every band at 0 dB the mixer is an allpass: flat magnitude; the master gain scales it.
TEST(VantoMixerTest, UnityBandsAndMasterPassAFlatResponse)
{
    for (float bands : {1.0f, 4.0f, 7.0f})
    {
        CMixerFixture fixture;
        fixture.values[0] = bands;
        fixture.values[48] = -6.0f;
        fixture.Apply();
        double worst = 0.0;
        for (double level : MagnitudesdB(RunFilter(fixture.mixer, Impulse(16384), 512)))
            worst = std::max(worst, std::fabs(level + 6.0));
        EXPECT_LT(worst, 0.01) << bands << " bands";
    }
}

// The band strips and the master meter publish their readings in the chain's order.
TEST(VantoMixerTest, MetersReadTheBandsAndTheMaster)
{
    CMixerFixture fixture;
    fixture.values[0] = 2.0f;
    fixture.values[4] = -6.0f;
    fixture.Apply();
    RunFilter(fixture.mixer, std::vector<float>(96000, 0.5f), 480);
    fixture.mixer.UpdateOutputs();
    const auto& outputs = fixture.mixer.GetOutputParamsValues();
    // A constant lies in band 1 (below 80 Hz) and reaches the output through its strip at -6 dB;
    // band 2's start transient has died away, band 3 is not in use.
    EXPECT_NEAR(outputs.GetValue(0), -12.04f, 0.5f);
    EXPECT_LT(outputs.GetValue(3), -40.0f);
    EXPECT_EQ(outputs.GetValue(6), -60.0f);
    EXPECT_NEAR(outputs.GetValue(21), -12.04f, 0.5f);
}

// Curves through the chain: two unity bands give a 0 dB total; a muted band reads -200 dB.
TEST(VantoMixerTest, CurvesShowTheTotalAndTheBands)
{
    CMixerFixture fixture;
    fixture.values[0] = 2.0f;
    fixture.Apply();
    fixture.mixer.UpdateOutputs();
    for (float f : {20.0f, 80.0f, 1000.0f, 20000.0f})
        EXPECT_NEAR(fixture.mixer.GetCurves().GetValue(0).Evaluate(f), 0.0f, 1e-4f) << f;
    EXPECT_TRUE(fixture.mixer.GetCurvesDirty().GetAt(0).IsDirty());

    fixture.values[9] = 1.0f;
    fixture.Apply();
    fixture.mixer.UpdateOutputs();
    EXPECT_EQ(fixture.mixer.GetCurves().GetValue(2).Evaluate(1000.0f), -200.0f);
    EXPECT_NEAR(fixture.mixer.GetCurves().GetValue(1).Evaluate(20.0f), 0.0f, 0.01f);
}

// "Analysis" off bypasses the analyser with a crossfade; on, it runs.
TEST(VantoMixerTest, AnalysisSwitchesTheAnalyser)
{
    CMixerFixture fixture;
    fixture.Apply();
    const CAggregateFilter::CFilterItem& analyser = fixture.mixer.GetItem(3);
    ASSERT_NE(analyser.GetBypassManager(), nullptr);
    EXPECT_EQ(analyser.GetSwitchIndex(), 50);
    EXPECT_TRUE(analyser.GetBypassManager()->IsActive());
    fixture.values[50] = 0.0f;
    fixture.Apply();
    EXPECT_FALSE(analyser.GetBypassManager()->IsActive());
    EXPECT_TRUE(analyser.GetBypassManager()->IsFading());
    RunFilter(fixture.mixer, std::vector<float>(960, 0.1f), 480);
    EXPECT_FALSE(analyser.GetBypassManager()->IsFading());
}

// Automating the master gain leaves the mixer's response curves alone (only the analyser's
// spectrum moves); a band's gain flags that band and the total.
TEST(VantoMixerTest, MasterGainAutomationLeavesTheResponseCurvesUnflagged)
{
    CMixerFixture fixture;
    fixture.values[0] = 7.0f;
    IFilter::IDirtyFlags& flags = fixture.mixer.GetCurvesDirty();
    auto runBlock = [&fixture](float masterStep) {
        CDynamicParamsVariations variations(2, static_cast<int>(fixture.values.size()));
        for (int i = 0; i < static_cast<int>(fixture.values.size()); ++i)
        {
            variations.GetOrder(0).SetValue(i, fixture.values[static_cast<std::size_t>(i)]);
            variations.GetOrder(1).SetValue(i, i == 48 ? masterStep : 0.0f);
        }
        variations.Trim();
        CTestStreams in(1, 480, 0.1f);
        CTestStreams out(1, 480);
        CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = 480;
        block.variations = &variations;
        fixture.mixer.Process(block);
        fixture.values[48] += masterStep * 480.0f;
        fixture.mixer.UpdateOutputs();
    };
    auto changedResponses = [&flags]() {
        std::vector<int> changed;
        for (int q = 0; q < 8; ++q)
            if (flags.GetAt(q).IsDirty())
                changed.push_back(q);
        for (int q = 0; q < flags.GetCount(); ++q)
            flags.GetAt(q).ClearDirty();
        return changed;
    };

    runBlock(0.0f);
    EXPECT_EQ(changedResponses().size(), 8u) << "the first update";
    for (float step : {-0.01f, 0.01f, -0.01f, 0.0f})
    {
        runBlock(step);
        EXPECT_EQ(changedResponses(), std::vector<int>{}) << step;
    }
    fixture.values[11] = -6.0f;
    runBlock(0.0f);
    EXPECT_EQ(changedResponses(), (std::vector<int>{0, 2}));
}

// A solo left on a band beyond "Bands" changes nothing until "Bands" takes the band in.
TEST(VantoMixerTest, ASoloBeyondTheBandCountCountsOnceTheBandIsInUse)
{
    HiddenBandSolo::ExpectASoloBeyondTheBandCountToChangeNothing<PluginsFilters::CVantoMixer>(1, 0);
}

} // namespace VantoMixerTests
