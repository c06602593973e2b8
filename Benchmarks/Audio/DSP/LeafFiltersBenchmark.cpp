#include "Zelvo/Audio/DSP/Gain.h"
#include "Zelvo/Audio/DSP/PeakMeter.h"
#include "Zelvo/Audio/DSP/SpectrumAnalyzer.h"

#include "AllocationCounter.h"
#include "BenchmarkSignals.h"
#include "Support/TestStreams.h"

namespace LeafFiltersBenchmarks {

using namespace Zelvo::Audio::DSP;
using namespace Zelvo::Audio::DSP::Filters;

namespace {

const int kBlockLength = 512;
const double kSampleRate = 48000.0;

// One block of noise per iteration through an initialised filter, as the host drives it: with
// parameter start values in every block (the exponentials of the time settings then run per
// block) or none, and an output update every updateEvery blocks (about 50 Hz at 48 kHz for 2).
// The timed loop must allocate nothing.
void RunBlocks(benchmark::State& state, IFilter& filter, const IParamsVariations* variations, int updateEvery,
               int outputChannels)
{
    filter.Initialize(CInitOptions(), kSampleRate);
    CTestStreams in(std::vector<std::vector<float>>{Benchmarks::Noise(kBlockLength)});
    CTestStreams out(outputChannels, kBlockLength);
    CProcessBlock block;
    block.inputs = &in.Set();
    block.outputs = &out.Set();
    block.frames = kBlockLength;
    block.variations = variations;
    // Buffers reach their size before the watch opens.
    filter.Process(block);
    filter.UpdateOutputs();

    int blocks = 0;
    Benchmarks::CAllocationWatch watch;
    for (auto _ : state)
    {
        filter.Process(block);
        if (++blocks == updateEvery)
        {
            blocks = 0;
            filter.UpdateOutputs();
        }
        benchmark::ClobberMemory();
    }
    Benchmarks::ReportAllocations(state, watch);
    Benchmarks::CountSamples(state, kBlockLength);
}

CDynamicParamsVariations StartValues(const IFilter& filter)
{
    const int count = filter.GetInputParamsInfo().GetCount();
    CDynamicParamsVariations variations(1, count);
    for (int i = 0; i < count; ++i)
        variations.GetOrder(0).SetValue(i, filter.GetInputParamsInfo().GetAt(i).GetDefault());
    return variations;
}

// Argument: 1 with start values in every block, 0 without.
void PeakMeter(benchmark::State& state)
{
    CPeakMeter meter{CPeakMeterConfig()};
    const CDynamicParamsVariations start = StartValues(meter);
    RunBlocks(state, meter, state.range(0) != 0 ? &start : nullptr, 2, 0);
}

// Argument: the number of variation orders in every block (0 for a constant gain, 2 for a ramp of
// +0.001 dB per sample, 3 for a curved ramp).
void Gain(benchmark::State& state)
{
    CGain gain;
    const int orders = static_cast<int>(state.range(0));
    CDynamicParamsVariations ramp(orders, 1);
    const float values[] = {-6.0f, 0.001f, 0.00001f};
    for (int k = 0; k < orders; ++k)
        ramp.GetOrder(k).SetValue(0, values[k]);
    RunBlocks(state, gain, orders > 0 ? &ramp : nullptr, 2, 1);
}

// Argument: "Precision" (7, the default, is 2048-sample frames at 48 kHz; 10 is 16384 with four
// frames at once); start values in every block, as the master chain passes them.
void SpectrumAnalyzer(benchmark::State& state)
{
    CSpectrumAnalyzer analyzer{CSpectrumAnalyzerConfig()};
    CDynamicParamsVariations start = StartValues(analyzer);
    start.GetOrder(0).SetValue(CSpectrumAnalyzer::ePrecision, static_cast<float>(state.range(0)));
    RunBlocks(state, analyzer, &start, 2, 0);
}

} // namespace

BENCHMARK(PeakMeter)->Arg(0)->Arg(1);
BENCHMARK(Gain)->Arg(0)->Arg(2)->Arg(3);
BENCHMARK(SpectrumAnalyzer)->Arg(1)->Arg(7)->Arg(10);

} // namespace LeafFiltersBenchmarks
