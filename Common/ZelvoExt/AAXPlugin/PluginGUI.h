#pragma once

// The editor object the AAX library makes through the effect description's editor factory. The
// plug-in GUI has no window of its own yet, so this editor shows nothing: it reports an empty view
// and leaves the host's view container as it is. The bridge that opens the plug-in GUI (fetched
// from the parameter object as custom data 'igui') in the host's view comes with the GUI toolkit.

#include "AAX/EffectGUI.h"

namespace ZelvoExt {
namespace AAXPlugin {

class CAAXPluginGUI : public AAX_CEffectGUI
{
public:
    // The editor factory.
    static AAX_IEffectGUI* Create();
};

} // namespace AAXPlugin
} // namespace ZelvoExt
