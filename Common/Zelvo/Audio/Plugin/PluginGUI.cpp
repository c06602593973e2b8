/*
 * Keeps a copy of the connection record for a GUI without a window, cleared by a null record;
 * saving and loading succeed without touching the stream.
 */
#include "Zelvo/Audio/Plugin/PluginGUI.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

void CHeadlessPluginGUI::Connect(const IPluginGUIConnections* newConnections)
{
    if (newConnections != nullptr)
        connections.CopyFrom(*newConnections);
    else
        connections.Clear();
}

bool CHeadlessPluginGUI::Serialize(Serialization::IWriteDataStream&) const
{
    return true;
}

bool CHeadlessPluginGUI::DeSerialize(const Serialization::IReadDataStream&)
{
    return true;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
