#include "Zelvo/Audio/DSP/CrossoverBank.h"

#include "Zelvo/Audio/DSP/Flush.h"

#include <atomic>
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

// The same for a stream whose samples lie side by side (the middle of a wavefront runs on such).
struct CContiguous
{
    float* data;

    float& operator[](int t) const { return data[t]; }
};

CCursor Cursor(IAudioStream& stream)
{
    return CCursor{stream.GetData(), stream.GetStride()};
}

CCursor Cursor(const IAudioStream& stream)
{
    return CCursor{const_cast<float*>(stream.GetData()), stream.GetStride()};
}

// The stages a cascade takes in a lane: its sections and its first-order stage.
int LaneStages(const CCrossoverBank::CCascade& cascade)
{
    return cascade.GetSectionCount() + (cascade.HasOddStage() ? 1 : 0);
}

// Whether main and the first count streams of others have stride 1; if so, the latter as
// contiguous streams.
bool Contiguous(CCursor main, const CCursor* others, int count, CContiguous* contiguous)
{
    if (main.stride != 1)
        return false;
    for (int k = 0; k < count; ++k)
    {
        if (others[k].stride != 1 && others[k].data != nullptr)
            return false;
        contiguous[k] = CContiguous{others[k].data};
    }
    return true;
}

ELaneInstructions LargestLaneInstructions()
{
    for (ELaneInstructions set : {ELaneInstructions::eAvx512, ELaneInstructions::eAvx2})
        if (ProcessorHasLaneInstructions(set))
            return set;
    return ELaneInstructions::eSse2;
}

std::atomic<int>& LaneInstructions()
{
    static std::atomic<int> instructions(static_cast<int>(LargestLaneInstructions()));
    return instructions;
}

// A wavefront runs in chunks of kChunk samples: at step c, crossover (or summing stage) k takes
// chunk c - k, which crossover k - 1 finished at the step before. The stages of one step do not
// wait for each other, so they share the lanes; a stage takes part from its first chunk to its
// last and its lanes are cleared (giving zeros) before and after.
const int kChunk = Algorithm::CSectionLanes::kRows;

// The stages k of count that have a chunk at step c of a wavefront over `chunks` chunks.
struct CActive
{
    CActive(int c, int chunks, int count)
        : first(c - chunks + 1 > 0 ? c - chunks + 1 : 0), last(c < count - 1 ? c : count - 1)
    {
    }

    bool Contains(int k) const { return k >= first && k <= last; }

    int first;
    int last;
};

// The vectors of `lanes` lanes (CSectionLanes::Run's idle bits) in which no lane belongs to a
// stage with a chunk at this step (lane l belongs to stage owner(l)): lanes of stages without a
// chunk hold zero state and take zeros.
template <class COwner>
unsigned IdleVectors(int lanes, const CActive& active, COwner owner)
{
    const int width = Algorithm::CSectionLanes::kWidth;
    unsigned idle = 0;
    for (int v = 0; v * width < lanes; ++v)
    {
        bool busy = false;
        for (int l = v * width; l < (v + 1) * width && l < lanes; ++l)
            busy = busy || active.Contains(owner(l));
        if (!busy)
            idle |= 1u << v;
    }
    return idle;
}

// The lanes' share of a split or a sum: every sample of chunks 0 .. chunks - 1 of the signal.
struct CLaneJob
{
    CCrossoverBank* bank;
    int count;
    // The stages of a sum that run through a compensation.
    int compensated;
    // The remainder being split, or the partial sum.
    CContiguous signal;
    const CContiguous* band;
    int chunks;
    // Of a split: the stage of the split lanes at which the second low-passes follow the first
    // ones in their lanes, or 0 when they run in lanes of their own.
    int lowStage;
};

// The split lanes hold the first low-passes in lanes 0 .. count - 1 and the allpasses after them,
// so that the low-passes' outputs keep their lane numbers in the second low-passes' lanes.
int AllPassLane(int count, int k)
{
    return count + k;
}

