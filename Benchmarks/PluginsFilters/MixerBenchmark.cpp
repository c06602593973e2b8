/*
 * Times two multiband filters on one channel of noise, 512 samples per call, over the same grid of
 * band counts and slopes. PlainTree runs a crossover tree in double precision directly on raw
 * buffers, while TestCore drives a core through its parameter array and a process block. Both
 * cycle through 64 blocks of noise and report nanoseconds per sample.
 */
#include "Support/PlainCrossoverTree.h"
#include "Support/MultibandTestCore.h"

#include "BenchmarkSignals.h"

namespace {

const int kBlock = 512;
const double kRate = 48000.0;

std::vector<float> Frequencies()
{
    return {80.0f, 400.0f, 2000.0f, 3900.0f, 7800.0f, 16000.0f};
}

void PlainTree(benchmark::State& state)
{
    const int bands = static_cast<int>(state.range(0));
    const int slope = static_cast<int>(state.range(1));
    TPlainCrossoverTree<double> tree(bands, slope, kRate, Frequencies(), kBlock);
    const std::vector<float> input = Benchmarks::Noise(kBlock * 64);
    std::vector<float> output(kBlock);
    int block = 0;
    // Runs 200 blocks, about 2.1 s of signal, untimed so that the filter states are past their
    // start from rest.
    for (int i = 0; i < 200; ++i)
        tree.Process(input.data() + (i % 64) * kBlock, output.data(), kBlock);
    for (auto _ : state)
    {
        tree.Process(input.data() + block * kBlock, output.data(), kBlock);
        block = (block + 1) % 64;
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["ns_per_sample"] = benchmark::Counter(kBlock * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TestCore(benchmark::State& state)
{
    const int bands = static_cast<int>(state.range(0));
    const int slope = static_cast<int>(state.range(1));
    CTestCore core;
    core.Initialize(Zelvo::Audio::DSP::CInitOptions(), kRate);
    std::vector<float> values = DefaultValues(core);
    values[0] = static_cast<float>(bands);
    // Sets all six slopes whatever the band count, since seven bands have six crossovers.
    for (int k = 0; k < 6; ++k)
        values[static_cast<std::size_t>(core.GetLayout().Slope(k))] = static_cast<float>(slope);
    core.SetInputParamsValues(ToParams(values));
    const std::vector<float> input = Benchmarks::Noise(kBlock * 64);
    CTestStreams in(1, kBlock), out(1, kBlock);
    Zelvo::Audio::DSP::CProcessBlock block;
    block.inputs = &in.Set();
    block.outputs = &out.Set();
    block.frames = kBlock;
    int b = 0;
    for (auto _ : state)
    {
        // This copy into the stream is part of the timed work.
        std::copy(input.begin() + b * kBlock, input.begin() + (b + 1) * kBlock, in[0].begin());
        core.Process(block);
        b = (b + 1) % 64;
        benchmark::DoNotOptimize(out[0].data());
    }
    // Inverting the rate gives time per sample: 5.12 us per block reads as 10.
    state.counters["ns_per_sample"] = benchmark::Counter(kBlock * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(PlainTree)->ArgsProduct({{1, 2, 4, 7}, {1, 2, 4, 8, 16}});
BENCHMARK(TestCore)->ArgsProduct({{1, 2, 4, 7}, {1, 2, 4, 8, 16}});
