#include "MixerCore/VantoMixerCore.h"

#include "Support/MultibandTestCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

namespace VantoMixerCoreTests {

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
    // The curves whose flags are set, then every flag cleared.
    std::vector<int> TakeChangedCurves()
    {
        std::vector<int> changed;
        for (int q = 0; q < core.GetCurvesDirty().GetCount(); ++q)
            if (Changed(q))
                changed.push_back(q);
        ClearFlags();
        return changed;
    }
    // One block of a steady signal whose variations start at the current values and, with
    // increments, move by them in every sample; the values then hold where the block left them.
    void RunBlock(const std::vector<float>& increments = {}) { RunBlock(core, values, increments); }

    static void RunBlock(IFilter& filter, std::vector<float>& values, const std::vector<float>& increments)
    {
        const int count = static_cast<int>(values.size());
        CDynamicParamsVariations variations(increments.empty() ? 1 : 2, count);
        for (int i = 0; i < count; ++i)
        {
            variations.GetOrder(0).SetValue(i, values[static_cast<std::size_t>(i)]);
            if (!increments.empty())
                variations.GetOrder(1).SetValue(i, increments[static_cast<std::size_t>(i)]);
        }
        CTestStreams in(1, kFrames, 0.25f);
        CTestStreams out(1, kFrames);
        CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = kFrames;
        block.variations = &variations;
        filter.Process(block);
        for (std::size_t i = 0; i < increments.size(); ++i)
            values[i] += increments[i] * static_cast<float>(kFrames);
    }

    static const int kFrames = 64;

    CCore core;
    std::vector<float> values;
};

const float kFrequencies[] = {20.0f, 80.0f, 200.0f, 1000.0f, 3900.0f, 12000.0f, 22000.0f};

// The parameter indexes of a core over the one-parameter test strip.
const CMultibandLayout kLayout(1);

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

// Every curve is marked after values set from outside a block; otherwise a band curve and the
// total when the band's strip's curve changed.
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
        EXPECT_EQ(fixture.Changed(q), q == 0 || q == 3) << q;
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

// What one block's values change decides which curves are flagged: a band's curves when its own
// flags, its strip's curve, a neighbouring crossover or its place in the band count changed; the
// total with any of them. Curve 0 is the total, curve 1 + i band i.
TEST(VantoMixerCoreTest, ABlockFlagsTheCurvesItsValuesChange)
{
    typedef std::vector<std::pair<int, float>> CChanges;
    struct CCase
    {
        const char* what;
        CChanges before;
        CChanges change;
        std::vector<int> expected;
    };
    const CCase cases[] = {
        {"no value changes", {}, {}, {}},
        {"band 3's strip gain", {}, {{kLayout.BandParam(3, 0), 2.0f}}, {0, 4}},
        {"crossover 2's frequency", {}, {{kLayout.Frequency(2), 2500.0f}}, {0, 3, 4}},
        {"crossover 0's slope", {}, {{kLayout.Slope(0), 8.0f}}, {0, 1, 2}},
        {"the last crossover's frequency", {}, {{kLayout.Frequency(5), 12000.0f}}, {0, 6, 7}},
        {"band 4 muted", {}, {{kLayout.Mute(4), 1.0f}}, {0, 5}},
        {"band 0 bypassed", {}, {{kLayout.Bypass(0), 1.0f}}, {0, 1}},
        {"band 1 soloed", {}, {{kLayout.Solo(1), 1.0f}}, {0, 1, 3, 4, 5, 6, 7}},
        {"a second solo", {{kLayout.Solo(1), 1.0f}}, {{kLayout.Solo(5), 1.0f}}, {0, 6}},
        {"a switch value that stays off", {{kLayout.Mute(2), 0.2f}}, {{kLayout.Mute(2), 0.4f}}, {}},
        {"Bands from 7 to 3", {}, {{0, 3.0f}}, {0, 3, 4, 5, 6, 7}},
        {"Bands from 3 to 5", {{0, 3.0f}}, {{0, 5.0f}}, {0, 3, 4, 5}},
        {"a crossover out of use", {{0, 3.0f}}, {{kLayout.Frequency(4), 9000.0f}}, {}},
        {"a band out of use soloed", {{0, 4.0f}}, {{kLayout.Solo(4), 1.0f}}, {}},
        // Bands 6 and 7, out of use, take the silencing that the solo now brings.
        {"Bands from 4 to 5 with band 5 soloed", {{0, 4.0f}, {kLayout.Solo(4), 1.0f}}, {{0, 5.0f}},
         {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const CCase& test : cases)
    {
        CCoreFixture fixture;
        fixture.values[0] = 7.0f;
        for (const auto& change : test.before)
            fixture.values[static_cast<std::size_t>(change.first)] = change.second;
        fixture.RunBlock();
        fixture.core.UpdateOutputs();
        fixture.ClearFlags();

        for (const auto& change : test.change)
            fixture.values[static_cast<std::size_t>(change.first)] = change.second;
        fixture.RunBlock();
        fixture.core.UpdateOutputs();
        EXPECT_EQ(fixture.TakeChangedCurves(), test.expected) << test.what;
    }
}

// The first update flags every curve, after construction, after Initialize's defaults (even when
// nothing differs from before) and in a clone.
TEST(VantoMixerCoreTest, TheFirstUpdateAndANewRateFlagTheCurvesInUse)
{
    const std::vector<int> every = {0, 1, 2, 3, 4, 5, 6, 7};
    CCoreFixture fixture;
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.TakeChangedCurves(), every);

    fixture.core.Initialize(CInitOptions(), 48000.0);
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.TakeChangedCurves(), every);

    std::unique_ptr<IFilter> clone(fixture.core.Clone());
    clone->UpdateOutputs();
    for (int q = 0; q < 8; ++q)
        EXPECT_TRUE(clone->GetCurvesDirty().GetAt(q).IsDirty()) << q;

    // A new rate without defaults: the next block's unchanged values design every crossover in
    // use anew for that rate, which moves every band in use.
    fixture.values[0] = 3.0f;
    fixture.RunBlock();
    fixture.core.UpdateOutputs();
    fixture.ClearFlags();
    CInitOptions keepValues;
    keepValues.loadDefaults = false;
    fixture.core.Initialize(keepValues, 44100.0);
    fixture.RunBlock();
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.TakeChangedCurves(), (std::vector<int>{0, 1, 2, 3}));
}

