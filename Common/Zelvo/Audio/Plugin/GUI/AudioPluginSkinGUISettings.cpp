#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

void CAudioPluginSkinGUI::EditPresetSettings()
{
}

void CAudioPluginSkinGUI::EditGlobalSettings()
{
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
