#pragma once

// Where a plug-in finds its files. Its fixed data (model files, the factory default skin, the
// factory preset bank, the manual, the legal documents) lies in a data folder beside its binary,
// named after the binary followed by " data"; its global settings file lies in a user folder,
// "<maker>/<binary name>" in the user's Preferences folder. Both are derived from where the
// loader found the binary, so differently named bundles in one host process keep apart.
//
// CAudioPluginFilePathsBase holds the seven paths, joined with "/"; its derived classes only
// fill them (CAudioPluginDllFilePaths from the loaded binary, tests from folders of their own).
// A path below a folder that is unknown is empty: in particular there is no global settings file,
// so nothing is saved, when the system reports no Preferences folder. No file is checked for
// existence and no folder is made here; the readers check for themselves, and the writers make
// the user folder when they first save into it. Immutable once filled, so any thread may read it.

#include "Zelvo/Core/CharString.h"

#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IAudioPluginDataPath
{
public:
    // Each text belongs to the object, "" when the path is unknown, never null.
    virtual const char* GetModelFile() const = 0;
    virtual const char* GetSharedModelFile() const = 0;
    virtual const char* GetManualFile() const = 0;
    virtual const char* GetGlobalSettingsFile() const = 0;
    virtual const char* GetDefaultSkinFile() const = 0;
    virtual const char* GetFactoryPresetsFile() const = 0;
    // A folder, not a file.
    virtual const char* GetLegalFolder() const = 0;
    virtual ~IAudioPluginDataPath() {}
};

class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath
{
public:
    const char* GetModelFile() const override { return modelFile.GetString(); }
    const char* GetSharedModelFile() const override { return sharedModelFile.GetString(); }
    const char* GetManualFile() const override { return manualFile.GetString(); }
    const char* GetGlobalSettingsFile() const override { return globalSettingsFile.GetString(); }
    const char* GetDefaultSkinFile() const override { return defaultSkinFile.GetString(); }
    const char* GetFactoryPresetsFile() const override { return factoryPresetsFile.GetString(); }
    const char* GetLegalFolder() const override { return legalFolder.GetString(); }

    // The folder the data files lie in ("" when unknown); relative skin paths are relative to it.
    const char* GetDataFolder() const { return dataFolder.GetString(); }

protected:
    // Every path empty.
    CAudioPluginFilePathsBase() = default;

    // Fills the seven paths below the two folders; a null or empty folder leaves its paths empty.
    void SetFolders(const char* pluginDataFolder, const char* userFolder);

private:
    Core::CCharString modelFile;
    Core::CCharString sharedModelFile;
    Core::CCharString manualFile;
    Core::CCharString globalSettingsFile;
    Core::CCharString defaultSkinFile;
    Core::CCharString factoryPresetsFile;
    Core::CCharString legalFolder;
    Core::CCharString dataFolder;
};

// The name of a binary: its file name without the text from its last "." on.
char* GetPluginBinaryName(const char* binaryPath);

// The binary's folder followed by the binary name and " data"; relative when the binary path
// has no "/". Creates nothing.
char* GetPluginDataFolder(const char* binaryPath);

// The same for the binary that holds the plug-in's code (the executable when the loader cannot
// tell).
char* GetPluginDataFolder();

// "<Preferences folder>/<maker folder>/<binary name>" for the plug-in's binary; empty when the
// system reports no Preferences folder. Nothing is made on disk: the folder is made by the first
// save into it (MakeFolder), so that a host that only reads leaves the user's folders as they were.
char* GetPluginUserFolder(const char* makerFolderName);

// Makes every missing level of an absolute folder path, each readable by its owner only; levels
// that exist stay as they are. False, with the reason for a person, when a level cannot be made
// or is no folder; an empty or relative path is refused (relative to wherever the host runs would
// be no user folder).
bool MakeFolder(const char* folder, std::string& reason);

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
