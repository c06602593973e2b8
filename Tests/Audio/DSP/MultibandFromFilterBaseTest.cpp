#include "Zelvo/Audio/DSP/MultibandFromFilterBase.h"

#include "Support/MultibandTestCore.h"
#include "Support/PlainCrossoverTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace MultibandFromFilterBaseTests {

using namespace Zelvo::Audio::DSP;

namespace {

const double kRate = 48000.0;

std::vector<float> Noise(int length, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> noise(static_cast<std::size_t>(length));
    for (float& x : noise)
        x = uniform(generator);
    return noise;
}

// A core initialised at 48 kHz with its defaults, then the given changes.
struct CCoreFixture
{
    explicit CCoreFixture(const CMultibandConfig& config = CMultibandConfig()) : core(config)
    {
        core.Initialize(CInitOptions(), kRate);
        values = DefaultValues(core);
    }

    CMultibandLayout Layout() const { return core.GetLayout(); }
    void Apply() { core.SetInputParamsValues(ToParams(values)); }
    void SetAllSlopes(float slope)
    {
        for (int k = 0; k < core.GetBandCount() - 1; ++k)
            values[static_cast<std::size_t>(Layout().Slope(k))] = slope;
    }

    CTestCore core;
    std::vector<float> values;
};

// A block of one channel with the given variations.
struct CBlock
{
    CBlock(const std::vector<float>& input, const IParamsVariations* variations = nullptr)
        : in({input}), out(1, static_cast<int>(input.size()), -5.0f)
    {
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(input.size());
        block.variations = variations;
    }

    CTestStreams in;
    CTestStreams out;
    CProcessBlock block;
};

double MaxDeviationdB(const std::vector<float>& response)
{
    double worst = 0.0;
    for (double level : MagnitudesdB(response))
        worst = std::max(worst, std::fabs(level));
    return worst;
}

} // namespace

// Every band at unity: the output is the input through the crossovers' allpasses, whatever the
// number of bands and the slope.
TEST(MultibandFromFilterBaseTest, UnityBandsSumToAFlatResponseForEveryBandCountAndSlope)
{
    for (int bands = 1; bands <= 7; ++bands)
    {
        for (int slope = 1; slope <= 16; ++slope)
        {
            CCoreFixture fixture;
            fixture.values[0] = static_cast<float>(bands);
            fixture.SetAllSlopes(static_cast<float>(slope));
            fixture.Apply();
            const std::vector<float> response = RunFilter(fixture.core, Impulse(32768), 4096);
            EXPECT_LT(MaxDeviationdB(response), 0.01) << bands << " bands, slope " << slope;
        }
    }
}

// However the core orders its loops and whichever instruction set its lanes use, every filter
// sees the same values in the same order as in the plain tree that runs one filter over the whole
// block at a time: the outputs are identical. Slopes differ from crossover to crossover in some
// cases (cascades of different depths share lanes); at slopes 1 and 2 alone the second low-passes
// follow the first ones in their lanes. The lanes run chunks of 16 samples: blocks
// of 7 have none, 16 exactly one, 17 one and a sample left, 37, 100 and 333 several and a rest,
// 512 a whole number; with every band count from 1 to 7, the wavefront of chunks is shorter and
// longer than the number of crossovers.
TEST(MultibandFromFilterBaseTest, OutputIsBitIdenticalToThePlainPassByPassTree)
{
    const std::vector<float> input = Noise(4096, 11);
    std::vector<ELaneInstructions> sets;
    for (ELaneInstructions set : {ELaneInstructions::eSse2, ELaneInstructions::eAvx2, ELaneInstructions::eAvx512})
        if (ProcessorHasLaneInstructions(set))
            sets.push_back(set);
    const std::vector<std::vector<int>> slopeSets = {{1}, {2}, {3}, {4}, {8}, {16}, {2, 5, 16, 1, 8, 3}, {7, 4, 4, 12, 1, 16}};
    for (ELaneInstructions set : sets)
    {
        ASSERT_TRUE(SetLaneInstructions(set));
        for (int bands : {1, 2, 3, 4, 5, 6, 7})
        {
            for (const std::vector<int>& slopeSet : slopeSets)
            {
                for (int blockLength : {512, 333, 100, 37, 17, 16, 7})
                {
                    CCoreFixture fixture;
                    fixture.values[0] = static_cast<float>(bands);
                    std::vector<int> slopes;
                    std::vector<float> frequencies;
                    for (int k = 0; k < 6; ++k)
                    {
                        slopes.push_back(slopeSet[static_cast<std::size_t>(k) % slopeSet.size()]);
                        fixture.values[static_cast<std::size_t>(fixture.Layout().Slope(k))] = static_cast<float>(slopes.back());
                        const float f = 60.0f * std::pow(3.1f, static_cast<float>(k));
                        frequencies.push_back(f);
                        fixture.values[static_cast<std::size_t>(fixture.Layout().Frequency(k))] = f;
                    }
                    fixture.Apply();
                    const std::vector<float> output = RunFilter(fixture.core, input, blockLength);

                    TPlainCrossoverTree<float> tree(bands, slopes, kRate, frequencies, blockLength);
                    std::vector<float> expected(input.size());
                    for (std::size_t start = 0; start < input.size(); start += static_cast<std::size_t>(blockLength))
                    {
                        const int frames = static_cast<int>(std::min<std::size_t>(blockLength, input.size() - start));
                        tree.Process(input.data() + start, expected.data() + start, frames);
                    }
                    for (std::size_t t = 0; t < input.size(); ++t)
                        ASSERT_EQ(output[t], expected[t])
                            << bands << " bands, slopes " << slopes[0] << " " << slopes[1] << "..., blocks of "
                            << blockLength << ", sample " << t << ", set " << static_cast<int>(set);
                }
            }
        }
    }
    SetLaneInstructions(sets.back());
}

