/*
 * Gives the plug-in's public URIs their single definition, so that whatever uses them shares the
 * same strings.
 */
#include "ZelvoExt/LV2Plugin/PortLayout.h"

namespace ZelvoExt {
namespace LV2Plugin {

const char* const kURIBase = "https://www.halvard-audio.example/lv2/";
const char* const kStateDocumentURI = "https://www.halvard-audio.example/lv2/state#document";
const char* const kStateHeldPortsURI = "https://www.halvard-audio.example/lv2/state#heldPorts";

} // namespace LV2Plugin
} // namespace ZelvoExt
