#pragma once

// The part of the product definition that differs between the deliverables, defined once in each
// deliverable's own folder: its name. Its product code and its DSP are the product definition's
// GetPluginProductId and CreatePluginFilter themselves (Zelvo/Audio/Plugin/ProductDefinition.h);
// MixerCore/ProductDefinition.cpp defines the rest, the same for all three.

namespace PluginsFilters {

// The name in the deliverable's product information.
const char* GetProductName();

} // namespace PluginsFilters
