// The whole Mono DSP and the plain crossover tree it is compared with, at 48 kHz in blocks of 512:
//   MonoChain/<bands>/<slope>/<analysis 0|1>  the mixer chain as the host drives it;
//   PlainTree/<bands>/<slope>                 the same crossover tree and band sum, one filter pass
//                                             over the block at a time, in double precision;
//   MonoChainDecay/<bands>/<slope>            the chain on silent input after a loud burst.
// Every case reports "ns_per_sample"; the chain's timed loops must allocate nothing.

#include "Mono/VantoMixer.h"

#include "ChainRig.h"
#include "Support/PlainCrossoverTree.h"

#include <algorithm>
#include <chrono>

using namespace Zelvo::Audio::DSP;
using Benchmarks::kChainBlock;

namespace {

typedef Benchmarks::TChainRig<PluginsFilters::CVantoMixer> CChain;

// The default crossover frequencies of seven bands.
std::vector<float> Frequencies()
{
    return {80.0f, 400.0f, 2000.0f, 3900.0f, 7800.0f, 16000.0f};
}

void MonoChain(benchmark::State& state)
{
    CChain chain(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 {{"Analysis", state.range(2) != 0}});
    chain.Run(state);
}

void PlainTree(benchmark::State& state)
{
    TPlainCrossoverTree<double> tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                     Benchmarks::kChainRate, Frequencies(), kChainBlock);
    const std::vector<float> noise = Benchmarks::Noise(kChainBlock * Benchmarks::kChainNoiseBlocks);
    std::vector<float> output(kChainBlock);
    for (int b = 0; b < 200; ++b)
        tree.Process(noise.data() + (b % Benchmarks::kChainNoiseBlocks) * kChainBlock, output.data(), kChainBlock);

    int b = 0;
    for (auto _ : state)
    {
        tree.Process(noise.data() + (b++ % Benchmarks::kChainNoiseBlocks) * kChainBlock, output.data(), kChainBlock);
        benchmark::DoNotOptimize(output.data());
    }
    Benchmarks::CountNanosecondsPerSample(state, kChainBlock);
}

// A second of full-scale noise, then 30 s of zeros through Process (every filter keeps running,
// as when a host does not detect the silence). If decaying states ran on subnormal numbers, the
// later seconds would be slower than the first: "decay_rise" is the slowest second's time over
// the first second's, "ns_per_sample" the mean over the decay.
void MonoChainDecay(benchmark::State& state)
{
    const int blocksPerSecond = static_cast<int>(Benchmarks::kChainRate) / kChainBlock;
    const int seconds = 30;
    double worstRise = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        CChain chain(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), {{"Analysis", true}});
        chain.WarmUp();
        state.ResumeTiming();

        std::vector<double> secondTimes;
        for (int s = 0; s < seconds; ++s)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < blocksPerSecond; ++b)
                chain.ProcessZeros(b);
            secondTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        worstRise = std::max(worstRise, *std::max_element(secondTimes.begin(), secondTimes.end()) / secondTimes[0]);
    }
    state.counters["decay_rise"] = worstRise;
    Benchmarks::CountNanosecondsPerSample(state, kChainBlock * blocksPerSecond * seconds);
}

} // namespace

BENCHMARK(MonoChain)->ArgsProduct({{1, 2, 4, 7}, {1, 2, 4, 8, 16}, {0, 1}});
BENCHMARK(PlainTree)->ArgsProduct({{1, 2, 4, 7}, {1, 2, 4, 8, 16}});
BENCHMARK(MonoChainDecay)->Args({7, 4})->Args({7, 16})->Iterations(2);
