#pragma once

// Peak envelope followers of the level meters. TPeakEnvelopeFollower follows the absolute value of
// a multi-channel signal one frame (one sample per channel) at a time, with an attack, a hold and a
// release, and remembers per channel whether a sample went above full scale (exactly 1.0 does
// not count). TMemPeakEnvelopeFollower also remembers the largest envelope per channel.
//
// Times are in samples: with attack time T the gap between a constant input above the envelope
// and the envelope shrinks to a tenth in T samples; with release time T (or release speed 1/T) the
// envelope of a silent input falls by 20 dB in T samples once the hold has run out. The release
// moves the envelope towards the input, never below it.
//
// Meters chain two followers: stage 1 follows the signal (peak, maximum, clip), stage 2 follows
// stage 1's envelopes with a long hold and a slow release (peak hold). An owner's tail is
// hold length + release length x (level span in dB) / 20.
//
// The owner configures a follower when its times change; the exponentials run only then. Frames
// cost a few float operations per channel and allocate nothing; envelopes that fall to subnormal
// values become +0. Clip flags and maxima survive Reset. No locks: one audio thread uses it.

#include "Zelvo/Audio/DSP/Flush.h"
#include "Zelvo/Audio/DSP/ParamLimits.h"
#include "Zelvo/Core/DynamicVector.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class T>
class TPeakEnvelopeFollower
{
public:
    // A count of 0 or less makes a follower without channels, on which every operation does nothing.
    explicit TPeakEnvelopeFollower(int channels)
        : channelCount(channels > 0 ? channels : 0),
          holdCounters(channelCount), envelopes(channelCount), clips(channelCount)
    {
        for (int c = 0; c < channelCount; ++c)
        {
            holdCounters[c] = 0;
            envelopes[c] = T(0);
            clips[c] = 0;
        }
    }

    TPeakEnvelopeFollower(const TPeakEnvelopeFollower&) = default;
    TPeakEnvelopeFollower& operator=(const TPeakEnvelopeFollower&) = default;
    virtual ~TPeakEnvelopeFollower() = default;

    // 0 samples: instant attack.
    void SetAttackTime(float samples) { attackCoefficient = TimeToCoefficient(samples); }

    // 0 samples: the envelope drops to the input at once.
    void SetReleaseTime(float samples)
    {
        releaseCoefficient = TimeToCoefficient(samples);
        releaseLength = TruncateToInt(samples);
    }

    // rate in decades (20 dB) per sample; 0 holds the envelope for ever.
    void SetReleaseSpeed(float rate)
    {
        static const double minusLn10 = -std::log(10.0);
        if (rate == 0.0f)
        {
            releaseLength = 0;
            releaseCoefficient = T(1);
            return;
        }
        releaseLength = TruncateToInt(1.0f / rate);
        releaseCoefficient = static_cast<T>(std::exp(static_cast<double>(rate) * minusLn10));
    }

    void SetHoldTime(int samples) { holdLength = samples; }

    // The running state of one channel. An owner that meters a block of one channel keeps it in
    // local variables (LoadChannel, Step for each sample, StoreChannel): the values are the same
    // as ProcessFrame's, without the memory traffic and the branches a noisy signal mispredicts.
    struct CChannel
    {
        T envelope;
        int holdCounter;
        bool clip;
    };

    CChannel LoadChannel(int channel) const
    {
        return CChannel{envelopes[channel], holdCounters[channel], clips[channel] != 0};
    }

    void StoreChannel(int channel, const CChannel& state)
    {
        envelopes[channel] = state.envelope;
        holdCounters[channel] = state.holdCounter;
        clips[channel] = state.clip ? 1 : 0;
    }

    // One sample x through a channel's state.
    void Step(CChannel& state, T x) const
    {
        const T a = std::fabs(x);
        // Both candidates are computed, so that the choice is a selection, not a jump.
        const T attacked = (state.envelope - a) * attackCoefficient + a;
        const T released = (state.envelope - a) * releaseCoefficient + a;
        const bool rising = a > state.envelope;
        const bool holding = state.holdCounter < holdLength;
        const T envelope = rising ? attacked : holding ? state.envelope : released;
        state.holdCounter = rising ? 0 : holding ? state.holdCounter + 1 : state.holdCounter;
        state.clip = state.clip || a > T(1);
        state.envelope = FlushSubnormal(envelope);
    }

    // frame holds one value per channel.
    void ProcessFrame(const T* frame)
    {
        for (int c = 0; c < channelCount; ++c)
        {
            CChannel state = LoadChannel(c);
            Step(state, frame[c]);
            StoreChannel(c, state);
        }
    }

    // Envelopes and hold counters back to 0; clip flags, maxima and settings stay.
    void Reset()
    {
        for (int c = 0; c < channelCount; ++c)
        {
            envelopes[c] = T(0);
            holdCounters[c] = 0;
        }
    }

    void ResetClip()
    {
        for (int c = 0; c < channelCount; ++c)
            clips[c] = 0;
    }

    T GetEnvelope(int channel) const { return envelopes[channel]; }
    bool GetClip(int channel) const { return clips[channel] != 0; }
    int GetHoldTime() const { return holdLength; }
    // The release length in samples.
    int GetReleaseTime() const { return releaseLength; }
    int GetChannelsCount() const { return channelCount; }
    T GetAttackCoefficient() const { return attackCoefficient; }
    T GetReleaseCoefficient() const { return releaseCoefficient; }

protected:
    int channelCount;

private:
    static T TimeToCoefficient(float samples)
    {
        static const double minusLn10 = -std::log(10.0);
        return samples == 0.0f ? T(0) : static_cast<T>(std::exp(minusLn10 / static_cast<double>(samples)));
    }

