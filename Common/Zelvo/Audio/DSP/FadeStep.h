#pragma once

// The per-sample step of the linear crossfades (bypass switches, master bypass, band mute and
// solo): 999.999952502551 / (milliseconds x sample rate), computed in double and stored as float.
// The constant is 1 / 0.001 as single precision has it, not 1000: 10 ms at 48000 Hz gives
// 0.0020833332, a full fade of 480 samples. 0 when either factor is not greater than 0.

namespace Zelvo {
namespace Audio {
namespace DSP {

inline float ComputeFadeStep(double sampleRate, float milliseconds)
{
    if (!(sampleRate > 0.0) || !(milliseconds > 0.0f))
        return 0.0f;
    return static_cast<float>(999.999952502551 / (static_cast<double>(milliseconds) * sampleRate));
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
