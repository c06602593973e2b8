#pragma once

// The part of the product definition that differs between the deliverables, defined once in each
// deliverable's own folder: its name, its product code and its DSP. MixerCore/ProductDefinition.cpp
// turns it into the product definition the plug-in layer calls
// (Zelvo/Audio/Plugin/ProductDefinition.h), the same for all three.

#include "Zelvo/Audio/DSP/Filter.h"

#include <cstdint>

namespace PluginsFilters {

struct CProductIdentity
{
    // The name in the deliverable's product information.
    const char* name;
    // The four-character product code, the first character in the most significant byte.
    std::uint32_t productId;
    // A new top-level DSP; the caller owns it.
    Zelvo::Audio::DSP::IFilter* (*createFilter)();
};

// Read while the module loads; a constant.
const CProductIdentity& GetProductIdentity();

// For createFilter.
template <class TMixer>
Zelvo::Audio::DSP::IFilter* CreateMixer()
{
    return new TMixer();
}

} // namespace PluginsFilters
