#include "AdapterHarness.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace PluginRendererTests {

namespace {

using namespace AdapterTest;

// The probe DSP's output is its input plus its parameter 0, so silence in shows the parameter's
// trajectory sample by sample.
TEST(PluginRendererTest, HostChangesRampOverTheBlockThenSettle)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    ASSERT_EQ(AAX_SUCCESS, instance.initResult);
    instance.FillInput(0, 1.0f);
    instance.Render(64);
    probe->trace.clear();

    // P1 is the probe's parameter 0, from -100 to 100: 0 to 1 is normalized 0.505.
    instance.Set("P1", 0.505);
    instance.Render(64);
    ASSERT_EQ(64u, probe->trace.size());
    for (int i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(i) * 0.015625f, probe->trace[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(2, probe->lastOrders);

    instance.Render(64);
    EXPECT_EQ(1, probe->lastOrders);
    EXPECT_FLOAT_EQ(1.0f, probe->trace.back());
    EXPECT_FLOAT_EQ(2.0f, instance.outputs[0][63]);
    instance.Render(64);
    EXPECT_EQ(0, probe->lastOrders);
}

// Values the host sets after initialisation, before it renders (a session's saved values, a
// restored state), hold from the first sample: no ramp from the defaults, no fade of the master
// bypass; a control change in that first block still ramps from them.
TEST(PluginRendererTest, TheFirstBlockStartsAtTheValuesSetBeforeIt)
{
    for (const int32_t frames : {1, 64, CInstance::MaxFrames})
    {
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe));
        instance.FillInput(0, 1.0f);
        instance.Set("P1", 0.505);
        instance.Render(frames);
        ASSERT_EQ(static_cast<size_t>(frames), probe->trace.size());
        EXPECT_FLOAT_EQ(1.0f, probe->trace.front()) << frames;
        EXPECT_FLOAT_EQ(1.0f, probe->trace.back()) << frames;
        EXPECT_FLOAT_EQ(2.0f, instance.outputs[0][0]) << frames;

        // Later changes ramp as before.
        instance.Set("P1", 0.51);
        instance.Render(frames);
        EXPECT_FLOAT_EQ(1.0f, probe->trace[static_cast<size_t>(frames)]) << frames;
        EXPECT_EQ(2, probe->lastOrders) << frames;
    }
    {
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe));
        instance.FillInput(0, 0.25f);
        instance.Set("P1", 0.75);
        instance.Set(AAX_CEffectParameters::kMasterBypassID, 1.0);
        instance.Render(64);
        for (int i = 0; i < 64; ++i)
            ASSERT_FLOAT_EQ(0.25f, instance.outputs[0][static_cast<size_t>(i)]) << i;
    }
}

// One sample that is not a number or infinite is read as 0: it spoils neither the rest of its
// block nor the other channel, and the host's buffers are left as they are, also when the output
// is written in place.
TEST(PluginRendererTest, SamplesThatAreNotFiniteAreReadAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        int32_t frames;
        int channel;
        int frame;
        float bad;
        bool inPlace;
    } cases[] = {
        {512, 0, 100, nan, false},
        {512, 1, 0, inf, false},
        {512, 1, 511, -inf, true},
        {1, 1, 0, inf, false},
        {1, 0, 0, nan, true},
    };
    for (const auto& c : cases)
    {
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe, 2, 2), AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo);
        instance.Render(1);
        instance.FillInput(0, 0.5f);
        instance.FillInput(1, -0.5f);
        instance.inputs[static_cast<size_t>(c.channel)][static_cast<size_t>(c.frame)] = c.bad;
        int32_t frames = c.frames;
        ZelvoExt::AAXPlugin::SAAXPluginRenderContext context = instance.Context(frames);
        std::vector<float*> inPlace = {instance.outputs[0].data(), instance.outputs[1].data(), nullptr};
        if (c.inPlace)
        {
            instance.outputs = instance.inputs;
            inPlace = {instance.outputs[0].data(), instance.outputs[1].data(), nullptr};
            context.inputs = inPlace.data();
            context.outputs = inPlace.data();
        }
        void* contexts[] = {&context};
        ZelvoExt::AAXPlugin::AAXProcess(contexts, contexts + 1);
        for (int ch = 0; ch < 2; ++ch)
        {
            const float finite = ch == 0 ? 0.5f : -0.5f;
            for (int i = 0; i < c.frames; ++i)
            {
                const bool replaced = ch == c.channel && i == c.frame;
                ASSERT_FLOAT_EQ(replaced ? 0.0f : finite, instance.outputs[static_cast<size_t>(ch)][static_cast<size_t>(i)])
                    << c.frames << " " << ch << " " << i;
            }
        }
        if (!c.inPlace)
        {
            EXPECT_FALSE(std::isfinite(instance.inputs[static_cast<size_t>(c.channel)][static_cast<size_t>(c.frame)]));
        }
        EXPECT_EQ(1, probe->streamsCalls);
    }
}

TEST(PluginRendererTest, AnEmptyBlockKeepsTheChangeForTheNextBlock)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    instance.FillInput(0, 1.0f);
    instance.Render(16);
    instance.Set("P1", 0.6);
    instance.Render(0);
    instance.Render(10);
    EXPECT_EQ(2, probe->lastOrders);
    EXPECT_FLOAT_EQ(0.0f, probe->trace[16]);
    EXPECT_FLOAT_EQ(18.0f, probe->trace.back());
}

