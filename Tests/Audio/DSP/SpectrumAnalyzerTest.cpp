/*
 * Drives a spectrum analyser with sines, silence and extreme settings and checks its frame layout,
 * its curves in decibels and its descriptions. Samples go in block by block, optionally with
 * parameter values that apply from the block's start; completed frames turn into levels, and
 * UpdateOutputs brings the instant and max curves up to date before they are read. Frames start at
 * a random offset, so the helper class seeds the generator before each analyser it builds; tests
 * that compare two runs exactly depend on that.
 */
#include "Zelvo/Audio/DSP/SpectrumAnalyzer.h"

#include "Zelvo/CoreUtilities/RandomNumbers.h"

#include "Support/NumericConstants.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace SpectrumAnalyzerTests {

using namespace Zelvo::Audio::DSP;
using Zelvo::Audio::DSP::Filters::CSpectrumAnalyzer;
using Zelvo::Audio::DSP::Filters::CSpectrumAnalyzerConfig;

namespace {

using Support::kPi;
using Support::kNaN;

// Precision, Speed, Attack, Release, Peak Reset, Abs Threshold, Rel Threshold.
std::vector<float> Defaults()
{
    // The order must match the analyser's input indices, since With replaces a value by such an
    // index.
    return {7.0f, 100.0f, 0.0f, 300.0f, 0.0f, -120.0f, 0.0f};
}

// Calls can be nested to change several values: the inner call's result becomes the outer one's
// starting list.
std::vector<float> With(int index, float value, std::vector<float> values = Defaults())
{
    values[static_cast<std::size_t>(index)] = value;
    return values;
}

// A full-scale sine exactly on bin `bin` of frames of size samples.
std::vector<float> OnBinSine(int bin, int size, int count)
{
    // The sine makes a whole number of cycles in each stretch of `size` samples, so the level on
    // its bin does not depend on where a frame starts.
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * kPi * bin * i / size));
    return samples;
}

// An analyser of the master chain's configuration, fed block by block; its frame offset comes from
// a seeded generator, so every run starts its frames at the same sample.
class CAnalyzerRun
{
public:
    explicit CAnalyzerRun(double rate = 44100.0, int channels = 1)
    {
        // The seeding has to come before the analyser is built and initialised, because the frame
        // offset is drawn on the way. Seeded later, two runs would cut the same samples into
        // different frames and exact comparisons between them would fail.
        Zelvo::CoreUtilities::SeedRandomGenerator(1234);
        CSpectrumAnalyzerConfig config;
        config.channelCount = channels;
        analyzer = std::make_unique<CSpectrumAnalyzer>(config);
        analyzer->Initialize(CInitOptions(), rate);
    }

    void Apply(const std::vector<float>& values)
    {
        analyzer->SetInputParamsValues(CParamsValues(static_cast<int>(values.size()), values.data()));
    }

    // The samples on every channel, starting from the given parameter values.
    void Feed(const std::vector<float>& samples, const std::vector<float>* start = nullptr)
    {
        CTestStreams in(std::vector<std::vector<float>>(static_cast<std::size_t>(analyzer->GetChannelsCount()), samples));
        CTestStreams out(0, 0);
        // One set of values covers the whole block, and every input is filled in, so the values
        // not under test have to be sensible too.
        CDynamicParamsVariations variations(1, CSpectrumAnalyzer::eInputCount);
        if (start != nullptr)
            for (int i = 0; i < CSpectrumAnalyzer::eInputCount; ++i)
                variations.GetOrder(0).SetValue(i, (*start)[static_cast<std::size_t>(i)]);
        CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(samples.size());
        // Without start values the block carries none, and the analyser goes on with those it has.
        block.variations = start != nullptr ? &variations : nullptr;
        // The block points to locals of this function, so nothing in it may be used after the
        // call; results are read later from the analyser's own curves.
        analyzer->Process(block);
    }

    const CSpectrumAnalyzer::CChannelAnalyzer& Channel(int c = 0) const { return analyzer->GetChannelAnalyzer(c); }

    // Point i of the instant (or max) curve of channel 0, after an output update.
    float Instant(int i) { return Level(0, i); }
    // Reading a point updates the outputs first, which also lets the max curve fall by the time
    // fed since the last update.
    float Max(int i) { return Level(1, i); }

