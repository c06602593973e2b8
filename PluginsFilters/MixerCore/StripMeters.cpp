#include "MixerCore/StripMeters.h"

#include "Zelvo/Audio/DSP/CrossoverBank.h"
#include "Zelvo/Core/LookupTable.h"
#include "Zelvo/Math/FunctionsLibrary.h"

#include <cmath>
#include <cstdint>

namespace PluginsFilters {

namespace {

typedef Zelvo::Core::TLookupTable<float, Zelvo::Core::TLinearInterpolator<float, float>> CdBTable;

const CdBTable& LevelTable()
{
    static const CdBTable table(2048, &Zelvo::Math::FunctionsLibrary::TodB, Zelvo::Math::FunctionsLibrary::FromdB(-60.0f),
                                Zelvo::Math::FunctionsLibrary::FromdB(0.0f));
    return table;
}

const CdBTable& OverLevelTable()
{
    static const CdBTable table(2048, &Zelvo::Math::FunctionsLibrary::TodB, Zelvo::Math::FunctionsLibrary::FromdB(0.0f),
                                Zelvo::Math::FunctionsLibrary::FromdB(10.0f));
    return table;
}

// hold + trunc(3.5 release lengths), in 64 bits and saturated.
std::int64_t FollowerTail(int holdLength, int releaseLength)
{
    const std::int64_t fall =
        releaseLength > 0 ? static_cast<std::int64_t>(3.5f * static_cast<float>(releaseLength)) : 0;
    return static_cast<std::int64_t>(holdLength > 0 ? holdLength : 0) + fall;
}

// Vectors of W levels and of W counters.
template <int W>
struct TLaneTypes;

template <>
struct TLaneTypes<4>
{
    typedef float CLevels __attribute__((vector_size(16)));
    typedef int CCounts __attribute__((vector_size(16)));
};

template <>
struct TLaneTypes<8>
{
    typedef float CLevels __attribute__((vector_size(32)));
    typedef int CCounts __attribute__((vector_size(32)));
};

// TPeakEnvelopeFollower's channel state and settings, one follower in each of W lanes.
template <int W>
struct TFollowerLanes
{
    typedef typename TLaneTypes<W>::CLevels CLevels;
    typedef typename TLaneTypes<W>::CCounts CCounts;

    CLevels attack;
    CLevels release;
    CCounts holdLength;
    CLevels envelope;
    CCounts holdCounter;
    CCounts clip;

    template <class TFollower>
    void Load(int lane, const TFollower& follower, int channel)
    {
        const typename TFollower::CChannel state = follower.LoadChannel(channel);
        attack[lane] = follower.GetAttackCoefficient();
        release[lane] = follower.GetReleaseCoefficient();
        holdLength[lane] = follower.GetHoldTime();
        envelope[lane] = state.envelope;
        holdCounter[lane] = state.holdCounter;
        clip[lane] = state.clip ? -1 : 0;
    }

    template <class TFollower>
    void Store(int lane, TFollower& follower, int channel) const
    {
        follower.StoreChannel(channel, typename TFollower::CChannel{envelope[lane], holdCounter[lane], clip[lane] != 0});
    }

