#include "Zelvo/Audio/DSP/CrossoverBank.h"

#include "Zelvo/Audio/DSP/Flush.h"

#include <cmath>
#include <limits>

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace {

// pi as single precision rounds it up: a w that compares below it lies below half the sample rate.
const float halfSampleRate = 3.14159265358979f;
const float designLimit = static_cast<float>(0.998 * 3.14159265358979323846);
const double tinyState = 1e-200;
const double restingState = 0x1p-226;
// The level a tail is measured from: +120 dB over full scale.
const double tailStart = 1e6;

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

// The samples of one stream: element t is data[t * stride].
struct CCursor
{
    float* data;
    int stride;

    float& operator[](int t) const { return data[t * stride]; }
};

CCursor Cursor(IAudioStream& stream)
{
    return CCursor{stream.GetData(), stream.GetStride()};
}

CCursor Cursor(const IAudioStream& stream)
{
    return CCursor{const_cast<float*>(stream.GetData()), stream.GetStride()};
}

// Steps 0 .. frames + stages - 2 of a wavefront of `stages` stages over frames samples: at step
// tau, stage k takes sample tau - k, so that it reads what stage k - 1 wrote one step before.
template <class TStage>
void RunWavefront(int stages, int frames, TStage stage)
{
    for (int tau = 0; tau < frames + stages - 1; ++tau)
    {
        const int first = tau - frames + 1 > 0 ? tau - frames + 1 : 0;
        const int last = tau < stages - 1 ? tau : stages - 1;
        for (int k = first; k <= last; ++k)
            stage(k, tau - k);
    }
}

void SplitBandsOfChannel(CCrossoverBank& bank, int count, CCursor remainder, const CCursor* band, int frames)
{
    bool paired[kMaxWavefront];
    for (int k = 0; k < count; ++k)
    {
        CCrossoverBank::CCrossover& c = bank.GetCrossover(k);
        paired[k] = c.lowPassAndAllPass.Load(c.lowPass1, c.allPass);
    }
    RunWavefront(count, frames, [&](int k, int t) {
        CCrossoverBank::CCrossover& c = bank.GetCrossover(k);
        float& r = remainder[t];
        if (!paired[k])
        {
            r = SplitSample(c, r, band[k][t]);
            return;
        }
        double lowPass;
        double allPass;
        c.lowPassAndAllPass.ProcessSample(r, lowPass, allPass);
        r = Remainder(c, lowPass, allPass, band[k][t]);
    });
    for (int k = 0; k < count; ++k)
    {
        CCrossoverBank::CCrossover& c = bank.GetCrossover(k);
        if (paired[k])
            c.lowPassAndAllPass.Store(c.lowPass1, c.allPass);
    }
}

void AddBandsOfChannel(CCrossoverBank& bank, int count, CCursor partial, const CCursor* band, int frames)
{
    const int compensated = bank.GetCompensationsInUse();
    RunWavefront(count - 1, frames, [&](int j, int t) {
        float& s = partial[t];
        if (j < compensated)
            s = FlushSubnormal(FlushSubnormal(static_cast<float>(bank.GetCompensation(j).ProcessSample(s))) + band[j + 1][t]);
        else
            s = FlushSubnormal(s + band[j + 1][t]);
    });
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

bool CCrossoverBank::ComeToRest()
{
    for (int k = 0; k < crossoversInUse; ++k)
    {
        const CCrossover& crossover = crossovers[static_cast<std::size_t>(k)];
        for (const CCascade* cascade : {&crossover.lowPass1, &crossover.lowPass2, &crossover.allPass})
            if (!cascade->IsStateBelow(restingState))
                return false;
    }
    for (int k = 0; k < compensationsInUse; ++k)
        if (!compensations[static_cast<std::size_t>(k)].IsStateBelow(restingState))
            return false;

    for (int k = 0; k < crossoversInUse; ++k)
    {
        CCrossover& crossover = crossovers[static_cast<std::size_t>(k)];
        for (CCascade* cascade : {&crossover.lowPass1, &crossover.lowPass2, &crossover.allPass})
            cascade->ClearStates();
    }
    for (int k = 0; k < compensationsInUse; ++k)
        compensations[static_cast<std::size_t>(k)].ClearStates();
    return true;
}

int CCrossoverBank::GetTailSize() const
{
    // Every cascade of a crossover, and the compensation that copies its allpass, has the poles of
    // its first low-pass.
    double slowest = 0.0;
    for (int k = 0; k < crossoversInUse; ++k)
    {
        const double radius = crossovers[static_cast<std::size_t>(k)].lowPass1.GetSlowestPoleRadius();
        if (!(radius <= slowest))
            slowest = radius;
    }
    if (slowest == 0.0)
        return 0;
    if (!(slowest < 1.0))
        return std::numeric_limits<int>::max();
    const double samples = 2.0 * std::ceil(std::log(restingState / tailStart) / std::log(slowest));
    return samples < static_cast<double>(std::numeric_limits<int>::max()) ? static_cast<int>(samples)
                                                                           : std::numeric_limits<int>::max();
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

namespace Zelvo {
namespace Audio {
namespace DSP {

void SplitBands(CCrossoverBanks banks, int channels, int count, IAudioStreams& work, IAudioStreams* const* bands,
                int frames)
{
    if (count > kMaxWavefront)
    {
        CFrequencyRamp steady;
        for (int k = 0; k < count; ++k)
            SplitBand(banks, channels, k, work, *bands[k], frames, steady);
        return;
    }
    CCursor band[kMaxWavefront];
    for (int c = 0; c < channels; ++c)
    {
        for (int k = 0; k < count; ++k)
            band[k] = Cursor(bands[k]->GetAt(c));
        SplitBandsOfChannel(*banks[c], count, Cursor(work.GetAt(c)), band, frames);
    }
}

void AddBands(CCrossoverBanks banks, int channels, int count, IAudioStreams& sum, const IAudioStreams* const* bands,
              int frames)
{
    if (count > kMaxWavefront + 1)
    {
        for (int j = 1; j < count; ++j)
            AddBand(banks, channels, j - 1, sum, *bands[j], frames);
        return;
    }
    CCursor band[kMaxWavefront + 1];
    for (int c = 0; c < channels; ++c)
    {
        if (sum.GetAt(c).GetData() == nullptr)
            continue;
        for (int j = 1; j < count; ++j)
            band[j] = Cursor(bands[j]->GetAt(c));
        AddBandsOfChannel(*banks[c], count, Cursor(sum.GetAt(c)), band, frames);
    }
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
