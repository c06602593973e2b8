#pragma once

// What each deliverable tells the shared plug-in code about itself. Every plug-in bundle links
// exactly one product DSP library, which defines these functions with its own values; the plug-in
// layer and the AAX adapter call them and never name the product's classes.
//
// The creating functions return a new, independent object each time; the caller owns it and
// deletes it through the returned interface. The product information is built at load time,
// before any caller runs, and lives until the module is unloaded.

#include "Zelvo/Audio/DSP/Filter.h"
#include "Zelvo/DataModel/Objects/ProductInfo.h"

#include <cstdint>

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IPluginGUI;

// Name ("Halvard's Tessel Mixer (Mono)" ...), version, copyright notice and web address.
const DataModel::Objects::IConstProductInfo& GetPluginProductInfo();
// Whether the effect description adds a second component of one input and one output for a DSP
// of another layout.
bool HasSecondComponent();
// The four-character product code ('13tk' for the Mono deliverable).
std::uint32_t GetPluginProductId();
// Hz: how often output data (meters, curves) is refreshed when the global settings do not say.
double GetDefaultOutputRefreshRate();
// The editor object of one plug-in instance.
IPluginGUI* CreatePluginGUI();
// The top-level DSP of one plug-in instance, ready for Initialize.
DSP::IFilter* CreatePluginFilter();

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
