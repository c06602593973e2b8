/*
 * Derives a plug-in's data and user paths from the path of its binary, and makes folders on
 * request. The data folder and the user folder are worked out separately, then SetFolders joins
 * the fixed file names below them. Only MakeFolder touches the disk; the rest is text work on
 * paths.
 */
#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/ModuleFileName.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/System/UserPreferencesFolder.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

// folder/first[/second], or "" below an unknown folder.
Core::CCharString PathBelow(const char* folder, const char* first, const char* second = nullptr)
{
    // Joined to an empty folder, the names would form a relative path, resolved against the host's
    // working directory.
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
    // Only this path depends on the user folder, so the data files stay reachable without one.
    globalSettingsFile = PathBelow(userFolder, "global.pref");
    defaultSkinFile = PathBelow(pluginDataFolder, "Skins", "default.xml");
    factoryPresetsFile = PathBelow(pluginDataFolder, "Presets", "factory.presets");
    legalFolder = PathBelow(pluginDataFolder, "Legal");
    dataFolder = pluginDataFolder;
}

// The caller owns the returned text and frees it with delete[], as GetPluginUserFolder does
// through unique_ptr.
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
    // For "/a/Synth.so" the folder is "/a/" and the name "Synth", which gives "/a/Synth data".
    result.Append(folderName);
    return result.Duplicate();
}

char* GetPluginDataFolder()
{
    // The image that holds the framework is the plug-in's binary, not the host.
    const CoreUtilities::CModuleFileName module;
    return GetPluginDataFolder(module.GetPath());
}

char* GetPluginUserFolder(const char* makerFolderName)
{
    const CoreUtilities::CModuleFileName module;
    std::unique_ptr<char[]> binaryName(GetPluginBinaryName(module.GetPath()));
    std::unique_ptr<char[]> root(System::GetUserPreferencesFolder());
    return PathBelow(root.get(), makerFolderName, binaryName.get()).Duplicate();
}

bool MakeFolder(const char* folder, std::string& reason)
{
    reason.clear();
    if (CoreUtilities::IsEmptyText(folder) || folder[0] != '/')
    {
        reason = "the folder has no absolute path";
        return false;
    }
    const std::string path = folder;
    // Parents come before children: "/a/b" is handled as "/a", then as the whole path once no "/"
    // is left. The search starts at 1 to pass over the root's slash.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1))
    {
        const std::string level = path.substr(0, end);
        struct stat status;
        // A level ending in "/" comes from the root, a doubled slash or a trailing one; it names
        // nothing new and is skipped.
        if (!level.empty() && level.back() != '/' && stat(level.c_str(), &status) != 0)
        {
            // Only a level that does not exist is made. EEXIST counts as success, since another
            // process may make the folder between stat and mkdir.
            if (errno != ENOENT || (mkdir(level.c_str(), S_IRWXU) != 0 && errno != EEXIST))
            {
                reason = "the folder \"" + level + "\" cannot be made: " + std::strerror(errno);
                return false;
            }
        }
        else if (!level.empty() && level.back() != '/' && !S_ISDIR(status.st_mode))
        {
            // stat follows symbolic links, so a link to a folder passes as a folder and only other
            // kinds of file end here.
            reason = "\"" + level + "\" is no folder";
            return false;
        }
        if (end == std::string::npos)
            return true;
    }
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
