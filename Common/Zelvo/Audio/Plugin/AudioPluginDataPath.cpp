#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/ModuleFileName.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/System/UserPreferencesFolder.h"

#include <memory>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

// folder/first[/second], or "" below an unknown folder.
Core::CCharString PathBelow(const char* folder, const char* first, const char* second = nullptr)
{
    if (CoreUtilities::IsEmptyText(folder))
        return Core::CCharString();
    CoreUtilities::CFilePath path(folder);
    path.Append(first);
    if (second != nullptr)
        path.Append(second);
    return Core::CCharString(path.Detach(), true);
}

} // namespace

void CAudioPluginFilePathsBase::SetFolders(const char* pluginDataFolder, const char* userFolder)
{
    modelFile = PathBelow(pluginDataFolder, "Model", "model.model");
    sharedModelFile = PathBelow(pluginDataFolder, "Model", "shared.model");
    manualFile = PathBelow(pluginDataFolder, "manual.pdf");
    globalSettingsFile = PathBelow(userFolder, "global.pref");
    defaultSkinFile = PathBelow(pluginDataFolder, "Skins", "default.xml");
    factoryPresetsFile = PathBelow(pluginDataFolder, "Presets", "factory.presets");
    legalFolder = PathBelow(pluginDataFolder, "Legal");
    dataFolder = pluginDataFolder;
}

char* GetPluginBinaryName(const char* binaryPath)
{
    return CoreUtilities::CFilePath(binaryPath).GetBaseName();
}

char* GetPluginDataFolder(const char* binaryPath)
{
    const CoreUtilities::CFilePath binary(binaryPath);
    CoreUtilities::CFilePath folder;
    folder.Attach(binary.GetFolder());
    std::unique_ptr<char[]> name(binary.GetBaseName());
    Core::CCharString folderName(name.get());
    folderName.Append(" data");
    // The binary's folder ends with "/" or is empty, so the name is joined without another one.
    Core::CCharString result(folder.GetString());
    result.Append(folderName);
    return result.Duplicate();
}

char* GetPluginDataFolder()
{
    // The image that holds the framework is the plug-in's binary, not the host.
    const CoreUtilities::CModuleFileName module;
    return GetPluginDataFolder(module.GetPath());
}

void MakeSubfolderPath(const char* root, const char* first, const char* second, char*& path)
{
    if (CoreUtilities::IsEmptyText(root))
    {
        path = Core::CCharString().Duplicate();
        return;
    }
    CoreUtilities::CFilePath folder(root);
    CoreUtilities::CFilePath::CreateFolder(folder.GetString());
    folder.Append(first);
    CoreUtilities::CFilePath::CreateFolder(folder.GetString());
    folder.Append(second);
    CoreUtilities::CFilePath::CreateFolder(folder.GetString());
    path = Core::CCharString(folder.GetString()).Duplicate();
}

char* GetPluginUserFolder(const char* makerFolderName)
{
    const CoreUtilities::CModuleFileName module;
    std::unique_ptr<char[]> binaryName(GetPluginBinaryName(module.GetPath()));
    std::unique_ptr<char[]> root(System::GetUserPreferencesFolder());
    char* folder = nullptr;
    MakeSubfolderPath(root.get(), makerFolderName, binaryName.get(), folder);
    return folder;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
