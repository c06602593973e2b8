#include "Zelvo/Audio/DSP/CrossFader.h"

#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <vector>

namespace CrossFaderTests {

using namespace Zelvo::Audio::DSP;

namespace {

// A of 0 and B of 1: every output sample shows the position it was made with.
class CrossFaderTest : public ::testing::Test
{
protected:
    CrossFaderTest() : a(1, 4, 0.0f), b(1, 4, 1.0f), out(1, 4) {}

    std::vector<float> Run()
    {
        fader.Process(a.Set(), b.Set(), out.Set(), 4);
        return out[0];
    }

    // The step is 0.999999952 / (ms x kHz), a hair below the round figure.
    static void ExpectPositions(const std::vector<float>& expected, const std::vector<float>& actual)
    {
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(expected[k], actual[k], 1e-6f) << k;
    }

    CCrossFader fader;
    CTestStreams a;
    CTestStreams b;
    CTestStreams out;
};

TEST_F(CrossFaderTest, FadesToTheTargetThenCopiesIt)
{
    fader.SetSampleRate(400.0);
    fader.SetFadeTime(5.0f);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), Run()) << "a new cross-fader outputs A";

    // 5 ms at 400 Hz: two samples.
    fader.SetTarget(true);
    EXPECT_TRUE(fader.IsFading());
    ExpectPositions({0, 0.5f, 1, 1}, Run());
    EXPECT_FALSE(fader.IsFading());
    b[0][3] = 0.75f;
    EXPECT_EQ(0.75f, Run()[3]) << "at rest on B it copies B";

    fader.SetTarget(true);
    EXPECT_FALSE(fader.IsFading());
    fader.SetTarget(false);
    ExpectPositions({1, 0.5f, 0, 0}, Run());
}

TEST_F(CrossFaderTest, WithoutASampleRateAChangeTakesOneBlock)
{
    fader.SetFadeTime(10.0f);
    EXPECT_EQ(0.0f, fader.GetStep());
    fader.SetTarget(true);
    EXPECT_TRUE(fader.IsFading());
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), Run()) << "the old input at the unchanged position";
    EXPECT_FALSE(fader.IsFading());
    EXPECT_EQ((std::vector<float>{1, 1, 1, 1}), Run());
}

TEST_F(CrossFaderTest, NoFadeTimeSwitchesHard)
{
    fader.SetSampleRate(48000.0);
    fader.SetFadeTime(0.0f);
    fader.SetTarget(true);
    EXPECT_EQ((std::vector<float>{0, 1, 1, 1}), Run());
    EXPECT_FALSE(fader.IsFading());

    fader.SetSampleRate(48000.0);
    EXPECT_EQ(1.0f, fader.GetPosition()) << "a new sample rate rests on the target";
}

// Advance moves a fade exactly as Process over as many frames, and ends it the same way.
TEST_F(CrossFaderTest, AdvanceMovesTheFadeAsProcessWould)
{
    CCrossFader processed;
    for (CCrossFader* f : {&fader, &processed})
    {
        f->SetSampleRate(1000.0);
        f->SetFadeTime(10.0f);
        f->SetTarget(true);
    }
    fader.Advance(3);
    processed.Process(a.Set(), b.Set(), out.Set(), 3);
    EXPECT_EQ(fader.GetPosition(), processed.GetPosition());
    EXPECT_TRUE(fader.IsFading());

    fader.Advance(100);
    EXPECT_EQ(fader.GetPosition(), 1.0f);
    EXPECT_FALSE(fader.IsFading());
    // At rest it stays where it is.
    fader.Advance(5);
    EXPECT_EQ(fader.GetPosition(), 1.0f);
    EXPECT_EQ(Run(), std::vector<float>(4, 1.0f));
}

} // namespace

} // namespace CrossFaderTests
