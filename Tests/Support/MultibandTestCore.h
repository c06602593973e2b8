#pragma once

// What the multiband tests share: a concrete core over the test strip, parameter vectors built
// from a core's defaults, and the magnitude response of an impulse response.

#include "Zelvo/Audio/DSP/FFT.h"
#include "Zelvo/Audio/DSP/MultibandFromFilterBase.h"

#include "Support/TestStreams.h"
#include "Support/TestStrip.h"

#include <cmath>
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