void LoadCrossover(CCrossoverBank& bank, int count, int k, int lowStage)
{
    const CCrossoverBank::CCrossover& c = bank.GetCrossover(k);
    Algorithm::CSectionLanes& split = bank.GetSplitLanes();
    split.Load(k, c.lowPass1);
    split.Load(AllPassLane(count, k), c.allPass);
    if (lowStage > 0)
        split.Load(k, c.lowPass2, lowStage);
    else
        bank.GetLowLanes().Load(k, c.lowPass2);
}

void StoreCrossover(CCrossoverBank& bank, int count, int k, int lowStage)
{
    CCrossoverBank::CCrossover& c = bank.GetCrossover(k);
    Algorithm::CSectionLanes& split = bank.GetSplitLanes();
    Algorithm::CSectionLanes& low = bank.GetLowLanes();
    split.Store(k, c.lowPass1);
    split.Store(AllPassLane(count, k), c.allPass);
    if (lowStage > 0)
    {
        split.Store(k, c.lowPass2, lowStage);
    }
    else
    {
        low.Store(k, c.lowPass2);
        low.ClearLane(k);
    }
    split.ClearLane(k);
    split.ClearLane(AllPassLane(count, k));
}

template <int Registers>
__attribute__((always_inline)) inline void RunSplitLanes(const CLaneJob& job)
{
    CCrossoverBank& bank = *job.bank;
    Algorithm::CSectionLanes& split = bank.GetSplitLanes();
    Algorithm::CSectionLanes& low = bank.GetLowLanes();
    float* signal[kMaxWavefront];
    float* band[kMaxWavefront];
    for (int c = 0; c < job.chunks + job.count - 1; ++c)
    {
        const CActive active(c, job.chunks, job.count);
        if (c < job.count)
            LoadCrossover(bank, job.count, c, job.lowStage);
        for (int k = 0; k < job.count; ++k)
        {
            signal[k] = active.Contains(k) ? &job.signal[(c - k) * kChunk] : nullptr;
            band[k] = active.Contains(k) ? &job.band[k][(c - k) * kChunk] : nullptr;
        }
        split.LoadLanes(0, job.count, signal, AllPassLane(job.count, 0));
        // At the first and last steps of a block some crossovers have no chunk yet or any more.
        const int count = job.count;
        const unsigned idle = IdleVectors(2 * count, active, [count](int l) { return l < count ? l : l - count; });
        if (job.lowStage > 0)
        {
            // The first low-passes' rounded outputs go on through the second ones; the allpasses'
            // lanes pass through identity sections there.
            split.Run<Registers>(kChunk, true, idle, job.lowStage - 1);
        }
        else
        {
            split.Run<Registers>(kChunk, true, idle);
            // The second low-passes take the first ones' outputs where they are; the allpasses'
            // lanes in their vectors pass through.
            low.RunOn<Registers>(split.GetRows(), kChunk, true, IdleVectors(count, active, [](int l) { return l; }));
        }
        split.ReadLanes(0, job.count, band);
        // The allpasses' outputs take the place of the remainder they were made of, which then
        // loses the band.
        split.ReadLanes(AllPassLane(job.count, 0), job.count, signal);
        for (int k = active.first; k <= active.last; ++k)
            for (int t = 0; t < kChunk; ++t)
                signal[k][t] = FlushSubnormal(signal[k][t] - band[k][t]);
        if (c - active.first == job.chunks - 1)
            StoreCrossover(bank, job.count, active.first, job.lowStage);
    }
}

__attribute__((target(ZELVO_LANES_AVX512_TARGET))) void RunSplitLanesAvx512(const CLaneJob& job)
{
    RunSplitLanes<32>(job);
}

__attribute__((target("avx2"))) void RunSplitLanesAvx2(const CLaneJob& job)
{
    RunSplitLanes<16>(job);
}

void RunSplitLanesSse2(const CLaneJob& job)
{
    RunSplitLanes<16>(job);
}

