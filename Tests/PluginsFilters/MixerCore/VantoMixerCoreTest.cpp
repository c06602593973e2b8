#include "MixerCore/VantoMixerCore.h"

#include "Support/MultibandTestCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Zelvo::Audio::DSP;
using PluginsFilters::CMixerCoreConfig;
using PluginsFilters::TVantoMixerCore;

namespace {

typedef TVantoMixerCore<CTestStrip> CCore;

CMixerCoreConfig Config(std::vector<int> bandCurves = {0}, std::vector<int> totalCurves = {0})
{
    CMixerCoreConfig config;
    config.bandCurves = bandCurves;
    config.totalCurves = totalCurves;
    return config;
}

struct CCoreFixture
{
    explicit CCoreFixture(const CMixerCoreConfig& config = Config()) : core(config)
    {
        core.Initialize(CInitOptions(), 48000.0);
        values = DefaultValues(core);
    }

    void Set(int index, float value)
    {
        values[static_cast<std::size_t>(index)] = value;
        core.SetInputParamsValues(ToParams(values));
    }
    float Curve(int curve, float frequency) const { return core.GetCurves().GetValue(curve).Evaluate(frequency); }
    bool Changed(int curve) { return core.GetCurvesDirty().GetAt(curve).IsDirty(); }
    void ClearFlags()
    {
        for (int q = 0; q < core.GetCurvesDirty().GetCount(); ++q)
            core.GetCurvesDirty().GetAt(q).ClearDirty();
    }

    CCore core;
    std::vector<float> values;
};

const float kFrequencies[] = {20.0f, 80.0f, 200.0f, 1000.0f, 3900.0f, 12000.0f, 22000.0f};

} // namespace

TEST(VantoMixerCoreTest, CurvesAreTheTotalsThenTheBandsWithTheirAxes)
{
    CCore mono(Config());
    ASSERT_EQ(mono.GetCurves().GetCount(), 8);
    ASSERT_EQ(mono.GetCurvesInfo().GetCount(), 8);
    ASSERT_EQ(mono.GetCurvesDirty().GetCount(), 8);
    CCore twoTotals(Config({0}, {0, 0}));
    EXPECT_EQ(twoTotals.GetCurves().GetCount(), 9);

    for (int q : {0, 1, 7})
    {
        const auto& info = mono.GetCurvesInfo().GetAt(q);
        EXPECT_STREQ(info.GetName(), "");
        EXPECT_STREQ(info.GetXInfo().GetName(), "Frequency");
        EXPECT_STREQ(info.GetXInfo().GetUnit(), "Hz");
        EXPECT_EQ(info.GetXInfo().GetMin(), 20.0f);
        EXPECT_EQ(info.GetXInfo().GetMax(), 22000.0f);
        EXPECT_EQ(info.GetXInfo().GetDefault(), 20.0f);
        EXPECT_STREQ(info.GetYInfo().GetName(), "Gain");
        EXPECT_STREQ(info.GetYInfo().GetUnit(), "dB");
        EXPECT_EQ(info.GetYInfo().GetMin(), -60.0f);
        EXPECT_EQ(info.GetYInfo().GetMax(), 60.0f);
        EXPECT_EQ(info.GetYInfo().GetDefault(), q == 0 ? 0.0f : -60.0f);
    }
    EXPECT_STREQ(mono.GetProductInfo().GetName(), "Vanto Mixer Core");
    EXPECT_STREQ(mono.GetProductInfo().GetVersion(), "1.0");
}

// G^2 + (1 - G^2) at every frequency, whatever the slope.
TEST(VantoMixerCoreTest, TwoUnityBandsGiveAFlatTotalCurve)
{
    for (float slope : {1.0f, 4.0f, 16.0f})
    {
        CCoreFixture fixture;
        fixture.values[0] = 2.0f;
        fixture.Set(fixture.core.GetLayout().Slope(0), slope);
        fixture.core.UpdateOutputs();
        for (float f : kFrequencies)
            EXPECT_NEAR(fixture.Curve(0, f), 0.0f, 1e-4f) << "slope " << slope << " at " << f;
    }
}

