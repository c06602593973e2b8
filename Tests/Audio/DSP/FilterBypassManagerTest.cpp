#include "Zelvo/Audio/DSP/FilterBypassManager.h"

#include "Support/ProbeFilter.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <vector>

namespace FilterBypassManagerTests {

using namespace Zelvo::Audio::DSP;

namespace {

// A filter whose output is its input plus 1, behind a manager prepared at 48 kHz with 10 ms fades.
// With a dry input of 0 every output sample shows the fade position it was made with.
class BypassManagerTest : public ::testing::Test
{
protected:
    BypassManagerTest() : probe(1, 1, {1.0f}), in(1, 256, 0.0f), out(1, 256)
    {
        manager.SetSampleRate(48000.0);
        manager.SetFadeTime(10.0f);
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = 256;
    }

    // Runs n samples and returns the output of the last one.
    float Run(int frames)
    {
        block.frames = frames;
        manager.Process(probe, block);
        return out[0][static_cast<std::size_t>(frames - 1)];
    }

    CProbeFilter probe;
    CFilterBypassManager manager;
    CTestStreams in;
    CTestStreams out;
    CProcessBlock block;
};

TEST_F(BypassManagerTest, TenMillisecondsAt48kHzTake480Samples)
{
    EXPECT_EQ(0.0020833332f, manager.GetStep());
    EXPECT_EQ(1.0f, manager.GetPosition());

    manager.SetBypass(true);
    EXPECT_TRUE(manager.IsFading());
    Run(256);
    EXPECT_TRUE(manager.IsFading());
    EXPECT_EQ(1.0f, out[0][0]) << "the first sample of a fade keeps the starting position";
    Run(256);
    EXPECT_FALSE(manager.IsFading()) << "the fade ends in the second block of 256";
    EXPECT_EQ(0.0f, manager.GetPosition());
    EXPECT_GT(out[0][479 - 256], 0.0f);
    EXPECT_EQ(0.0f, out[0][480 - 256]);

    // Bypassed: the dry input is copied and the filter runs silently on discarded streams.
    in[0].assign(256, 0.5f);
    probe.skippedFrames = 0;
    EXPECT_EQ(0.5f, Run(256));
    EXPECT_EQ(256, probe.skippedFrames);
}

TEST_F(BypassManagerTest, ActiveFilterWorksInTheCallersStreams)
{
    EXPECT_EQ(1.0f, Run(16));
    EXPECT_EQ(&out.Set(), probe.lastOutputs);
    EXPECT_FALSE(manager.IsFading());

    // The current state again changes nothing, also during a fade.
    manager.SetBypass(false);
    EXPECT_FALSE(manager.IsFading());
    manager.SetBypass(true);
    const float step = manager.GetStep();
    manager.SetBypass(true);
    EXPECT_EQ(step, manager.GetStep());
    Run(16);
    EXPECT_NE(&out.Set(), probe.lastOutputs) << "a fading filter writes into the work streams";
}

TEST_F(BypassManagerTest, ReversedFadeReturnsFromWhereItIs)
{
    manager.SetBypass(true);
    Run(100);
    manager.SetBypass(false);
    Run(99);
    EXPECT_TRUE(manager.IsFading());
    Run(1);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(1.0f, manager.GetPosition());
}

TEST_F(BypassManagerTest, SampleRateStopsAFadeAtItsTarget)
{
    const struct
    {
        bool bypass;
        float position;
    } cases[] = {{true, 0.0f}, {false, 1.0f}};
    for (const auto& c : cases)
    {
        manager.SetBypass(c.bypass);
        Run(50);
        manager.SetSampleRate(44100.0);
        manager.SetFadeTime(10.0f);
        EXPECT_FALSE(manager.IsFading());
        EXPECT_EQ(c.position, manager.GetPosition());
        EXPECT_FLOAT_EQ(c.bypass ? -1.0f / 441.0f : 1.0f / 441.0f, manager.GetStep());
    }
}

TEST_F(BypassManagerTest, WithoutAFadeTimeTheStateSwitchesAtOnce)
{
    for (float milliseconds : {0.0f, -5.0f})
    {
        manager.SetFadeTime(milliseconds);
        manager.SetBypass(true);
        EXPECT_FALSE(manager.IsFading());
        in[0].assign(256, 0.25f);
        EXPECT_EQ(0.25f, Run(8));
        manager.SetBypass(false);
        EXPECT_EQ(1.25f, Run(8));
    }
}

TEST_F(BypassManagerTest, SilentInput)
{
    // Active: the filter's own silent path on the caller's outputs.
    EXPECT_FALSE(manager.ProcessSilence(probe, block));
    EXPECT_EQ(0.0f, out[0][0]);

    // Bypassed: zeros, while the filter's tail still runs into the work streams.
    probe.SetTail(1000);
    manager.SetBypass(true);
    manager.SetSampleRate(48000.0);
    out[0].assign(256, 7.0f);
    EXPECT_TRUE(manager.ProcessSilence(probe, block));
    EXPECT_EQ(0.0f, out[0][255]);
    EXPECT_EQ(1, probe.streamsCalls);

    // Fading in on silence: the filter's tail (1 per sample) faded in from 0.
    manager.SetFadeTime(10.0f);
    manager.SetBypass(false);
    EXPECT_TRUE(manager.ProcessSilence(probe, block));
    EXPECT_EQ(0.0f, out[0][0]);
    EXPECT_FLOAT_EQ(255 * 0.0020833332f, out[0][255]);
}

TEST_F(BypassManagerTest, CopyTakesTheStateAndOwnStreams)
{
    manager.SetBypass(true);
    Run(100);
    const CFilterBypassManager copy(manager);
    EXPECT_TRUE(copy.IsFading());
    EXPECT_FALSE(copy.IsActive());
    EXPECT_EQ(manager.GetPosition(), copy.GetPosition());
    EXPECT_EQ(manager.GetStep(), copy.GetStep());
}

} // namespace

} // namespace FilterBypassManagerTests
