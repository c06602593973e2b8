#pragma once

// The multiband crossover tree and band sum written the plain way, one pass over the block per
// filter: for each band, the first low-pass over the remainder, the second over its result, the
// allpass over the remainder, then the remainder minus the band; then the sum from the bottom,
// each partial sum through its compensation allpass before the next band is added.
//
// With T = float every value between passes is rounded to single precision and flushed as the
// band core does, so its output is the reference the core's own loop order must match bit for
// bit. With T = double the values between passes stay in double precision: the reference whose
// speed the benchmark compares the whole mixer with. Frequencies are steady (no ramps).

#include "Zelvo/Audio/DSP/ButterworthFilter.h"
#include "Zelvo/Audio/DSP/CrossoverBank.h"

#include <cmath>
#include <vector>

template <class T>
class TPlainCrossoverTree
{
public:
    typedef Zelvo::Audio::DSP::Algorithm::TButterworthFilter<float> CCascade;

    // bands bands with the given crossover frequencies in Hz (at least bands - 1 of them).
    TPlainCrossoverTree(int bands, int slope, double sampleRate, const std::vector<float>& frequencies, int maxFrames)
        : TPlainCrossoverTree(bands, std::vector<int>(static_cast<std::size_t>(bands > 1 ? bands - 1 : 0), slope),
                              sampleRate, frequencies, maxFrames)
    {
    }

    // The same with a slope per crossover.
    TPlainCrossoverTree(int bands, const std::vector<int>& slopes, double sampleRate,
                        const std::vector<float>& frequencies, int maxFrames)
        : bands(bands), remainder(static_cast<std::size_t>(maxFrames)), scratch(static_cast<std::size_t>(maxFrames)),
          bandSignals(static_cast<std::size_t>(bands), std::vector<T>(static_cast<std::size_t>(maxFrames)))
    {
        const float factor = static_cast<float>(2.0 * 3.14159265358979323846 / sampleRate);
        for (int k = 0; k < bands - 1; ++k)
        {
            CCascade lowPass(slopes[static_cast<std::size_t>(k)]);
            lowPass.DesignLowPass(Zelvo::Audio::DSP::LimitDesignFrequency(frequencies[static_cast<std::size_t>(k)] * factor));
            CCascade allPass(slopes[static_cast<std::size_t>(k)]);
            allPass.DesignAllPass(lowPass);
            lowPasses1.push_back(lowPass);
            lowPasses2.push_back(lowPass);
            allPasses.push_back(allPass);
            if (k >= 1)
                compensations.push_back(allPass);
        }
    }

    void Process(const float* input, float* output, int frames)
    {
        for (int t = 0; t < frames; ++t)
            remainder[static_cast<std::size_t>(t)] = static_cast<T>(input[t]);
        for (int k = 0; k < bands - 1; ++k)
        {
            std::vector<T>& band = bandSignals[static_cast<std::size_t>(k)];
            Pass(lowPasses1[static_cast<std::size_t>(k)], remainder, band, frames);
            Pass(lowPasses2[static_cast<std::size_t>(k)], band, band, frames);
            Pass(allPasses[static_cast<std::size_t>(k)], remainder, scratch, frames);
            for (int t = 0; t < frames; ++t)
                remainder[static_cast<std::size_t>(t)] =
                    Between(scratch[static_cast<std::size_t>(t)] - band[static_cast<std::size_t>(t)]);
        }
        bandSignals[static_cast<std::size_t>(bands - 1)].swap(remainder);

        std::vector<T>& sum = bandSignals[0];
        for (int j = 1; j < bands; ++j)
        {
            if (j - 1 < bands - 2)
                Pass(compensations[static_cast<std::size_t>(j - 1)], sum, sum, frames);
            const std::vector<T>& band = bandSignals[static_cast<std::size_t>(j)];
            for (int t = 0; t < frames; ++t)
                sum[static_cast<std::size_t>(t)] = Between(sum[static_cast<std::size_t>(t)] + band[static_cast<std::size_t>(t)]);
        }
        for (int t = 0; t < frames; ++t)
            output[t] = static_cast<float>(sum[static_cast<std::size_t>(t)]);
        bandSignals[static_cast<std::size_t>(bands - 1)].swap(remainder);
    }

private:
    // A value passed between filters: single precision values are flushed like the core's.
    static T Between(T value)
    {
        if (sizeof(T) == sizeof(float))
            return static_cast<T>(Zelvo::Audio::DSP::FlushSubnormal(static_cast<float>(value)));
        return value;
    }

    static void Pass(CCascade& cascade, const std::vector<T>& in, std::vector<T>& out, int frames)
    {
        for (int t = 0; t < frames; ++t)
            out[static_cast<std::size_t>(t)] =
                Between(static_cast<T>(cascade.ProcessSample(static_cast<double>(in[static_cast<std::size_t>(t)]))));
    }

    int bands;
    std::vector<CCascade> lowPasses1;
    std::vector<CCascade> lowPasses2;
    std::vector<CCascade> allPasses;
    std::vector<CCascade> compensations;
    std::vector<T> remainder;
    std::vector<T> scratch;
    std::vector<std::vector<T>> bandSignals;
};
