#include "Zelvo/Audio/DSP/CrossoverBank.h"

#include "Zelvo/Audio/DSP/Flush.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace {

// pi as single precision rounds it up: a w that compares below it lies below half the sample rate.
const float halfSampleRate = 3.14159265358979f;
const float designLimit = static_cast<float>(0.998 * 3.14159265358979323846);

// One sample through crossover c: stores the band sample and returns the remainder.
inline float SplitSample(CCrossoverBank::CCrossover& c, float input, float& band)
{
    const double x = input;
    const float b = FlushSubnormal(static_cast<float>(c.lowPass1.ProcessSample(x)));
    const float low = FlushSubnormal(static_cast<float>(c.lowPass2.ProcessSample(b)));
    const float a = FlushSubnormal(static_cast<float>(c.allPass.ProcessSample(x)));
    band = low;
    return FlushSubnormal(a - low);
}

// One partial sum and the band added to it, through the compensation when there is one.
inline float AddSample(CCrossoverBank::CCascade* compensation, float partial, float band)
{
    if (compensation != nullptr)
        partial = FlushSubnormal(static_cast<float>(compensation->ProcessSample(partial)));
    return FlushSubnormal(partial + band);
}

void SplitBandSteady(CCrossoverBanks banks, int channels, int index, IAudioStreams& signal, IAudioStreams& rest,
                     int frames)
{
    for (int c = 0; c < channels; ++c)
    {
        CCrossoverBank::CCrossover& crossover = banks[c]->GetCrossover(index);
        float* band = signal.GetAt(c).GetData();
        float* remainder = rest.GetAt(c).GetData();
        const int bandStride = signal.GetAt(c).GetStride();
        const int remainderStride = rest.GetAt(c).GetStride();
        for (int t = 0; t < frames; ++t)
        {
            float& sample = band[t * bandStride];
            remainder[t * remainderStride] = SplitSample(crossover, sample, sample);
        }
    }
}

// Channel 0 designs, the others copy, every second sample.
void SplitBandRamp(CCrossoverBanks banks, int channels, int index, IAudioStreams& signal, IAudioStreams& rest,
                   int frames, CFrequencyRamp& ramp)
{
    for (int t = 0; t < frames; ++t)
    {
        for (int c = 0; c < channels; ++c)
        {
            float& sample = signal.GetAt(c).GetData()[t * signal.GetAt(c).GetStride()];
            float& remainder = rest.GetAt(c).GetData()[t * rest.GetAt(c).GetStride()];
            remainder = SplitSample(banks[c]->GetCrossover(index), sample, sample);
        }
        for (int o = ramp.orders - 2; o >= 0; --o)
            ramp.w[o] += ramp.w[o + 1];
        if (t % 2 != 0)
        {
            banks[0]->Redesign(index, ramp.w[0]);
            for (int c = 1; c < channels; ++c)
                banks[c]->CopyCoefficients(index, *banks[0]);
        }
    }
}

} // namespace

float LimitDesignFrequency(float w)
{
    return w < halfSampleRate ? w : designLimit;
}

CCrossoverBank::CCrossoverBank(int maximumSlope, int bandCount)
    : crossovers(static_cast<std::size_t>(bandCount > 1 ? bandCount - 1 : 0), CCrossover(maximumSlope)),
      compensations(static_cast<std::size_t>(bandCount > 2 ? bandCount - 2 : 0), CCascade(maximumSlope)),
      crossoverCount(static_cast<int>(crossovers.size())), compensationCount(static_cast<int>(compensations.size())),
      crossoversInUse(crossoverCount), compensationsInUse(compensationCount)
{
}

void CCrossoverBank::SetActiveBands(int bands)
{
    crossoversInUse = bands - 1;
    if (crossoversInUse > crossoverCount)
        crossoversInUse = crossoverCount;
    if (crossoversInUse < 0)
        crossoversInUse = 0;
    compensationsInUse = bands - 2;
    if (compensationsInUse > compensationCount)
        compensationsInUse = compensationCount;
    if (compensationsInUse < 0)
        compensationsInUse = 0;
}

