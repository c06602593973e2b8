#include "Zelvo/Audio/DSP/ButterworthFilter.h"

#include "BenchmarkSignals.h"

#include <cmath>

namespace FiltersCascadeBenchmarks {

using Zelvo::Audio::DSP::Algorithm::TButterworthFilter;

namespace {

const int kBlockLength = 512;
const float kDesignFrequency = static_cast<float>(2.0 * 3.14159265358979323846 * 1000.0 / 48000.0);

// One block of noise per iteration through a cascade of the order given as the argument.
void RunCascade(benchmark::State& state, TButterworthFilter<float>& filter)
{
    const std::vector<float> input = Benchmarks::Noise(kBlockLength);
    std::vector<float> output(kBlockLength);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlockLength; ++i)
            output[i] = static_cast<float>(filter.ProcessSample(input[i]));
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    Benchmarks::CountSamples(state, kBlockLength);
}

void LowPassCascade(benchmark::State& state)
{
    TButterworthFilter<float> lowPass(static_cast<int>(state.range(0)));
    lowPass.DesignLowPass(kDesignFrequency);
    RunCascade(state, lowPass);
}

void AllPassCascade(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    TButterworthFilter<float> lowPass(order);
    lowPass.DesignLowPass(kDesignFrequency);
    TButterworthFilter<float> allPass(order);
    allPass.DesignAllPass(lowPass);
    RunCascade(state, allPass);
}

// One Linkwitz-Riley crossover of twice the argument's order as a band split runs it: two
// low-passes in series for the low band, the allpass minus the low band for the high band.
void CascadeCrossover(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    TButterworthFilter<float> lowPass1(order), lowPass2(order), allPass(order);
    lowPass1.DesignLowPass(kDesignFrequency);
    lowPass2.CopyCoefficients(lowPass1);
    allPass.DesignAllPass(lowPass1);
    const std::vector<float> input = Benchmarks::Noise(kBlockLength);
    std::vector<float> low(kBlockLength), high(kBlockLength);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlockLength; ++i)
        {
            const float band = static_cast<float>(lowPass2.ProcessSample(static_cast<float>(lowPass1.ProcessSample(input[i]))));
            low[i] = band;
            high[i] = static_cast<float>(allPass.ProcessSample(input[i])) - band;
        }
        benchmark::DoNotOptimize(low.data());
        benchmark::DoNotOptimize(high.data());
        benchmark::ClobberMemory();
    }
    Benchmarks::CountSamples(state, kBlockLength);
}

} // namespace

BENCHMARK(LowPassCascade)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(AllPassCascade)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(CascadeCrossover)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

} // namespace FiltersCascadeBenchmarks