    typedef Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier> CCounters;
    typedef Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TMemoryCopier> CLevels;
    typedef Core::TDynamicVector<unsigned char, Core::CStepGrowthStrategy, Core::TMemoryCopier> CFlags;

    T releaseCoefficient = T(0);
    T attackCoefficient = T(0);
    int holdLength = 0;
    int releaseLength = 0;
    CCounters holdCounters;
    CLevels envelopes;
    CFlags clips;
};

template <class T>
class TMemPeakEnvelopeFollower : public TPeakEnvelopeFollower<T>
{
public:
    explicit TMemPeakEnvelopeFollower(int channels) : TPeakEnvelopeFollower<T>(channels), maxima(this->channelCount)
    {
        ResetMax();
    }

    // The base step, then every maximum raised to its channel's envelope.
    void ProcessFrame(const T* frame)
    {
        TPeakEnvelopeFollower<T>::ProcessFrame(frame);
        for (int c = 0; c < this->channelCount; ++c)
        {
            const T envelope = this->GetEnvelope(c);
            if (envelope > maxima[c])
                maxima[c] = envelope;
        }
    }

    void ResetMax()
    {
        for (int c = 0; c < this->channelCount; ++c)
            maxima[c] = T(0);
    }

    T GetMax(int channel) const { return maxima[channel]; }
    // For owners that run a block in local variables (see CChannel): the maximum they reached.
    void StoreMax(int channel, T value) { maxima[channel] = value; }

private:
    Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TMemoryCopier> maxima;
};

// The two followers of a meter on one channel, their running state in local variables during a
// block: stage 1 (peak, with its maximum) takes each sample, stage 2 (hold) follows stage 1's
// envelope. The values are those of ProcessFrame on stage 1 and then on stage 2, frame by frame.
template <class T>
class TMeterChannelRun
{
public:
    TMeterChannelRun(const TMemPeakEnvelopeFollower<T>& peak, const TPeakEnvelopeFollower<T>& hold, int channel)
        : level(peak.LoadChannel(channel)), held(hold.LoadChannel(channel)), maximum(peak.GetMax(channel))
    {
    }

    void Step(const TMemPeakEnvelopeFollower<T>& peak, const TPeakEnvelopeFollower<T>& hold, T sample)
    {
        peak.Step(level, sample);
        maximum = level.envelope > maximum ? level.envelope : maximum;
        hold.Step(held, level.envelope);
    }

    void Store(TMemPeakEnvelopeFollower<T>& peak, TPeakEnvelopeFollower<T>& hold, int channel) const
    {
        peak.StoreChannel(channel, level);
        peak.StoreMax(channel, maximum);
        hold.StoreChannel(channel, held);
    }

private:
    typename TPeakEnvelopeFollower<T>::CChannel level;
    typename TPeakEnvelopeFollower<T>::CChannel held;
    T maximum;
};

// A block of one meter channel noted to be metered later, and the two followers that meter it
// (as TMeterChannelRun does). The meters are latency-bound, one short recurrence per sample: an
// owner of many meters collects their blocks and meters them side by side, each with its own
// followers' times, which costs little more than one of them. The samples must stay as they are
// until the block is metered; null samples: nothing is noted.
template <class T>
struct TNotedMeterBlock
{
    TMemPeakEnvelopeFollower<T>* peak = nullptr;
    TPeakEnvelopeFollower<T>* hold = nullptr;
    int channel = 0;
    const T* samples = nullptr;
    int stride = 0;
    int frames = 0;

    bool IsNoted() const { return samples != nullptr; }

    // The block on its own, if one is noted; nothing is noted afterwards.
    void Meter()
    {
        if (samples == nullptr)
            return;
        const T* const x = samples;
        samples = nullptr;
        TMemPeakEnvelopeFollower<T>& stage1 = *peak;
        TPeakEnvelopeFollower<T>& stage2 = *hold;
        TMeterChannelRun<T> run(stage1, stage2, channel);
        for (int t = 0; t < frames; ++t)
            run.Step(stage1, stage2, x[t * stride]);
        run.Store(stage1, stage2, channel);
    }

    // Two blocks of first's length side by side, whose steps the processor overlaps (faster than
    // one after the other, or than lanes that mostly idle); nothing is noted afterwards.
    static void MeterSideBySide(TNotedMeterBlock& first, TNotedMeterBlock& second)
    {
        const T* const x = first.samples;
        const T* const y = second.samples;
        first.samples = nullptr;
        second.samples = nullptr;
        TMeterChannelRun<T> firstRun(*first.peak, *first.hold, first.channel);
        TMeterChannelRun<T> secondRun(*second.peak, *second.hold, second.channel);
        for (int t = 0; t < first.frames; ++t)
        {
            firstRun.Step(*first.peak, *first.hold, x[t * first.stride]);
            secondRun.Step(*second.peak, *second.hold, y[t * second.stride]);
        }
        firstRun.Store(*first.peak, *first.hold, first.channel);
        secondRun.Store(*second.peak, *second.hold, second.channel);
    }
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
