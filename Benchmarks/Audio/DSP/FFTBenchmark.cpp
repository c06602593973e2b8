#include "Zelvo/Audio/DSP/FFT.h"

#include "BenchmarkSignals.h"

#include <algorithm>

namespace FFTBenchmarks {

using Zelvo::Audio::DSP::Algorithm::TFFT;

namespace {

// A forward transform of the argument's length per iteration, with its tables already built, as
// the analyser runs it on each full frame. The frame is copied in first, as the analyser copies
// its windowed frame.
void RealFFT(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    TFFT<double> fft;
    fft.SetCount(length);
    const std::vector<double> frame = Benchmarks::Noise<double>(length);
    std::vector<double> data = frame;
    fft.Transform(1, data.data());
    for (auto _ : state)
    {
        std::copy(frame.begin(), frame.end(), data.begin());
        fft.Transform(1, data.data());
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    Benchmarks::CountSamples(state, length);
}

} // namespace

BENCHMARK(RealFFT)->Arg(256)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(8192)->Arg(16384);

} // namespace FFTBenchmarks
