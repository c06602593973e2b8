#include "ZelvoExt/AAXPlugin/PluginRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZelvoExt {
namespace AAXPlugin {

namespace {

using Zelvo::Audio::DSP::CAudioStream;

// A block whose input stays at or below this magnitude is silence.
const double kSilenceThreshold = 1e-10;

int DSPParamCount(Zelvo::Audio::Plugin::CAudioPluginInternalsBase& internals)
{
    return internals.GetDSP().GetInputParamsInfo().GetCount();
}

} // namespace

CAAXPluginRenderer::CAAXPluginRenderer(Zelvo::Audio::Plugin::CAudioPluginInternalsBase& internals,
                                       CAAXPluginParamsAdapter& inputs, CAAXPluginConstParamsAdapter& outputs)
    : internals(internals),
      inputs(inputs),
      outputs(outputs),
      dspInputChannels(internals.GetDSP().GetProcessInfo().GetInputs().GetCount()),
      dspOutputChannels(internals.GetDSP().GetProcessInfo().GetOutputs().GetCount()),
      inputRecords(new CAudioStream[static_cast<size_t>(dspInputChannels)]),
      outputRecords(new CAudioStream[static_cast<size_t>(dspOutputChannels)]),
      hostValues(inputs, DSPParamCount(internals)),
      variations(DSPParamCount(internals))
{
}

void CAAXPluginRenderer::SetChannelCounts(int32_t hostInputs, int32_t hostOutputs)
{
    hostInputChannels = std::max<int32_t>(0, hostInputs);
    hostOutputChannels = std::max<int32_t>(0, hostOutputs);
}

void CAAXPluginRenderer::SetSampleRate(double rate)
{
    sampleRate = rate;
    Zelvo::Audio::DSP::CInitOptions options;
    options.loadDefaults = true;
    internals.Initialize(options, rate);
    variations.SetLastValues(hostValues);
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

bool CAAXPluginRenderer::IsSilent(float* const* buffers, int channels, int32_t frames)
{
    if (buffers == nullptr)
        return true;
    for (int c = 0; c < channels; ++c)
    {
        const float* samples = buffers[c];
        if (samples == nullptr)
            continue;
        for (int32_t i = 0; i < frames; ++i)
            if (std::fabs(static_cast<double>(samples[i])) > kSilenceThreshold)
                return false;
    }
    return true;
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
        if (input != nullptr)
            std::memmove(output, input, sizeof(float) * static_cast<size_t>(frames));
        else
            std::fill(output, output + frames, 0.0f);
    }
}

void CAAXPluginRenderer::Render(const SAAXPluginRenderContext& context)
{
    const int32_t frames = context.bufferLength != nullptr ? std::max<int32_t>(0, *context.bufferLength) : 0;
    ProcessMIDIInput(context.midiInput, frames);

    Zelvo::Audio::DSP::CFilterBypassManager& bypass = internals.GetBypassManager();
    bypass.SetBypass(inputs.GetCount() > 0 && inputs.GetAdapter(0).GetValue() > 0.5f);

    float zero = 0.0f;
    float dummy = 0.0f;
    const int mappedInputs =
        MapStreams(inputRecords.get(), dspInputChannels, context.inputs, hostInputChannels, frames, &zero);
    MapStreams(outputRecords.get(), dspOutputChannels, context.outputs, hostOutputChannels, frames, &dummy);
    const bool silent = frames == 0 || IsSilent(context.inputs, mappedInputs, frames);

    Zelvo::Audio::DSP::CAudioStreams inputStreams(dspInputChannels, inputRecords.get());
    Zelvo::Audio::DSP::CAudioStreams outputStreams(dspOutputChannels, outputRecords.get());
    Zelvo::Audio::DSP::CProcessBlock block;
    block.inputs = &inputStreams;
    block.outputs = &outputStreams;
    block.frames = frames;
    block.variations = &variations.Produce(hostValues, frames);

    Zelvo::Audio::DSP::IFilter& dsp = internals.GetDSP();
    if (silent && dspInputChannels != 0)
        bypass.ProcessSilence(dsp, block);
    else
        bypass.Process(dsp, block);
    internals.AdvanceOutputTime(frames);

    if (dspOutputChannels == 0)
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
        if (context != nullptr && context->renderer != nullptr && *context->renderer != nullptr)
            (*context->renderer)->Render(*context);
    }
}

} // namespace AAXPlugin
} // namespace ZelvoExt