    std::vector<float> InstantLevels()
    {
        // One update serves the whole curve, so all points belong to the same moment.
        analyzer->UpdateOutputs();
        std::vector<float> levels;
        for (int i = 0; i < Channel().GetPointsCount(); ++i)
            levels.push_back(Channel().GetInstantCurve().GetTable().GetValue(i));
        return levels;
    }

    std::unique_ptr<CSpectrumAnalyzer> analyzer;

private:
    float Level(int curve, int i)
    {
        analyzer->UpdateOutputs();
        const auto& channel = Channel();
        return (curve == 0 ? channel.GetInstantCurve() : channel.GetMaxCurve()).GetTable().GetValue(i);
    }
};

} // namespace

TEST(SpectrumAnalyzer, FrameSizesAndPointsAtCommonRates)
{
    // The size doubles with each step of precision (32 at 1, 2048 at 7, 16384 at 10) and follows
    // the sample rate, so that a frame spans a similar time at 44.1 and 96 kHz. The point counts
    // fit one point per bin from 0 to 22000 Hz: 22000 / (44100 / 2048) is 1021.7, nearest 1022,
    // plus the one at zero makes 1023. At 8000 Hz with 4 samples this gives 11 + 1 = 12 points,
    // although the bins themselves end at 4000 Hz.
    const struct
    {
        double rate;
        float precision;
        float speed;
        int size;
        int overlap;
        int points;
    } cases[] = {
        {44100.0, 7, 100, 2048, 1, 1023},   {44100.0, 1, 100, 32, 1, 17},     {44100.0, 10, 100, 16384, 4, 8174},
        {44100.0, 10, 200, 16384, 7, 8174}, {44100.0, 7, 0, 2048, 1, 1023},   {48000.0, 7, 100, 2048, 1, 940},
        {48000.0, 10, 100, 16384, 4, 7510}, {96000.0, 7, 100, 4096, 1, 940},  {96000.0, 10, 100, 32768, 4, 7510},
        {22050.0, 7, 100, 1024, 1, 1023},   {8000.0, 1, 100, 4, 1, 12},
    };
    for (const auto& c : cases)
    {
        CAnalyzerRun run(c.rate);
        // The inner call sets the precision, the outer one the speed; the rest stays at the
        // defaults.
        run.Apply(With(CSpectrumAnalyzer::eSpeed, c.speed, With(CSpectrumAnalyzer::ePrecision, c.precision)));
        EXPECT_EQ(c.size, run.Channel().GetFrameSize()) << c.rate << " " << c.precision;
        EXPECT_EQ(c.overlap, run.Channel().GetFramesCount()) << c.rate << " " << c.precision << " " << c.speed;
        EXPECT_EQ(c.points, run.Channel().GetPointsCount()) << c.rate << " " << c.precision;
    }

    // The nearest power of two, a tie going to the lower one.
    EXPECT_EQ(0, CSpectrumAnalyzer::FrameSize(500.0, 1));
    EXPECT_EQ(1, CSpectrumAnalyzer::FrameSize(1000.0, 1));
    EXPECT_EQ(2, CSpectrumAnalyzer::FrameSize(4000.0, 1));  // 3 lies between 2 and 4
    EXPECT_EQ(8, CSpectrumAnalyzer::FrameSize(11025.0, 1)); // 8 exactly
}

TEST(SpectrumAnalyzer, DefaultsAt44100)
{
    CAnalyzerRun run;
    const auto& channel = run.Channel();
    EXPECT_NEAR(22039.2f, channel.GetInstantCurve().GetTable().GetMax(), 0.05f);
    // 300 ms at 44.1 kHz.
    EXPECT_EQ(13230.0f, channel.GetReleaseLength());
    // This is the factor for one frame of 2048 samples: 10^(-2 x 2048 / 13230) = 0.4902. The 2 is
    // there because powers are smoothed, and 20 dB per release time is a factor of 100 in power.
    EXPECT_NEAR(0.4902f, channel.GetReleaseCoefficient(), 1e-4f);
    EXPECT_EQ(0.0f, channel.GetAttackCoefficient());
    // Two frames, since the first may start almost a frame late, plus ten release times of 13230
    // samples: 200 dB down to the floor at 20 dB each.
    EXPECT_EQ(4096 + 132300, run.analyzer->GetTailSize());

    // The max curve's fall can set the tail: 200 dB at 60 dB/s.
    run.Apply(With(CSpectrumAnalyzer::ePeakReset, 60.0f));
    // 200 / 60 seconds are 147000 samples, more than the release's 132300, and the longer of the
    // two counts.
    EXPECT_EQ(4096 + 147000, run.analyzer->GetTailSize());
}