// Shapes the lanes for a split of count crossovers and sets lowStage (CLaneJob); false when they
// do not fit. Cascades of one stage wait on each sample's recursion more than they compute: the
// second low-passes then follow the first ones in the same lanes, so that one pass over a chunk
// overlaps the two recursions (the allpasses' lanes waste a stage, which costs less than a pass).
bool ConfigureSplitLanes(CCrossoverBank& bank, int count, int& lowStage)
{
    int stages = 0;
    for (int k = 0; k < count; ++k)
        stages = LaneStages(bank.GetCrossover(k).lowPass1) > stages ? LaneStages(bank.GetCrossover(k).lowPass1) : stages;
    lowStage = stages == 1 ? 1 : 0;
    if (lowStage > 0)
        return bank.GetSplitLanes().Configure(AllPassLane(count, count), 2 * stages);
    return bank.GetSplitLanes().Configure(AllPassLane(count, count), stages) &&
           bank.GetLowLanes().Configure(count, stages);
}

void SplitBandsOfChannel(CCrossoverBank& bank, int count, CCursor remainder, const CCursor* band, int frames)
{
    const auto split = [&](int k, int t) { remainder[t] = SplitSample(bank.GetCrossover(k), remainder[t], band[k][t]); };
    const int chunks = frames / kChunk;
    CContiguous contiguous[kMaxWavefront];
    int done = 0;
    int lowStage = 0;
    if (chunks > 0 && Contiguous(remainder, band, count, contiguous) && ConfigureSplitLanes(bank, count, lowStage))
    {
        const CLaneJob job{&bank, count, 0, CContiguous{remainder.data}, contiguous, chunks, lowStage};
        switch (GetLaneInstructions())
        {
        case ELaneInstructions::eAvx512: RunSplitLanesAvx512(job); break;
        case ELaneInstructions::eAvx2: RunSplitLanesAvx2(job); break;
        case ELaneInstructions::eSse2: RunSplitLanesSse2(job); break;
        }
        done = chunks * kChunk;
    }
    for (int k = 0; k < count; ++k)
        for (int t = done; t < frames; ++t)
            split(k, t);
}

template <int Registers>
__attribute__((always_inline)) inline void RunSumLanes(const CLaneJob& job)
{
    CCrossoverBank& bank = *job.bank;
    Algorithm::CSectionLanes& lanes = bank.GetCompensationLanes();
    float* partial[kMaxWavefront];
    for (int c = 0; c < job.chunks + job.count - 1; ++c)
    {
        const CActive active(c, job.chunks, job.count);
        if (c < job.compensated)
            lanes.Load(c, bank.GetCompensation(c));
        for (int j = 0; j < job.count; ++j)
            partial[j] = active.Contains(j) ? &job.signal[(c - j) * kChunk] : nullptr;
        lanes.LoadLanes(0, job.compensated, partial);
        lanes.Run<Registers>(kChunk, true, IdleVectors(job.compensated, active, [](int j) { return j; }));
        // The compensations' outputs take the place of the partial sums they were made of.
        lanes.ReadLanes(0, job.compensated, partial);
        for (int j = active.first; j <= active.last; ++j)
        {
            const float* const added = &job.band[j + 1][(c - j) * kChunk];
            for (int t = 0; t < kChunk; ++t)
                partial[j][t] = FlushSubnormal(partial[j][t] + added[t]);
        }
        const int ending = active.first;
        if (c - ending == job.chunks - 1 && ending < job.compensated)
        {
            lanes.Store(ending, bank.GetCompensation(ending));
            lanes.ClearLane(ending);
        }
    }
}

__attribute__((target(ZELVO_LANES_AVX512_TARGET))) void RunSumLanesAvx512(const CLaneJob& job)
{
    RunSumLanes<32>(job);
}

__attribute__((target("avx2"))) void RunSumLanesAvx2(const CLaneJob& job)
{
    RunSumLanes<16>(job);
}

void RunSumLanesSse2(const CLaneJob& job)
{
    RunSumLanes<16>(job);
}

