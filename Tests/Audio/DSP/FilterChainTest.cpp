/*
 * Checks a chain of filters run as one processor, with probe filters as stages that add a
 * parameter to their input and note which streams and parameter variations they were given. A test
 * adds stages, exposes their parameters or gives them a bypass switch, then runs a block and
 * compares samples and stream addresses. Chain parameters are numbered in the order in which they
 * are exposed, so the order of the setup calls decides what an index means. Further tests cover
 * silence with tails, the empty chain, latency, bypass fades and memory allocation.
 */
#include "Zelvo/Audio/DSP/FilterChain.h"

#include "Support/CountedAllocations.h"
#include "Support/ProbeFilter.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <vector>

namespace FilterChainTests {

using namespace Zelvo::Audio::DSP;

namespace {

CParamsValues Values(std::vector<float> values)
{
    return CParamsValues(static_cast<int>(values.size()), values.data());
}

// A block over test buffers.
struct CBlock
{
    // Outputs start at -1, a value that shows when nothing was written. The frame count comes from
    // the first channel, so input needs at least one. The block points at this object's own
    // streams and must not outlive it.
    CBlock(std::vector<std::vector<float>> input, int outputs)
        : in(input), out(outputs, static_cast<int>(input[0].size()), -1.0f)
    {
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(input[0].size());
    }