TEST(SpectrumAnalyzer, SilenceAtTheFloorAndASineOnItsBin)
{
    CAnalyzerRun run;
    for (float level : run.InstantLevels())
        ASSERT_EQ(-200.0f, level);
    for (int i = 0; i < run.Channel().GetPointsCount(); ++i)
        ASSERT_EQ(-200.0f, run.Max(i));

    // Enough for the delayed frame to fill once.
    run.Feed(OnBinSine(100, 2048, 3 * 2048));
    // A full-scale sine reads as half its amplitude, 20 log10(0.5) = -6.02 dB. Bin 300 is far
    // enough away to stay low.
    EXPECT_NEAR(-6.02f, run.Instant(100), 0.02f);
    EXPECT_NEAR(-6.02f, run.Max(100), 0.02f);
    EXPECT_LT(run.Instant(300), -60.0f);
}

TEST(SpectrumAnalyzer, ThresholdsCutWeakBinsToTheFloor)
{
    // The reference runs with the default thresholds. The same seed gives every run below the same
    // frames, so bins that survive a threshold can be compared exactly.
    CAnalyzerRun reference;
    reference.Feed(OnBinSine(100, 2048, 3 * 2048));
    const std::vector<float> levels = reference.InstantLevels();
    const float peak = levels[100];

    const struct
    {
        const char* what;
        std::vector<float> params;
        float threshold;
    } cases[] = {
        {"absolute -60 dB", With(CSpectrumAnalyzer::eAbsThreshold, -60.0f), -60.0f},
        // Halfway between the floor and the peak level.
        {"relative 50 %", With(CSpectrumAnalyzer::eRelThreshold, 50.0f), -200.0f + 0.5f * (peak + 200.0f)},
        {"relative 100 %", With(CSpectrumAnalyzer::eRelThreshold, 100.0f), peak},
    };
    for (const auto& c : cases)
    {
        CAnalyzerRun run;
        run.Feed(OnBinSine(100, 2048, 3 * 2048), &c.params);
        const std::vector<float> cut = run.InstantLevels();
        int below = 0, kept = 0;
        for (std::size_t i = 0; i < levels.size(); ++i)
        {
            // Bins within 0.01 dB of the threshold are not judged, as rounding may put them on
            // either side.
            if (levels[i] < c.threshold - 0.01f)
            {
                ++below;
                EXPECT_EQ(-200.0f, cut[i]) << c.what << " " << i;
            }
            else if (levels[i] > c.threshold + 0.01f)
            {
                ++kept;
                EXPECT_EQ(levels[i], cut[i]) << c.what << " " << i;
            }
        }
        EXPECT_GT(below, 10) << c.what;
        // At 100 % the threshold is the peak itself, so no bin has to lie above it.
        if (c.threshold < peak)
        {
            EXPECT_GT(kept, 0) << c.what;
        }
    }
}

TEST(SpectrumAnalyzer, PeakResetLowersTheMaxCurveBetweenUpdates)
{
    // An instant release, so that the instant curve drops to the floor at once.
    const std::vector<float> quickRelease = With(CSpectrumAnalyzer::eRelease, 0.0f);
    CAnalyzerRun run;
    run.Feed(OnBinSine(100, 2048, 3 * 2048), &quickRelease);
    float previous = run.Max(100);
    EXPECT_NEAR(-6.02f, previous, 0.02f);

    // 60 dB/s with 2205 samples (50 ms) between updates: 3 dB per update, down to the instant level.
    const std::vector<float> decaying = With(CSpectrumAnalyzer::ePeakReset, 60.0f, quickRelease);
    for (int update = 0; update < 12; ++update)
    {
        run.Feed(std::vector<float>(2205, 0.0f), &decaying);
        // The max is read before the instant level, and both reads update the outputs. No samples
        // come between them, so the second update must not lower the max curve again, or the next
        // round would find more than 3 dB gone.
        const float max = run.Max(100);
        // The first silent block can still complete a frame that holds part of the sine; the
        // instant level then stops the fall early, which is why the larger of the two is expected.
        EXPECT_NEAR(std::max(previous - 3.0f, run.Instant(100)), max, 1e-3f) << update;
        previous = max;
    }
    EXPECT_EQ(-200.0f, run.Instant(100));
    // Twelve updates could take 36 dB. The bound of 30 dB still holds if the first one lowers
    // nothing: 11 x 3 = 33.
    EXPECT_LT(previous, -6.02f - 30.0f);
}

