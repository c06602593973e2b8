/*
 * Checks how a plug-in finds its files from the path of its own binary, and how the user's folder
 * is made. The binary's path without its extension, plus " data", is the data folder; the fixed
 * file names are then joined to that folder or, for the global settings, to the user's. MakeFolder
 * creates missing levels and answers with a reason when it refuses. The tests work in temporary
 * folders, and the last one uses the path of the running program.
 */
#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Zelvo/CoreUtilities/ModuleFileName.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/TakenText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace AudioPluginDataPathTests {

using namespace Zelvo::Audio::Plugin;
using PluginTest::CTemporaryFolder;
using PluginTest::CTestFilePaths;
using PluginTest::IsPrivateFolder;

namespace {

using Support::Taken;

TEST(AudioPluginDataPath, TheDataFolderLiesBesideTheBinaryAndIsNamedAfterIt)
{
    // Only the last extension of the file name goes: "Tessel.Mixer.so" keeps "Tessel.Mixer", and
    // the dot in "Bundle.aaxplugin" is left alone because it belongs to a folder.
    const struct
    {
        const char* binary;
        const char* name;
        const char* dataFolder;
    } cases[] = {
        {"/Library/Bundle.aaxplugin/Contents/MacOS/TesselMixerMono", "TesselMixerMono",
         "/Library/Bundle.aaxplugin/Contents/MacOS/TesselMixerMono data"},
        {"/opt/plugins/Tessel.Mixer.so", "Tessel.Mixer", "/opt/plugins/Tessel.Mixer data"},
        {"TesselMixerDual", "TesselMixerDual", "TesselMixerDual data"},
        {"/TesselMixerStereo", "TesselMixerStereo", "/TesselMixerStereo data"},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(test.name, Taken(GetPluginBinaryName(test.binary))) << test.binary;
        EXPECT_EQ(test.dataFolder, Taken(GetPluginDataFolder(test.binary))) << test.binary;
    }
}

TEST(AudioPluginDataPath, TheSevenPathsLieBelowTheirFoldersWithOneSeparator)
{
    // Both folders are given without and with a closing slash, and the results must not differ.
    for (const char* separator : {"", "/"})
    {
        const CTestFilePaths paths(std::string("/data/Mono data") + separator,
                                   std::string("/prefs/Halvard Audio/Mono") + separator);
        EXPECT_STREQ("/data/Mono data/Model/model.model", paths.GetModelFile());
        EXPECT_STREQ("/data/Mono data/Model/shared.model", paths.GetSharedModelFile());
        EXPECT_STREQ("/data/Mono data/manual.pdf", paths.GetManualFile());
        EXPECT_STREQ("/prefs/Halvard Audio/Mono/global.pref", paths.GetGlobalSettingsFile());
        EXPECT_STREQ("/data/Mono data/Skins/default.xml", paths.GetDefaultSkinFile());
        EXPECT_STREQ("/data/Mono data/Presets/factory.presets", paths.GetFactoryPresetsFile());
        EXPECT_STREQ("/data/Mono data/Legal", paths.GetLegalFolder());
    }
}

TEST(AudioPluginDataPath, WithoutAUserFolderThereIsNoGlobalSettingsFile)
{
    // An empty user folder must give an empty path, not "/global.pref", which would lie at the
    // root of the file system.
    const CTestFilePaths paths("/data/Mono data", "");
    EXPECT_STREQ("", paths.GetGlobalSettingsFile());
    EXPECT_STREQ("/data/Mono data/Legal", paths.GetLegalFolder());
}

TEST(AudioPluginDataPath, MakeFolderMakesTheMissingLevelsPrivately)
{
    CTemporaryFolder root;
    ASSERT_FALSE(root.Path().empty());
    const std::string folder = root / "Library/Preferences/Halvard Audio/TesselMixerMono";
    std::string reason;
    ASSERT_TRUE(MakeFolder(folder.c_str(), reason)) << reason;
    // The levels in between are checked as well as the last, since each one was missing and had to
    // be made.
    for (const char* level : {"Library", "Library/Preferences", "Library/Preferences/Halvard Audio",
                              "Library/Preferences/Halvard Audio/TesselMixerMono"})
        EXPECT_TRUE(IsPrivateFolder(root / level)) << level;

    // Existing levels stay as they are.
    ASSERT_EQ(0, chmod((root / "Library").c_str(), 0755));
    EXPECT_TRUE(MakeFolder((folder + "/").c_str(), reason)) << reason;
    struct stat info;
    ASSERT_EQ(0, stat((root / "Library").c_str(), &info));
    // The mask leaves the permission bits; st_mode also holds the file's type.
    EXPECT_EQ(0755u, info.st_mode & 0777u);
}

// What cannot be a user folder is refused with the reason, and nothing is made: a relative path
// would land in whatever folder the host runs in.
TEST(AudioPluginDataPath, MakeFolderRefusesWhatCannotBeAFolder)
{
    CTemporaryFolder current;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working folder belongs to the whole process. The checks from here on are EXPECT, not
    // ASSERT, so that a failure still reaches the line that puts it back.
    std::filesystem::current_path(current.Path());
    std::ofstream(current / "file") << "a file";
    const struct
    {
        std::string folder;
        std::string reason;
    } cases[] = {
        {"", "the folder has no absolute path"},
        {"Halvard Audio/TesselMixerMono", "the folder has no absolute path"},
        {current / "file/TesselMixerMono", "\"" + (current / "file") + "\" is no folder"},
    };
    // For a path that leads through a file, the reason names the level that blocks it, "file", and
    // not the whole path asked for.
    for (const auto& c : cases)
    {
        std::string reason;
        EXPECT_FALSE(MakeFolder(c.folder.c_str(), reason)) << c.folder;
        EXPECT_EQ(c.reason, reason) << c.folder;
    }
    std::string reason;
    EXPECT_FALSE(MakeFolder(nullptr, reason));
    // A relative path made by mistake would have landed in this folder, so finding just the file
    // written above shows that no refused call left anything behind.
    EXPECT_EQ(std::vector<std::string>{"file"}, [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(current.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }());
    std::filesystem::current_path(previous);
}

// This program links no platform library, so the system reports no Preferences folder.
TEST(AudioPluginDataPath, TheLoadedBinarysPathsWithoutAPreferencesFolder)
{
    const Zelvo::CoreUtilities::CModuleFileName module;
    const std::string binary = module.GetPath();
    // Holds only while the test program's own name has no extension, which would be cut before "
    // data" is added.
    const std::string expectedData = binary + " data";

    EXPECT_EQ("", Taken(GetPluginUserFolder("Halvard Audio")));
    const CAudioPluginDllFilePaths paths;
    EXPECT_EQ(expectedData, paths.GetDataFolder());
    EXPECT_EQ(expectedData + "/Skins/default.xml", paths.GetDefaultSkinFile());
    EXPECT_STREQ("", paths.GetGlobalSettingsFile());
}

} // namespace

} // namespace AudioPluginDataPathTests
