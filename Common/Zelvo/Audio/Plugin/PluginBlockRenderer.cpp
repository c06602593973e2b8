/*
 * Feeds one DSP from a host: tests and cleans the samples an adapter hands over, maps the host's
 * parameter list onto the DSP's, and runs each block through the bypass manager. The free
 * functions serve the adapter before a block. The renderer's methods share the stream records, the
 * view of the host's values and the variations, whose last values are where the next ramps start.
 */
#include "Zelvo/Audio/Plugin/PluginBlockRenderer.h"

#include "Zelvo/DataModel/Objects/ParamSteps.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Zelvo {
namespace Audio {
namespace Plugin {

bool AreFinite(const float* samples, int frames)
{
    // A float is NaN or infinite when its exponent bits are all set.
    uint32_t nonFinite = 0;
    for (int i = 0; i < frames; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, &samples[i], sizeof bits);
        // The comparison gives 0 or 1, collected without leaving the loop: 1.0f is 0x3F800000 and
        // adds 0, infinity is 0x7F800000 and adds 1.
        nonFinite |= static_cast<uint32_t>((bits & 0x7F800000u) == 0x7F800000u);
    }
    return nonFinite == 0;
}

void CopyFinite(const float* samples, int frames, float* copy)
{
    for (int i = 0; i < frames; ++i)
        copy[i] = std::isfinite(samples[i]) ? samples[i] : 0.0f;
}

bool IsSilent(const float* samples, int frames)
{
    // A NaN compares as false and would count as silence, so the samples must be made finite
    // before this test.
    for (int i = 0; i < frames; ++i)
        if (std::fabs(static_cast<double>(samples[i])) > kSilenceThreshold)
            return false;
    return true;
}

int CPluginBlockRenderer::CHostValues::GetCount() const
{
    // Entry 0 is the bypass: 5 host entries and 6 DSP parameters give 4 values; an empty host list
    // gives -1, raised to 0.
    const int adapted = params.GetCount() - 1;
    return adapted < paramCount ? (adapted > 0 ? adapted : 0) : paramCount;
}

float CPluginBlockRenderer::CHostValues::GetValue(int index) const
{
    const IPluginInputParam& param = params.GetAt(index + 1);
    return DataModel::Objects::SteppedValue(param.GetInfo(), param.GetValue());
}

// The counts are declared before the record arrays and members initialise in that order, so the
// arrays can be sized from them.
CPluginBlockRenderer::CPluginBlockRenderer(CAudioPluginInternalsBase& internals, const IPluginInputParams& hostParams)
    : internals(internals),
      hostParams(hostParams),
      inputCount(internals.GetDSP().GetProcessInfo().GetInputs().GetCount()),
      outputCount(internals.GetDSP().GetProcessInfo().GetOutputs().GetCount()),
      inputRecords(new DSP::CAudioStream[static_cast<size_t>(inputCount)]),
      outputRecords(new DSP::CAudioStream[static_cast<size_t>(outputCount)]),
      hostValues(hostParams, internals.GetDSP().GetInputParamsInfo().GetCount()),
      variations(internals.GetDSP().GetInputParamsInfo().GetCount())
{
}

bool CPluginBlockRenderer::IsBypassed() const
{
    return hostParams.GetCount() > 0 && DataModel::Objects::IsSwitchOn(hostParams.GetAt(0).GetValue());
}

void CPluginBlockRenderer::TakeHostValuesAsLast()
{
    variations.SetLastValues(hostValues);
}

void CPluginBlockRenderer::StartFromHostValues(double sampleRate)
{
    // The values reach the DSP as values set from outside a block; the initialisation again,
    // without the defaults, then lets every fade they started (a muted band, a switch, the master
    // bypass) rest at its end.
    internals.GetDSP().SetInputParamsValues(hostValues);
    internals.GetBypassManager().SetBypass(IsBypassed());
    DSP::CInitOptions options;
    options.loadDefaults = false;
    internals.Initialize(options, sampleRate);
    // Without this the next block would ramp from the values known before the initialisation.
    variations.SetLastValues(hostValues);
}

void CPluginBlockRenderer::Process(int frames, bool silent)
{
    DSP::CFilterBypassManager& bypass = internals.GetBypassManager();
    bypass.SetBypass(IsBypassed());
    DSP::CAudioStreams inputStreams(inputCount, inputRecords.get());
    DSP::CAudioStreams outputStreams(outputCount, outputRecords.get());
    DSP::CProcessBlock block;
    block.inputs = &inputStreams;
    block.outputs = &outputStreams;
    block.frames = frames;
    block.variations = &variations.Produce(hostValues, frames);

    DSP::IFilter& dsp = internals.GetDSP();
    // A DSP without inputs takes the normal path even when silent is set, since its output cannot
    // depend on an input.
    if (silent && inputCount != 0)
        bypass.ProcessSilence(dsp, block);
    else
        bypass.Process(dsp, block);
    internals.AdvanceOutputTime(frames);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
