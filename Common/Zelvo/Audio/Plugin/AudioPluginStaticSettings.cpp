/*
 * Keeps the settings in a function-local static, so the language serialises the first construction
 * and concurrent callers wait for it.
 */
#include "Zelvo/Audio/Plugin/AudioPluginStaticSettings.h"

#include "Zelvo/Audio/Plugin/AudioPluginDllFilePaths.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

IAudioPluginStaticSettings* GetStaticSettings()
{
    static TAudioPluginConfig<CAudioPluginDllFilePaths> settings;
    return &settings;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
