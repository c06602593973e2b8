// The editor of every deliverable: the skin-based plug-in GUI. Kept apart from the rest of the
// product definition so that a program may link the product without the GUI.

#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zelvo/Audio/Plugin/ProductDefinition.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

IPluginGUI* CreatePluginGUI()
{
    return new CAudioPluginSkinGUI();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
