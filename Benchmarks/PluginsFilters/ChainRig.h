#pragma once

// A top-level mixer chain of any deliverable as the host drives it: 48 kHz, blocks of 512 frames
// of noise (a different block each time, a different stream per channel), output data about 50
// times a second, and on request one gain automated in every block. The rig finds the core's
// parameters, the switches and the gain by name, so that one rig serves the Mono, Dual and Stereo
// chains.

#include "AllocationCounter.h"
#include "BenchmarkSignals.h"
#include "Support/TestStreams.h"

#include "Zelvo/Audio/DSP/MultibandParams.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Benchmarks {

const int kChainBlock = 512;
const double kChainRate = 48000.0;
// Blocks of noise cycled through, so that every block differs from the last.
const int kChainNoiseBlocks = 64;
// About 50 output updates per second, as the host refreshes meters and curves.
const int kChainBlocksPerUpdate = 2;

// The index of the input parameter of that name, -1 when there is none.
inline int ParamIndex(const Zelvo::Audio::DSP::IFilter& filter, const char* name)
{
    const auto& infos = filter.GetInputParamsInfo();
    for (int i = 0; i < infos.GetCount(); ++i)
        if (std::strcmp(infos.GetAt(i).GetName(), name) == 0)
            return i;
    return -1;
}

template <class TMixer>
class TChainRig
{
public:
    // bands and slope for the core; every named switch on or off.
    TChainRig(int bands, int slope, std::initializer_list<std::pair<const char*, bool>> switches)
        : channels(mixer.GetProcessInfo().GetInputs().GetCount()), input(channels, kChainBlock),
          output(channels, kChainBlock), noise(Noise(kChainBlock * kChainNoiseBlocks * channels))
    {
        mixer.Initialize(Zelvo::Audio::DSP::CInitOptions(), kChainRate);
        std::vector<float> values;
        for (int i = 0; i < mixer.GetInputParamsInfo().GetCount(); ++i)
            values.push_back(mixer.GetInputParamsInfo().GetAt(i).GetDefault());
        const int core = ParamIndex(mixer, "Bands");
        const Zelvo::Audio::DSP::CMultibandLayout layout = mixer.GetCore().GetLayout();
        values[static_cast<std::size_t>(core)] = static_cast<float>(bands);
        for (int k = 0; k + 1 < mixer.GetCore().GetBandCount(); ++k)
            values[static_cast<std::size_t>(core + layout.Slope(k))] = static_cast<float>(slope);
        for (const auto& entry : switches)
            values[static_cast<std::size_t>(ParamIndex(mixer, entry.first))] = entry.second ? 1.0f : 0.0f;
        mixer.SetInputParamsValues(Zelvo::Audio::DSP::CParamsValues(static_cast<int>(values.size()), values.data()));
        settings = values;
        block.inputs = &input.Set();
        block.outputs = &output.Set();
        block.frames = kChainBlock;
    }

    // From now on the named gain moves between -6 dB and 0 dB over every block, the other values
    // staying as set, as automation moves it.
    void RampGain(const char* name)
    {
        const int gain = ParamIndex(mixer, name);
        const int count = static_cast<int>(settings.size());
        for (Zelvo::Audio::DSP::CDynamicParamsVariations* ramp : {&rampUp, &rampDown})
        {
            ramp->SetOrderCount(2);
            ramp->SetParamCount(count);
            for (int i = 0; i < count; ++i)
            {
                ramp->GetOrder(0).SetValue(i, settings[static_cast<std::size_t>(i)]);
                ramp->GetOrder(1).SetValue(i, 0.0f);
            }
            const bool up = ramp == &rampUp;
            ramp->GetOrder(0).SetValue(gain, up ? -6.0f : 0.0f);
            ramp->GetOrder(1).SetValue(gain, (up ? 6.0f : -6.0f) / kChainBlock);
        }
        ramped = true;
    }

    // Block number b of the noise, then output data when due.
    void Process(int b)
    {
        const int cycle = b % kChainNoiseBlocks;
        for (int c = 0; c < channels; ++c)
        {
            const float* samples = noise.data() + (cycle * channels + c) * kChainBlock;
            std::copy(samples, samples + kChainBlock, input[static_cast<std::size_t>(c)].begin());
        }
        if (ramped)
            block.variations = b % 2 == 0 ? &rampUp : &rampDown;
        mixer.Process(block);
        if (b % kChainBlocksPerUpdate == 0)
            mixer.UpdateOutputs();
        benchmark::DoNotOptimize(output[0].data());
    }

    // Past the chain's tail (the meters' hold and fall, about 4.3 s), so that every filter runs
    // as in the middle of a song.
    void WarmUp()
    {
        const int blocks = mixer.GetTailSize() / kChainBlock + 1;
        for (int b = 0; b < blocks; ++b)
            Process(b);
    }

    // Timed blocks until the state says stop, allocating nothing; reports ns per frame.
    void Run(benchmark::State& state)
    {
        WarmUp();
        int b = 0;
        CAllocationWatch watch;
        for (auto _ : state)
            Process(b++);
        ReportAllocations(state, watch);
        CountNanosecondsPerSample(state, kChainBlock);
    }

    TMixer mixer;

private:
    int channels;
    CTestStreams input;
    CTestStreams output;
    std::vector<float> noise;
    std::vector<float> settings;
    Zelvo::Audio::DSP::CProcessBlock block;
    Zelvo::Audio::DSP::CDynamicParamsVariations rampUp{2, 0};
    Zelvo::Audio::DSP::CDynamicParamsVariations rampDown{2, 0};
    bool ramped = false;
};

} // namespace Benchmarks
