/*
 * Drives the filter base class through a probe that records its calls, and through a bare subclass
 * that shows the inherited defaults. The tests cover initialization, processing with parameter
 * ramps, and silence, where a running count of silent samples decides whether the filter still
 * runs. The probe adds its parameter to the input and traces the parameter's value at each sample,
 * so results can be predicted exactly. Log and trace build up across calls, so a test that checks
 * them again clears them in between.
 */
#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"

#include "Support/ProbeFilter.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <vector>

namespace BaseCoreDSPFilterTests {

using namespace Zelvo::Audio::DSP;

namespace {

// A leaf filter that overrides nothing it need not.
class CBareFilter : public CBaseCoreDSPFilter
{
public:
    IFilter* Clone() const override { return new CBareFilter(*this); }
    const Zelvo::DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const Zelvo::DataModel::Objects::CProductInfo info("", "", "", "");
        return info;
    }
    // The reference points into this filter, so it is valid only while the filter lives.
    const IProcessInfo& GetProcessInfo() const override { return channels; }

private:
    CProcessInfo channels{2, 3};
};

// Builds variations from one row per order: row 0 holds the parameters' start values, row 1 what
// is added per sample. The parameter count comes from the first row, so the rows must have equal
// lengths; no rows give zero orders and zero parameters.
CDynamicParamsVariations Variations(std::vector<std::vector<float>> orders)
{
    CDynamicParamsVariations variations(static_cast<int>(orders.size()),
                                        orders.empty() ? 0 : static_cast<int>(orders[0].size()));
    for (std::size_t k = 0; k < orders.size(); ++k)
        for (std::size_t i = 0; i < orders[k].size(); ++i)
            variations.GetOrder(static_cast<int>(k)).SetValue(static_cast<int>(i), orders[k][i]);
    return variations;
}

} // namespace

TEST(BaseCoreDSPFilter, InitializeRunsItsStepsInOrder)
{
    CProbeFilter probe(1, 1, {3.0f, -1.0f});
    probe.SetInputParamsValues(CParamsValues(2));
    probe.log.clear();

    CInitOptions options;
    options.loadDefaults = true;
    probe.Initialize(options, 48000.0);
    // The defaults are set before the reset and the output update, so both of these steps find the
    // new values.
    EXPECT_EQ("init set reset update ", probe.log);
    EXPECT_EQ(48000.0, probe.GetSampleRate());
    EXPECT_EQ(3.0f, probe.GetParam(0));
    EXPECT_EQ(-1.0f, probe.GetParam(1));

    // Without defaults the values stay, the state is still reset and the outputs updated.
    const float values[] = {7.0f, 8.0f};
    probe.SetInputParamsValues(CParamsValues(2, values));
    probe.log.clear();
    options.loadDefaults = false;
    probe.Initialize(options, 44100.0);
    EXPECT_EQ("init reset update ", probe.log);
    EXPECT_EQ(7.0f, probe.GetParam(0));
}

TEST(BaseCoreDSPFilter, ProcessAppliesVariationsSampleBySample)
{
    CProbeFilter probe(1, 1, {0.0f});
    CTestStreams in(1, 4, 10.0f), out(1, 4);
    // Start 0, step 0.25: the four samples see 0, 0.25, 0.5 and 0.75, and the parameter leaves the
    // block at 1. Quarters are exact in binary, so the comparisons can be exact.
    const CDynamicParamsVariations ramp = Variations({{0.0f}, {0.25f}});
    CProcessBlock block;
    block.inputs = &in.Set();
    block.outputs = &out.Set();
    block.frames = 4;
    block.variations = &ramp;
    probe.Process(block);
    EXPECT_EQ((std::vector<float>{0, 0.25f, 0.5f, 0.75f}), probe.trace);
    EXPECT_EQ((std::vector<float>{10, 10.25f, 10.5f, 10.75f}), out[0]);

    // No variations, or none in use: the parameter stays where the ramp left it.
    const CDynamicParamsVariations none = Variations({});
    // A null pointer and a set of zero orders must act the same: neither moves the parameter from
    // 1.
    for (const IParamsVariations* variations : {static_cast<const IParamsVariations*>(nullptr),
                                                static_cast<const IParamsVariations*>(&none)})
    {
        probe.trace.clear();
        block.variations = variations;
        block.frames = 2;
        probe.Process(block);
        EXPECT_EQ((std::vector<float>{1, 1}), probe.trace);
    }
}

TEST(BaseCoreDSPFilter, ProcessWithoutStreamsRunsOnlyTheBlockHook)
{
    CProbeFilter probe(1, 1, {0.0f});
    CTestStreams out(1, 4);
    CProcessBlock block;
    block.outputs = &out.Set();
    block.frames = 4;
    probe.Process(block);
    EXPECT_EQ(0, probe.streamsCalls);
    EXPECT_EQ(1, probe.blockCalls);
}