TEST(SpectrumAnalyzer, ResetStateClearsPowersButNotTheMaxCurve)
{
    CAnalyzerRun run;
    run.Feed(OnBinSine(100, 2048, 3 * 2048));
    EXPECT_NEAR(-6.02f, run.Instant(100), 0.02f);
    // Initialising again at the same rate empties the smoothed powers, so the instant curve is
    // back at the floor, while the max curve keeps its peak.
    run.analyzer->Initialize(CInitOptions(), 44100.0);
    EXPECT_EQ(-200.0f, run.Instant(100));
    EXPECT_NEAR(-6.02f, run.Max(100), 0.02f);
}

TEST(SpectrumAnalyzer, TwoChannels)
{
    CAnalyzerRun run(44100.0, 2);
    const IFilter& filter = *run.analyzer;
    const char* names[] = {"Instant Spectrum (0)", "Max Spectrum (0)", "Instant Spectrum (1)", "Max Spectrum (1)"};
    ASSERT_EQ(4, filter.GetCurvesInfo().GetCount());
    ASSERT_EQ(4, filter.GetCurves().GetCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(names[i], filter.GetCurvesInfo().GetAt(i).GetName());
    // Curves are listed channel by channel, instant before max, so index 3 is channel 1's max
    // curve. Comparing addresses shows that the list refers to the channel's own curve and not to
    // a copy.
    EXPECT_EQ(&run.Channel(1).GetMaxCurve(), &filter.GetCurves().GetValue(3));

    // Initialisation changed every channel; flags are set per channel, both at once.
    auto& flags = run.analyzer->GetCurvesDirty();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(flags.GetAt(i).IsDirty()) << i;
        flags.GetAt(i).ClearDirty();
    }
    // Nothing was fed since the flags were cleared, so this update must not mark a curve as
    // changed.
    run.analyzer->UpdateOutputs();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(flags.GetAt(i).IsDirty()) << i;
    run.Feed(OnBinSine(10, 2048, 3 * 2048));
    run.analyzer->UpdateOutputs();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(flags.GetAt(i).IsDirty()) << i;
    EXPECT_NEAR(-6.02f, run.Channel(1).GetInstantCurve().GetTable().GetValue(10), 0.02f);

    // Fewer streams than channels: the block is ignored, its values too.
    CTestStreams one(1, 4096, 0.5f), none(0, 0);
    const std::vector<float> precision = With(CSpectrumAnalyzer::ePrecision, 10.0f);
    CDynamicParamsVariations variations(1, 7);
    for (int i = 0; i < 7; ++i)
        variations.GetOrder(0).SetValue(i, precision[static_cast<std::size_t>(i)]);
    CProcessBlock block;
    block.inputs = &one.Set();
    block.outputs = &none.Set();
    block.frames = 4096;
    block.variations = &variations;
    run.analyzer->Process(block);
    // Had the ignored block's precision of 10 been taken over, the size would be 16384.
    EXPECT_EQ(2048, run.Channel(0).GetFrameSize());
}

