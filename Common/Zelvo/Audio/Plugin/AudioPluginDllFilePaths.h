#pragma once

// The file locations of the loaded plug-in: the data folder beside its binary and the user
// folder "Halvard Audio/<binary name>" in the user's Preferences folder (none when the system
// reports no Preferences folder). Construction makes nothing on disk.

#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase
{
public:
    // The maker's folder in the user's Preferences folder.
    static const char* MakerFolderName() { return "Halvard Audio"; }

    CAudioPluginDllFilePaths();
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
