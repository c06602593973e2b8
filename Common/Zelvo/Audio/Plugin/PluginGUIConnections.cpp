/*
 * Copies a record of references through its getters, so any implementation can be the source;
 * pointers alone are copied, and what they point to stays owned elsewhere.
 */
#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

void CGUIConnections::CopyFrom(const IPluginGUIConnections& other)
{
    // Gathered in a local first, so that entries changes in one assignment after the last getter
    // has run, even when other is this object. An entry left out here would be null after the
    // copy.
    CEntries copied;
    copied.productInfo = other.GetProductInfo();
    copied.processInfo = other.GetProcessInfo();
    copied.inputParams = other.GetInputParams();
    copied.outputParams = other.GetOutputParams();
    copied.outputCurves = other.GetOutputCurves();
    copied.outputStrings = other.GetOutputStrings();
    copied.outputSurfaces = other.GetOutputSurfaces();
    copied.pluginModel = other.GetPluginModel();
    copied.pluginState = other.GetPluginState();
    copied.history = other.GetHistory();
    copied.midiController = other.GetMIDIController();
    copied.defaultSettings = other.GetDefaultSettings();
    copied.midiInputDefault = other.GetMIDIInputDefault();
    copied.midiOutputDefault = other.GetMIDIOutputDefault();
    copied.automationOutputDefault = other.GetAutomationOutputDefault();
    copied.presets = other.GetPresets();
    copied.dataPath = other.GetDataPath();
    entries = copied;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