TEST(BaseCoreDSPFilter, SilentInputRunsTheTailThenOnlyClears)
{
    CProbeFilter probe(2, 1, {0.5f}, 1000);
    probe.Initialize(CInitOptions(), 44100.0);
    CTestStreams out(1, 512, 9.0f);
    CProcessBlock block;
    block.outputs = &out.Set();
    block.frames = 512;

    // The choice rests on the count before the block: 0 and 512 are below the tail of 1000, so two
    // blocks run whole, though the second ends at 1024. The third starts at 1024, past the tail,
    // and is just cleared, while the count goes on rising. An output of 0.5 is silence plus the
    // parameter.
    const struct
    {
        bool produced;
        std::int64_t counter;
        float output;
    } expected[] = {{true, 512, 0.5f}, {true, 1024, 0.5f}, {false, 1536, 0.0f}, {false, 2048, 0.0f}};
    for (const auto& e : expected)
    {
        // The 9s stand for leftovers in the buffer: reading 0 afterwards shows that the block was
        // cleared and not merely skipped.
        out[0].assign(512, 9.0f);
        EXPECT_EQ(e.produced, probe.ProcessSilence(block)) << e.counter;
        EXPECT_EQ(e.counter, probe.GetSilentSamples());
        EXPECT_EQ(e.output, out[0][511]) << e.counter;
    }
    // The tail ran on a silent input of the filter's two channels.
    EXPECT_EQ(2, probe.streamsCalls);
    EXPECT_EQ(2, probe.lastInputChannels);
    EXPECT_EQ(1024, probe.skippedFrames);

    // Signal in between starts the count again.
    CTestStreams in(2, 512);
    block.inputs = &in.Set();
    probe.Process(block);
    EXPECT_EQ(0, probe.GetSilentSamples());
    block.inputs = nullptr;
    EXPECT_TRUE(probe.ProcessSilence(block));
}

TEST(BaseCoreDSPFilter, SilenceAfterTheTailAppliesOnlyTheStartValues)
{
    // No tail is given, so even the first silent block is past it and nothing is processed.
    CProbeFilter probe(1, 1, {0.0f});
    probe.Initialize(CInitOptions(), 44100.0);
    CTestStreams out(1, 8);
    CProcessBlock block;
    block.outputs = &out.Set();
    block.frames = 8;

    const CDynamicParamsVariations none = Variations({});
    block.variations = &none;
    probe.log.clear();
    EXPECT_FALSE(probe.ProcessSilence(block));
    EXPECT_EQ("", probe.log);

    // Past the tail the ramp is not followed: order 0 is applied as it stands, so the parameter is
    // 2 and not the 10 that eight steps of 1 would reach.
    const CDynamicParamsVariations ramp = Variations({{2.0f}, {1.0f}});
    block.variations = &ramp;
    EXPECT_FALSE(probe.ProcessSilence(block));
    EXPECT_EQ("set ", probe.log);
    EXPECT_EQ(2.0f, probe.GetParam(0));
    EXPECT_TRUE(probe.trace.empty());

    // Without outputs nothing happens at all.
    block.outputs = nullptr;
    EXPECT_FALSE(probe.ProcessSilence(block));
    // Two blocks of 8 were counted; the call without outputs adds nothing.
    EXPECT_EQ(16, probe.GetSilentSamples());
}

TEST(BaseCoreDSPFilter, DefaultsOfALeafWithoutOutputs)
{
    CBareFilter first, second;
    EXPECT_EQ(nullptr, first.GetOutputDataSync());
    EXPECT_EQ(0, first.GetTailSize());
    EXPECT_EQ(0, first.GetLatency());
    EXPECT_EQ(0, first.GetOutputParamsValues().GetCount());
    EXPECT_EQ(0, first.GetStringsValues().GetCount());
    EXPECT_EQ(0, first.GetCurves().GetCount());
    EXPECT_EQ(0, first.GetCurvesDirty().GetCount());
    EXPECT_EQ(0, first.GetSurfaces().GetCount());
    EXPECT_EQ(0, first.GetSurfacesDirty().GetCount());
    EXPECT_EQ(0, first.GetLegacyPresets().GetCount());
    // The empty results are objects shared between instances, hence the equal addresses. Curves
    // and surfaces still have separate dirty objects.
    EXPECT_EQ(&first.GetOutputParamsValues(), &second.GetOutputParamsValues());
    EXPECT_EQ(&first.GetCurves(), &second.GetCurves());
    EXPECT_EQ(&first.GetCurvesDirty(), &second.GetCurvesDirty());
    EXPECT_NE(&first.GetCurvesDirty(), &first.GetSurfacesDirty());
    EXPECT_EQ(&first.GetLegacyPresets(), &second.GetLegacyPresets());

    const IProcessInfo& channels = first.GetProcessInfo();
    ASSERT_EQ(2, channels.GetInputs().GetCount());
    ASSERT_EQ(3, channels.GetOutputs().GetCount());
    EXPECT_STREQ("In", channels.GetInputs().GetAt(1).GetName());
    EXPECT_STREQ("Out", channels.GetOutputs().GetAt(2).GetName());
    EXPECT_STREQ("", channels.GetOutputs().GetAt(2).GetDescription());
}

TEST(BaseCoreDSPFilter, CloneIsIndependent)
{
    CProbeFilter probe(1, 1, {1.0f}, 100);
    probe.SetTail(100);
    std::unique_ptr<IFilter> clone(probe.Clone());
    EXPECT_EQ(100, clone->GetTailSize());
    EXPECT_STREQ("P0", clone->GetInputParamsInfo().GetAt(0).GetName());
    // The clone holds parameter descriptions of its own, with the same content at another address.
    EXPECT_NE(&probe.GetInputParamsInfo().GetAt(0), &clone->GetInputParamsInfo().GetAt(0));
    const float value = 4.0f;
    clone->SetInputParamsValues(CParamsValues(1, &value));
    EXPECT_EQ(1.0f, probe.GetParam(0));
}

} // namespace BaseCoreDSPFilterTests
