#pragma once

// The level meters of a mixer strip channel, shared by the strips of every deliverable: a peak
// follower (stage 1, with the maximum memory) that takes each output sample at once and falls by
// 20 dB in 0.6 s, and a hold follower (stage 2) that follows stage 1's envelope, holds each new
// peak for 1.5 s and then falls by 20 dB in 0.8 s. Readings are shown in dB through two shared
// lookup tables spaced evenly in linear amplitude: -60 to 0 dB for "Peak" and "Peak Hold", up to
// +10 dB for a maximum above full scale.
//
// A follower whose envelope is no longer finite (a NaN sample reached it) would show the floor
// for ever: the strip's meters start again from zero then, keeping their maximum.
//
// The tables are built on first use (thread-safe) and only read afterwards; the meters run on
// the audio thread and allocate nothing after construction.

#include "Zelvo/Audio/DSP/PeakEnvelopeFollower.h"

namespace PluginsFilters {

typedef Zelvo::Audio::DSP::Algorithm::TNotedMeterBlock<float> CNotedMeterBlock;

class CStripMeters
{
public:
    typedef Zelvo::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower<float> CPeakFollower;
    typedef Zelvo::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float> CHoldFollower;

    // Zero envelopes, counters and maximum; no times until Configure.
    CStripMeters() : peak(1), hold(1) {}
    // A fresh pair with the other's times.
    CStripMeters(const CStripMeters& other);
    CStripMeters& operator=(const CStripMeters&) = delete;

    // The other's times and running state (envelopes, counters, maximum, clip flags), for copies
    // of a strip whose meters go on where the original's are.
    void ContinueFrom(const CStripMeters& other)
    {
        peak = other.peak;
        hold = other.hold;
    }

    // The times at sample rate fs; a rate that is not usable counts as 0 (no hold, instant fall).
    void Configure(double fs);
    // Envelopes and hold counters to 0; the maximum and the clip flag stay.
    void Reset();
    void ResetMax() { peak.ResetMax(); }
    // Starts the followers again when a NaN or an infinity reached them.
    void RecoverIfNotFinite();

    void Process(float sample)
    {
        peak.ProcessFrame(&sample);
        const float envelope = peak.GetEnvelope(0);
        hold.ProcessFrame(&envelope);
    }

    // Process for frames samples, stride apart; while deferring, only noted (see SetDeferred).
    void ProcessBlock(const float* samples, int stride, int frames)
    {
        if (deferred)
        {
            noted.Meter();
            noted = CNotedMeterBlock{&peak, &hold, 0, samples, stride, frames};
            return;
        }
        CNotedMeterBlock{&peak, &hold, 0, samples, stride, frames}.Meter();
    }

    // ProcessBlock of two meters side by side, whose steps the processor overlaps.
    static void ProcessBlocks(CStripMeters& first, const float* firstSamples, int firstStride, CStripMeters& second,
                              const float* secondSamples, int secondStride, int frames)
    {
        if (first.deferred || second.deferred)
        {
            first.ProcessBlock(firstSamples, firstStride, frames);
            second.ProcessBlock(secondSamples, secondStride, frames);
            return;
        }
        CNotedMeterBlock firstBlock{&first.peak, &first.hold, 0, firstSamples, firstStride, frames};
        CNotedMeterBlock secondBlock{&second.peak, &second.hold, 0, secondSamples, secondStride, frames};
        CNotedMeterBlock::MeterSideBySide(firstBlock, secondBlock);
    }

    // For an owner that runs the strips of many bands: while deferring, ProcessBlock notes its
    // block instead of metering it, and the owner meters the noted blocks of many meters side by
    // side (GetNoted, MeterNotedBlocks; each meter's values exactly as ProcessBlock's). The noted
    // samples must stay as they are until then; a block noted over another meters the other
    // first. Off by default and in copies; turning it off drops a noted block.
    void SetDeferred(bool on)
    {
        deferred = on;
        noted = CNotedMeterBlock();
    }
    CNotedMeterBlock& GetNoted() { return noted; }

    // Samples the readings need to fall past the -60 dB floor: the larger over both followers of
    // hold + 3.5 release lengths (a 70 dB fall).
    int GetTailSize() const;

    // "Peak", "Peak Hold" and "Max Peak" in dB.
    float GetPeakdB() const;
    float GetPeakHolddB() const;
    float GetMaxPeakdB() const;

    const CPeakFollower& GetPeakFollower() const { return peak; }
    const CHoldFollower& GetHoldFollower() const { return hold; }

private:
    CPeakFollower peak;
    CHoldFollower hold;
    bool deferred = false;
    // Points at this object's followers while a block is noted: copies start without one.
    CNotedMeterBlock noted;
};

// Meters the noted blocks of many meter channels (strips' meters or any other follower pairs)
// side by side in vector lanes of the crossovers' instruction set (GetLaneInstructions), each
// with its own followers' times: every block's values are exactly those of metering it on its
// own. Blocks without noted samples are passed over; none is noted afterwards.
void MeterNotedBlocks(CNotedMeterBlock* const* blocks, int count);

// A level from 0.001 to 1 in dB (-60 to 0), clamped.
float MeterLevelTodB(float level);
// A level from 1 to 3.1622777 in dB (0 to +10), clamped.
float MeterOverLevelTodB(float level);

} // namespace PluginsFilters
