/*
 * Hands the plug-in's data folder and its user folder under the maker's name to the base class,
 * freeing both path buffers afterwards.
 */
#include "Zelvo/Audio/Plugin/AudioPluginDllFilePaths.h"

#include <memory>

namespace Zelvo {
namespace Audio {
namespace Plugin {

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths()
{
    std::unique_ptr<char[]> dataFolder(GetPluginDataFolder());
    std::unique_ptr<char[]> userFolder(GetPluginUserFolder(MakerFolderName()));
    SetFolders(dataFolder.get(), userFolder.get());
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