void AddBandsOfChannel(CCrossoverBank& bank, int count, CCursor partial, const CCursor* band, int frames)
{
    const int stages = count - 1;
    const int compensated = bank.GetCompensationsInUse() < stages ? bank.GetCompensationsInUse() : stages;
    const auto add = [&](int j, int t) {
        float& s = partial[t];
        if (j < compensated)
            s = FlushSubnormal(FlushSubnormal(static_cast<float>(bank.GetCompensation(j).ProcessSample(s))) + band[j + 1][t]);
        else
            s = FlushSubnormal(s + band[j + 1][t]);
    };
    int depth = 0;
    for (int j = 0; j < compensated; ++j)
        depth = LaneStages(bank.GetCompensation(j)) > depth ? LaneStages(bank.GetCompensation(j)) : depth;
    const int chunks = frames / kChunk;
    CContiguous contiguous[kMaxWavefront + 1];
    int done = 0;
    if (stages > 0 && chunks > 0 && Contiguous(partial, band, count, contiguous) &&
        bank.GetCompensationLanes().Configure(compensated, depth))
    {
        const CLaneJob job{&bank, stages, compensated, CContiguous{partial.data}, contiguous, chunks, 0};
        switch (GetLaneInstructions())
        {
        case ELaneInstructions::eAvx512: RunSumLanesAvx512(job); break;
        case ELaneInstructions::eAvx2: RunSumLanesAvx2(job); break;
        case ELaneInstructions::eSse2: RunSumLanesSse2(job); break;
        }
        done = chunks * kChunk;
    }
    for (int j = 0; j < stages; ++j)
        for (int t = done; t < frames; ++t)
            add(j, t);
}

void SettleCascade(CCrossoverBank::CCascade& cascade)
{
    if (!cascade.ResetIfNotFinite())
        cascade.ClearTinyStates(tinyState);
}

} // namespace

ELaneInstructions GetLaneInstructions()
{
    return static_cast<ELaneInstructions>(LaneInstructions().load(std::memory_order_relaxed));
}

bool ProcessorHasLaneInstructions(ELaneInstructions instructions)
{
    switch (instructions)
    {
    case ELaneInstructions::eSse2: return true;
    case ELaneInstructions::eAvx2: return __builtin_cpu_supports("avx2");
    case ELaneInstructions::eAvx512:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512bw");
    }
    return false;
}

bool SetLaneInstructions(ELaneInstructions instructions)
{
    if (!ProcessorHasLaneInstructions(instructions))
        return false;
    LaneInstructions().store(static_cast<int>(instructions), std::memory_order_relaxed);
    return true;
}

float LimitDesignFrequency(float w)
{
    return w < halfSampleRate ? w : designLimit;
}

CCrossoverBank::CCrossoverBank(int maximumSlope, int bandCount)
    : crossovers(static_cast<std::size_t>(bandCount > 1 ? bandCount - 1 : 0), CCrossover(maximumSlope)),
      compensations(static_cast<std::size_t>(bandCount > 2 ? bandCount - 2 : 0), CCascade(maximumSlope)),
      crossoverCount(static_cast<int>(crossovers.size())), compensationCount(static_cast<int>(compensations.size())),
      crossoversInUse(crossoverCount), compensationsInUse(compensationCount),
      splitLanes(2 * crossoverCount, maximumSlope / 2 + 1), lowLanes(crossoverCount, maximumSlope / 2 + 1),
      compensationLanes(compensationCount, maximumSlope / 2 + 1)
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
    // With few crossovers most lanes would idle: each crossover on its own is faster then.
    if (count > kMaxWavefront || count < 3)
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
    if (count > kMaxWavefront + 1 || count < 4)
    {
        for (int j = 1; j < count; ++j)
            AddBand(banks, channels, j - 1, sum, *bands[j], frames);
        return;
    }
    // Band 0 is in the sum already.
    CCursor band[kMaxWavefront + 1];
    band[0] = CCursor{nullptr, 0};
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
