#pragma once

// What the multiband tests share: a concrete core over the test strip, parameter vectors built
// from a core's defaults, and the magnitude response of an impulse response.

#include "Zelvo/Audio/DSP/AggregateFilter.h"
#include "Zelvo/Audio/DSP/FFT.h"
#include "Zelvo/Audio/DSP/MultibandFromFilterBase.h"

#include "Support/TestStreams.h"
#include "Support/TestStrip.h"

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

class CTestCore : public Zelvo::Audio::DSP::TMultibandFromFilterBase<CTestStrip>
{
public:
    explicit CTestCore(const Zelvo::Audio::DSP::CMultibandConfig& config = Zelvo::Audio::DSP::CMultibandConfig())
        : IFilter(), TMultibandFromFilterBase(config)
    {
    }
    CTestCore(const CTestCore& other) : IFilter(), TMultibandFromFilterBase(other) {}

    IFilter* Clone() const override { return new CTestCore(*this); }
};

// The defaults of every input parameter of filter.
inline std::vector<float> DefaultValues(const Zelvo::Audio::DSP::IFilter& filter)
{
    std::vector<float> values;
    for (int i = 0; i < filter.GetInputParamsInfo().GetCount(); ++i)
        values.push_back(filter.GetInputParamsInfo().GetAt(i).GetDefault());
    return values;
}

inline Zelvo::Audio::DSP::CParamsValues ToParams(const std::vector<float>& values)
{
    return Zelvo::Audio::DSP::CParamsValues(static_cast<int>(values.size()), values.data());
}

// One channel of samples through filter in blocks of blockLength.
inline std::vector<float> RunFilter(Zelvo::Audio::DSP::IFilter& filter, const std::vector<float>& input, int blockLength = 512)
{
    std::vector<float> output(input.size());
    for (std::size_t start = 0; start < input.size(); start += static_cast<std::size_t>(blockLength))
    {
        const std::size_t length = std::min(input.size() - start, static_cast<std::size_t>(blockLength));
        CTestStreams in({std::vector<float>(input.begin() + static_cast<long>(start),
                                            input.begin() + static_cast<long>(start + length))});
        CTestStreams out(1, static_cast<int>(length));
        Zelvo::Audio::DSP::CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(length);
        filter.Process(block);
        std::copy(out[0].begin(), out[0].end(), output.begin() + static_cast<long>(start));
    }
    return output;
}

// Two channels of samples through filter in blocks of blockLength.
inline std::pair<std::vector<float>, std::vector<float>> RunStereoFilter(Zelvo::Audio::DSP::IFilter& filter,
                                                                        const std::vector<float>& left,
                                                                        const std::vector<float>& right,
                                                                        int blockLength = 512)
{
    std::pair<std::vector<float>, std::vector<float>> output(std::vector<float>(left.size()),
                                                             std::vector<float>(left.size()));
    for (std::size_t start = 0; start < left.size(); start += static_cast<std::size_t>(blockLength))
    {
        const std::size_t length = std::min(left.size() - start, static_cast<std::size_t>(blockLength));
        const auto from = static_cast<long>(start);
        const auto to = static_cast<long>(start + length);
        CTestStreams in({std::vector<float>(left.begin() + from, left.begin() + to),
                         std::vector<float>(right.begin() + from, right.begin() + to)});
        CTestStreams out(2, static_cast<int>(length));
        Zelvo::Audio::DSP::CProcessBlock block;
        block.inputs = &in.Set();
        block.outputs = &out.Set();
        block.frames = static_cast<int>(length);
        filter.Process(block);
        std::copy(out[0].begin(), out[0].end(), output.first.begin() + from);
        std::copy(out[1].begin(), out[1].end(), output.second.begin() + from);
    }
    return output;
}

// A top-level mixer initialised at 48 kHz, with a value vector of its defaults to change.
template <class TMixer>
struct TMixerFixture
{
    TMixerFixture()
    {
        mixer.Initialize(Zelvo::Audio::DSP::CInitOptions(), 48000.0);
        values = DefaultValues(mixer);
    }

    void Set(int index, float value)
    {
        values[static_cast<std::size_t>(index)] = value;
        mixer.SetInputParamsValues(ToParams(values));
    }

    TMixer mixer;
    std::vector<float> values;
};

// Uniform noise in [-0.5, 0.5), the same for the same seed.
inline std::vector<float> TestNoise(int length, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> samples(static_cast<std::size_t>(length));
    for (float& sample : samples)
        sample = uniform(generator);
    return samples;
}

// What a chain's tail would be if its inner filters ran one after the other.
inline int SumOfInnerTails(const Zelvo::Audio::DSP::CAggregateFilter& chain)
{
    int sum = 0;
    for (int i = 0; i < chain.GetItemCount(); ++i)
        sum += chain.GetItem(i).GetFilter()->GetTailSize();
    return sum;
}

// The names of a description list, in order.
inline std::vector<std::string> DescriptionNames(const Zelvo::Audio::DSP::IFilter::IParamsInfo& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i).GetName());
    return names;
}

inline std::vector<std::string> CurveNames(const Zelvo::Audio::DSP::IFilter& filter)
{
    std::vector<std::string> names;
    for (int i = 0; i < filter.GetCurvesInfo().GetCount(); ++i)
        names.push_back(filter.GetCurvesInfo().GetAt(i).GetName());
    return names;
}

// The input names of a seven-band core over a strip with the given parameter names.
inline std::vector<std::string> SevenBandCoreInputNames(const std::vector<std::string>& stripParams)
{
    std::vector<std::string> names = {"Bands"};
    for (int k = 1; k <= 7; ++k)
    {
        const std::string prefix = "B" + std::to_string(k) + " ";
        for (const char* name : {"Bypass", "Mute", "Solo"})
            names.push_back(prefix + name);
        for (const std::string& name : stripParams)
            names.push_back(prefix + name);
        if (k < 7)
        {
            const std::string suffix = std::to_string(k) + "-" + std::to_string(k + 1);
            names.push_back("Freq " + suffix);
            names.push_back("Slope " + suffix);
        }
    }
    return names;
}

// The output names of a seven-band core over a strip with the given output names.
inline std::vector<std::string> SevenBandCoreOutputNames(const std::vector<std::string>& stripOutputs)
{
    std::vector<std::string> names;
    for (int k = 1; k <= 7; ++k)
        for (const std::string& name : stripOutputs)
            names.push_back("B" + std::to_string(k) + " " + name);
    return names;
}

inline std::vector<float> Impulse(int length)
{
    std::vector<float> impulse(static_cast<std::size_t>(length), 0.0f);
    impulse[0] = 1.0f;
    return impulse;
}

// |H| in dB at the bins 1 .. n/2 - 1 of an impulse response of power-of-two length n.
inline std::vector<double> MagnitudesdB(const std::vector<float>& response)
{
    const int n = static_cast<int>(response.size());
    std::vector<double> data(response.begin(), response.end());
    std::vector<int> work(static_cast<std::size_t>(std::sqrt(static_cast<double>(n))) + 2, 0);
    std::vector<double> table(static_cast<std::size_t>(n / 2));
    Zelvo::Audio::DSP::Algorithm::RealFFT(n, 1, data.data(), work.data(), table.data());
    std::vector<double> magnitudes;
    for (int k = 1; k < n / 2; ++k)
        magnitudes.push_back(10.0 * std::log10(data[2 * k] * data[2 * k] + data[2 * k + 1] * data[2 * k + 1]));
    return magnitudes;
}
