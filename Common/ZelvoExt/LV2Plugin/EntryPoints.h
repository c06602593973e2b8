#pragma once

// The descriptor of a bundle's one plug-in. Each bundle compiles Descriptor.cpp with its own
// plug-in URI (ZELVO_LV2_PLUGIN_URI) and exports only lv2_descriptor; the callbacks here turn the
// host's C calls into calls on CLV2PluginInstance.

#include <lv2/core/lv2.h>

namespace ZelvoExt {
namespace LV2Plugin {

// The descriptor for uri, whose lifetime is the module's.
const LV2_Descriptor* MakeDescriptor(const char* uri);

} // namespace LV2Plugin
} // namespace ZelvoExt
