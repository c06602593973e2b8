/*
 * Feeds seeded noise to a spectrum analyser whose frames overlap, and checks its powers, frame
 * positions and curves. Setup fixes the sample rate, the times, the frame size and the frame
 * count; AddSamples then advances the frames and renews the powers, and UpdateCurves carries these
 * into the instant and max curves and tells whether there was anything new. Two analysers are
 * compared bit for bit, so both go through Prepare with the same settings before they get samples.
 */
#include "Zelvo/Audio/DSP/FFTAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace FFTAnalyzerTests {

namespace {

typedef Zelvo::Audio::DSP::Algorithm::TFFTAnalyzer<float, float, Zelvo::Math::CSplineLookupTable> CAnalyzer;

// The generator is seeded afresh on each call, so equal counts give equal samples and a failure
// can be repeated.
std::vector<float> Noise(int count)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (float& x : samples)
        x = uniform(generator);
    return samples;
}

// 64-sample frames, three at once, starting 0.3 frame late, at 8 kHz.
void Prepare(CAnalyzer& analyzer)
{
    analyzer.SetFrameOffset(0.3f);
    analyzer.Setup(8000.0, 100.0f, 500.0f, 4000.0f, 64, 3);
    analyzer.Reset();
}

} // namespace

// Blocks are cut at the samples where frames fill up; the result must be that of sample-by-sample
// feeding, with frames that fill up on the same sample transformed in their order.
TEST(FFTAnalyzer, BlocksAnalyseLikeSingleSamples)
{
    CAnalyzer single, blocks;
    Prepare(single);
    Prepare(blocks);
    // A negative position counts the samples still to wait. The offset is 0.3 * 64 = 19.2 samples
    // and the frames lie 64 / 3 = 21.33 apart, so the delays 19.2, 40.53 and 61.87 are cut to
    // whole samples.
    EXPECT_EQ(-19, single.GetFramePosition(0));
    EXPECT_EQ(-40, single.GetFramePosition(1));
    EXPECT_EQ(-61, single.GetFramePosition(2));

    const std::vector<float> noise = Noise(1000);
    for (float x : noise)
        single.AddSample(x);
    const int lengths[] = {1, 0, 63, 64, 65, 2, 300, 7};
    std::size_t at = 0;
    for (int i = 0; at < noise.size(); ++i)
    {
        // One round of lengths takes 502 samples and the second reaches 997, so its block of 7 is
        // cut to the 3 samples left. The empty block moves nothing, but i still advances, so the
        // loop ends.
        const int n = std::min<int>(lengths[i % 8], static_cast<int>(noise.size() - at));
        blocks.AddSamples(noise.data() + at, 1, n);
        at += static_cast<std::size_t>(n);
    }

    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(single.GetFramePosition(k), blocks.GetFramePosition(k));
    ASSERT_EQ(33, single.GetPointsCount());
    bool someEnergy = false;
    for (int i = 0; i < single.GetPointsCount(); ++i)
    {
        EXPECT_EQ(single.GetPower(i), blocks.GetPower(i)) << i;
        someEnergy = someEnergy || single.GetPower(i) > 0.0f;
    }
    EXPECT_TRUE(someEnergy);
}

TEST(FFTAnalyzer, StrideReadsEveryStrideThSample)
{
    CAnalyzer dense, strided;
    Prepare(dense);
    Prepare(strided);
    const std::vector<float> noise = Noise(400);
    // The filler 5 lies outside the noise range of -1 to 1, so reading a single wrong slot would
    // change the powers.
    std::vector<float> interleaved(800, 5.0f);
    for (std::size_t i = 0; i < noise.size(); ++i)
        interleaved[2 * i] = noise[i];
    dense.AddSamples(noise.data(), 1, 400);
    strided.AddSamples(interleaved.data(), 2, 400);
    for (int i = 0; i < dense.GetPointsCount(); ++i)
        EXPECT_EQ(dense.GetPower(i), strided.GetPower(i)) << i;
}