TEST(SpectrumAnalyzer, Descriptions)
{
    CSpectrumAnalyzerConfig config;
    config.minFrequency = 30.0f;
    config.maxFrequency = 18000.0f;
    config.floor = -90.0f;
    // The analyser is never initialised here: the descriptions must be complete after
    // construction.
    const CSpectrumAnalyzer analyzer(config);
    const IFilter& filter = analyzer;

    ASSERT_EQ(7, filter.GetInputParamsInfo().GetCount());
    const auto& precision = filter.GetInputParamsInfo().GetAt(0);
    EXPECT_STREQ("Precision", precision.GetName());
    EXPECT_EQ(1, precision.GetType());
    EXPECT_EQ(7.0f, precision.GetDefault());
    EXPECT_STREQ("Rel Threshold", filter.GetInputParamsInfo().GetAt(6).GetName());
    EXPECT_EQ(0, filter.GetOutputParamsInfo().GetCount());
    EXPECT_EQ(1, filter.GetProcessInfo().GetInputs().GetCount());
    EXPECT_EQ(0, filter.GetProcessInfo().GetOutputs().GetCount());
    EXPECT_STREQ("Spectrum Analyzer", filter.GetProductInfo().GetName());
    EXPECT_STREQ("Spectrum Analyzer", filter.GetProductInfo().GetDescription());

    ASSERT_EQ(2, filter.GetCurvesInfo().GetCount());
    const auto& instant = filter.GetCurvesInfo().GetAt(0);
    const auto& max = filter.GetCurvesInfo().GetAt(1);
    EXPECT_STREQ("Instant Spectrum", instant.GetName());
    EXPECT_STREQ("Max Spectrum", max.GetName());
    EXPECT_EQ(30.0f, instant.GetXInfo().GetMin());
    EXPECT_EQ(18000.0f, instant.GetXInfo().GetMax());
    // The max curve's frequency range stays at 10 to 22000 Hz whatever the configured limits, but
    // the configured floor does reach its level range.
    EXPECT_EQ(10.0f, max.GetXInfo().GetMin());
    EXPECT_EQ(22000.0f, max.GetXInfo().GetMax());
    EXPECT_EQ(-90.0f, max.GetYInfo().GetMin());
    EXPECT_EQ(0.0f, max.GetYInfo().GetMax());
    EXPECT_STREQ("dB", instant.GetYInfo().GetUnit());
}

TEST(SpectrumAnalyzer, CopyContinuesOnItsOwnFrames)
{
    CAnalyzerRun run;
    // 3000 samples are no multiple of the frame size, so the copy is normally taken with a frame
    // partly filled, and it has to take over those samples as well.
    run.Feed(OnBinSine(50, 2048, 3000));
    const std::unique_ptr<IFilter> clone(run.analyzer->Clone());
    auto& copy = dynamic_cast<CSpectrumAnalyzer&>(*clone);
    // The copy's curve list must refer to the copy's own channel; left pointing at the original's,
    // it would show the wrong curves and dangle once the original is gone.
    EXPECT_EQ(&copy.GetChannelAnalyzer(0).GetInstantCurve(), &copy.GetCurves().GetValue(0));

    // The copy goes on alone: the original's frames do not move.
    const int position = run.Channel().GetFramePosition(0);
    const std::vector<float> rest = OnBinSine(50, 2048, 3 * 2048);
    CTestStreams in({rest}), none(0, 0);
    CProcessBlock block;
    block.inputs = &in.Set();
    block.outputs = &none.Set();
    block.frames = static_cast<int>(rest.size());
    copy.Process(block);
    EXPECT_EQ(position, run.Channel().GetFramePosition(0));

    // Fed the same, both arrive at the same spectrum.
    run.Feed(rest);
    run.analyzer->UpdateOutputs();
    copy.UpdateOutputs();
    for (int i = 0; i < run.Channel().GetPointsCount(); ++i)
        ASSERT_EQ(run.Channel().GetInstantCurve().GetTable().GetValue(i),
                  copy.GetChannelAnalyzer(0).GetInstantCurve().GetTable().GetValue(i)) << i;
    // Rules out that both agree merely by staying at the floor.
    EXPECT_GT(run.Instant(50), -10.0f);
}

TEST(SpectrumAnalyzer, SeededGeneratorRepeatsFrameOffsets)
{
    std::vector<int> starts;
    for (int round = 0; round < 2; ++round)
    {
        // Seeded once per round, not per analyser: the three analysers of a round draw different
        // offsets from one sequence, and the second round has to repeat that sequence.
        Zelvo::CoreUtilities::SeedRandomGenerator(99);
        for (int i = 0; i < 3; ++i)
        {
            CSpectrumAnalyzer analyzer{CSpectrumAnalyzerConfig()};
            analyzer.Initialize(CInitOptions(), 44100.0);
            starts.push_back(analyzer.GetChannelAnalyzer(0).GetFramePosition(0));
        }
    }
    EXPECT_EQ(std::vector<int>(starts.begin(), starts.begin() + 3), std::vector<int>(starts.begin() + 3, starts.end()));
    EXPECT_NE(starts[0], starts[1]);
    for (int start : starts)
    {
        // A position of zero or below counts the samples still to pass before the frame begins,
        // always less than one frame.
        EXPECT_LE(start, 0);
        EXPECT_GT(start, -2048);
    }
}