// A crossover that ramps moves its bands' curves in the ramp's block and again when the next
// block lands it on its design; a strip gain that ramps moves its band and the total.
TEST(VantoMixerCoreTest, RampsFlagTheCurvesTheyMove)
{
    CCoreFixture fixture;
    fixture.values[0] = 7.0f;
    fixture.RunBlock();
    fixture.core.UpdateOutputs();
    fixture.ClearFlags();

    std::vector<float> increments(fixture.values.size(), 0.0f);
    increments[static_cast<std::size_t>(kLayout.Frequency(1))] = 2.0f;
    fixture.RunBlock(increments);
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.TakeChangedCurves(), (std::vector<int>{0, 2, 3})) << "ramp";
    fixture.RunBlock();
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.TakeChangedCurves(), (std::vector<int>{0, 2, 3})) << "landing";
    fixture.RunBlock();
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.TakeChangedCurves(), std::vector<int>{}) << "steady";

    increments.assign(fixture.values.size(), 0.0f);
    increments[static_cast<std::size_t>(kLayout.BandParam(5, 0))] = 0.01f;
    fixture.RunBlock(increments);
    fixture.core.UpdateOutputs();
    EXPECT_EQ(fixture.TakeChangedCurves(), (std::vector<int>{0, 6})) << "strip gain ramp";
}

// Against a core that refreshes every curve in every block (its values set from outside before
// each block), along a varied history of steps and ramps: the curves read the same, bit for bit,
// and every curve whose reading moved was flagged.
TEST(VantoMixerCoreTest, FlaggedCurvesReadAsACoreThatRefreshesEverything)
{
    CCoreFixture tested;
    CCoreFixture reference;
    std::mt19937 random(11);
    auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    tested.core.UpdateOutputs();
    tested.ClearFlags();
    std::vector<std::vector<float>> published;
    for (int q = 0; q < 8; ++q)
    {
        published.emplace_back();
        for (float f : kFrequencies)
            published.back().push_back(tested.Curve(q, f));
    }

    for (int step = 0; step < 120; ++step)
    {
        std::vector<float> increments;
        const int band = pick(7);
        const int crossover = pick(6);
        switch (pick(9))
        {
        case 0: tested.values[0] = static_cast<float>(1 + pick(7)); break;
        case 1: tested.values[static_cast<std::size_t>(kLayout.BandParam(band, 0))] = 0.25f * static_cast<float>(pick(9)); break;
        case 2: tested.values[static_cast<std::size_t>(kLayout.Frequency(crossover))] = 100.0f + 2000.0f * static_cast<float>(pick(8)); break;
        case 3: tested.values[static_cast<std::size_t>(kLayout.Slope(crossover))] = static_cast<float>(1 + pick(16)); break;
        case 4: tested.values[static_cast<std::size_t>(kLayout.Mute(band))] = static_cast<float>(pick(2)); break;
        case 5: tested.values[static_cast<std::size_t>(kLayout.Solo(band))] = static_cast<float>(pick(2)); break;
        case 6: tested.values[static_cast<std::size_t>(kLayout.Bypass(band))] = static_cast<float>(pick(2)); break;
        case 7:
            increments.assign(tested.values.size(), 0.0f);
            increments[static_cast<std::size_t>(kLayout.Frequency(crossover))] = pick(2) != 0 ? 1.5f : -1.5f;
            break;
        default: break;
        }
        reference.values = tested.values;
        reference.core.SetInputParamsValues(ToParams(reference.values));
        CCoreFixture::RunBlock(reference.core, reference.values, increments);
        tested.RunBlock(increments);
        tested.core.UpdateOutputs();
        reference.core.UpdateOutputs();

        for (int q = 0; q < 8; ++q)
        {
            bool moved = false;
            for (std::size_t f = 0; f < std::size(kFrequencies); ++f)
            {
                const float reading = tested.Curve(q, kFrequencies[f]);
                const float expected = reference.Curve(q, kFrequencies[f]);
                EXPECT_EQ(std::memcmp(&reading, &expected, sizeof reading), 0)
                    << "step " << step << " curve " << q << " at " << kFrequencies[f] << ": " << reading << " vs " << expected;
                moved = moved || std::memcmp(&reading, &published[static_cast<std::size_t>(q)][f], sizeof reading) != 0;
                published[static_cast<std::size_t>(q)][f] = reading;
            }
            if (moved)
            {
                EXPECT_TRUE(tested.Changed(q)) << "step " << step << " curve " << q;
            }
        }
        tested.ClearFlags();
    }
}

} // namespace VantoMixerCoreTests
