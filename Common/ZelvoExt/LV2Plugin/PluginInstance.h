#pragma once

// One LV2 instance of the product: the plug-in internals (which own the product's DSP and the
// plug-in model), the adapters through which the framework sees the parameters, and the render
// steps a host's run() drives. It knows the product only through the product definition.
//
// Ports (PortLayout.h) are connected by index at any time; a port left unconnected reads as its
// default (a control), as silence (an audio input), or is not written (an output, the MIDI input
// off). run() takes the steps every format takes (CPluginBlockRenderer, PluginBlockRenderer.h), so
// that the same input and parameters give the same samples as tessel-host render:
//   1. each control port's value (NaN and infinities passed over, others limited to the range)
//      goes to its adapter when it differs from the last one seen (ParamAdapter.h);
//   2. the cycle is cut at each MIDI control change of the atom input and in pieces of at most
//      kMaxChunk frames; a control change sets the parameters mapped to it through the product's
//      MIDI settings before the piece that starts at its frame, and is noted as the last received;
//   3. per piece: the DSP's parameters ramp linearly to the adapters' values, the master bypass
//      fades, inputs that hold NaN or infinities are read from a copy where such samples are 0, an
//      input within 1e-10 is processed as silence, and output values are taken when output data
//      is due;
//   4. the meters and the latency are written to their output ports.
// Input and output buffers may be the same: inputs are copied before the DSP writes. Everything
// run() uses is made before the first cycle (activate): it allocates, locks and waits on nothing.
// run() tells nobody of what it took: the relay (PortChangeRelay.h) announces it to the plug-in
// model from the message-loop thread, and what the model's links write back (exclusive solo) are
// values the plug-in holds, which run() reads at its next cycle like any other.
//
// State (the state interface): the product's state document, the XML text its other formats
// carry, with the product's name, and the held parameters (index and the port value each
// overrides). A save first has the model answer what the latest cycles brought. Ports hold the parameters and the host restores them; the state restores the rest
// (MIDI and automation settings, exclusive solo, the editor's settings) and the values the
// plug-in held against its ports, which hold until the host moves those ports again. A damaged
// state or one of another product is refused and changes nothing; one with none of the plug-in's
// entries (a host restoring what the plug-in's description says of its ports) is taken quietly.

#include "ZelvoExt/LV2Plugin/ParamAdapter.h"
#include "ZelvoExt/LV2Plugin/PortChangeRelay.h"
#include "ZelvoExt/LV2Plugin/PortLayout.h"

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/PluginBlockRenderer.h"

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <memory>
#include <string>
#include <vector>

namespace ZelvoExt {
namespace LV2Plugin {

class CLV2PluginInstance
{
public:
    // The largest piece the DSP is handed at once; longer cycles are cut.
    static const int kMaxChunk = 4096;

    // Null, with the reason logged through the host's log (when it gives one), when the rate is
    // not one the product takes. The features may be null or empty: without urid:map the state
    // and the MIDI input are off.
    static CLV2PluginInstance* Create(double sampleRate, const LV2_Feature* const* features);
    ~CLV2PluginInstance();

    const SPortLayout& GetLayout() const { return layout; }
    void ConnectPort(uint32_t port, void* data);
    void Activate();
    void Run(uint32_t frames);
    void Deactivate() {}

    LV2_State_Status Save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    // For tests in the same module.
    Zelvo::Audio::Plugin::CAudioPluginInternals& GetInternals() { return internals; }
    CLV2ParamsAdapter& GetInputAdapters() { return inputAdapters; }

private:
    CLV2PluginInstance(double sampleRate, const LV2_Feature* const* features);

    void Log(const std::string& message) const;
    void ReadControlPorts();
    void ReadMIDIAndRender(uint32_t frames);
    void ApplyControlChange(int channel, int number, int value);
    void Render(uint32_t offset, uint32_t frames);
    void RenderChunk(uint32_t offset, int frames);
    void WriteOutputPorts();

    SPortLayout layout;
    double sampleRate;
    LV2_URID_Map* map = nullptr;
    LV2_Log_Log* log = nullptr;
    LV2_URID midiEvent = 0;
    LV2_URID atomString = 0;
    LV2_URID logError = 0;

    Zelvo::Audio::Plugin::CAudioPluginInternals internals;
    CLV2ParamsAdapter inputAdapters;
    CLV2ConstParamsAdapter outputAdapters;
    const int dspInputChannels;
    const int dspOutputChannels;
    const int paramCount;
    // After the adapters: it stops announcing before they go.
    CLV2PortChangeRelay relay;
    // The steps every format takes: ramps, master bypass, silence, the DSP's stream records.
    Zelvo::Audio::Plugin::CPluginBlockRenderer blocks;
    // One copy per input channel: a cycle's input (in-place buffers), then made finite.
    std::vector<std::vector<float>> inputCopies;
    bool started = false;

    std::vector<const float*> audioInputs;
    std::vector<float*> audioOutputs;
    std::vector<const float*> controls; // the DSP's parameters, then "enabled"
    std::vector<float*> meters;
    float* latency = nullptr;
    const void* midiInput = nullptr;
};

} // namespace LV2Plugin
} // namespace ZelvoExt
