#pragma once

// The plug-in as a skin model sees it: a few constants describing the plug-in, set as variables
// of a model factory, and the plug-in's objects registered in a skin model under fixed ids, so
// that a model file or a skin binds to them by id:
//   "dsp.input%d"           input parameter i (0 is the master bypass, i + 1 the DSP's input i)
//   "dsp.output%d"          output parameter i, read-only
//   "dsp.output_curve%d"    output curve i
//   "dsp.output_string%d"   output string i
//   "dsp.output_surface%d"  output surface i
//   each of these + ".paused"  a switch that holds the object's polling while it is 1
//   "midi.last_message" (its refresh time), ".channel" and ".cc" of the last control change
//   "midi.input%d." / "midi.output%d." + "channel", "cc", "min", "max", "enabled"
//                            the MIDI control-change settings of parameter i
// Every object reads the plug-in through a timer proxy on the skin model's timer provider, so
// its events fire on the thread that runs the model's timers, never on the audio thread; writes
// go straight to the plug-in object on that thread. The skin model owns everything made here.
//
// The plug-in model builds them on its message-loop thread, the plug-in GUI on the GUI thread,
// each on the thread that owns the skin model.

#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/SkinEngine/SkinModel.h"
#include "Zelvo/SkinEngine/SkinModelExposure.h"

#include <cstddef>
#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

// The id of input parameter index: "dsp.input%d".
std::string InputParamId(int index);

// "PLUGIN_AUDIO_INPUTS_COUNT", "PLUGIN_AUDIO_OUTPUTS_COUNT", "PLUGIN_NAME",
// "PLUGIN_INPUT_PARAMS_COUNT" (the master bypass included), "PLUGIN_OUTPUT_PARAMS_COUNT", each set
// only when the connections hold what it describes.
void ExposePluginModelConstants(const IPluginGUIConnections& connections, Containers::CNamedAttributes& variables);

// Registers the objects the notes refer to (everything, with flags 7, without notes). The
// commands stay the caller's; they are attached to the value-changed events of the writable
// objects: first to every DSP input and MIDI setting, second to DSP inputs that are not triggers
// and to MIDI settings, third to input and fourth to output MIDI settings. False when the model
// refused a registration (it logs why).
bool ExposePluginModelObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                              const SkinEngine::ISkinModelExposure* notes, Core::ICommand* first,
                              Core::ICommand* second, Core::ICommand* third, Core::ICommand* fourth);

// Both passes over the model file at path into model, with the constants and the objects in
// place before the second pass, and the exposed objects of shared (may be null) that the file
// refers to lent to model under the shared model's name. The messages go to log. False when
// either pass failed or an object could not be registered.
bool LoadPluginModelFile(const char* path, SkinEngine::CSkinModel& model, const IPluginGUIConnections& connections,
                         Core::IMessageLog& log, Core::ICommand* first, Core::ICommand* second,
                         SkinEngine::ISkinModel* shared);
// The same over text read as the content of path (which need not exist).
bool LoadPluginModelText(const char* path, const char* text, std::size_t length, SkinEngine::CSkinModel& model,
                         const IPluginGUIConnections& connections, Core::IMessageLog& log, Core::ICommand* first,
                         Core::ICommand* second, SkinEngine::ISkinModel* shared);

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
