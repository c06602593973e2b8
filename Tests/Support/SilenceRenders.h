#pragma once

// Whether skipping work in digital silence changes what a mixer chain outputs. A chain is driven
// the way the host adapter drives it (ProcessSilence for a block in which every sample of every
// channel is at most 1e-10 in magnitude, Process otherwise) and, as the reference, with Process
// for every block; the two renders must agree sample by sample.
//
// The signal holds noise, an impulse, sine bursts (one in the lowest band, one ending abruptly)
// and a decaying tone, each followed by a stretch of digital silence long enough to hold at least
// one whole silent block of the block size under test.

#include "Zelvo/Audio/DSP/Filter.h"
#include "Zelvo/Audio/DSP/MultibandParams.h"

#include "Support/MultibandTestCore.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace SilenceRenders {

const double kRate = 48000.0;
const float kSilenceThreshold = 1e-10f;

typedef std::vector<std::vector<float>> CChannels;

// One channel of the test signal, its parts `scale` times their shortest lengths; channel 1 has
// other noise and quieter tones, so that the channels differ but fall silent together.
inline std::vector<float> SignalWithSilences(int gap, int scale, int channel)
{
    const double pi = 3.14159265358979323846;
    std::mt19937 generator(17u + static_cast<unsigned>(channel));
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    const float level = channel == 0 ? 1.0f : 0.6f;
    std::vector<float> s;
    const auto silence = [&] { s.insert(s.end(), static_cast<std::size_t>(gap), 0.0f); };
    const auto tone = [&](double hertz, int length, double decay) {
        for (int t = 0; t < length; ++t)
            s.push_back(static_cast<float>(level * 0.8 * std::exp(-t / decay) * std::sin(2.0 * pi * hertz * t / kRate)));
    };

    for (int t = 0; t < 300 * scale; ++t)
        s.push_back(uniform(generator));
    silence();
    s.push_back(level);
    silence();
    tone(60.0, 600 * scale, 1e30);
    tone(1000.0, 300 * scale, 1e30);
    silence();
    // Falls below the silence threshold (and into subnormals) before it stops.
    tone(300.0, 1500 * scale, 50.0 * scale);
    silence();
    for (int t = 0; t < 200 * scale; ++t)
        s.push_back(uniform(generator));
    return s;
}

inline CChannels Signal(int channels, int gap, int scale)
{
    CChannels signal;
    for (int c = 0; c < channels; ++c)
        signal.push_back(SignalWithSilences(gap, scale, c));
    return signal;
}

inline bool IsSilent(const CChannels& input, std::size_t start, std::size_t length)
{
    for (const std::vector<float>& channel : input)
        for (std::size_t t = start; t < start + length; ++t)
            if (!(std::fabs(channel[t]) <= kSilenceThreshold))
                return false;
    return true;
}

// input through chain in blocks of blockSize; with skipSilence, silent blocks go through
// ProcessSilence. Counts the silent blocks in *silentBlocks when given.
inline CChannels Render(Zelvo::Audio::DSP::IFilter& chain, const CChannels& input, int blockSize, bool skipSilence,
                        int* silentBlocks = nullptr)
{
    const std::size_t length = input[0].size();
    CChannels output(input.size(), std::vector<float>(length));
    for (std::size_t start = 0; start < length; start += static_cast<std::size_t>(blockSize))
    {
        const std::size_t frames = std::min(length - start, static_cast<std::size_t>(blockSize));
        CChannels slices;
        for (const std::vector<float>& channel : input)
            slices.emplace_back(channel.begin() + static_cast<long>(start),
                                channel.begin() + static_cast<long>(start + frames));
        CTestStreams in(slices);
        CTestStreams out(static_cast<int>(input.size()), static_cast<int>(frames), -7.0f);
        Zelvo::Audio::DSP::CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(frames);
        if (skipSilence && IsSilent(input, start, frames))
        {
            chain.ProcessSilence(block);
            if (silentBlocks != nullptr)
                ++*silentBlocks;
        }
        else
        {
            chain.Process(block);
        }
        for (std::size_t c = 0; c < input.size(); ++c)
            std::copy(out[c].begin(), out[c].end(), output[c].begin() + static_cast<long>(start));
    }
    return output;
}

// The largest difference between two renders, and where it lies.
struct CDifference
{
    double largest = 0.0;
    std::size_t channel = 0;
    std::size_t sample = 0;
};

inline CDifference Compare(const CChannels& a, const CChannels& b)
{
    CDifference difference;
    for (std::size_t c = 0; c < a.size(); ++c)
        for (std::size_t t = 0; t < a[c].size(); ++t)
        {
            const double d = std::fabs(static_cast<double>(a[c][t]) - b[c][t]);
            if (!(d <= difference.largest))
                difference = CDifference{d, c, t};
        }
    return difference;
}

