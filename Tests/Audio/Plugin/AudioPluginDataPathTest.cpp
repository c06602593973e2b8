#include "Zelvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zelvo/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Zelvo/CoreUtilities/ModuleFileName.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/TakenText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace AudioPluginDataPathTests {

using namespace Zelvo::Audio::Plugin;
using PluginTest::CTemporaryFolder;
using PluginTest::CTestFilePaths;
using PluginTest::IsPrivateFolder;

namespace {

using Support::Taken;

TEST(AudioPluginDataPath, TheDataFolderLiesBesideTheBinaryAndIsNamedAfterIt)
{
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
    const CTestFilePaths paths("/data/Mono data", "");
    EXPECT_STREQ("", paths.GetGlobalSettingsFile());
    EXPECT_STREQ("/data/Mono data/Legal", paths.GetLegalFolder());
}

TEST(AudioPluginDataPath, MakeSubfolderPathCreatesTheMissingLevelsPrivately)
{
    CTemporaryFolder root;
    ASSERT_FALSE(root.Path().empty());
    char* path = nullptr;
    MakeSubfolderPath(root.Path().c_str(), "Halvard Audio", "TesselMixerMono", path);
    EXPECT_EQ(root / "Halvard Audio/TesselMixerMono", Taken(path));
    EXPECT_TRUE(IsPrivateFolder(root / "Halvard Audio"));
    EXPECT_TRUE(IsPrivateFolder(root / "Halvard Audio/TesselMixerMono"));

    // Existing levels stay as they are.
    ASSERT_EQ(0, chmod((root / "Halvard Audio").c_str(), 0755));
    MakeSubfolderPath(root.Path().c_str(), "Halvard Audio", "TesselMixerMono", path);
    EXPECT_EQ(root / "Halvard Audio/TesselMixerMono", Taken(path));
    struct stat info;
    ASSERT_EQ(0, stat((root / "Halvard Audio").c_str(), &info));
    EXPECT_EQ(0755u, info.st_mode & 0777u);
}

// Joined to an empty root, the folders would land in whatever folder the host runs in.
TEST(AudioPluginDataPath, WithoutARootNothingIsCreated)
{
    CTemporaryFolder current;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(current.Path());
    for (const char* root : {static_cast<const char*>(nullptr), ""})
    {
        char* path = nullptr;
        MakeSubfolderPath(root, "Halvard Audio", "TesselMixerMono", path);
        EXPECT_EQ("", Taken(path));
    }
    EXPECT_TRUE(std::filesystem::is_empty(current.Path()));
    std::filesystem::current_path(previous);
}

// This program links no platform library, so the system reports no Preferences folder.
TEST(AudioPluginDataPath, TheLoadedBinarysPathsWithoutAPreferencesFolder)
{
    const Zelvo::CoreUtilities::CModuleFileName module;
    const std::string binary = module.GetPath();
    const std::string expectedData = binary + " data";

    EXPECT_EQ("", Taken(GetPluginUserFolder("Halvard Audio")));
    const CAudioPluginDllFilePaths paths;
    EXPECT_EQ(expectedData, paths.GetDataFolder());
    EXPECT_EQ(expectedData + "/Skins/default.xml", paths.GetDefaultSkinFile());
    EXPECT_STREQ("", paths.GetGlobalSettingsFile());
}

} // namespace

} // namespace AudioPluginDataPathTests