TEST(SpectrumAnalyzer, RatesTooLowForAFrameKeepTheFloor)
{
    for (double rate : {1000.0, 4000.0, 100.0})
    {
        CAnalyzerRun run(rate);
        run.Apply(With(CSpectrumAnalyzer::ePrecision, 1.0f));
        // Precision 1 gives sizes of 1, 2 and 0 at these rates, too short for a frame. The 4
        // samples at 8000 Hz in the table of sizes do get one.
        EXPECT_EQ(0, run.Channel().GetFramesCount()) << rate;
        run.Feed(OnBinSine(1, 4, 5000));
        // The curves must answer with the floor at any frequency, even above half the sample rate.
        for (float f : {0.0f, static_cast<float>(rate) / 4.0f, 22000.0f})
        {
            EXPECT_EQ(-200.0f, run.Channel().GetInstantCurve().Evaluate(f)) << rate;
            EXPECT_EQ(-200.0f, run.Channel().GetMaxCurve().Evaluate(f)) << rate;
        }
    }

    // Back at a usual rate the analysis runs again.
    CAnalyzerRun run(1000.0);
    run.Apply(With(CSpectrumAnalyzer::ePrecision, 1.0f));
    run.analyzer->Initialize(CInitOptions(), 44100.0);
    run.Feed(OnBinSine(100, 2048, 3 * 2048));
    // Point 100 lies beyond the 17 points that precision 1 gives at 44.1 kHz, so this also expects
    // initialising to bring back the default precision and its 2048 samples.
    EXPECT_NEAR(-6.02f, run.Instant(100), 0.02f);
}

TEST(SpectrumAnalyzer, HostileValuesCannotAskForHugeBuffers)
{
    // Values out of range behave as the nearest limit: the first case gives what precision 10 and
    // speed 200 give, the third the size of precision 1. NaN has no nearest limit and takes the
    // default.
    const struct
    {
        const char* what;
        double rate;
        std::vector<float> params;
        int size;
        int overlap;
    } cases[] = {
        {"huge precision and speed", 44100.0, {1e9f, 1e30f, 0.0f, 300.0f, 0.0f, -120.0f, 0.0f}, 16384, 7},
        {"NaN everywhere takes the defaults", 44100.0, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}, 2048, 1},
        {"negative precision and speed", 44100.0, {-5.0f, -100.0f, 0.0f, 300.0f, 0.0f, -120.0f, 0.0f}, 32, 1},
        {"huge sample rate", 1e12, {10.0f, 200.0f, 0.0f, 300.0f, 0.0f, -120.0f, 0.0f}, CSpectrumAnalyzer::MaxFrameSize, 1},
    };
    for (const auto& c : cases)
    {
        CAnalyzerRun run(c.rate);
        run.Apply(c.params);
        EXPECT_EQ(c.size, run.Channel().GetFrameSize()) << c.what;
        EXPECT_EQ(c.overlap, run.Channel().GetFramesCount()) << c.what;
        // At a rate of 1e12 the release part alone would be 3e12 samples, more than an int holds;
        // a wrapped result could turn out negative.
        EXPECT_GE(run.analyzer->GetTailSize(), 0) << c.what;
    }

    // Without a sample rate, or with a wrong number of values, nothing changes.
    CSpectrumAnalyzer fresh{CSpectrumAnalyzerConfig()};
    const std::vector<float> values = Defaults();
    fresh.SetInputParamsValues(CParamsValues(7, values.data()));
    // The size is still 0 because values sent before initialising must not set up any frames.
    EXPECT_EQ(0, fresh.GetChannelAnalyzer(0).GetFrameSize());
    CAnalyzerRun run;
    run.Apply({10.0f});
    // One value instead of seven is refused as a whole; taken as the precision, it would have
    // given 16384.
    EXPECT_EQ(2048, run.Channel().GetFrameSize());
}

} // namespace SpectrumAnalyzerTests