inline double Peak(const CChannels& signal)
{
    double peak = 0.0;
    for (const std::vector<float>& channel : signal)
        for (float x : channel)
            peak = std::max(peak, static_cast<double>(std::fabs(x)));
    return peak;
}

// Where a chain's band core parameters sit among the chain's, and how its analysis is switched off.
struct CChainLayout
{
    int coreOffset = 0;
    int analysisSwitch = -1;
};

// bands bands, every crossover at the given slope, crossover 0 at 53 Hz (the longest ringing the
// defaults leave out), the band `solo` soloed when it is not -1, analysis off.
inline std::vector<float> ChainValues(const Zelvo::Audio::DSP::IFilter& chain, const CChainLayout& where,
                                      const Zelvo::Audio::DSP::CMultibandLayout& layout, int bands, int slope, int solo)
{
    std::vector<float> values = DefaultValues(chain);
    const auto at = [&](int index) -> float& { return values[static_cast<std::size_t>(where.coreOffset + index)]; };
    at(Zelvo::Audio::DSP::CMultibandLayout::Bands()) = static_cast<float>(bands);
    for (int k = 0; k < 6; ++k)
        at(layout.Slope(k)) = static_cast<float>(slope);
    at(layout.Frequency(0)) = 53.0f;
    if (solo >= 0)
        at(layout.Solo(solo)) = 1.0f;
    if (where.analysisSwitch >= 0)
        values[static_cast<std::size_t>(where.analysisSwitch)] = 0.0f;
    return values;
}

struct CCase
{
    int blockSize;
    int bands;
    int slope;
    // -1: every band summed.
    int solo;
};

inline std::string Describe(const CCase& c)
{
    return "blocks of " + std::to_string(c.blockSize) + ", " + std::to_string(c.bands) + " bands, slope " +
           std::to_string(c.slope) + (c.solo < 0 ? ", all bands" : ", band " + std::to_string(c.solo) + " soloed");
}

// The cases the table test renders. Every block size, band count, slope and solo choice appears,
// and so does every risky combination, without the whole cross product (5 x 4 x 34 cases per
// chain, several minutes under the sanitizers on a small CI machine):
// - blocks of 512 (the size hosts use most, longer than a fade): every band count and slope with
//   each band soloed and with all bands summed;
// - blocks of 7 and 64 (blocks that straddle every boundary, blocks shorter than a fade): every
//   band count and slope with all bands summed, the lowest band (the longest ringing) and the
//   highest band soloed; the bands in between differ from these only in which crossovers feed
//   them;
// - blocks of 4096 (longer than the silences are short): all bands summed and the lowest band;
// - blocks of 1 (every sample its own silence decision, the slowest to drive): all bands summed.
inline std::vector<CCase> Cases()
{
    std::vector<CCase> cases;
    for (int blockSize : {1, 7, 64, 512, 4096})
    {
        for (int bands = 1; bands <= 7; ++bands)
            for (int slope : {1, 4, 8, 16})
            {
                cases.push_back(CCase{blockSize, bands, slope, -1});
                for (int solo = 0; bands > 1 && solo < bands && blockSize > 1; ++solo)
                {
                    const bool edge = solo == 0 || (solo == bands - 1 && blockSize < 4096);
                    if (blockSize == 512 || edge)
                        cases.push_back(CCase{blockSize, bands, slope, solo});
                }
            }
    }
    return cases;
}

// The silences of a block size: at least two blocks, so that one whole block is silent, and never
// shorter than a fade.
inline int GapFor(int blockSize)
{
    return std::max(2 * blockSize + 64, 600);
}

// Blocks of 1 and 7 take the signal at its shortest, the others at twice that.
inline int ScaleFor(int blockSize)
{
    return blockSize < 64 ? 1 : 2;
}

// Renders every case through a fresh TChain both ways and expects them equal within 1e-6 of the
// signal's peak.
template <class TChain>
void ExpectSilenceChangesNothing(int channels, const CChainLayout& where)
{
    for (const CCase& c : Cases())
    {
        const CChannels input = Signal(channels, GapFor(c.blockSize), ScaleFor(c.blockSize));
        CChannels renders[2];
        int silentBlocks = 0;
        for (int skip = 0; skip < 2; ++skip)
        {
            TChain chain;
            chain.Initialize(Zelvo::Audio::DSP::CInitOptions(), kRate);
            chain.SetInputParamsValues(
                ToParams(ChainValues(chain, where, chain.GetCore().GetLayout(), c.bands, c.slope, c.solo)));
            renders[skip] = Render(chain, input, c.blockSize, skip != 0, &silentBlocks);
        }
        ASSERT_GT(silentBlocks, 0) << Describe(c);
        const CDifference difference = Compare(renders[0], renders[1]);
        ASSERT_LE(difference.largest, 1e-6 * Peak(input))
            << Describe(c) << ": channel " << difference.channel << ", sample " << difference.sample;
    }
}

} // namespace SilenceRenders