TEST(MultibandFromFilterBaseTest, OneBandPassesTheSignalThroughBandZeroAlone)
{
    CCoreFixture fixture;
    fixture.values[0] = 1.0f;
    fixture.values[static_cast<std::size_t>(fixture.Layout().BandParam(0, 0))] = 0.5f;
    fixture.Apply();
    const std::vector<float> input = Noise(1000);
    const std::vector<float> output = RunFilter(fixture.core, input, 256);
    for (std::size_t t = 0; t < input.size(); ++t)
        ASSERT_EQ(output[t], input[t] * 0.5f) << t;
}

// Two and three bands sum as the crossover tree says: bands 0 and 1 plainly, band 0 through the
// allpass of crossover 1 before band 1 is added when there are three.
TEST(MultibandFromFilterBaseTest, BandsSumWithCompensationOfTheLowerBands)
{
    for (int bands : {2, 3})
    {
        CCoreFixture fixture;
        fixture.values[0] = static_cast<float>(bands);
        fixture.Apply();
        const std::vector<float> input = Noise(2048);
        const std::vector<float> output = RunFilter(fixture.core, input, 512);

        const float w0 = static_cast<float>(2.0 * 3.14159265358979323846 / kRate) * 80.0f;
        const float w1 = static_cast<float>(2.0 * 3.14159265358979323846 / kRate) * 400.0f;
        CCrossoverBank::CCascade lp1(4), lp2(4), ap(4), lp1b(4), lp2b(4), apb(4), comp(4);
        lp1.DesignLowPass(w0);
        lp2.CopyCoefficients(lp1);
        ap.DesignAllPass(lp1);
        lp1b.DesignLowPass(w1);
        lp2b.CopyCoefficients(lp1b);
        apb.DesignAllPass(lp1b);
        comp.CopyCoefficients(apb);
        for (std::size_t t = 0; t < input.size(); ++t)
        {
            const float low = static_cast<float>(lp2.ProcessSample(static_cast<float>(lp1.ProcessSample(input[t]))));
            const float rest = static_cast<float>(ap.ProcessSample(input[t])) - low;
            float expected;
            if (bands == 2)
            {
                expected = low + rest;
            }
            else
            {
                const float middle = static_cast<float>(lp2b.ProcessSample(static_cast<float>(lp1b.ProcessSample(rest))));
                const float high = static_cast<float>(apb.ProcessSample(rest)) - middle;
                expected = (static_cast<float>(comp.ProcessSample(low)) + middle) + high;
            }
            ASSERT_NEAR(output[t], expected, 1e-6f) << bands << " bands, sample " << t;
        }
    }
}

