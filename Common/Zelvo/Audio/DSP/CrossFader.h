#pragma once

// Fades linearly between two stream sets A and B (the band core fades a band towards silence for
// mute and solo). After construction it rests on A; SetTarget starts a fade towards the other set
// or reverses a running one; at the end of a fade it copies the target set until the next change.
// Owners call SetSampleRate, then SetFadeTime (10 ms), every time the sample rate is set.
//
// With a sample rate of 0 the step is 0: a change still counts as a fade, the next block outputs
// the old set at the unchanged position and ends the fade, and the block after it copies the new
// target. A fade time of 0 or less (or NaN) switches hard: the first sample of the next block still
// has the old position, every later one the new target.
//
// Audio thread only; no locks; allocates nothing.

#include "Zelvo/Audio/DSP/AudioStreams.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

class CCrossFader
{
public:
    CCrossFader() = default;
    CCrossFader(const CCrossFader&) = default;
    CCrossFader& operator=(const CCrossFader&) = default;
    virtual ~CCrossFader() = default;

    // Stops any fade and rests on the target.
    void SetSampleRate(double rate);
    void SetFadeTime(float milliseconds);
    // true = B.
    void SetTarget(bool targetB);

    void Process(const IConstAudioStreams& a, const IConstAudioStreams& b, IAudioStreams& output, int frames);
    // The fade moves on as Process over frames would move it, with nothing to write: the owner
    // knows both sets are silent.
    void Advance(int frames);

    bool GetTarget() const { return target; }
    bool IsFading() const { return fading; }
    // 0 = A, 1 = B.
    float GetPosition() const { return position; }
    float GetStep() const { return step; }

private:
    double sampleRate = 0.0;
    bool fading = false;
    float position = 0.0f;
    float step = 0.0f;
    bool target = false;
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
