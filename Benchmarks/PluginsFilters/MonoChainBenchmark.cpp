// The whole Mono DSP and the plain crossover tree it is compared with, at 48 kHz in blocks of 512:
//   MonoChain/<bands>/<slope>/<analysis 0|1>  the mixer chain as the host drives it;
//   MonoChainRamped/<bands>/<slope>/<analysis> the same with the master gain ramping in every block;
//   PlainTree/<bands>/<slope>                 the same crossover tree and band sum, one filter pass
//                                             over the block at a time, in double precision;
//   MonoChainDecay/<bands>/<slope>            the chain on silent input after a loud burst.
// Every case reports "ns_per_sample"; the timed loops of the chain and of the plain tree must
// allocate nothing, and both report "allocations" (a CSV report needs the same counters in every
// case it holds, and tools/bench.sh reads both kinds from one).

#include "PluginsFilters/MonoChain.h"

#include "AllocationCounter.h"
#include "Support/PlainCrossoverTree.h"

#include <algorithm>
#include <chrono>

namespace MonoChainBenchmarks {

using namespace Zelvo::Audio::DSP;
using namespace Benchmarks::MonoChain;

namespace {

void RunChain(benchmark::State& state, bool ramp)
{
    CChain chain(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    const std::vector<float> noise = Benchmarks::Noise(kBlock * kNoiseBlocks);
    WarmUp(chain, noise);

    int b = 0;
    Benchmarks::CAllocationWatch watch;
    for (auto _ : state)
    {
        chain.Process(noise.data() + (b % kNoiseBlocks) * kBlock, ramp);
        if (++b % kBlocksPerUpdate == 0)
            chain.mixer.UpdateOutputs();
        benchmark::DoNotOptimize(chain.output[0].data());
    }
    Benchmarks::ReportAllocations(state, watch);
    Benchmarks::CountNanosecondsPerSample(state, kBlock);
}

void MonoChain(benchmark::State& state)
{
    RunChain(state, false);
}

// The master gain ramping in every block, as under automation.
void MonoChainRamped(benchmark::State& state)
{
    RunChain(state, true);
}

void PlainTree(benchmark::State& state)
{
    TPlainCrossoverTree<double> tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kRate,
                                     Frequencies(), kBlock);
    const std::vector<float> noise = Benchmarks::Noise(kBlock * kNoiseBlocks);
    std::vector<float> output(kBlock);
    for (int b = 0; b < 200; ++b)
        tree.Process(noise.data() + (b % kNoiseBlocks) * kBlock, output.data(), kBlock);

    int b = 0;
    Benchmarks::CAllocationWatch watch;
    for (auto _ : state)
    {
        tree.Process(noise.data() + (b++ % kNoiseBlocks) * kBlock, output.data(), kBlock);
        benchmark::DoNotOptimize(output.data());
    }
    Benchmarks::ReportAllocations(state, watch);
    Benchmarks::CountNanosecondsPerSample(state, kBlock);
}

// A second of full-scale noise, then 30 s of zeros through Process (every filter keeps running,
// as when a host does not detect the silence). If decaying states ran on subnormal numbers, the
// later seconds would be slower than the first: "decay_rise" is the slowest second's time over
// the first second's, "ns_per_sample" the mean over the decay.
void MonoChainDecay(benchmark::State& state)
{
    const int blocksPerSecond = static_cast<int>(kRate) / kBlock;
    const int seconds = 30;
    const std::vector<float> noise = Benchmarks::Noise(kBlock * kNoiseBlocks);
    const std::vector<float> silence(kBlock, 0.0f);
    double worstRise = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        CChain chain(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
        WarmUp(chain, noise);
        state.ResumeTiming();

        std::vector<double> secondTimes;
        for (int s = 0; s < seconds; ++s)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < blocksPerSecond; ++b)
            {
                chain.Process(silence.data());
                if (b % kBlocksPerUpdate == 0)
                    chain.mixer.UpdateOutputs();
            }
            secondTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        worstRise = std::max(worstRise, *std::max_element(secondTimes.begin(), secondTimes.end()) / secondTimes[0]);
    }
    state.counters["decay_rise"] = worstRise;
    Benchmarks::CountNanosecondsPerSample(state, kBlock * blocksPerSecond * seconds);
}

} // namespace

BENCHMARK(MonoChain)->ArgsProduct({{1, 2, 4, 7}, {1, 2, 4, 8, 16}, {0, 1}});
BENCHMARK(MonoChainRamped)->Args({7, 4, 0})->Args({7, 4, 1});
BENCHMARK(PlainTree)->ArgsProduct({{1, 2, 4, 7}, {1, 2, 4, 8, 16}});
BENCHMARK(MonoChainDecay)->Args({7, 4})->Args({7, 16})->Iterations(2);

} // namespace MonoChainBenchmarks