// Solo and mute: the other bands fade to silence in 10 ms and their filters are bypassed; a band
// both muted and soloed is silent too; un-soloing brings them back.
TEST(MultibandFromFilterBaseTest, SoloAndMuteSilenceBandsWithATenMillisecondFade)
{
    struct CCase
    {
        const char* name;
        std::vector<int> solo;
        std::vector<int> mute;
        std::vector<bool> silenced;
    };
    const std::vector<CCase> cases = {
        {"solo band 2", {1}, {}, {true, false, true, true}},
        {"solo bands 1 and 3", {0, 2}, {}, {false, true, false, true}},
        {"mute band 4", {}, {3}, {false, false, false, true}},
        {"band 2 muted and soloed", {1}, {1}, {true, true, true, true}},
        {"nothing", {}, {}, {false, false, false, false}},
    };
    for (const CCase& c : cases)
    {
        CCoreFixture fixture;
        for (int k : c.solo)
            fixture.values[static_cast<std::size_t>(fixture.Layout().Solo(k))] = 1.0f;
        for (int k : c.mute)
            fixture.values[static_cast<std::size_t>(fixture.Layout().Mute(k))] = 1.0f;
        fixture.Apply();
        for (int k = 0; k < 4; ++k)
        {
            const bool silenced = c.silenced[static_cast<std::size_t>(k)];
            EXPECT_EQ(fixture.core.GetBandFader(k).GetTarget(), silenced) << c.name << ", band " << k;
            EXPECT_EQ(fixture.core.GetBypassManager(k).IsActive(), !silenced) << c.name << ", band " << k;
            EXPECT_EQ(fixture.core.GetBandFader(k).IsFading(), silenced) << c.name << ", band " << k;
        }
        RunFilter(fixture.core, Noise(480), 480);
        for (int k = 0; k < 4; ++k)
        {
            const bool silenced = c.silenced[static_cast<std::size_t>(k)];
            EXPECT_NEAR(fixture.core.GetBandFader(k).GetPosition(), silenced ? 1.0f : 0.0f, 1e-6f) << c.name;
        }
    }

    // After the fade the soloed band is all that is heard: the same as the other strips at 0.
    CCoreFixture soloed;
    CCoreFixture zeroed;
    soloed.values[static_cast<std::size_t>(soloed.Layout().Solo(1))] = 1.0f;
    soloed.Apply();
    for (int k : {0, 2, 3})
        zeroed.values[static_cast<std::size_t>(zeroed.Layout().BandParam(k, 0))] = 0.0f;
    zeroed.Apply();
    const std::vector<float> input = Noise(4800);
    const std::vector<float> a = RunFilter(soloed.core, input, 480);
    const std::vector<float> b = RunFilter(zeroed.core, input, 480);
    for (std::size_t t = 960; t < input.size(); ++t)
        ASSERT_NEAR(a[t], b[t], 1e-7f) << t;

    // A switch between off and on is on from its middle, as its text "On" says.
    for (const float value : {0.49f, 0.5f, 0.75f})
    {
        const bool on = value >= 0.5f;
        CCoreFixture muted;
        muted.values[static_cast<std::size_t>(muted.Layout().Mute(2))] = value;
        muted.Apply();
        EXPECT_EQ(on, muted.core.GetBandFader(2).GetTarget()) << "mute at " << value;
        EXPECT_FALSE(muted.core.GetBandFader(1).GetTarget()) << "mute at " << value;

        CCoreFixture soloed;
        soloed.values[static_cast<std::size_t>(soloed.Layout().Solo(0))] = value;
        soloed.Apply();
        EXPECT_EQ(on, soloed.core.GetBandFader(1).GetTarget()) << "another band soloed at " << value;
        EXPECT_FALSE(soloed.core.GetBandFader(0).GetTarget()) << "the band soloed at " << value;

        CCoreFixture bypassed;
        bypassed.values[static_cast<std::size_t>(bypassed.Layout().Bypass(1))] = value;
        bypassed.Apply();
        EXPECT_EQ(!on, bypassed.core.GetBypassManager(1).IsActive()) << "bypass at " << value;
        EXPECT_FALSE(bypassed.core.GetBandFader(1).GetTarget()) << "bypass at " << value;
    }

    // Un-soloing fades the others back in.
    soloed.values[static_cast<std::size_t>(soloed.Layout().Solo(1))] = 0.0f;
    soloed.Apply();
    EXPECT_TRUE(soloed.core.GetBandFader(0).IsFading());
    EXPECT_FALSE(soloed.core.GetBandFader(0).GetTarget());
    EXPECT_TRUE(soloed.core.GetBypassManager(0).IsActive());
}

