/*
 * Checks which paths the plug-in's static settings give and that the user's folders come into
 * being at a save, not while defaults are loaded. A fixture derives the expected paths from the
 * running module. Both tests work on disk in the same redirected Library folder, so the first
 * removes it before asking for the settings, and the second makes the user folder itself between
 * building two path objects.
 */
#include "Zelvo/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Zelvo/Audio/Plugin/AudioPluginStaticSettings.h"
#include "Zelvo/CoreUtilities/ModuleFileName.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/RedirectedGNUstepLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace AudioPluginStaticSettingsCocoaTests {

using namespace Zelvo::Audio::Plugin;
using GNUstepTest::Library;
using GNUstepTest::Root;
using PluginTest::IsPrivateFolder;

namespace {

typedef Zelvo::CoreUtilities::TDynamicCollection<Zelvo::DataModel::Objects::CParamInfo,
                                                 Zelvo::DataModel::Objects::IConstParamInfo>
    CParams;

// The program is the plug-in binary here: its data folder lies beside it, its user folder below
// the redirected Library folder, which this process finds missing at first and which only a save
// makes.
class CLoadedBinary : public ::testing::Test
{
protected:
    CLoadedBinary()
    {
        const Zelvo::CoreUtilities::CModuleFileName module;
        binary = module.GetPath();
        name = module.GetFileName();
        // The last folder is the module's own file name, so renaming the test binary moves the
        // expected folder too.
        userFolder = Library() + "/Preferences/Halvard Audio/" + name;
    }

    std::string binary;
    std::string name;
    std::string userFolder;
};

TEST_F(CLoadedBinary, TheStaticSettingsSaveGlobalPrefInThePrivateUserFolder)
{
    // This must hold before remove_all, which deletes the whole tree that Library() names.
    ASSERT_FALSE(Root().empty());
    std::error_code ignored;
    std::filesystem::remove_all(Library(), ignored);
    IAudioPluginStaticSettings* settings = GetStaticSettings();
    ASSERT_EQ(settings, GetStaticSettings());
    const IAudioPluginDataPath& paths = settings->GetDataPath();
    EXPECT_EQ(userFolder + "/global.pref", paths.GetGlobalSettingsFile());
    EXPECT_EQ(binary + " data/Skins/default.xml", paths.GetDefaultSkinFile());
    EXPECT_EQ(binary + " data/Presets/factory.presets", paths.GetFactoryPresetsFile());

    // Loading finds nothing and makes nothing; the save makes the user's folders, privately.
    CParams inputs(4);
    CParams outputs(2);
    settings->InitializeDefaults(inputs, outputs);
    EXPECT_NE(0, access(Library().c_str(), F_OK));
    settings->GetDefaultSettings().SetOutputRefreshRate(25.0);
    std::string reason;
    ASSERT_TRUE(settings->GetDefaultSettings().Save(reason)) << reason;
    // Every level is checked because the save starts without even Library, so each parent is newly
    // made as well.
    for (const std::string& level : {Library(), Library() + "/Preferences", Library() + "/Preferences/Halvard Audio", userFolder})
        EXPECT_TRUE(IsPrivateFolder(level)) << level;
    const std::string saved = PluginTest::ReadFile(paths.GetGlobalSettingsFile());
    EXPECT_NE(std::string::npos, saved.find("<outputRefreshRate>25</outputRefreshRate>")) << saved;
    // The skin is stored relative to the data folder: "<binary> data/Skins/default.xml" is written
    // as "Skins/default.xml".
    EXPECT_NE(std::string::npos, saved.find("<skinFile>Skins/default.xml</skinFile>")) << saved;
}

TEST_F(CLoadedBinary, ExistingUserFoldersAreLeftAsTheyAre)
{
    ASSERT_FALSE(Root().empty());
    const CAudioPluginDllFilePaths first;
    std::filesystem::create_directories(userFolder);
    // The text is no settings document, so any rewrite of the file would show in the comparison
    // below.
    PluginTest::WriteFile(userFolder + "/global.pref", "kept");
    const CAudioPluginDllFilePaths second;
    EXPECT_STREQ(first.GetGlobalSettingsFile(), second.GetGlobalSettingsFile());
    EXPECT_EQ("kept", PluginTest::ReadFile(userFolder + "/global.pref"));
}

} // namespace

} // namespace AudioPluginStaticSettingsCocoaTests
