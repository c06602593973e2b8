#include "Zelvo/Audio/DSP/CrossoverBank.h"

#include "Zelvo/Audio/DSP/Flush.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace {

// pi as single precision rounds it up: a w that compares below it lies below half the sample rate.
const float halfSampleRate = 3.14159265358979f;
const float designLimit = static_cast<float>(0.998 * 3.14159265358979323846);
const double tinyState = 1e-200;

// The low band (the second low-pass on the first one's output) and the remainder (the allpass
// minus the low band) of one sample, from the outputs of the first low-pass and the allpass.
inline float Remainder(CCrossoverBank::CCrossover& c, double lowPass, double allPass, float& band)
{
    const float b = FlushSubnormal(static_cast<float>(lowPass));
    const float low = FlushSubnormal(static_cast<float>(c.lowPass2.ProcessSample(b)));
    const float a = FlushSubnormal(static_cast<float>(allPass));
    band = low;
    return FlushSubnormal(a - low);
}

// One sample through crossover c, each cascade on its own: stores the band sample and returns
// the remainder.
inline float SplitSample(CCrossoverBank::CCrossover& c, float input, float& band)
{
    const double x = input;
    const double lowPass = c.lowPass1.ProcessSample(x);
    return Remainder(c, lowPass, c.allPass.ProcessSample(x), band);
}

// Steady coefficients: channel by channel, the first low-pass and the allpass side by side.
void SplitBandSteady(CCrossoverBanks banks, int channels, int index, IAudioStreams& work, IAudioStreams& band,
                     int frames)
{
    for (int c = 0; c < channels; ++c)
    {
        CCrossoverBank::CCrossover& crossover = banks[c]->GetCrossover(index);
        float* remainder = work.GetAt(c).GetData();
        float* low = band.GetAt(c).GetData();
        const int remainderStride = work.GetAt(c).GetStride();
        const int lowStride = band.GetAt(c).GetStride();
        Algorithm::TCascadePair<float>& pair = crossover.lowPassAndAllPass;
        if (!pair.Load(crossover.lowPass1, crossover.allPass))
        {
            for (int t = 0; t < frames; ++t)
                remainder[t * remainderStride] = SplitSample(crossover, remainder[t * remainderStride], low[t * lowStride]);
            continue;
        }
        for (int t = 0; t < frames; ++t)
        {
            double lowPass;
            double allPass;
            pair.ProcessSample(remainder[t * remainderStride], lowPass, allPass);
            remainder[t * remainderStride] = Remainder(crossover, lowPass, allPass, low[t * lowStride]);
        }
        pair.Store(crossover.lowPass1, crossover.allPass);
    }
}

// Channel 0 designs, the others copy, every second sample.
void SplitBandRamp(CCrossoverBanks banks, int channels, int index, IAudioStreams& work, IAudioStreams& band,
                   int frames, CFrequencyRamp& ramp)
{
    for (int t = 0; t < frames; ++t)
    {
        for (int c = 0; c < channels; ++c)
        {
            float& remainder = work.GetAt(c).GetData()[t * work.GetAt(c).GetStride()];
            float& low = band.GetAt(c).GetData()[t * band.GetAt(c).GetStride()];
            remainder = SplitSample(banks[c]->GetCrossover(index), remainder, low);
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

void SettleCascade(CCrossoverBank::CCascade& cascade)
{
    if (!cascade.ResetIfNotFinite())
        cascade.ClearTinyStates(tinyState);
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

void CCrossoverBank::SettleStates()
{
    for (int k = 0; k < crossoversInUse; ++k)
    {
        CCrossover& crossover = crossovers[static_cast<std::size_t>(k)];
        for (CCascade* cascade : {&crossover.lowPass1, &crossover.lowPass2, &crossover.allPass})
            SettleCascade(*cascade);
    }
    for (int k = 0; k < compensationsInUse; ++k)
        SettleCascade(compensations[static_cast<std::size_t>(k)]);
}

void SplitBand(CCrossoverBanks banks, int channels, int index, IAudioStreams& work, IAudioStreams& band, int frames,
               CFrequencyRamp& ramp)
{
    if (ramp.orders >= 2)
        SplitBandRamp(banks, channels, index, work, band, frames, ramp);
    else
        SplitBandSteady(banks, channels, index, work, band, frames);
}

void AddBand(CCrossoverBanks banks, int channels, int index, IAudioStreams& sum, const IAudioStreams& band,
             int frames)
{
    for (int c = 0; c < channels; ++c)
    {
        float* partial = sum.GetAt(c).GetData();
        if (partial == nullptr)
            continue;
        const float* added = band.GetAt(c).GetData();
        const int sumStride = sum.GetAt(c).GetStride();
        const int bandStride = band.GetAt(c).GetStride();
        CCrossoverBank& bank = *banks[c];
        if (index < bank.GetCompensationsInUse())
        {
            CCrossoverBank::CCascade& compensation = bank.GetCompensation(index);
            for (int t = 0; t < frames; ++t)
            {
                float& s = partial[t * sumStride];
                const float aligned = FlushSubnormal(static_cast<float>(compensation.ProcessSample(s)));
                s = FlushSubnormal(aligned + added[t * bandStride]);
            }
        }
        else
        {
            for (int t = 0; t < frames; ++t)
            {
                float& s = partial[t * sumStride];
                s = FlushSubnormal(s + added[t * bandStride]);
            }
        }
    }
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