    CTestStreams in;
    CTestStreams out;
    CProcessBlock block;
};

} // namespace

TEST(FilterChain, StagesRunInSeriesInPlace)
{
    // Each stage adds its parameter 0: 1, then 10.
    CProbeFilter first(1, 1, {1}), second(1, 1, {10});
    CFilterChain chain(2);
    chain.AddFilter(&first, false);
    chain.ExposeAllInputParams();
    chain.AddFilter(&second, false);
    chain.ExposeAllInputParams();
    chain.Initialize(CInitOptions(), 48000.0);
    chain.SetInputParamsValues(Values({1, 10}));

    CBlock io({{0, 1, 2}}, 1);
    chain.Process(io.block);
    EXPECT_EQ((std::vector<float>{11, 12, 13}), io.out[0]);
    // Comparing addresses, not samples, shows that the first stage reads the chain's input
    // directly, without a copy.
    EXPECT_EQ(&io.in.Set(), first.lastInputs);
    EXPECT_EQ(&io.out.Set(), second.lastInputs) << "later stages read the chain's output";
    EXPECT_EQ(&io.out.Set(), second.lastOutputs);
}

TEST(FilterChain, RampOfAnExposedParameterIsSampleAccurate)
{
    CProbeFilter stage(1, 1, {0});
    CFilterChain chain(1);
    chain.AddFilter(&stage, false);
    chain.ExposeAllInputParams();

    // Two orders for one parameter: order 0 is the start value and order 1 the increment per
    // frame, so four frames see 0, 0.25, 0.5 and 0.75.
    CDynamicParamsVariations ramp(2, 1);
    ramp.GetOrder(0).SetValue(0, 0.0f);
    ramp.GetOrder(1).SetValue(0, 0.25f);
    CBlock io({{0, 0, 0, 0}}, 1);
    io.block.variations = &ramp;
    chain.Process(io.block);
    EXPECT_EQ((std::vector<float>{0, 0.25f, 0.5f, 0.75f}), stage.trace);
}

TEST(FilterChain, RoutingAroundStagesWithoutOutputs)
{
    // An observer first: it and the first stage with outputs read the chain's input.
    CProbeFilter observer(1, 0, {}), gain(1, 1, {1}), tail(1, 0, {});
    CFilterChain chain(3);
    chain.AddFilter(&observer, false);
    chain.AddFilter(&gain, false);
    chain.AddFilter(&tail, false);
    CBlock io({{5, 5}}, 1);
    chain.Process(io.block);
    EXPECT_EQ(&io.in.Set(), observer.lastInputs);
    EXPECT_EQ(&io.in.Set(), gain.lastInputs);
    EXPECT_EQ(&io.out.Set(), tail.lastInputs) << "an observer after the first stage reads the output";
    EXPECT_EQ((std::vector<float>{6, 6}), io.out[0]);
}

TEST(FilterChain, NarrowFirstStageLetsTheOtherChannelsCarryTheInput)
{
    // Channel 0 passes both stages, 1 + 1 + 10 = 12. Channel 1 passes the second alone, 2 + 10 =
    // 12, which works out only if its input reached the output streams before the second stage
    // ran.
    CProbeFilter left(1, 1, {1}), both(2, 2, {10});
    CFilterChain chain(2);
    chain.AddFilter(&left, false);
    chain.AddFilter(&both, false);
    ASSERT_EQ(2, chain.GetProcessInfo().GetOutputs().GetCount());
    CBlock io({{1, 1}, {2, 2}}, 2);
    chain.Process(io.block);
    EXPECT_EQ(&io.out.Set(), left.lastInputs) << "the input was copied and is processed in place";
    EXPECT_EQ((std::vector<float>{12, 12}), io.out[0]);
    EXPECT_EQ((std::vector<float>{12, 12}), io.out[1]);
}

TEST(FilterChain, VariationsReachTheItemsOnlyWhenThereAreOrders)
{
    CProbeFilter a(1, 1, {0}), b(1, 1, {0});
    CFilterChain chain(2);
    chain.AddFilter(&a, false);
    chain.ExposeAllInputParams();
    chain.AddFilter(&b, false);
    CBlock io({{0, 0}}, 1);
    CDynamicParamsVariations none(0, 1);

    for (const IParamsVariations* variations : {static_cast<const IParamsVariations*>(nullptr),
                                                static_cast<const IParamsVariations*>(&none)})
    {
        io.block.variations = variations;
        chain.Process(io.block);
        // -1 stands for no variations object and 0 for an object without orders, which is how the
        // silent case below differs from this one.
        EXPECT_EQ(-1, a.lastOrders);
        EXPECT_EQ(-1, b.lastOrders);
    }

    // On silence any variations object is passed on, as a slice of its own.
    a.SetTail(1000);
    b.SetTail(1000);
    io.block.variations = &none;
    EXPECT_TRUE(chain.ProcessSilence(io.block));
    EXPECT_EQ(0, a.lastOrders);
    EXPECT_EQ(0, b.lastOrders);
}

TEST(FilterChain, SilenceRunsUntilAnItemHasOutputThenProcessesNormally)
{
    CProbeFilter s1(1, 1, {1}), s2(1, 1, {2}), s3(1, 1, {4}, 1000), s4(1, 1, {8});
    CFilterChain chain(4);
    for (CProbeFilter* stage : {&s1, &s2, &s3, &s4})
    {
        chain.AddFilter(stage, false);
        chain.ExposeAllInputParams();
    }
    chain.Initialize(CInitOptions(), 48000.0);

    CTestStreams out(1, 4, -1.0f);
    // The inputs are left unset, since a silent block has none to read.
    CProcessBlock block;
    block.outputs = &out.Set();
    block.frames = 4;
    EXPECT_TRUE(chain.ProcessSilence(block));
    EXPECT_EQ(4, s1.skippedFrames);
    EXPECT_EQ(4, s2.skippedFrames);
    EXPECT_EQ(4, s3.GetSilentSamples()) << "the third item produced its tail";
    EXPECT_EQ(0, s4.skippedFrames);
    EXPECT_EQ(&out.Set(), s4.lastInputs) << "the rest processes the output in place";
    // The two skipped stages add nothing: 4 from the third plus 8 from the fourth gives 12, where
    // a normal run through the four would give 15.
    EXPECT_EQ((std::vector<float>{12, 12, 12, 12}), out[0]);

    // With no tail left the call returns false, yet it still clears the output: the 12s of the
    // block before must not remain.
    s3.SetTail(0);
    EXPECT_FALSE(chain.ProcessSilence(block));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), out[0]);
}

TEST(FilterChain, EmptyChain)
{
    CFilterChain chain(0);
    CBlock io({{3, 3}}, 1);
    chain.Process(io.block);
    // With no stage to run, the output keeps its -1 fill; the input is not copied through.
    EXPECT_EQ((std::vector<float>{-1, -1}), io.out[0]);
    EXPECT_FALSE(chain.ProcessSilence(io.block));
    EXPECT_EQ(0, chain.GetTailSize());
    EXPECT_EQ(0, chain.GetLatency());
}

