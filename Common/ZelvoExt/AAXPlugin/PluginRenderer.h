#pragma once

// The audio-thread side of one plug-in instance. The host calls the render procedure AAXProcess
// with the render contexts of every instance that shares a block; each context carries, in its
// field 1, the address of its instance's render object, which runs one block:
//   1. incoming MIDI control changes set input parameters through the instance's MIDI settings;
//   2. each DSP input parameter whose host value moved ramps to it linearly over the block (the
//      block after hands the reached values once more; quiet blocks hand the DSP no values);
//   3. the master bypass (input parameter 0, on from 0.5) goes to the bypass manager, which fades;
//   4. the host's channel buffers become the DSP's streams: a DSP channel without a host channel
//      reads zeros or writes into a dummy sample, host channels beyond the DSP's are left alone; a
//      channel holding a sample that is not finite (NaN, an infinity) is read from a copy in which
//      such samples are 0, so that one bad sample spoils neither its block nor the other channels;
//   5. a block whose input stays within 1e-10 is processed as silence;
//   6. the DSP runs through the bypass manager; a DSP without outputs passes the input through;
//   7. when output data is due: the output values go to their "OUT:" host parameters (as
//      automation or shown only, per the automation settings), enabled output control changes go
//      to the host's MIDI output, and the changed curves and texts go to the GUI side last.
//
// The first block after the sample rate was set starts from the values the host holds then: values
// set after initialisation (by the host, a restored state) neither ramp nor fade in from the
// defaults. Until that block the curves are published from those values as they change
// (PublishBeforeAudio), so that an editor shows them before any audio.
//
// Steps 2, 3, 5 and 6 are those of every format (CPluginBlockRenderer, PluginBlockRenderer.h). The
// render object lives inside the parameter object (PluginParameters.h) and does not own what
// it points to. It allocates nothing per block (stream records, variations and last values are
// made at construction, the copies of input channels when the rate is set, grown only if a block
// longer than the host's maximum arrives) and takes no lock of its own; the adapters' events and
// the output publication take theirs.

#include "ZelvoExt/AAXPlugin/PluginParamAdapter.h"
#include "ZelvoExt/AAXPlugin/RenderContext.h"

#include "Zelvo/Audio/Plugin/PluginBlockRenderer.h"

#include <atomic>
#include <vector>

namespace ZelvoExt {
namespace AAXPlugin {

class CAAXPluginRenderer
{
public:
    // Sized for the DSP's stream and parameter counts, which do not change afterwards.
    CAAXPluginRenderer(Zelvo::Audio::Plugin::CAudioPluginInternalsBase& internals, CAAXPluginParamsAdapter& inputs,
                       CAAXPluginConstParamsAdapter& outputs);
    CAAXPluginRenderer(const CAAXPluginRenderer&) = delete;
    CAAXPluginRenderer& operator=(const CAAXPluginRenderer&) = delete;

    // The host's channel counts, from its stem formats.
    void SetChannelCounts(int32_t hostInputs, int32_t hostOutputs);
    // Initialises the internals and the DSP at the rate with the parameters' defaults; the first
    // block starts from the adapters' values as they are then, without a ramp or a fade.
    void SetSampleRate(double rate);
    double GetSampleRate() const { return sampleRate; }

    void Render(const SAAXPluginRenderContext& context);

    // Between setting the rate and the first block, on any thread but the audio thread: the DSP
    // takes the host's values and publishes its curves, so that an editor opened before any audio
    // draws the responses the parameters give. Nothing once blocks are rendered, when the DSP is
    // the audio thread's. A block that comes while this runs passes its input through.
    void PublishBeforeAudio();

    // The two MIDI steps of a block (PluginMIDI.cpp). The node of ProcessOutputs may be null.
    void ProcessMIDIInput(AAX_IMIDINode* node, int32_t frames);
    void ProcessOutputs(AAX_IMIDINode* node);

private:
    // Points the DSP's streams at the host's buffers (or at the stand-in sample) for a block;
    // returns how many leading host channels it maps (a null buffer among them gets the stand-in).
    static int MapStreams(Zelvo::Audio::DSP::CAudioStream* records, int dspChannels, float* const* hostBuffers,
                          int hostChannels, int32_t frames, float* standIn);
    // Points each of the first channels input records that holds a sample that is not finite at
    // its copy with such samples read as 0; returns whether the block is silent, judged on the
    // samples the DSP reads. One pass over the input when every sample is finite.
    bool ReadInputs(int channels, int32_t frames);
    void PassThrough(float* const* inputs, float* const* outputs, int32_t frames) const;

    Zelvo::Audio::Plugin::CAudioPluginInternalsBase& internals;
    CAAXPluginParamsAdapter& inputs;
    CAAXPluginConstParamsAdapter& outputs;
    int32_t hostInputChannels = 0;
    int32_t hostOutputChannels = 0;
    // The steps every format takes: ramps, master bypass, silence, the DSP's stream records.
    Zelvo::Audio::Plugin::CPluginBlockRenderer blocks;
    double sampleRate = 0.0;
    // Who has the DSP: nobody before the rate is set; then the first block (or a publication
    // before it, for its duration); then the audio thread.
    enum EStage
    {
        eUnready,
        eStarting,
        ePublishing,
        eRendering
    };
    std::atomic<int> stage{eUnready};
    // One finite copy per DSP input channel, for channels that hold samples that are not finite.
    std::vector<std::vector<float>> finiteCopies;
};

// The render procedure registered with the library: renders every context that holds a posted
// render object and skips the others.
void AAXProcess(void* const instancesBegin[], const void* instancesEnd);

} // namespace AAXPlugin
} // namespace ZelvoExt
