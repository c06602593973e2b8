#pragma once

// The ports of a Tessel Mixer LV2 plug-in, in the order every bundle's description lists them and
// every host connects them by index:
//   audio inputs, audio outputs (the DSP's channels);
//   one control input per DSP input parameter, in parameter order;
//   the master bypass as the host's "enabled" port (1 processes, 0 bypasses);
//   one control output per DSP output value (the meters);
//   the latency output (samples);
//   the MIDI input (an atom sequence of MIDI events, optional).
// The layout follows from the DSP's counts alone, so the plug-in and the description generator
// compute the same indices. The URIs here are the plug-in's public names: they never change once
// shipped (hosts save sessions under them).

#include <cstdint>
#include <string>

namespace ZelvoExt {
namespace LV2Plugin {

// Every plug-in URI is this followed by the bundle's binary name ("TesselMixerMono").
extern const char* const kURIBase;
// The state's properties: the product's state document (XML text, naming the product) and the
// parameters whose value the plug-in holds against its host's port (see PluginInstance.h).
extern const char* const kStateDocumentURI;
extern const char* const kStateHeldPortsURI;

struct SPortLayout
{
    uint32_t audioInputs = 0;
    uint32_t audioOutputs = 0;
    uint32_t parameters = 0; // the DSP's input parameters
    uint32_t meters = 0;     // the DSP's output values

    uint32_t FirstAudioOutput() const { return audioInputs; }
    uint32_t FirstParameter() const { return audioInputs + audioOutputs; }
    uint32_t EnabledPort() const { return FirstParameter() + parameters; }
    uint32_t FirstMeter() const { return EnabledPort() + 1; }
    uint32_t LatencyPort() const { return FirstMeter() + meters; }
    uint32_t MIDIPort() const { return LatencyPort() + 1; }
    uint32_t PortCount() const { return MIDIPort() + 1; }
};

// The sample rates the product takes, in Hz, both ends included.
const double kMinSampleRate = 44100.0;
const double kMaxSampleRate = 192000.0;

} // namespace LV2Plugin
} // namespace ZelvoExt