void CCrossoverBank::Design(int k, int order, float w)
{
    CCrossover& crossover = crossovers[static_cast<std::size_t>(k)];
    crossover.lowPass1.SetOrder(order);
    crossover.lowPass2.SetOrder(order);
    crossover.allPass.SetOrder(order);
    if (k >= 1)
        compensations[static_cast<std::size_t>(k - 1)].SetOrder(order);
    Redesign(k, w);
    if (k >= 1)
        compensations[static_cast<std::size_t>(k - 1)].CopyCoefficients(crossover.allPass);
}

void CCrossoverBank::Redesign(int k, float w)
{
    CCrossover& crossover = crossovers[static_cast<std::size_t>(k)];
    crossover.lowPass1.DesignLowPass(LimitDesignFrequency(w));
    crossover.allPass.DesignAllPass(crossover.lowPass1);
    crossover.lowPass2.CopyCoefficients(crossover.lowPass1);
}

void CCrossoverBank::CopyCoefficients(int k, const CCrossoverBank& source)
{
    CCrossover& target = crossovers[static_cast<std::size_t>(k)];
    const CCrossover& from = source.crossovers[static_cast<std::size_t>(k)];
    target.lowPass1.CopyCoefficients(from.lowPass1);
    target.lowPass2.CopyCoefficients(from.lowPass2);
    target.allPass.CopyCoefficients(from.allPass);
}

void CCrossoverBank::ResetNonFiniteStates()
{
    for (int k = 0; k < crossoversInUse; ++k)
    {
        CCrossover& crossover = crossovers[static_cast<std::size_t>(k)];
        crossover.lowPass1.ResetIfNotFinite();
        crossover.lowPass2.ResetIfNotFinite();
        crossover.allPass.ResetIfNotFinite();
    }
    for (int k = 0; k < compensationsInUse; ++k)
        compensations[static_cast<std::size_t>(k)].ResetIfNotFinite();
}

void SplitBand(CCrossoverBanks banks, int channels, int index, IAudioStreams& signal, IAudioStreams& rest, int frames,
               CFrequencyRamp& ramp)
{
    if (ramp.orders >= 2)
        SplitBandRamp(banks, channels, index, signal, rest, frames, ramp);
    else
        SplitBandSteady(banks, channels, index, signal, rest, frames);
}

void SplitBands(CCrossoverBank& bank, float* const* bands, int frames)
{
    const int crossovers = bank.GetCrossoversInUse();
    if (crossovers == 0)
        return;
    // Step s: crossover k on sample s - k, for the k whose sample lies in the block.
    for (int s = 0; s < frames + crossovers - 1; ++s)
    {
        const int first = s - frames + 1 > 0 ? s - frames + 1 : 0;
        const int last = s < crossovers - 1 ? s : crossovers - 1;
        for (int k = first; k <= last; ++k)
        {
            const int t = s - k;
            float& sample = bands[k][t];
            bands[k + 1][t] = SplitSample(bank.GetCrossover(k), sample, sample);
        }
    }
}

void SumBands(CCrossoverBank& bank, float* const* bands, int frames)
{
    const int count = bank.GetCrossoversInUse() + 1;
    const int compensated = bank.GetCompensationsInUse();
    // Step s: band j added on sample s - (j - 1), for the j whose sample lies in the block.
    for (int s = 0; s < frames + count - 2; ++s)
    {
        const int first = s - frames + 2 > 1 ? s - frames + 2 : 1;
        const int last = s + 1 < count - 1 ? s + 1 : count - 1;
        for (int j = first; j <= last; ++j)
        {
            const int t = s - (j - 1);
            CCrossoverBank::CCascade* compensation = j - 1 < compensated ? &bank.GetCompensation(j - 1) : nullptr;
            bands[j][t] = AddSample(compensation, bands[j - 1][t], bands[j][t]);
        }
    }
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