TEST(PluginRendererTest, SilenceIsInputWithinOneTenBillionth)
{
    const struct
    {
        float loudest;
        bool silent;
    } cases[] = {
        {0.0f, true},
        {5e-11f, true},
        {-5e-11f, true},
        // The float nearest to 1e-10 lies just above it.
        {1e-10f, false},
        {2e-10f, false},
        {-2e-10f, false},
    };
    for (const auto& c : cases)
    {
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe));
        instance.inputs[0][100] = c.loudest;
        instance.Render(256);
        EXPECT_EQ(c.silent, probe->skippedFrames == 256) << c.loudest;
        EXPECT_EQ(c.silent, probe->streamsCalls == 0) << c.loudest;
    }
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    instance.Render(0);
    EXPECT_EQ(0, probe->streamsCalls);
}

// The master bypass is a switch: on from its middle, as its text "On" says.
TEST(PluginRendererTest, MasterBypassIsOnFromOneHalf)
{
    for (const double bypass : {0.49, 0.5, 0.51})
    {
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe));
        instance.Set(AAX_CEffectParameters::kMasterBypassID, bypass);
        instance.Set("P1", 0.75);
        instance.FillInput(0, 1.0f);
        // Past the 10 ms crossfade.
        for (int block = 0; block < 4; ++block)
            instance.Render(512);
        const float expected = bypass >= 0.5 ? 1.0f : 51.0f;
        EXPECT_FLOAT_EQ(expected, instance.outputs[0][511]) << bypass;
    }
}

TEST(PluginRendererTest, MapsHostChannelsOntoTheDSPsStreams)
{
    {
        // Two host channels in front of a one-channel DSP: only the first is read, and the host's
        // second output is left alone.
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe, 1, 1), AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo);
        instance.FillInput(0, 0.25f);
        instance.FillInput(1, 0.5f);
        instance.outputs[1][0] = 7.0f;
        instance.Render(32);
        EXPECT_FLOAT_EQ(0.25f, instance.outputs[0][31]);
        EXPECT_FLOAT_EQ(7.0f, instance.outputs[1][0]);
    }
    {
        // One host channel in front of a two-channel DSP: its second input reads zeros, and its
        // second output goes nowhere.
        CProbeFilter* probe = nullptr;
        CInstance instance(ProbeProduct(probe, 2, 2), AAX_eStemFormat_Mono, AAX_eStemFormat_Mono);
        instance.FillInput(0, 0.25f);
        instance.Set("P1", 0.55);
        instance.Render(32);
        instance.Render(32);
        EXPECT_FLOAT_EQ(10.25f, instance.outputs[0][31]);
        EXPECT_EQ(2, probe->lastInputChannels);
    }
}

TEST(PluginRendererTest, ADSPWithoutOutputsPassesTheInputThrough)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe, 1, 0), AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo);
    for (int i = 0; i < 64; ++i)
        instance.inputs[0][static_cast<size_t>(i)] = static_cast<float>(i);
    instance.outputs[1][5] = 3.0f;
    instance.Render(64);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_FLOAT_EQ(static_cast<float>(i), instance.outputs[0][static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(0.0f, instance.outputs[1][static_cast<size_t>(i)]);
    }
}

TEST(PluginRendererTest, SkipsContextsWithoutARenderObject)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe));
    instance.FillInput(0, 1.0f);
    int32_t frames = 16;
    ZelvoExt::AAXPlugin::SAAXPluginRenderContext posted = instance.Context(frames);
    ZelvoExt::AAXPlugin::SAAXPluginRenderContext unposted = posted;
    unposted.renderer = nullptr;
    ZelvoExt::AAXPlugin::CAAXPluginRenderer* none = nullptr;
    ZelvoExt::AAXPlugin::SAAXPluginRenderContext emptyPacket = posted;
    emptyPacket.renderer = &none;
    void* contexts[] = {nullptr, &unposted, &emptyPacket, &posted};
    ZelvoExt::AAXPlugin::AAXProcess(contexts, contexts + 4);
    EXPECT_EQ(16u, probe->trace.size());
}

TEST(PluginRendererTest, PublishesOutputValuesWhenDue)
{
    CProbeFilter* probe = nullptr;
    CInstance instance(ProbeProduct(probe, 1, 1, 1, 2));
    probe->SetOutputValue(0, 12.0f);
    probe->SetOutputValue(1, -3.0f);
    // The first block after the rate was set is due.
    instance.Render(16);
    EXPECT_FLOAT_EQ(12.0f, instance.effect->GetOutputAdapters().GetAt(0).GetValue());
    EXPECT_FLOAT_EQ(-3.0f, instance.effect->GetOutputAdapters().GetAt(1).GetValue());

    // At 50 outputs a second, the next is due 960 samples later.
    probe->SetOutputValue(0, 20.0f);
    instance.Render(900);
    EXPECT_FLOAT_EQ(12.0f, instance.effect->GetOutputAdapters().GetAt(0).GetValue());
    instance.Render(60);
    EXPECT_FLOAT_EQ(20.0f, instance.effect->GetOutputAdapters().GetAt(0).GetValue());
}

} // namespace

} // namespace PluginRendererTests