    // TPeakEnvelopeFollower::Step in every lane: the same operations in the same order. The input
    // comes by reference: this template is also compiled for the default instruction set, where a
    // 256-bit vector passed by value would change the calling convention.
    __attribute__((always_inline)) void Step(const CLevels& x)
    {
        const CLevels a = (CLevels)((CCounts)x & 0x7FFFFFFF);
        const CLevels attacked = (envelope - a) * attack + a;
        const CLevels released = (envelope - a) * release + a;
        const CCounts rising = a > envelope;
        const CCounts holding = holdCounter < holdLength;
        const CLevels next = rising ? attacked : (holding ? envelope : released);
        holdCounter = rising ? CCounts{} : (holding ? holdCounter + 1 : holdCounter);
        clip = clip | (a > 1.0f);
        // FlushSubnormal: exponent bits all zero give +0.
        const CCounts bits = (CCounts)next;
        envelope = (CLevels)(bits & ((bits & 0x7FFFFFFF) >= 0x00800000));
    }
};

// Four meters make one SSE2 vector; two vectors (one with AVX2) run side by side.
constexpr int kWidth = 4;
constexpr int kVectors = 2;
constexpr int kLanes = kWidth * kVectors;

// The noted blocks (frames long) of lanes meter channels in V vectors of W lanes.
template <int W, int V>
__attribute__((always_inline)) inline void MeterLanes(CNotedMeterBlock* const* lane, int lanes, int frames)
{
    typedef TFollowerLanes<W> CLanes;
    static const float silence = 0.0f;
    CLanes peak[V] = {};
    CLanes hold[V] = {};
    typename CLanes::CLevels maximum[V] = {};
    const float* samples[V * W];
    int strides[V * W];
    for (int l = 0; l < V * W; ++l)
    {
        samples[l] = l < lanes ? lane[l]->samples : &silence;
        strides[l] = l < lanes ? lane[l]->stride : 0;
        if (l < lanes)
        {
            peak[l / W].Load(l % W, *lane[l]->peak, lane[l]->channel);
            hold[l / W].Load(l % W, *lane[l]->hold, lane[l]->channel);
            maximum[l / W][l % W] = lane[l]->peak->GetMax(lane[l]->channel);
        }
    }
    for (int t = 0; t < frames; ++t)
    {
        for (int v = 0; v < V; ++v)
        {
            typename CLanes::CLevels x;
            for (int i = 0; i < W; ++i)
                x[i] = samples[v * W + i][t * strides[v * W + i]];
            peak[v].Step(x);
            maximum[v] = peak[v].envelope > maximum[v] ? peak[v].envelope : maximum[v];
            hold[v].Step(peak[v].envelope);
        }
    }
    for (int l = 0; l < lanes; ++l)
    {
        peak[l / W].Store(l % W, *lane[l]->peak, lane[l]->channel);
        lane[l]->peak->StoreMax(lane[l]->channel, maximum[l / W][l % W]);
        hold[l / W].Store(l % W, *lane[l]->hold, lane[l]->channel);
        lane[l]->samples = nullptr;
    }
}

// Up to kWidth blocks in one vector of kWidth lanes, more (up to kLanes) in V vectors.
template <int V>
__attribute__((always_inline)) inline void MeterAllLanes(CNotedMeterBlock* const* lane, int lanes, int frames)
{
    if (lanes <= kWidth)
        MeterLanes<kWidth, 1>(lane, lanes, frames);
    else
        MeterLanes<kLanes / V, V>(lane, lanes, frames);
}

// MeterAllLanes in the instruction set of the crossover lanes. With AVX2 all eight meters share
// one register of each kind, and so few registers leave the states out of memory; SSE2 takes
// two. The values are the same either way.
__attribute__((target("avx2"))) void MeterLanesAvx2(CNotedMeterBlock* const* lane, int lanes, int frames)
{
    MeterAllLanes<1>(lane, lanes, frames);
}

// The same with AVX-512's registers.
__attribute__((target(ZELVO_LANES_AVX512_TARGET))) void MeterLanesAvx512(CNotedMeterBlock* const* lane, int lanes,
                                                                          int frames)
{
    MeterAllLanes<1>(lane, lanes, frames);
}

void MeterLanesSse2(CNotedMeterBlock* const* lane, int lanes, int frames)
{
    MeterAllLanes<kVectors>(lane, lanes, frames);
}

} // namespace

void MeterNotedBlocks(CNotedMeterBlock* const* blocks, int count)
{
    CNotedMeterBlock* lane[kLanes];
    int lanes = 0;
    int frames = 0;
    for (int i = 0; i <= count; ++i)
    {
        // Blocks as long as the first one go into the lanes; the others alone.
        CNotedMeterBlock* const block = i < count ? blocks[i] : nullptr;
        if (block != nullptr && block->IsNoted())
        {
            if (lanes == 0)
                frames = block->frames;
            if (block->frames == frames)
                lane[lanes++] = block;
            else
                block->Meter();
        }
        if (lanes < kLanes && i < count)
            continue;
        if (lanes == 1)
        {
            lane[0]->Meter();
        }
        else if (lanes == 2)
        {
            CNotedMeterBlock::MeterSideBySide(*lane[0], *lane[1]);
        }
        else if (lanes > 0)
        {
            switch (Zelvo::Audio::DSP::GetLaneInstructions())
            {
            case Zelvo::Audio::DSP::ELaneInstructions::eAvx512: MeterLanesAvx512(lane, lanes, frames); break;
            case Zelvo::Audio::DSP::ELaneInstructions::eAvx2: MeterLanesAvx2(lane, lanes, frames); break;
            case Zelvo::Audio::DSP::ELaneInstructions::eSse2: MeterLanesSse2(lane, lanes, frames); break;
            }
        }
        lanes = 0;
    }
}

float MeterLevelTodB(float level)
{
    return LevelTable().Interpolate(level);
}

float MeterOverLevelTodB(float level)
{
    return OverLevelTable().Interpolate(level);
}

CStripMeters::CStripMeters(const CStripMeters& other) : peak(other.peak), hold(other.hold)
{
    Reset();
    peak.ResetMax();
    peak.ResetClip();
    hold.ResetClip();
}

void CStripMeters::Configure(double fs)
{
    if (!Zelvo::Audio::DSP::IsUsableSampleRate(fs))
        fs = 0.0;
    hold.SetHoldTime(Zelvo::Audio::DSP::TruncateToInt(1.5 * fs + 0.5));
    hold.SetReleaseTime(static_cast<float>(0.8 * fs));
    hold.SetAttackTime(0.0f);
    peak.SetHoldTime(0);
    peak.SetReleaseTime(static_cast<float>(0.6 * fs));
    peak.SetAttackTime(0.0f);
    // The dB tables are made here, off the audio thread, rather than on the first reading.
    LevelTable();
    OverLevelTable();
}

void CStripMeters::Reset()
{
    peak.Reset();
    hold.Reset();
}

void CStripMeters::RecoverIfNotFinite()
{
    if (!std::isfinite(peak.GetEnvelope(0)) || !std::isfinite(hold.GetEnvelope(0)))
        Reset();
}

int CStripMeters::GetTailSize() const
{
    const std::int64_t peakTail = FollowerTail(peak.GetHoldTime(), peak.GetReleaseTime());
    const std::int64_t holdTail = FollowerTail(hold.GetHoldTime(), hold.GetReleaseTime());
    const std::int64_t tail = peakTail > holdTail ? peakTail : holdTail;
    return tail < INT32_MAX ? static_cast<int>(tail) : INT32_MAX;
}

float CStripMeters::GetPeakdB() const
{
    return MeterLevelTodB(peak.GetEnvelope(0));
}

float CStripMeters::GetPeakHolddB() const
{
    return MeterLevelTodB(hold.GetEnvelope(0));
}

float CStripMeters::GetMaxPeakdB() const
{
    const float maximum = peak.GetMax(0);
    return maximum > 1.0f ? MeterOverLevelTodB(maximum) : MeterLevelTodB(maximum);
}

} // namespace PluginsFilters
