/*
 * Moves a position between 0 (A) and 1 (B) by a signed step per sample; a change of target only
 * negates the step, so a reversed fade goes on from where it stands.
 */
#include "Zelvo/Audio/DSP/CrossFader.h"

#include "Zelvo/Audio/DSP/FadeStep.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

void CCrossFader::SetSampleRate(double rate)
{
    sampleRate = rate;
    fading = false;
    position = target ? 1.0f : 0.0f;
}

void CCrossFader::SetFadeTime(float milliseconds)
{
    // Negated so that a NaN rate also gives step 0.
    if (!(sampleRate > 0.0))
        step = 0.0f;
    else if (!(milliseconds > 0.0f))
        step = 1.0f;
    else
        step = ComputeFadeStep(sampleRate, milliseconds);
    if (!target)
        step = -step;
}

void CCrossFader::SetTarget(bool targetB)
{
    // Negating the step for an unchanged target would send a running fade the wrong way.
    if (targetB == target)
        return;
    target = targetB;
    step = -step;
    fading = true;
}

void CCrossFader::Process(const IConstAudioStreams& a, const IConstAudioStreams& b, IAudioStreams& output,
                          int frames)
{
    if (!fading)
    {
        CopyStreams(target ? b : a, output, frames);
        return;
    }
    fading = CrossfadeStreams(a, b, output, frames, position, step);
}

void CCrossFader::Advance(int frames)
{
    if (!fading)
        return;
    for (int k = 0; k < frames; ++k)
        position = AdvanceFadePosition(position, step);
    // Either end stops the fade, even the old one when the step is 0.
    fading = position != 0.0f && position != 1.0f;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
