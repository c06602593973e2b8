// The one entry point of an LV2 bundle's binary, compiled into each bundle with its plug-in's URI.

#include "ZelvoExt/LV2Plugin/EntryPoints.h"

#ifndef ZELVO_LV2_PLUGIN_URI
#error "ZELVO_LV2_PLUGIN_URI names the bundle's plug-in"
#endif

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? ZelvoExt::LV2Plugin::MakeDescriptor(ZELVO_LV2_PLUGIN_URI) : nullptr;
}
