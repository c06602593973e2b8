#pragma once

// The whole Mono DSP as the benchmarks drive it directly, at 48 kHz in blocks of 512 samples of
// noise, with about 50 output updates a second: its settings (bands, slope of every crossover,
// "Analysis"), an optional ramp of the master "Gain" in every block (from -6 dB to 0 dB and back,
// as automation moves it), and the warm-up past its tail. The adapter's benchmark sets the same
// settings and ramps through a host, so that both measure the same DSP work.

#include "Mono/VantoMixer.h"

#include "PluginsFilters/ChainRig.h"

#include <algorithm>
#include <vector>

namespace Benchmarks {
namespace MonoChain {

// The timing of every chain benchmark, so that the Mono chain compares with the others.
const int kBlock = kChainBlock;
const double kRate = kChainRate;
const int kNoiseBlocks = kChainNoiseBlocks;
const int kBlocksPerUpdate = kChainBlocksPerUpdate;
using Benchmarks::ParamIndex;

// The master gain's two ends while it ramps.
const float kRampLow = -6.0f;
const float kRampHigh = 0.0f;

// The default crossover frequencies of seven bands.
inline std::vector<float> Frequencies()
{
    return {80.0f, 400.0f, 2000.0f, 3900.0f, 7800.0f, 16000.0f};
}

// Every input value of a Mono DSP: the defaults with the given bands, every slope and "Analysis".
inline std::vector<float> Settings(const PluginsFilters::CVantoMixer& mixer, int bands, int slope, bool analysis)
{
    std::vector<float> values;
    for (int i = 0; i < mixer.GetInputParamsInfo().GetCount(); ++i)
        values.push_back(mixer.GetInputParamsInfo().GetAt(i).GetDefault());
    const Zelvo::Audio::DSP::CMultibandLayout layout = mixer.GetCore().GetLayout();
    values[0] = static_cast<float>(bands);
    for (int k = 0; k < 6; ++k)
        values[static_cast<std::size_t>(layout.Slope(k))] = static_cast<float>(slope);
    values[static_cast<std::size_t>(ParamIndex(mixer, "Analysis"))] = analysis ? 1.0f : 0.0f;
    return values;
}

// A Mono chain at 48 kHz with the given settings.
struct CChain
{
    CChain(int bands, int slope, bool analysis)
        : input(1, kBlock), output(1, kBlock), rampUp(2, 0), rampDown(2, 0)
    {
        mixer.Initialize(Zelvo::Audio::DSP::CInitOptions(), kRate);
        const std::vector<float> values = Settings(mixer, bands, slope, analysis);
        mixer.SetInputParamsValues(Zelvo::Audio::DSP::CParamsValues(static_cast<int>(values.size()), values.data()));
        block.inputs = &input.Set();
        block.outputs = &output.Set();
        block.frames = kBlock;

        // The variations of a block in which the master gain moves between its ends, the other
        // values staying as set.
        const int gain = ParamIndex(mixer, "Gain");
        for (Zelvo::Audio::DSP::CDynamicParamsVariations* ramp : {&rampUp, &rampDown})
        {
            ramp->SetParamCount(static_cast<int>(values.size()));
            for (int i = 0; i < static_cast<int>(values.size()); ++i)
            {
                ramp->GetOrder(0).SetValue(i, values[static_cast<std::size_t>(i)]);
                ramp->GetOrder(1).SetValue(i, 0.0f);
            }
            const bool up = ramp == &rampUp;
            ramp->GetOrder(0).SetValue(gain, up ? kRampLow : kRampHigh);
            ramp->GetOrder(1).SetValue(gain, (up ? kRampHigh - kRampLow : kRampLow - kRampHigh) / kBlock);
        }
    }

    // One block; with ramp, the master gain moves to the other end over it.
    void Process(const float* samples, bool ramp = false)
    {
        std::copy(samples, samples + kBlock, input[0].begin());
        block.variations = nullptr;
        if (ramp)
        {
            block.variations = rising ? &rampUp : &rampDown;
            rising = !rising;
        }
        mixer.Process(block);
    }

    PluginsFilters::CVantoMixer mixer;
    CTestStreams input;
    CTestStreams output;
    Zelvo::Audio::DSP::CProcessBlock block;
    Zelvo::Audio::DSP::CDynamicParamsVariations rampUp;
    Zelvo::Audio::DSP::CDynamicParamsVariations rampDown;
    bool rising = true;
};

// Blocks that take a chain past its tail (the meters' hold and fall, about 4.3 s), so that every
// filter runs as in the middle of a song.
inline int WarmUpBlocks(const CChain& chain)
{
    return chain.mixer.GetTailSize() / kBlock + 1;
}

inline void WarmUp(CChain& chain, const std::vector<float>& noise)
{
    const int blocks = WarmUpBlocks(chain);
    for (int b = 0; b < blocks; ++b)
    {
        chain.Process(noise.data() + (b % kNoiseBlocks) * kBlock);
        if (b % kBlocksPerUpdate == 0)
            chain.mixer.UpdateOutputs();
    }
}

} // namespace MonoChain
} // namespace Benchmarks