// A band's curve is its strip's curve times its crossover response; a silenced band reads
// -200 dB and drops out of the total; a bypassed band shows its crossover response alone; bands
// beyond the count read -200 dB.
TEST(VantoMixerCoreTest, BandCurvesFollowGainsFlagsAndTheBandCount)
{
    CCoreFixture fixture;
    const CMultibandLayout layout = fixture.core.GetLayout();
    fixture.values[0] = 1.0f;
    fixture.Set(layout.BandParam(0, 0), 2.0f);
    fixture.core.UpdateOutputs();
    for (float f : kFrequencies)
    {
        EXPECT_NEAR(fixture.Curve(1, f), 6.0206f, 1e-3f) << f;
        EXPECT_EQ(fixture.Curve(2, f), -200.0f) << f;
        EXPECT_NEAR(fixture.Curve(0, f), 6.0206f, 1e-3f) << f;
    }

    fixture.values[0] = 2.0f;
    fixture.Set(layout.Mute(1), 1.0f);
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.Curve(2, 1000.0f), -200.0f);
    EXPECT_NEAR(fixture.Curve(0, 20.0f), 6.02f, 0.01f);
    EXPECT_LT(fixture.Curve(0, 1000.0f), -40.0f);

    fixture.values[static_cast<std::size_t>(layout.Mute(1))] = 0.0f;
    fixture.Set(layout.Bypass(0), 1.0f);
    fixture.core.UpdateOutputs();
    EXPECT_NEAR(fixture.Curve(1, 20.0f), 0.0f, 0.01f);
    EXPECT_NEAR(fixture.Curve(1, 80.0f), -6.02f, 0.01f);
    EXPECT_NEAR(fixture.Curve(0, 1000.0f), 0.0f, 1e-3f);

    fixture.values[static_cast<std::size_t>(layout.Bypass(0))] = 0.0f;
    fixture.Set(layout.Solo(1), 1.0f);
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.Curve(1, 20.0f), -200.0f);
    EXPECT_NEAR(fixture.Curve(2, 10000.0f), 0.0f, 0.01f);
}

// Every curve is marked after a parameter update; otherwise a band curve only when its strip's
// curve changed.
TEST(VantoMixerCoreTest, ChangedFlagsFollowUpdatesAndStripCurves)
{
    CCoreFixture fixture;
    fixture.core.UpdateOutputs();
    for (int q = 0; q < 8; ++q)
        EXPECT_TRUE(fixture.Changed(q)) << q;
    fixture.ClearFlags();
    fixture.core.UpdateOutputs();
    for (int q = 0; q < 8; ++q)
        EXPECT_FALSE(fixture.Changed(q)) << q;

    // A strip's curve that changes without an update of the core (its own parameters set directly).
    const std::vector<float> gain = {0.5f};
    fixture.core.GetBandFilter(2).SetInputParamsValues(ToParams(gain));
    fixture.core.UpdateOutputs();
    for (int q = 0; q < 8; ++q)
        EXPECT_EQ(fixture.Changed(q), q == 3) << q;
    EXPECT_FALSE(fixture.core.GetBandFilter(2).GetCurvesDirty().GetAt(0).IsDirty());

    // Listed for the totals only, a strip's change marks its total.
    CCoreFixture totals(Config({}, {0}));
    totals.Set(0, 1.0f);
    totals.core.UpdateOutputs();
    totals.ClearFlags();
    totals.core.GetBandFilter(0).SetInputParamsValues(ToParams(gain));
    totals.core.UpdateOutputs();
    EXPECT_TRUE(totals.Changed(0));
    EXPECT_NEAR(totals.Curve(0, 1000.0f), 20.0f * std::log10(0.5f), 1e-3f);
}

TEST(VantoMixerCoreTest, ACloneDrawsFromItsOwnBands)
{
    CCoreFixture fixture;
    fixture.values[0] = 1.0f;
    fixture.core.SetInputParamsValues(ToParams(fixture.values));
    std::unique_ptr<IFilter> clone(fixture.core.Clone());
    std::vector<float> values = fixture.values;
    values[static_cast<std::size_t>(fixture.core.GetLayout().BandParam(0, 0))] = 0.1f;
    clone->SetInputParamsValues(ToParams(values));
    clone->UpdateOutputs();
    fixture.core.UpdateOutputs();
    EXPECT_NEAR(clone->GetCurves().GetValue(1).Evaluate(1000.0f), -20.0f, 1e-3f);
    EXPECT_NEAR(fixture.Curve(1, 1000.0f), 0.0f, 1e-3f);
    EXPECT_EQ(clone->GetCurvesDirty().GetCount(), 8);
    EXPECT_STREQ(clone->GetProductInfo().GetName(), "Vanto Mixer Core");
}