// A solo on a band beyond "Bands" counts only while the band is in use. Until then the bands in
// use play as though it were off. When "Bands" takes the band in, the others fade out as for any
// solo, from what the band-count change alone gives, and then sound as a core whose band was
// soloed and in use all along; when "Bands" drops the band again, they fade back in from silence.
TEST(MultibandFromFilterBaseTest, ASoloBeyondTheBandCountCountsOnlyWhileItsBandIsInUse)
{
    CCoreFixture soloed;
    CCoreFixture plain;
    CCoreFixture always;
    ASSERT_EQ(soloed.values[0], 4.0f);
    for (int band : {4, 6})
        soloed.values[static_cast<std::size_t>(soloed.Layout().Solo(band))] = 1.0f;
    always.values[0] = 5.0f;
    always.values[static_cast<std::size_t>(always.Layout().Solo(4))] = 1.0f;
    soloed.Apply();
    plain.Apply();
    always.Apply();
    for (int k = 0; k < 7; ++k)
        EXPECT_FALSE(soloed.core.GetBandFader(k).GetTarget()) << "band " << k;

    const std::vector<float> before = Noise(4800, 3);
    const std::vector<float> quiet = RunFilter(soloed.core, before, 480);
    const std::vector<float> expected = RunFilter(plain.core, before, 480);
    RunFilter(always.core, before, 480);
    for (std::size_t t = 0; t < before.size(); ++t)
        ASSERT_EQ(quiet[t], expected[t]) << t;

    const auto setBands = [&](float bands) {
        for (CCoreFixture* fixture : {&soloed, &plain})
        {
            fixture->values[0] = bands;
            fixture->Apply();
        }
    };
    setBands(5.0f);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_TRUE(soloed.core.GetBandFader(k).GetTarget()) << "band " << k;
        EXPECT_TRUE(soloed.core.GetBandFader(k).IsFading()) << "band " << k;
    }
    EXPECT_FALSE(soloed.core.GetBandFader(4).GetTarget());
    const std::vector<float> during = Noise(4800, 4);
    const std::vector<float> fading = RunFilter(soloed.core, during, 480);
    const std::vector<float> fiveBands = RunFilter(plain.core, during, 480);
    const std::vector<float> alone = RunFilter(always.core, during, 480);
    EXPECT_NEAR(fading[0], fiveBands[0], 0.01f);
    EXPECT_NEAR(soloed.core.GetBandFader(0).GetPosition(), 1.0f, 1e-6f);
    for (std::size_t t = 1440; t < during.size(); ++t)
        ASSERT_NEAR(fading[t], alone[t], 1e-6f) << t;

    setBands(4.0f);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FALSE(soloed.core.GetBandFader(k).GetTarget()) << "band " << k;
        EXPECT_TRUE(soloed.core.GetBandFader(k).IsFading()) << "band " << k;
    }
    const std::vector<float> after = Noise(4800, 5);
    const std::vector<float> back = RunFilter(soloed.core, after, 480);
    const std::vector<float> unsoloed = RunFilter(plain.core, after, 480);
    EXPECT_NEAR(back[0], 0.0f, 0.01f);
    for (std::size_t t = 1440; t < after.size(); ++t)
        ASSERT_NEAR(back[t], unsoloed[t], 1e-6f) << t;
}

TEST(MultibandFromFilterBaseTest, ABypassedBandPassesItsCrossoverSignalUnchanged)
{
    CCoreFixture bypassed;
    CCoreFixture unity;
    bypassed.values[static_cast<std::size_t>(bypassed.Layout().BandParam(1, 0))] = 3.0f;
    bypassed.values[static_cast<std::size_t>(bypassed.Layout().Bypass(1))] = 1.0f;
    bypassed.Apply();
    unity.Apply();
    const std::vector<float> input = Noise(4800);
    const std::vector<float> a = RunFilter(bypassed.core, input, 480);
    const std::vector<float> b = RunFilter(unity.core, input, 480);
    for (std::size_t t = 960; t < input.size(); ++t)
        ASSERT_NEAR(a[t], b[t], 1e-6f) << t;
    EXPECT_FALSE(bypassed.core.GetBandFader(1).GetTarget());
}

