/*
 * Runs the audio blocks of an instance and shares its DSP between threads. SetSampleRate prepares
 * the DSP and opens the starting stage; from there either PublishBeforeAudio borrows the DSP
 * briefly or the first Render takes it over. Both claim it by an atomic exchange on stage, so they
 * cannot hold it together. Within a block, MIDI changes come first, then the streams are mapped
 * and checked, the DSP runs, and output data follows when due.
 */
#include "ZelvoExt/AAXPlugin/PluginRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZelvoExt {
namespace AAXPlugin {

using Zelvo::Audio::DSP::CAudioStream;

CAAXPluginRenderer::CAAXPluginRenderer(Zelvo::Audio::Plugin::CAudioPluginInternalsBase& internals,
                                       CAAXPluginParamsAdapter& inputs, CAAXPluginConstParamsAdapter& outputs)
    : internals(internals),
      inputs(inputs),
      outputs(outputs),
      blocks(internals, inputs)
{
}

void CAAXPluginRenderer::SetChannelCounts(int32_t hostInputs, int32_t hostOutputs)
{
    // A negative count becomes 0, so that the channel loops simply do not run.
    hostInputChannels = std::max<int32_t>(0, hostInputs);
    hostOutputChannels = std::max<int32_t>(0, hostOutputs);
}

void CAAXPluginRenderer::SetSampleRate(double rate)
{
    sampleRate = rate;
    Zelvo::Audio::DSP::CInitOptions options;
    options.loadDefaults = true;
    internals.Initialize(options, rate);
    blocks.TakeHostValuesAsLast();
    finiteCopies.resize(static_cast<size_t>(blocks.GetInputCount()));
    for (std::vector<float>& copy : finiteCopies)
        copy.resize(AAX_kMaxBlockLength);
    // Stored last and with release order: a thread whose exchange finds eStarting also sees the
    // initialised DSP and the sized copies.
    stage.store(eStarting, std::memory_order_release);
}

void CAAXPluginRenderer::PublishBeforeAudio()
{
    int expected = eStarting;
    // Only eStarting lets a publication in. Before the rate is set, during another publication or
    // once blocks are rendered, the exchange fails and nothing is touched.
    if (!stage.compare_exchange_strong(expected, ePublishing, std::memory_order_acq_rel))
        return;
    blocks.StartFromHostValues(sampleRate);
    internals.GetDSP().UpdateOutputs();
    internals.UpdateOutputCaptureFactories();
    // Goes back to eStarting, not on to eRendering, so that the first block still starts from the
    // host's values, including those set after this publication.
    stage.store(eStarting, std::memory_order_release);
}

int CAAXPluginRenderer::MapStreams(CAudioStream* records, int dspChannels, float* const* hostBuffers, int hostChannels,
                                   int32_t frames, float* standIn)
{
    const int mapped = hostBuffers != nullptr ? std::min(hostChannels, dspChannels) : 0;
    for (int c = 0; c < dspChannels; ++c)
    {
        CAudioStream& record = records[c];
        const bool hostChannel = c < mapped && hostBuffers[c] != nullptr;
        record.data = hostChannel ? hostBuffers[c] : standIn;
        record.offset = 0;
        record.size = frames;
        record.stride = hostChannel ? 1 : 0;
    }
    return mapped;
}

bool CAAXPluginRenderer::ReadInputs(int channels, int32_t frames)
{
    bool silent = true;
    for (int c = 0; c < channels; ++c)
    {
        CAudioStream& record = blocks.GetInputRecords()[c];
        if (record.stride == 0)
            continue;
        const float* samples = record.data;
        if (!Zelvo::Audio::Plugin::AreFinite(samples, frames))
        {
            std::vector<float>& copy = finiteCopies[static_cast<size_t>(c)];
            // Only a block longer than the host's maximum grows the copy.
            if (copy.size() < static_cast<size_t>(frames))
                copy.resize(static_cast<size_t>(frames));
            Zelvo::Audio::Plugin::CopyFinite(samples, frames, copy.data());
            // Redirects the record and leaves the host's buffer as it is; the silence check below
            // then judges the cleaned samples.
            record.data = copy.data();
            samples = copy.data();
        }
        silent = silent && Zelvo::Audio::Plugin::IsSilent(samples, frames);
    }
    return silent;
}

void CAAXPluginRenderer::PassThrough(float* const* hostInputs, float* const* hostOutputs, int32_t frames) const
{
    if (hostOutputs == nullptr)
        return;
    for (int32_t c = 0; c < hostOutputChannels; ++c)
    {
        float* output = hostOutputs[c];
        if (output == nullptr)
            continue;
        const float* input = hostInputs != nullptr && c < hostInputChannels ? hostInputs[c] : nullptr;
        // memmove, because input and output may be the same buffer or overlap when the host
        // processes in place.
        if (input != nullptr)
            std::memmove(output, input, sizeof(float) * static_cast<size_t>(frames));
        else
            std::fill(output, output + frames, 0.0f);
    }
}

void CAAXPluginRenderer::Render(const SAAXPluginRenderContext& context)
{
    const int32_t frames = context.bufferLength != nullptr ? std::max<int32_t>(0, *context.bufferLength) : 0;
    // The values set before the first block are where it starts; its control changes ramp from there.
    int expected = eStarting;
    // A failed exchange writes the current stage into expected, which the branch below tests; at
    // eRendering neither branch runs and the block goes straight on.
    if (stage.compare_exchange_strong(expected, eRendering, std::memory_order_acq_rel))
        blocks.StartFromHostValues(sampleRate);
    else if (expected == ePublishing)
    {
        // Another thread has the DSP for a moment: this block is not the DSP's.
        PassThrough(context.inputs, context.outputs, frames);
        return;
    }
    // Runs before the DSP, so that parameters set by this block's control changes already count in
    // it.
    ProcessMIDIInput(context.midiInput, frames);

    // Two separate samples: the DSP writes into dummy, and sharing it with the inputs would feed
    // that output back to channels that must read zero.
    float zero = 0.0f;
    float dummy = 0.0f;
    const int mappedInputs =
        MapStreams(blocks.GetInputRecords(), blocks.GetInputCount(), context.inputs, hostInputChannels, frames, &zero);
    MapStreams(blocks.GetOutputRecords(), blocks.GetOutputCount(), context.outputs, hostOutputChannels, frames, &dummy);
    // Only the mapped channels are examined, as the others read the zero sample. Without any
    // mapped channel ReadInputs returns true, so the block counts as silent.
    const bool silent = ReadInputs(mappedInputs, frames) || frames == 0;
    blocks.Process(frames, silent);

    if (blocks.GetOutputCount() == 0)
        PassThrough(context.inputs, context.outputs, frames);

    Zelvo::Audio::DSP::IOutputDataSync& outputTiming = internals.GetOutputDataSync();
    if (outputTiming.IsDue())
    {
        outputTiming.Reset();
        ProcessOutputs(context.midiOutput);
    }
}

void AAXProcess(void* const instancesBegin[], const void* instancesEnd)
{
    if (instancesBegin == nullptr)
        return;
    for (void* const* instance = instancesBegin; instance != instancesEnd; ++instance)
    {
        const SAAXPluginRenderContext* context = static_cast<const SAAXPluginRenderContext*>(*instance);
        // The context holds the address of the field, and the field holds the posted pointer, so
        // both levels are tested before the call.
        if (context != nullptr && context->renderer != nullptr && *context->renderer != nullptr)
            (*context->renderer)->Render(*context);
    }
}

} // namespace AAXPlugin
} // namespace ZelvoExt
