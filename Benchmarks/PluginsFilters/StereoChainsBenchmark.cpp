// The whole Dual and Stereo DSP as the host drives them, at 48 kHz in blocks of 512 stereo frames
// of noise, with output data about 50 times a second:
//   DualChain/<bands>/<slope>/<analysis 0|1>/<M/S 0|1>
//   StereoChain/<bands>/<slope>/<analysis 0|1>
//   DualChainRamped, StereoChainRamped
//     seven bands of slope 4 with analysis while the master gain (of channel 1) ramps in every block
// "ns_per_sample" is the time of one stereo frame (both channels); the timed loops must allocate
// nothing. Compare with MonoChain (MonoChainBenchmark.cpp), which handles one channel.

#include "Dual/DualVantoMixer.h"
#include "Stereo/StereoVantoMixer.h"

#include "ChainRig.h"

namespace StereoChainsBenchmarks {

namespace {

void DualChain(benchmark::State& state)
{
    Benchmarks::TChainRig<PluginsFilters::CDualVantoMixer> chain(
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
        {{"Analysis", state.range(2) != 0}, {"M/S", state.range(3) != 0}});
    chain.Run(state);
}

void StereoChain(benchmark::State& state)
{
    Benchmarks::TChainRig<PluginsFilters::CStereoVantoMixer> chain(
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), {{"Analysis", state.range(2) != 0}});
    chain.Run(state);
}

// Seven bands of slope 4 with analysis, the master gain automated.
void DualChainRamped(benchmark::State& state)
{
    Benchmarks::TChainRig<PluginsFilters::CDualVantoMixer> chain(7, 4, {{"Analysis", true}, {"M/S", false}});
    chain.RampGain("Gain Ch1");
    chain.Run(state);
}

void StereoChainRamped(benchmark::State& state)
{
    Benchmarks::TChainRig<PluginsFilters::CStereoVantoMixer> chain(7, 4, {{"Analysis", true}});
    chain.RampGain("Gain");
    chain.Run(state);
}

} // namespace

BENCHMARK(DualChainRamped);
BENCHMARK(StereoChainRamped);
BENCHMARK(DualChain)->ArgsProduct({{1, 4, 7}, {4}, {0, 1}, {0, 1}})->Args({7, 16, 0, 0});
BENCHMARK(StereoChain)->ArgsProduct({{1, 4, 7}, {4}, {0, 1}})->Args({7, 16, 0});

} // namespace StereoChainsBenchmarks
