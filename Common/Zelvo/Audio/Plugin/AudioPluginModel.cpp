#include "Zelvo/Audio/Plugin/AudioPluginModel.h"

#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

char* CopyPath(const IAudioPluginDataPath* dataPath, const char* (IAudioPluginDataPath::*file)() const)
{
    return CoreUtilities::DuplicateText(dataPath != nullptr ? (dataPath->*file)() : "");
}

} // namespace

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream&) const
{
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream&)
{
    return true;
}

void CAudioPluginModel::GetModelFilePath(char*& path) const
{
    path = CopyPath(connections.GetDataPath(), &IAudioPluginDataPath::GetModelFile);
}

void CAudioPluginModel::GetSharedModelFilePath(char*& path) const
{
    path = CopyPath(connections.GetDataPath(), &IAudioPluginDataPath::GetSharedModelFile);
}

void CAudioPluginModel::Connect(const IPluginGUIConnections* newConnections)
{
    if (newConnections != nullptr)
        connections.CopyFrom(*newConnections);
    else
        connections.Clear();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
