#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

void CAudioPluginSkinGUI::OpenMenu()
{
}

void CAudioPluginSkinGUI::SetPresetSkin()
{
}

void CAudioPluginSkinGUI::UseGlobalSkin()
{
}

void CAudioPluginSkinGUI::LoadFactoryPreset(int)
{
}

void CAudioPluginSkinGUI::SavePresetFile()
{
}

void CAudioPluginSkinGUI::LoadPresetFile()
{
}

void CAudioPluginSkinGUI::BuildAboutText()
{
}

void CAudioPluginSkinGUI::OpenWebsite()
{
}

void CAudioPluginSkinGUI::OpenSkinsPage()
{
}

void CAudioPluginSkinGUI::OpenManual()
{
}

void CAudioPluginSkinGUI::OpenLegalInformation()
{
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