// "Bands" from 7 to 3 in a block's variations: three bands from its first sample, no fade.
TEST(MultibandFromFilterBaseTest, ABandCountChangeInABlockTakesEffectAtItsFirstSample)
{
    CCoreFixture changing;
    changing.values[0] = 7.0f;
    changing.Apply();
    CCoreFixture three;
    three.values[0] = 3.0f;
    three.Apply();
    const std::vector<float> first = Noise(512, 1);
    RunFilter(changing.core, first);
    RunFilter(three.core, first);

    std::vector<float> values = changing.values;
    values[0] = 3.0f;
    CDynamicParamsVariations variations(1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        variations.GetOrder(0).SetValue(static_cast<int>(i), values[i]);
    const std::vector<float> second = Noise(512, 2);
    CBlock block(second, &variations);
    changing.core.Process(block.block);
    EXPECT_EQ(changing.core.GetActiveBandCount(), 3);
    const std::vector<float> expected = RunFilter(three.core, second);
    for (std::size_t t = 0; t < second.size(); ++t)
        ASSERT_EQ(block.out[0][t], expected[t]) << t;
}

// Blocks that move other parameters keep a crossover's design, but a ramp moved it away from the
// design its values name: values equal to those from before the ramp design it again.
TEST(MultibandFromFilterBaseTest, ValuesAfterAFrequencyRampDesignTheCrossoverAgain)
{
    CCoreFixture ramped;
    const int frequency = ramped.Layout().Frequency(0);
    ramped.values[static_cast<std::size_t>(frequency)] = 1000.0f;
    ramped.Apply();
    CCoreFixture steady;
    steady.values = ramped.values;
    steady.Apply();

    const int params = static_cast<int>(ramped.values.size());
    CDynamicParamsVariations ramp(2, params);
    CDynamicParamsVariations back(1, params);
    for (int i = 0; i < params; ++i)
    {
        ramp.GetOrder(0).SetValue(i, ramped.values[static_cast<std::size_t>(i)]);
        ramp.GetOrder(1).SetValue(i, 0.0f);
        back.GetOrder(0).SetValue(i, ramped.values[static_cast<std::size_t>(i)]);
    }
    ramp.GetOrder(1).SetValue(frequency, 2.0f);
    const std::vector<float> input = Noise(512);
    CBlock rampBlock(input, &ramp);
    ramped.core.Process(rampBlock.block);
    CBlock backBlock(input, &back);
    ramped.core.Process(backBlock.block);

    const CCrossoverBank::CCascade& actual = ramped.core.GetCrossoverBank(0).GetCrossover(0).lowPass1;
    const CCrossoverBank::CCascade& expected = steady.core.GetCrossoverBank(0).GetCrossover(0).lowPass1;
    ASSERT_EQ(actual.GetSectionCount(), expected.GetSectionCount());
    for (int j = 0; j < expected.GetSectionCount(); ++j)
    {
        EXPECT_EQ(actual.GetSection(j).b0, expected.GetSection(j).b0) << j;
        EXPECT_EQ(actual.GetSection(j).a1, expected.GetSection(j).a1) << j;
        EXPECT_EQ(actual.GetSection(j).a2, expected.GetSection(j).a2) << j;
    }
}

TEST(MultibandFromFilterBaseTest, SilenceProcessingRunsUntilEveryBandIsQuiet)
{
    CCoreFixture fixture;
    fixture.Apply();
    CTestStreams out(1, 256, -5.0f);
    CProcessBlock silent;
    silent.outputs = &out.Set();
    silent.frames = 256;
    EXPECT_FALSE(fixture.core.ProcessSilence(silent));
    EXPECT_EQ(out[0], std::vector<float>(256, 0.0f));

    RunFilter(fixture.core, Noise(256), 256);
    EXPECT_TRUE(fixture.core.IsProducing());
    // The strips have no tail: the core goes on until the crossovers have come to rest.
    int blocks = 0;
    while (fixture.core.ProcessSilence(silent) && blocks < 10000)
        ++blocks;
    EXPECT_GT(blocks, 0);
    EXPECT_LT(blocks, 10000);
    EXPECT_FALSE(fixture.core.IsProducing());
    std::fill(out[0].begin(), out[0].end(), -5.0f);
    EXPECT_FALSE(fixture.core.ProcessSilence(silent));
    EXPECT_EQ(out[0], std::vector<float>(256, 0.0f));

    // A band filter with a tail keeps the core producing for that tail.
    fixture.core.GetBandFilter(2).SetTail(5 * 256);
    RunFilter(fixture.core, Noise(256), 256);
    int tailBlocks = 0;
    while (fixture.core.ProcessSilence(silent) && tailBlocks < 10000)
        ++tailBlocks;
    EXPECT_GE(tailBlocks, 5);
}

// Sound, then silence through ProcessSilence until the core stops, then sound again: the output
// is what processing the zeros gives (the crossovers stop only when no sample can tell), and the
// core stops within the tail it reports. Crossover 0 at 53 Hz rings longest; slope 16 most.
TEST(MultibandFromFilterBaseTest, StoppingInSilenceChangesNoSampleAndTheTailCoversTheDecay)
{
    const int block = 256;
    for (int bands : {2, 4, 7})
    {
        for (int slope : {1, 4, 8, 16})
        {
            CCoreFixture skipping;
            CCoreFixture processing;
            for (CCoreFixture* fixture : {&skipping, &processing})
            {
                fixture->values[0] = static_cast<float>(bands);
                fixture->SetAllSlopes(static_cast<float>(slope));
                fixture->values[static_cast<std::size_t>(fixture->Layout().Frequency(0))] = 53.0f;
                fixture->Apply();
            }
            const int tail = skipping.core.GetTailSize();
            EXPECT_GT(tail, 0);
            const std::vector<float> sound = Noise(block, static_cast<unsigned>(bands * 100 + slope));
            const std::vector<float> zeros(block, 0.0f);
            CBlock silent(zeros);

            std::vector<float> a = RunFilter(skipping.core, sound, block);
            std::vector<float> b = RunFilter(processing.core, sound, block);
            int silentSamples = 0;
            while (skipping.core.ProcessSilence(silent.block) && silentSamples <= tail)
            {
                silentSamples += block;
                const std::vector<float> reference = RunFilter(processing.core, zeros, block);
                a.insert(a.end(), silent.out[0].begin(), silent.out[0].end());
                b.insert(b.end(), reference.begin(), reference.end());
            }
            EXPECT_FALSE(skipping.core.IsProducing()) << bands << " bands, slope " << slope;
            EXPECT_LE(silentSamples, tail) << bands << " bands, slope " << slope;
            const std::vector<float> reference = RunFilter(processing.core, zeros, block);
            EXPECT_EQ(silent.out[0], zeros);
            EXPECT_EQ(reference, zeros);

            const std::vector<float> resumed = RunFilter(skipping.core, sound, block);
            const std::vector<float> expected = RunFilter(processing.core, sound, block);
            a.insert(a.end(), resumed.begin(), resumed.end());
            b.insert(b.end(), expected.begin(), expected.end());
            for (std::size_t t = 0; t < a.size(); ++t)
                ASSERT_NEAR(a[t], b[t], 1e-7f) << bands << " bands, slope " << slope << ", sample " << t;
        }
    }
}

// Time passes in silence: solo, mute and bypass switched while the core is stopped have finished
// their fades when sound resumes, so that the output is from its first sample what a core that
// switched long ago gives.
TEST(MultibandFromFilterBaseTest, FadesSwitchedInSilenceHaveEndedWhenSoundResumes)
{
    enum ESwitch { eSolo, eMute, eBypass };
    for (ESwitch which : {eSolo, eMute, eBypass})
    {
        CCoreFixture switched;
        CCoreFixture reference;
        for (CCoreFixture* fixture : {&switched, &reference})
        {
            fixture->values[0] = 3.0f;
            // A bypassed band is heard without its strip's gain.
            fixture->values[static_cast<std::size_t>(fixture->Layout().BandParam(1, 0))] = 0.25f;
        }
        switched.Apply();
        const int index = which == eSolo ? reference.Layout().Solo(1)
                          : which == eMute ? reference.Layout().Mute(1)
                                           : reference.Layout().Bypass(1);
        reference.values[static_cast<std::size_t>(index)] = 1.0f;
        reference.Apply();

        const std::vector<float> zeros(512, 0.0f);
        CBlock silent(zeros);
        RunFilter(switched.core, Noise(512), 512);
        int blocks = 0;
        while (switched.core.ProcessSilence(silent.block) && blocks < 100000)
            ++blocks;
        ASSERT_FALSE(switched.core.IsProducing());
        switched.values[static_cast<std::size_t>(index)] = 1.0f;
        switched.Apply();
        // 512 samples of silence: longer than a fade.
        EXPECT_FALSE(switched.core.ProcessSilence(silent.block));
        // The reference's fades end, its filters hold zero state as the stopped core's do.
        RunFilter(reference.core, zeros, 512);

        const std::vector<float> sound = Noise(1024, 5);
        const std::vector<float> a = RunFilter(switched.core, sound, 1024);
        const std::vector<float> b = RunFilter(reference.core, sound, 1024);
        for (std::size_t t = 0; t < a.size(); ++t)
            ASSERT_EQ(a[t], b[t]) << "switch " << which << ", sample " << t;
    }
}

TEST(MultibandFromFilterBaseTest, TailAndLatencyAreTheLargestOfTheBandFilters)
{
    CTestCore core;
    EXPECT_EQ(core.GetTailSize(), 0);
    core.GetBandFilter(0).SetTail(100);
    core.GetBandFilter(1).SetTail(300);
    core.GetBandFilter(2).SetTail(200);
    EXPECT_EQ(core.GetTailSize(), 300);
    EXPECT_EQ(core.GetLatency(), 0);
}

TEST(MultibandFromFilterBaseTest, BlocksWithTooFewChannelsAreIgnored)
{
    CCoreFixture fixture;
    fixture.Apply();
    CTestStreams noInputs(0, 64);
    CTestStreams out(1, 64, -5.0f);
    CProcessBlock block;
    block.inputs = &noInputs.Set();
    block.outputs = &out.Set();
    block.frames = 64;
    fixture.core.Process(block);
    EXPECT_EQ(out[0], std::vector<float>(64, -5.0f));
    block.inputs = nullptr;
    fixture.core.Process(block);
    EXPECT_EQ(out[0], std::vector<float>(64, -5.0f));

    CTestStreams in(1, 64, 1.0f);
    CTestStreams noOutputs(0, 64);
    block.inputs = &in.Set();
    block.outputs = &noOutputs.Set();
    fixture.core.Process(block);
    EXPECT_FALSE(fixture.core.ProcessSilence(block));
}

// Band filters receive their slices of the values and of the block's ramps; outputs are gathered
// band after band.
TEST(MultibandFromFilterBaseTest, BandFiltersGetTheirSlicesAndOutputsAreGatheredInBandOrder)
{
    CCoreFixture fixture;
    const CMultibandLayout layout = fixture.Layout();
    for (int k = 0; k < 7; ++k)
        fixture.values[static_cast<std::size_t>(layout.BandParam(k, 0))] = 0.25f * static_cast<float>(k + 1);
    fixture.values[0] = 7.0f;
    fixture.Apply();
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(fixture.core.GetBandFilter(k).GetGain(), 0.25f * static_cast<float>(k + 1));

    // Band 3's gain ramps by 0.001 per sample over a 100-sample block.
    CDynamicParamsVariations variations(2, static_cast<int>(fixture.values.size()));
    for (std::size_t i = 0; i < fixture.values.size(); ++i)
    {
        variations.GetOrder(0).SetValue(static_cast<int>(i), fixture.values[i]);
        variations.GetOrder(1).SetValue(static_cast<int>(i), 0.0f);
    }
    variations.GetOrder(1).SetValue(layout.BandParam(3, 0), 0.001f);
    CBlock block(std::vector<float>(100, 1.0f), &variations);
    fixture.core.Process(block.block);
    EXPECT_NEAR(fixture.core.GetBandFilter(3).GetGain(), 1.0f + 0.1f, 1e-5f);
    EXPECT_EQ(fixture.core.GetBandFilter(2).GetGain(), 0.75f);

    fixture.core.UpdateOutputs();
    ASSERT_EQ(fixture.core.GetOutputParamsValues().GetCount(), 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(fixture.core.GetOutputParamsValues().GetValue(k),
                  fixture.core.GetBandFilter(k).GetOutputParamsValues().GetValue(0));
    EXPECT_STREQ(fixture.core.GetOutputParamsInfo().GetAt(4).GetName(), "B5 Level");
}

// A value vector shorter than the parameter list is completed with the defaults.
TEST(MultibandFromFilterBaseTest, MissingValuesCountAsDefaults)
{
    CCoreFixture shortValues;
    CCoreFixture defaults;
    const std::vector<float> only = {2.0f};
    shortValues.core.SetInputParamsValues(ToParams(only));
    defaults.values[0] = 2.0f;
    defaults.Apply();
    EXPECT_EQ(shortValues.core.GetActiveBandCount(), 2);
    const std::vector<float> input = Noise(1024);
    EXPECT_EQ(RunFilter(shortValues.core, input), RunFilter(defaults.core, input));
}

// Values from documents, MIDI or hosts may lie outside the ranges: the band loop and the
// crossover designs never leave their arrays or design nonsense.
TEST(MultibandFromFilterBaseTest, BandCountsAndSlopesOutsideTheirRangesAreClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct CCase
    {
        float value;
        int bands;
    };
    // Between two counts, the nearer one, a half going up, as its text shows it.
    for (const CCase& c : {CCase{0.0f, 1}, CCase{-3.0f, 1}, CCase{1.49f, 1}, CCase{1.5f, 2}, CCase{2.7f, 3},
                           CCase{7.9f, 7}, CCase{100.0f, 7}, CCase{inf, 7}, CCase{-inf, 1}, CCase{nan, 4}})
    {
        CCoreFixture fixture;
        fixture.values[0] = c.value;
        fixture.Apply();
        EXPECT_EQ(fixture.core.GetActiveBandCount(), c.bands) << c.value;
        EXPECT_LT(MaxDeviationdB(RunFilter(fixture.core, Impulse(32768), 4096)), 0.01) << c.value;
    }

    struct CSlope
    {
        float value;
        int sections;
        bool odd;
    };
    for (const CSlope& s : {CSlope{0.0f, 0, true}, CSlope{-5.0f, 0, true}, CSlope{2.6f, 1, true},
                            CSlope{1000.0f, 8, false}, CSlope{inf, 8, false}, CSlope{nan, 2, false}})
    {
        CCoreFixture fixture;
        fixture.SetAllSlopes(s.value);
        fixture.Apply();
        const CCrossoverBank::CCascade& lowPass = fixture.core.GetCrossoverBank(0).GetCrossover(0).lowPass1;
        EXPECT_EQ(lowPass.GetSectionCount(), s.sections) << s.value;
        EXPECT_EQ(lowPass.HasOddStage(), s.odd) << s.value;
        EXPECT_LT(MaxDeviationdB(RunFilter(fixture.core, Impulse(32768), 4096)), 0.01) << s.value;
    }
}

// At 32 kHz the upper crossovers lie at or above half the sample rate: they are designed just
// below it, stay stable and keep the sum flat; a NaN frequency too.
TEST(MultibandFromFilterBaseTest, CrossoversAtOrAboveHalfTheSampleRateStayStable)
{
    CTestCore core;
    core.Initialize(CInitOptions(), 32000.0);
    std::vector<float> values = DefaultValues(core);
    values[0] = 7.0f;
    const CMultibandLayout layout = core.GetLayout();
    values[static_cast<std::size_t>(layout.Frequency(4))] = 16000.0f;
    values[static_cast<std::size_t>(layout.Frequency(5))] = 22000.0f;
    values[static_cast<std::size_t>(layout.Frequency(3))] = std::numeric_limits<float>::quiet_NaN();
    core.SetInputParamsValues(ToParams(values));
    const std::vector<float> response = RunFilter(core, Impulse(32768), 4096);
    for (float sample : response)
        ASSERT_TRUE(std::isfinite(sample));
    EXPECT_LT(std::fabs(response.back()), 1e-6f);
    EXPECT_LT(MaxDeviationdB(response), 0.01);
}

// A NaN that reaches the crossovers does not silence them for ever: the next block starts them
// again from zero state.
TEST(MultibandFromFilterBaseTest, CrossoverStatesThatAreNoLongerFiniteStartAgain)
{
    CCoreFixture fixture;
    fixture.values[0] = 7.0f;
    fixture.Apply();
    std::vector<float> poisoned = Noise(256);
    poisoned[100] = std::numeric_limits<float>::quiet_NaN();
    RunFilter(fixture.core, poisoned, 256);
    const std::vector<float> after = RunFilter(fixture.core, Noise(4096), 256);
    for (std::size_t t = 0; t < after.size(); ++t)
        ASSERT_TRUE(std::isfinite(after[t])) << t;

    CCoreFixture fresh;
    fresh.values[0] = 7.0f;
    fresh.Apply();
    CCoreFixture infinite;
    infinite.values[0] = 7.0f;
    infinite.Apply();
    std::vector<float> loud(256, 0.0f);
    loud[10] = std::numeric_limits<float>::infinity();
    RunFilter(infinite.core, loud, 256);
    const std::vector<float> input = Noise(1024, 3);
    EXPECT_EQ(RunFilter(infinite.core, input), RunFilter(fresh.core, input));
}

TEST(MultibandFromFilterBaseTest, ACloneHasTheDescriptionsAndRunsLikeAFreshCore)
{
    CCoreFixture fixture;
    fixture.values[0] = 5.0f;
    fixture.Apply();
    std::unique_ptr<IFilter> clone(fixture.core.Clone());
    ASSERT_EQ(clone->GetInputParamsInfo().GetCount(), fixture.core.GetInputParamsInfo().GetCount());
    for (int i = 0; i < clone->GetInputParamsInfo().GetCount(); ++i)
        EXPECT_STREQ(clone->GetInputParamsInfo().GetAt(i).GetName(), fixture.core.GetInputParamsInfo().GetAt(i).GetName());
    EXPECT_EQ(clone->GetOutputParamsInfo().GetCount(), 7);

    CCoreFixture fresh;
    fresh.values[0] = 5.0f;
    fresh.Apply();
    clone->SetInputParamsValues(ToParams(fresh.values));
    const std::vector<float> input = Noise(2048);
    EXPECT_EQ(RunFilter(*clone, input), RunFilter(fresh.core, input));
}

TEST(MultibandFromFilterBaseTest, ReleasedBuffersGrowAgainOnTheNextBlock)
{
    CCoreFixture fixture;
    fixture.Apply();
    const std::vector<float> input = Noise(2048);
    const std::vector<float> before = RunFilter(fixture.core, input, 512);
    CCoreFixture other;
    other.Apply();
    RunFilter(other.core, std::vector<float>(input.begin(), input.begin() + 1024), 512);
    other.core.ReleaseBuffers();
    const std::vector<float> rest = RunFilter(other.core, std::vector<float>(input.begin() + 1024, input.end()), 512);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), before.begin() + 1024));
}

} // namespace MultibandFromFilterBaseTests