TEST(FFTAnalyzer, FramesTooShortAreNotAnalysed)
{
    for (int size : {0, 1, 2})
    {
        CAnalyzer analyzer;
        analyzer.SetFloor(-200.0f);
        // At 1000 Hz the curves end at 500 Hz although 22000 is asked for, so the query at 20000
        // Hz lies beyond the table and must still give the floor.
        analyzer.Setup(1000.0, 0.0f, 300.0f, 22000.0f, size, 1);
        EXPECT_EQ(0, analyzer.GetFramesCount()) << size;
        const std::vector<float> noise = Noise(100);
        analyzer.AddSamples(noise.data(), 1, 100);
        EXPECT_TRUE(analyzer.UpdateCurves());
        // The floor up to half the sample rate.
        for (float f : {0.0f, 250.0f, 500.0f, 20000.0f})
        {
            EXPECT_EQ(-200.0f, analyzer.GetInstantCurve().Evaluate(f)) << size;
            EXPECT_EQ(-200.0f, analyzer.GetMaxCurve().Evaluate(f)) << size;
        }
        EXPECT_EQ(500.0f, analyzer.GetInstantCurve().GetTable().GetMax());
        EXPECT_FALSE(analyzer.UpdateCurves());

        // A usable size later starts the analysis.
        analyzer.Setup(8000.0, 0.0f, 300.0f, 4000.0f, 64, 1);
        EXPECT_EQ(1, analyzer.GetFramesCount());
        EXPECT_EQ(33, analyzer.GetPointsCount());
        // 64 samples just fill the single frame, so the noise must lift the curve off the floor.
        analyzer.AddSamples(noise.data(), 1, 64);
        analyzer.UpdateCurves();
        EXPECT_GT(analyzer.GetInstantCurve().GetTable().GetValue(5), -200.0f);
    }
}

TEST(FFTAnalyzer, SetupRebuildsOnlyWhatChanged)
{
    CAnalyzer analyzer;
    analyzer.SetAllowShrinking(false);
    Prepare(analyzer);
    const std::vector<float> noise = Noise(200);
    analyzer.AddSamples(noise.data(), 1, 200);
    analyzer.UpdateCurves();
    const float power = analyzer.GetPower(3);
    const int position = analyzer.GetFramePosition(1);

    // New times only: frames, powers and curves go on.
    analyzer.Setup(8000.0, 0.0f, 0.0f, 4000.0f, 64, 3);
    // The UpdateCurves call before this Setup took up the finished frames, so false here shows
    // that new times alone mark nothing as changed.
    EXPECT_FALSE(analyzer.UpdateCurves());
    EXPECT_EQ(power, analyzer.GetPower(3));
    EXPECT_EQ(position, analyzer.GetFramePosition(1));
    EXPECT_EQ(0.0f, analyzer.GetReleaseCoefficient());

    // A new frame size starts over: powers 0, frames from their delayed starts, and the max curve
    // takes the instant one.
    analyzer.Setup(8000.0, 0.0f, 0.0f, 4000.0f, 128, 2);
    EXPECT_EQ(2, analyzer.GetFramesCount());
    EXPECT_EQ(65, analyzer.GetPointsCount());
    // The delay is now 0.3 * 128 = 38.4 samples and the second frame starts 128 / 2 = 64 later, at
    // 102.4.
    EXPECT_EQ(-38, analyzer.GetFramePosition(0));
    EXPECT_EQ(-102, analyzer.GetFramePosition(1));
    EXPECT_TRUE(analyzer.UpdateCurves());
    for (int i = 0; i < analyzer.GetPointsCount(); ++i)
        EXPECT_EQ(analyzer.GetFloor(), analyzer.GetMaxCurve().GetTable().GetValue(i));
}

} // namespace FFTAnalyzerTests
