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

// A float is NaN or infinite when its exponent bits are all set. Tested on the bits, without a
// branch, so that an optimised build vectorises the scan.
bool AreFinite(const float* samples, int32_t frames)
{
    uint32_t nonFinite = 0;
    for (int32_t i = 0; i < frames; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, &samples[i], sizeof bits);
        nonFinite |= static_cast<uint32_t>((bits & 0x7F800000u) == 0x7F800000u);
    }
    return nonFinite == 0;
}

void CopyFinite(const float* samples, int32_t frames, float* copy)
{
    for (int32_t i = 0; i < frames; ++i)
        copy[i] = std::isfinite(samples[i]) ? samples[i] : 0.0f;
}

bool IsSilent(const float* samples, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
        if (std::fabs(static_cast<double>(samples[i])) > kSilenceThreshold)
            return false;
    return true;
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
    finiteCopies.resize(static_cast<size_t>(dspInputChannels));
    for (std::vector<float>& copy : finiteCopies)
        copy.resize(AAX_kMaxBlockLength);
    stage.store(eStarting, std::memory_order_release);
}

void CAAXPluginRenderer::PublishBeforeAudio()
{
    int expected = eStarting;
    if (!stage.compare_exchange_strong(expected, ePublishing, std::memory_order_acq_rel))
        return;
    StartFromHostValues();
    internals.GetDSP().UpdateOutputs();
    internals.UpdateOutputCaptureFactories();
    stage.store(eStarting, std::memory_order_release);
}

void CAAXPluginRenderer::StartFromHostValues()
{
    // Values set after initialisation reach the DSP as values set from outside a block; the
    // initialisation again, without the defaults, then lets every fade they started (a muted band,
    // a switch, the master bypass) rest at its end. Nothing has been processed since the rate was
    // set, so no state is lost and no buffer grows.
    internals.GetDSP().SetInputParamsValues(hostValues);
    internals.GetBypassManager().SetBypass(IsBypassed());
    Zelvo::Audio::DSP::CInitOptions options;
    options.loadDefaults = false;
    internals.Initialize(options, sampleRate);
    variations.SetLastValues(hostValues);
}

bool CAAXPluginRenderer::IsBypassed() const
{
    return inputs.GetCount() > 0 && Zelvo::DataModel::Objects::IsSwitchOn(inputs.GetAdapter(0).GetValue());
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
        CAudioStream& record = inputRecords[c];
        if (record.stride == 0)
            continue;
        const float* samples = record.data;
        if (!AreFinite(samples, frames))
        {
            std::vector<float>& copy = finiteCopies[static_cast<size_t>(c)];
            // Only a block longer than the host's maximum grows the copy.
            if (copy.size() < static_cast<size_t>(frames))
                copy.resize(static_cast<size_t>(frames));
            CopyFinite(samples, frames, copy.data());
            record.data = copy.data();
            samples = copy.data();
        }
        silent = silent && IsSilent(samples, frames);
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
    if (stage.compare_exchange_strong(expected, eRendering, std::memory_order_acq_rel))
        StartFromHostValues();
    else if (expected == ePublishing)
    {
        // Another thread has the DSP for a moment: this block is not the DSP's.
        PassThrough(context.inputs, context.outputs, frames);
        return;
    }
    ProcessMIDIInput(context.midiInput, frames);

    Zelvo::Audio::DSP::CFilterBypassManager& bypass = internals.GetBypassManager();
    bypass.SetBypass(IsBypassed());

    float zero = 0.0f;
    float dummy = 0.0f;
    const int mappedInputs =
        MapStreams(inputRecords.get(), dspInputChannels, context.inputs, hostInputChannels, frames, &zero);
    MapStreams(outputRecords.get(), dspOutputChannels, context.outputs, hostOutputChannels, frames, &dummy);
    const bool silent = ReadInputs(mappedInputs, frames) || frames == 0;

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
