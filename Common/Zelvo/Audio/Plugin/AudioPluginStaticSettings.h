#pragma once

// The process-wide settings of a bundle: its file locations and its global default settings,
// built on first use and destroyed when the bundle unloads (the defaults first, then the paths
// they read). Every plug-in instance reaches them through IAudioPluginStaticSettings; the first
// one to call InitializeDefaults sizes the defaults to the plug-in's parameters and loads
// "global.pref", so later instances find the defaults as the earlier ones and the settings dialog
// left them, not as the file holds them.
//
// TAudioPluginConfig is the implementation over a file-paths class; GetStaticSettings returns the
// process's one instance over the loaded binary's paths. Tests build their own over paths of
// their own.

#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IAudioPluginStaticSettings
{
public:
    // The first call sizes and loads the defaults; later calls do nothing. Called by the thread
    // that creates plug-in instances.
    virtual void InitializeDefaults(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                                    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) = 0;
    virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
    virtual const IAudioPluginDataPath& GetDataPath() = 0;
    virtual ~IAudioPluginStaticSettings() {}
};

// Paths is a CAudioPluginFilePathsBase built without arguments.
template <class Paths>
class TAudioPluginConfig : public virtual IAudioPluginStaticSettings
{
public:
    TAudioPluginConfig() : initialized(false), defaultSettings(&paths, paths.GetDataFolder()) {}
    TAudioPluginConfig(const TAudioPluginConfig&) = delete;
    TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;

    void InitializeDefaults(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                            const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) override
    {
        if (initialized)
            return;
        defaultSettings.SetParamInfos(inputs, outputs);
        defaultSettings.Load();
        initialized = true;
    }

    CAudioPluginDefaultSettings& GetDefaultSettings() override { return defaultSettings; }
    const IAudioPluginDataPath& GetDataPath() override { return paths; }

private:
    bool initialized;
    Paths paths;
    CAudioPluginDefaultSettings defaultSettings;
};

// The bundle's one instance, over the loaded binary's file locations; created by the first call
// (from any thread) and never null.
IAudioPluginStaticSettings* GetStaticSettings();

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
