/*
 * Sends a filter's blocks down one of three paths, chosen by fading and active: direct, crossfaded
 * or bypassed. SetBypass only changes that state; the next Process or ProcessSilence acts on it.
 * The sign of step is kept pointing at the target state, so a single negation both starts a fade
 * and reverses a running one. SetFadeTime reads the rate that SetSampleRate stored, hence their
 * order.
 */
#include "Zelvo/Audio/DSP/FilterBypassManager.h"

#include "Zelvo/Audio/DSP/FadeStep.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

CFilterBypassManagerBase::CFilterBypassManagerBase(const CFilterBypassManagerBase& other,
                                                   CDynamicAudioStreams* workStreams)
    : workStreams(workStreams), sampleRate(other.sampleRate), fading(other.fading), position(other.position),
      step(other.step), active(other.active)
{
}

void CFilterBypassManagerBase::SetSampleRate(double rate)
{
    sampleRate = rate;
    fading = false;
    position = active ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::SetFadeTime(float milliseconds)
{
    // ComputeFadeStep never returns a negative value, so the sign for a bypassed target is put
    // back here; SetBypass relies on it when it negates.
    step = ComputeFadeStep(sampleRate, milliseconds);
    if (!active)
        step = -step;
}

void CFilterBypassManagerBase::SetBypass(bool bypass)
{
    const bool newActive = !bypass;
    if (newActive == active)
        return;
    active = newActive;
    // Leaving the active state at 48000 Hz with 10 ms turns 0.0020833332 into -0.0020833332, and
    // position falls from 1 to 0 over 480 samples.
    step = -step;
    // Negating a step of 0 can give -0.0, which still compares equal to 0 and so means no fade.
    fading = step != 0.0f;
    // Without a fade the state switches at once.
    if (!fading)
        position = active ? 1.0f : 0.0f;
}

IAudioStreams& CFilterBypassManagerBase::PrepareWorkStreams(const IFilter& filter, int frames)
{
    // The DSP:: qualifier is needed, because this member hides the free function of the same name.
    DSP::PrepareWorkStreams(*workStreams, filter.GetProcessInfo().GetOutputs().GetCount(), frames);
    return *workStreams;
}

void CFilterBypassManagerBase::Process(IFilter& filter, const CProcessBlock& block)
{
    if (block.outputs == nullptr)
    {
        // No output to fade or copy into: the filter follows its state on its own.
        if (!fading && !active)
        {
            CProcessBlock silent = block;
            silent.inputs = nullptr;
            filter.ProcessSilence(silent);
        }
        else
        {
            filter.Process(block);
        }
        return;
    }

    // A missing input is silence.
    CEmptyStreams silence(block.outputs->GetCount(), block.frames);
    const IAudioStreams& dry = block.inputs != nullptr ? *block.inputs : silence;

    if (fading)
    {
        CProcessBlock wet = block;
        // The block's outputs may view its inputs, so writing the wet signal there would destroy
        // the dry samples that the crossfade still needs.
        wet.outputs = &PrepareWorkStreams(filter, block.frames);
        filter.Process(wet);
        fading = CrossfadeStreams(dry, *wet.outputs, *block.outputs, block.frames, position, step);
    }
    else if (active)
    {
        filter.Process(block);
    }
    else
    {
        CProcessBlock discarded = block;
        discarded.inputs = nullptr;
        discarded.outputs = &PrepareWorkStreams(filter, block.frames);
        filter.ProcessSilence(discarded);
        CopyStreams(dry, *block.outputs, block.frames);
    }
}

bool CFilterBypassManagerBase::ProcessSilence(IFilter& filter, const CProcessBlock& block)
{
    if (block.outputs == nullptr)
        return filter.ProcessSilence(block);

    CEmptyStreams silence(filter.GetProcessInfo().GetOutputs().GetCount(), block.frames);
    if (fading)
    {
        CProcessBlock wet = block;
        wet.outputs = &PrepareWorkStreams(filter, block.frames);
        const bool produced = filter.ProcessSilence(wet);
        fading = CrossfadeStreams(silence, *wet.outputs, *block.outputs, block.frames, position, step);
        return produced;
    }
    if (active)
        return filter.ProcessSilence(block);

    CopyStreams(silence, *block.outputs, block.frames);
    CProcessBlock discarded = block;
    discarded.outputs = &PrepareWorkStreams(filter, block.frames);
    // The result may be true although the outputs were just filled with silence; the contract
    // allows it, as true only says that they may hold a tail.
    return filter.ProcessSilence(discarded);
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
