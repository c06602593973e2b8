#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

bool CAudioPluginSkinGUI::SerializeSkinChoice(Serialization::IWriteDataStream&) const
{
    return true;
}

bool CAudioPluginSkinGUI::DeserializeSkinChoice(const Serialization::IReadDataStream&)
{
    return true;
}

bool CAudioPluginSkinGUI::ReadPendingWindowState(const Serialization::IReadDataStream&)
{
    return true;
}

void CAudioPluginSkinGUI::FlushPendingWindowState()
{
}

void CAudioPluginSkinGUI::ApplyPendingRestore()
{
}

bool CAudioPluginSkinGUI::LoadSkin()
{
    return false;
}

void CAudioPluginSkinGUI::ExposePluginToSkin(SkinEngine::ISkinModel&, const IPluginGUIConnections&,
                                             const SkinEngine::ISkinModelExposure&,
                                             const std::vector<SkinEngine::ISkinModel*>&,
                                             const std::vector<CNamedAction>&, Core::ICommand&, Core::ICommand&,
                                             Core::ICommand&, Core::ICommand&)
{
}

bool CAudioPluginSkinGUI::ChooseSkin()
{
    return false;
}

bool CAudioPluginSkinGUI::LoadSkinWithFallback()
{
    return false;
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
}

void CAudioPluginSkinGUI::ClearMIDIInputDefault()
{
}

void CAudioPluginSkinGUI::ClearMIDIOutputDefault()
{
}

Core::CCharString CAudioPluginSkinGUI::GetGlobalSkinFile() const
{
    return Core::CCharString();
}

Core::CCharString CAudioPluginSkinGUI::GetFactoryDefaultSkinFile() const
{
    return Core::CCharString();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
