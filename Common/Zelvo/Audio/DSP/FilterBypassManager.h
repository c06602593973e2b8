#pragma once

// Switches one filter in and out without a click: a linear crossfade between the dry input and the
// filter's output (the plug-in's master bypass, every switchable item of an aggregate, every band
// filter of the band core).
//
// States: active (position 1), bypassed (position 0), fading in (step > 0) and fading out
// (step < 0). SetBypass starts the fade towards the other state or reverses a running one, which
// then goes back from where it is; the end of a fade rests in the target state, and from the next
// block on the manager takes that state's direct path:
// - active: the filter processes the block directly, in the caller's streams, at no extra cost;
// - fading: the filter processes into the work streams, which are crossfaded with the input;
// - bypassed: the input is copied to the output while the filter runs its silent path into the work
//   streams (its tail keeps decaying, its parameters keep tracking), whose content is discarded.
//
// Owners call SetSampleRate, then SetFadeTime (10 ms), every time the sample rate is set; a rate or
// time that is not greater than 0 gives no fade: SetBypass then switches at once. The manager does
// not own the filter, which every processing call names. Audio thread only; no locks; the work
// streams grow to the largest block and are reused.

#include "Zelvo/Audio/DSP/Filter.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

class CFilterBypassManagerBase
{
public:
    explicit CFilterBypassManagerBase(CDynamicAudioStreams* workStreams) : workStreams(workStreams) {}

    // Stops any fade and rests in the target state.
    void SetSampleRate(double rate);
    void SetFadeTime(float milliseconds);
    void SetBypass(bool bypass);

    void Process(IFilter& filter, const CProcessBlock& block);
    // The silent-input form; returns the filter's ProcessSilence result.
    bool ProcessSilence(IFilter& filter, const CProcessBlock& block);

    bool IsActive() const { return active; }
    bool IsFading() const { return fading; }
    // 0 = dry input, 1 = processed.
    float GetPosition() const { return position; }
    float GetStep() const { return step; }

protected:
    CFilterBypassManagerBase(const CFilterBypassManagerBase& other, CDynamicAudioStreams* workStreams);
    CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
    CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase&) = delete;
    ~CFilterBypassManagerBase() = default;

private:
    // Work streams for the filter's output channels, sized for the block.
    IAudioStreams& PrepareWorkStreams(const IFilter& filter, int frames);

    CDynamicAudioStreams* workStreams;
    double sampleRate = 0.0;
    bool fading = false;
    float position = 0.0f;
    float step = 0.0f;
    bool active = true;
};

// A bypass manager with its own work streams. A copy takes the state (rate, position, step,
// direction) and starts with work streams of its own.
class CFilterBypassManager : public Core::THolder<CDynamicAudioStreams>, public CFilterBypassManagerBase
{
public:
    CFilterBypassManager() : CFilterBypassManagerBase(&held) {}
    CFilterBypassManager(const CFilterBypassManager& other)
        : Core::THolder<CDynamicAudioStreams>(), CFilterBypassManagerBase(other, &held)
    {
    }
    CFilterBypassManager& operator=(const CFilterBypassManager&) = delete;
    ~CFilterBypassManager() override = default;
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