TEST(FilterChain, TailAndLatencyAreSumsOverAllItems)
{
    CProbeFilter a(1, 1, {}, 100), b(1, 1, {}, 250);
    a.SetLatency(3);
    b.SetLatency(4);
    CFilterChain chain(2);
    chain.AddFilter(&a, false);
    chain.AddFilter(&b, false);
    chain.AddBypassSwitch("On", true);
    chain.Initialize(CInitOptions(), 48000.0);
    // Neither filter exposes a parameter, so the switch is the chain's parameter 0, and it belongs
    // to the filter added last before it, item 1.
    chain.SetInputParamsValues(Values({0}));
    EXPECT_FALSE(chain.GetItem(1).GetBypassManager()->IsActive());
    EXPECT_EQ(350, chain.GetTailSize()) << "a bypassed item's tail still counts";
    EXPECT_EQ(7, chain.GetLatency());
}

TEST(FilterChain, SwitchedOffStageFadesToItsInput)
{
    CProbeFilter stage(1, 1, {1});
    CFilterChain chain(1);
    chain.AddFilter(&stage, false);
    chain.AddBypassSwitch("On", true);
    chain.Initialize(CInitOptions(), 48000.0);

    // 480 frames at 48000 Hz are 10 ms, long enough for the fade below to come close to its end
    // within one block.
    CBlock io({std::vector<float>(480, 0.0f)}, 1);
    chain.SetInputParamsValues(Values({1}));
    chain.Process(io.block);
    EXPECT_EQ(1.0f, io.out[0][479]);

    // A value of 0.49 already counts as off. The next block starts at the full stage output, 1,
    // and falls towards the silent input; the block after it is fully bypassed.
    chain.SetInputParamsValues(Values({0.49f}));
    io.in[0].assign(480, 0.0f);
    chain.Process(io.block);
    EXPECT_EQ(1.0f, io.out[0][0]);
    EXPECT_LT(io.out[0][479], 0.01f);
    io.in[0].assign(480, 0.0f);
    chain.Process(io.block);
    EXPECT_EQ((std::vector<float>(480, 0.0f)), io.out[0]) << "bypassed: the input passes";
}

TEST(FilterChain, SteadyStateProcessingAllocatesNothing)
{
    CProbeFilter first(2, 2, {0, 0}), second(2, 2, {0});
    // Recording is switched off so that the probes' own notes do not add to the allocation count.
    first.record = false;
    second.record = false;
    CFilterChain chain(2);
    chain.AddFilter(&first, false);
    chain.ExposeAllInputParams();
    chain.AddFilter(&second, false);
    chain.AddBypassSwitch("On", true);
    chain.ExposeAllInputParams();
    chain.Initialize(CInitOptions(), 48000.0);

    // Four chain parameters: 0 and 1 belong to the first filter, 2 is the switch and 3 belongs to
    // the second filter. This is why index 2 is treated apart below.
    CDynamicParamsVariations variations(2, 4);
    CBlock io({std::vector<float>(512, 0.5f), std::vector<float>(512, 0.5f)}, 2);
    io.block.variations = &variations;
    auto runBlocks = [&](float switchValue) {
        for (int k = 0; k < 2; ++k)
        {
            variations.SetOrderCount(2);
            for (int i = 0; i < 4; ++i)
            {
                variations.GetOrder(0).SetValue(i, i == 2 ? switchValue : 0.1f);
                // The switch gets no increment, so it holds its value over the block while the
                // other parameters ramp.
                variations.GetOrder(1).SetValue(i, i == 2 ? 0.0f : 0.001f);
            }
            chain.Process(io.block);
            chain.ProcessSilence(io.block);
            variations.SetOrderCount(0);
            chain.Process(io.block);
            chain.UpdateOutputs();
        }
    };
    // The largest block, a fade and a bypassed stretch once, so that every buffer has its size.
    runBlocks(0.0f);
    runBlocks(1.0f);

    const long before = Support::CountedAllocations();
    runBlocks(0.0f);
    runBlocks(1.0f);
    // A shorter block after the large ones must fit into the buffers already there.
    io.block.frames = 100;
    runBlocks(0.0f);
    EXPECT_EQ(before, Support::CountedAllocations());
}

} // namespace FilterChainTests
