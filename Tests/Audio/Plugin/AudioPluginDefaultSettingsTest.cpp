#include "Zelvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zelvo/Audio/Plugin/AudioPluginStaticSettings.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/EventRecorder.h"
#include "Support/FailingWrites.h"
#include "Support/LockHolder.h"
#include "Support/TakenText.h"
#include "Support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace AudioPluginDefaultSettingsTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::DataModel::Objects::CParamInfo;
using Zelvo::DataModel::Objects::IConstParamInfo;
using PluginTest::CTemporaryFolder;
using PluginTest::CTestFilePaths;
using PluginTest::ReadFile;
using PluginTest::WriteFile;
using Support::CLockHolder;

namespace {

typedef Zelvo::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> CParams;

// Parameter i ranges from -i to i + 1.
std::unique_ptr<CParams> Params(int count)
{
    auto params = std::make_unique<CParams>(count);
    for (int i = 0; i < count; ++i)
    {
        params->GetStorage()[i].SetMin(-1.0f * i);
        params->GetStorage()[i].SetMax(i + 1.0f);
    }
    return params;
}

std::string Mapping(const IMIDICCSetting& setting)
{
    return std::to_string(setting.GetChannel()) + ":" + std::to_string(setting.GetNumber())
        + (setting.IsEnabled() ? " on" : "");
}

using Support::Taken;

// Drops every capability of the calling process, a child's, so that root meets the permissions of
// files as any user does; true when done.
bool DropCapabilities()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class CDefaultSettings : public ::testing::Test
{
protected:
    CDefaultSettings()
        : data(folder / "Mono data")
        , user(folder / "prefs")
        , paths(data, user)
        , inputs(Params(48))
        , outputs(Params(3))
    {
        std::filesystem::create_directories(user);
    }

    // New defaults over the same folders, sized and loaded as the first instance does.
    std::unique_ptr<CAudioPluginDefaultSettings> Loaded(const CTestFilePaths& over) const
    {
        auto settings = std::make_unique<CAudioPluginDefaultSettings>(&over, over.GetDataFolder());
        settings->SetParamInfos(*inputs, *outputs);
        settings->Load();
        return settings;
    }
    std::unique_ptr<CAudioPluginDefaultSettings> Loaded() const { return Loaded(paths); }

    std::string File() const { return ReadFile(paths.GetGlobalSettingsFile()); }

    // Saves the settings in use, which must succeed.
    static void Save(CAudioPluginDefaultSettings& settings)
    {
        std::string reason;
        EXPECT_TRUE(settings.Save(reason)) << reason;
    }

    CTemporaryFolder folder;
    std::string data;
    std::string user;
    CTestFilePaths paths;
    std::unique_ptr<CParams> inputs;
    std::unique_ptr<CParams> outputs;
};

TEST_F(CDefaultSettings, ResetMappingsGiveEachParameterItsOwnController)
{
    const struct
    {
        int inputs;
        int index;
        const char* expected;
    } inputCases[] = {
        {48, 0, "0:0"}, {48, 47, "0:47"}, {128, 127, "0:127"},
        {130, 0, "1:0"}, {130, 127, "1:127"}, {130, 128, "2:0"}, {130, 129, "2:1"},
        {2049, 2047, "16:127"}, {2049, 2048, "1:0"},
    };
    for (const auto& test : inputCases)
    {
        CAudioPluginDefaultSettings settings(&paths, data.c_str());
        settings.SetParamInfos(*Params(test.inputs), *outputs);
        CMIDICCSettings defaults(test.inputs);
        settings.GetInputCCSettings(defaults);
        EXPECT_EQ(test.expected, Mapping(defaults.GetAt(test.index))) << test.inputs << " " << test.index;
        EXPECT_EQ(-1.0f * test.index, defaults.GetAt(test.index).GetMin());
        EXPECT_EQ(test.index + 1.0f, defaults.GetAt(test.index).GetMax());
        EXPECT_EQ(6, defaults.GetAt(test.index).GetCurve());
    }

    const struct
    {
        int index;
        const char* expected;
    } outputCases[] = {{0, "1:1"}, {2, "1:3"}, {126, "1:127"}, {127, "2:0"}, {128, "2:1"}};
    CAudioPluginDefaultSettings settings(&paths, data.c_str());
    settings.SetParamInfos(*inputs, *Params(130));
    CMIDICCSettings defaults(130);
    CAutomationSettings automation(130);
    settings.GetOutputCCSettings(defaults);
    settings.GetAutomationSettings(automation);
    for (const auto& test : outputCases)
    {
        EXPECT_EQ(test.expected, Mapping(defaults.GetAt(test.index))) << test.index;
        EXPECT_FALSE(automation.GetAt(test.index).IsEnabled()) << test.index;
    }
}

TEST_F(CDefaultSettings, SaveWritesTheEntriesInOrderWithTheFactorySkinRelative)
{
    Save(*Loaded());
    const std::string file = File();
    std::size_t at = 0;
    for (const char* entry : {"<GlobalSettings>", "<version>3</version>", "<skinFile>Skins/default.xml</skinFile>",
                              "<inputCCSettings>", "<itemCount>48</itemCount>", "<item0>", "<item47>",
                              "<outputCCSettings>", "<itemCount>3</itemCount>", "<outputAutomationSettings>",
                              "<itemCount>3</itemCount>", "<outputRefreshRate>50</outputRefreshRate>"})
    {
        const std::size_t found = file.find(entry, at);
        ASSERT_NE(std::string::npos, found) << entry << "\n" << file;
        at = found;
    }
}

TEST_F(CDefaultSettings, WhatTheDialogSetsIsSavedAndLoadedBack)
{
    {
        auto settings = Loaded();
        CMIDICCSettings input(48);
        settings->GetInputCCSettings(input);
        input.GetAt(5).SetEnabled(true);
        input.GetAt(5).SetCurve(11);
        input.GetAt(5).SetChannel(9);
        CMIDICCSettings output(3);
        settings->GetOutputCCSettings(output);
        output.GetAt(2).SetNumber(100);
        CAutomationSettings automation(3);
        automation.GetAt(1).SetEnabled(false);
        settings->SetInputCCSettings(input);
        settings->SetOutputCCSettings(output);
        settings->SetAutomationSettings(automation);
        settings->SetSkinFile("/elsewhere/My Skin.xml");
        settings->SetOutputRefreshRate(120.0);
        Save(*settings);
    }
    auto loaded = Loaded();
    CMIDICCSettings input(48);
    CMIDICCSettings output(3);
    CAutomationSettings automation(3);
    loaded->GetInputCCSettings(input);
    loaded->GetOutputCCSettings(output);
    loaded->GetAutomationSettings(automation);
    EXPECT_EQ("9:5 on", Mapping(input.GetAt(5)));
    EXPECT_EQ(11, input.GetAt(5).GetCurve());
    EXPECT_EQ("0:6", Mapping(input.GetAt(6)));
    EXPECT_EQ("1:100", Mapping(output.GetAt(2)));
    EXPECT_TRUE(automation.GetAt(0).IsEnabled());
    EXPECT_FALSE(automation.GetAt(1).IsEnabled());
    EXPECT_EQ(120.0, loaded->GetOutputRefreshRate());
    EXPECT_EQ("/elsewhere/My Skin.xml", Taken([&] { char* p = nullptr; loaded->GetSkinFile(p); return p; }()));
}

TEST_F(CDefaultSettings, SkinsInsideTheDataFolderAreStoredRelativeToIt)
{
    std::string upperData = data;
    for (char& c : upperData)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const struct
    {
        std::string skin;
        std::string stored;
        std::string loaded;
    } cases[] = {
        {data + "/Skins/Dark.xml", "Skins/Dark.xml", data + "/Skins/Dark.xml"},
        // Another folder on Linux, whose file systems tell letter case apart.
        {upperData + "/Skins/Dark.xml", upperData + "/Skins/Dark.xml", upperData + "/Skins/Dark.xml"},
        {data + "//Skins\\Dark.xml", "Skins/Dark.xml", data + "/Skins/Dark.xml"},
        {"/usr/share/skins/Dark.xml", "/usr/share/skins/Dark.xml", "/usr/share/skins/Dark.xml"},
    };
    for (const auto& test : cases)
    {
        auto settings = Loaded();
        settings->SetSkinFile(test.skin.c_str());
        Save(*settings);
        EXPECT_NE(std::string::npos, File().find("<skinFile>" + test.stored + "</skinFile>")) << test.skin;
        char* skin = nullptr;
        Loaded()->GetSkinFile(skin);
        EXPECT_EQ(test.loaded, Taken(skin)) << test.skin;
    }
}

// Each version reads what it had; a refresh rate outside what the dialog offers is refused.
TEST_F(CDefaultSettings, OlderVersionsAndBadRatesFallBackToTheDefaults)
{
    {
        auto settings = Loaded();
        CAutomationSettings on(3);
        settings->SetAutomationSettings(on);
        settings->SetOutputRefreshRate(120.0);
        Save(*settings);
    }
    const std::string saved = File();
    const struct
    {
        const char* version;
        const char* rate;
        bool automationOn;
        double expectedRate;
    } cases[] = {
        {"1", "120", false, 50.0}, {"2", "120", true, 50.0}, {"3", "120", true, 120.0},
        {"3", "1", true, 1.0},     {"3", "500", true, 500.0}, {"3", "0.5", true, 50.0},
        {"3", "501", true, 50.0},  {"3", "0", true, 50.0},    {"3", "-20", true, 50.0},
        {"3", "nan", true, 50.0},  {"3", "inf", true, 50.0},  {"3", "1e308", true, 50.0},
    };
    for (const auto& test : cases)
    {
        std::string file = Replaced(saved, "<version>3</version>", std::string("<version>") + test.version + "</version>");
        file = Replaced(file, "<outputRefreshRate>120</outputRefreshRate>",
                        std::string("<outputRefreshRate>") + test.rate + "</outputRefreshRate>");
        WriteFile(paths.GetGlobalSettingsFile(), file);
        auto loaded = Loaded();
        CAutomationSettings automation(3);
        loaded->GetAutomationSettings(automation);
        EXPECT_EQ(test.automationOn, automation.GetAt(2).IsEnabled()) << test.version << " " << test.rate;
        EXPECT_EQ(test.expectedRate, loaded->GetOutputRefreshRate()) << test.version << " " << test.rate;
    }
}

TEST_F(CDefaultSettings, MissingItemsAndUnreadableFilesKeepTheResetDefaults)
{
    std::string items;
    for (int i = 0; i < 10; ++i)
        items += "<item" + std::to_string(i) + "><channel>3</channel><version>1</version><number>" + std::to_string(90 + i)
            + "</number><enabled>1</enabled><curve>Exp</curve><min>0</min><max>1</max></item" + std::to_string(i) + ">";
    const struct
    {
        const char* name;
        std::string file;
        const char* item0;
        const char* item47;
    } cases[] = {
        {"ten items under any root", "<Other><version>3</version><inputCCSettings><itemCount>48</itemCount>" + items
             + "</inputCCSettings></Other>",
         "3:90 on", "0:47"},
        {"not XML", "version=3", "0:0", "0:47"},
        {"empty", "", "0:0", "0:47"},
    };
    for (const auto& test : cases)
    {
        WriteFile(paths.GetGlobalSettingsFile(), test.file);
        auto loaded = Loaded();
        CMIDICCSettings input(48);
        loaded->GetInputCCSettings(input);
        EXPECT_EQ(test.item0, Mapping(input.GetAt(0))) << test.name;
        EXPECT_EQ(test.item47, Mapping(input.GetAt(47))) << test.name;
        EXPECT_EQ(-47.0f, input.GetAt(47).GetMin()) << test.name;
        EXPECT_EQ(50.0, loaded->GetOutputRefreshRate()) << test.name;
    }
    std::filesystem::remove(paths.GetGlobalSettingsFile());
    char* skin = nullptr;
    Loaded()->GetSkinFile(skin);
    EXPECT_EQ(data + "/Skins/default.xml", Taken(skin));
}

// A named pipe where the global settings belong: the defaults stand, the reason goes to the
// standard error stream once per process, and a save leaves the pipe alone and answers why;
// nothing waits for a writer or a reader that never comes.
TEST_F(CDefaultSettings, AGlobalSettingsFileThatIsNoRegularFileIsRefusedAtOnceWithItsReason)
{
    const Support::CUnwrittenFifo pipe(paths.GetGlobalSettingsFile());
    ASSERT_TRUE(pipe.IsMade());
    std::unique_ptr<CAudioPluginDefaultSettings> loaded;
    testing::internal::CaptureStderr();
    std::string reason;
    EXPECT_TRUE(pipe.EndsUnaided([&] {
        loaded = Loaded();
        loaded->Load();
        loaded->SetSkinFile("/elsewhere/skin.xml");
        EXPECT_FALSE(loaded->Save(reason));
    })) << "waited for another process";
    EXPECT_EQ("the file is a named pipe, not a regular file", reason);
    EXPECT_EQ("\"" + pipe.Path() + "\": the global settings were not read: the file is a named pipe, not a regular "
              "file; the defaults stand\n",
              testing::internal::GetCapturedStderr());
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path()));
    CMIDICCSettings input(48);
    loaded->GetInputCCSettings(input);
    EXPECT_EQ("0:0", Mapping(input.GetAt(0)));

    // A file that is not there is no fault and is not spoken of.
    std::filesystem::remove(pipe.Path());
    testing::internal::CaptureStderr();
    Loaded();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// However a save fails (a write refused, the process killed at its first write, a read-only file,
// also for root, a full disk), the settings saved before stay byte for byte, and the save answers
// why, every time.
TEST_F(CDefaultSettings, ASaveThatFailsLeavesTheSavedSettingsByteForByteAndAnswersWhy)
{
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        Save(*settings);
    }
    const std::string saved = File();
    ASSERT_NE(std::string::npos, saved.find("<outputRefreshRate>25</outputRefreshRate>"));
    const std::string path = paths.GetGlobalSettingsFile();
    // Two saves, their reasons on the standard error stream.
    const auto saveTwice = [&] {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(120.0);
        for (int i = 0; i < 2; ++i)
        {
            std::string reason;
            EXPECT_FALSE(settings->Save(reason));
            std::fputs((reason + "\n").c_str(), stderr);
        }
        return 0;
    };
    const struct
    {
        const char* what;
        rlim_t limit;
        bool killed;
        std::string said;
    } cases[] = {
        {"a write that fails", 100, false, "File too large\nFile too large\n"},
        {"killed at its first write", 0, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Support::SChildRun run = Support::RunWithFileSizeLimit(c.limit, c.killed, saveTwice);
        EXPECT_EQ(c.killed ? SIGXFSZ : 0, run.signal);
        EXPECT_EQ(c.said, run.errors);
        EXPECT_EQ(saved, File());
    }

    chmod(path.c_str(), 0444);
    testing::internal::CaptureStderr();
    saveTwice();
    EXPECT_EQ("the file is not writable for you, so it is not replaced\n"
              "the file is not writable for you, so it is not replaced\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(saved, File());
    EXPECT_EQ(25.0, Loaded()->GetOutputRefreshRate());
}

// A full disk under the user's folder when the editor saves: the settings saved before stay whole.
TEST_F(CDefaultSettings, AFullDiskLeavesTheSavedSettingsByteForByte)
{
    const Support::CSmallDisk disk(user, 64);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no small disk can be mounted here";
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        Save(*settings);
    }
    const std::string saved = File();
    ASSERT_NE(std::string::npos, saved.find("<outputRefreshRate>25</outputRefreshRate>"));
    ASSERT_TRUE(disk.Fill());
    testing::internal::CaptureStderr();
    auto settings = Loaded();
    settings->SetOutputRefreshRate(120.0);
    std::string reason;
    EXPECT_FALSE(settings->Save(reason));
    EXPECT_EQ("No space left on device", reason);
    EXPECT_EQ("", testing::internal::GetCapturedStderr()) << "the caller tells";
    EXPECT_EQ(saved, File());
    EXPECT_EQ((std::vector<std::string>{".filler", "global.pref", "global.pref.lock"}), [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(user))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }());
}

// A file that is there but cannot be read leaves the defaults standing, and is the user's: the
// first save moves it aside under a name that says why, says so, and only then writes the
// settings in its place. A link keeps pointing where it did (its target is kept aside and
// replaced); a link loop is told with its reason and kept aside itself.
TEST_F(CDefaultSettings, ASettingsFileThatCannotBeReadIsKeptAsideBeforeTheFirstSave)
{
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        Save(*settings);
    }
    const std::string whole = File();
    const struct
    {
        const char* what;
        std::string content; // the file's bytes; for a link, its target's
        const char* link;    // "loop", "to target" or null
        const char* reason;
    } cases[] = {
        {"cut", whole.substr(0, whole.size() / 2), nullptr, "line "},
        {"empty", "", nullptr, "holds no element"},
        {"not XML", "version=3", nullptr, "holds no element"},
        {"not UTF-8 (UTF-16)", std::string("\xff\xfe<\0G\0>\0", 8), nullptr, ""},
        {"larger than the bound", whole + std::string(16u << 20, ' '), nullptr, "the file holds more than 16777216 bytes"},
        {"a link to a cut file", whole.substr(0, 100), "to target", "line "},
        {"a link loop", "", "loop", "the file cannot be opened: Too many levels of symbolic links"},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case: what is told is told once per process and file.
        const std::string folder = user + "/case" + std::to_string(index++);
        std::filesystem::create_directories(folder);
        const CTestFilePaths over(data, folder);
        const std::string path = over.GetGlobalSettingsFile();
        std::string kept = path;
        if (c.link == nullptr)
            WriteFile(path, c.content);
        else if (std::string(c.link) == "loop")
            std::filesystem::create_symlink(path, path);
        else
        {
            kept = folder + "/target.pref";
            WriteFile(kept, c.content);
            std::filesystem::create_symlink(kept, path);
        }

        testing::internal::CaptureStderr();
        auto settings = Loaded(over);
        EXPECT_EQ(50.0, settings->GetOutputRefreshRate());
        const std::string read = testing::internal::GetCapturedStderr();
        EXPECT_EQ(0u, read.find("\"" + path + "\": the global settings were not read: ")) << read;
        EXPECT_NE(std::string::npos, read.find(c.reason)) << read;
        EXPECT_NE(std::string::npos, read.find("; the defaults stand\n")) << read;

        testing::internal::CaptureStderr();
        Save(*settings);
        Save(*settings);
        EXPECT_EQ("\"" + kept + "\": the global settings that could not be read are kept as \"" + kept
                      + ".unreadable\"; the settings in use are saved in their place\n",
                  testing::internal::GetCapturedStderr());
        if (std::string(c.link != nullptr ? c.link : "") == "loop")
        {
            EXPECT_TRUE(std::filesystem::is_symlink(kept + ".unreadable"));
        }
        else
        {
            EXPECT_EQ(c.content, ReadFile(kept + ".unreadable"));
        }
        EXPECT_EQ(std::string(c.link != nullptr ? c.link : "") == "to target", std::filesystem::is_symlink(path));
        EXPECT_EQ(50.0, Loaded(over)->GetOutputRefreshRate());
        EXPECT_NE(std::string::npos, ReadFile(path).find("<outputRefreshRate>50</outputRefreshRate>"));
    }

    // Damaged again: the file kept before stays as it is, the new one takes the next name.
    const std::string path = paths.GetGlobalSettingsFile();
    for (const char* damaged : {"first", "second"})
    {
        WriteFile(path, damaged);
        Save(*Loaded());
    }
    EXPECT_EQ("first", ReadFile(path + ".unreadable"));
    EXPECT_EQ("second", ReadFile(path + ".unreadable-2"));

    // A file that is missing is simply missing: nothing is kept, nothing said.
    std::filesystem::remove(path);
    testing::internal::CaptureStderr();
    Save(*Loaded());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-3"));
}

// A damaged file that cannot be replaced either (read-only, or no permissions at all; for root
// too): every start that saves meets it again. It is kept aside once, as one more name of the same
// file, and no start says that the settings were saved in its place.
TEST_F(CDefaultSettings, AFileThatCannotBeReadNorReplacedIsKeptAsideOnceWhateverTheStarts)
{
    for (const mode_t mode : {0444, 0000})
    {
        SCOPED_TRACE(mode);
        // For a user, a file without permissions cannot be read at all, which is no damage.
        if (mode == 0000 && geteuid() != 0)
            continue;
        const std::string folder = user + "/mode" + std::to_string(mode);
        std::filesystem::create_directories(folder);
        const CTestFilePaths over(data, folder);
        const std::string path = over.GetGlobalSettingsFile();
        WriteFile(path, "<GlobalSettings><version>3</vers");
        ASSERT_EQ(0, chmod(path.c_str(), mode));
        // A start of a process of its own: the defaults loaded, then saved; the reason told.
        const auto start = [&] {
            auto settings = Loaded(over);
            std::string reason;
            const bool saved = settings->Save(reason);
            std::fputs(("not saved: " + reason + "\n").c_str(), stderr);
            return saved ? 1 : 0;
        };
        const std::string kept = path + ".unreadable";
        for (int run = 0; run < 3; ++run)
        {
            SCOPED_TRACE(run);
            const Support::SChildRun started = Support::RunWithFileSizeLimit(RLIM_INFINITY, false, start);
            EXPECT_EQ(0, started.status) << started.errors;
            const std::string keptLine = "\"" + path + "\": the global settings that could not be read are kept as \"" + kept + "\"\n";
            EXPECT_EQ(run == 0, started.errors.find(keptLine) != std::string::npos) << started.errors;
            EXPECT_EQ(std::string::npos, started.errors.find("saved in their place")) << started.errors;
            EXPECT_NE(std::string::npos,
                      started.errors.find("not saved: the file is not writable for you, so it is not replaced\n"))
                << started.errors;
        }
        EXPECT_TRUE(std::filesystem::equivalent(path, kept));
        EXPECT_FALSE(std::filesystem::exists(kept + "-2"));
        EXPECT_EQ(2u, std::filesystem::hard_link_count(path));
    }
}

// A file that another program makes while this one reads (the first save of two editors at once)
// is read, or it is not there yet: never a failure. A file made and removed again and again,
// whole each time (as a save makes it), beside saves that read it.
TEST_F(CDefaultSettings, AFileMadeWhileItIsReadIsReadOrNothingNeverAFailure)
{
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        Save(*settings);
    }
    const std::string path = paths.GetGlobalSettingsFile();
    const std::string whole = user + "/whole.pref";
    const std::string content = File();
    std::filesystem::remove(path);
    auto settings = Loaded();
    SGlobalSettings opened;
    settings->ReadSaved(opened);

    std::atomic<bool> done{false};
    std::thread maker([&] {
        while (!done.load())
        {
            WriteFile(whole, content);
            std::rename(whole.c_str(), path.c_str());
            std::remove(path.c_str());
        }
    });
    std::string failure;
    for (int i = 0; i < 5000 && failure.empty(); ++i)
    {
        // Nothing edited: the saves read, and write nothing.
        std::string reason;
        if (!settings->SaveEdits(opened, opened, reason))
            failure = reason;
    }
    done = true;
    maker.join();
    EXPECT_EQ("", failure);
}

// A file that is there but cannot be read through (no permission for the user, an input/output
// error) is no damaged file: it may hold the user's settings whole. No save keeps it aside or
// writes over it, and each answers why; also the Ok of a dialog that opened on the file while it
// could still be read.
TEST_F(CDefaultSettings, AFileThatCannotBeReadThroughFailsEverySaveAndIsLeftAsItIs)
{
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        Save(*settings);
    }
    const std::string saved = File();
    const std::string path = paths.GetGlobalSettingsFile();
    const std::string real = user + "/real.pref";
    // The dialog opened, the file then made unreadable, and Ok, a skin chosen and a whole save; each
    // result on the standard error stream.
    const auto saveAll = [&](const std::function<void()>& makeUnreadable) {
        auto settings = Loaded();
        SGlobalSettings opened;
        settings->ReadSaved(opened);
        SGlobalSettings edited(opened);
        edited.outputRefreshRate = 120.0;
        makeUnreadable();
        std::string reason;
        const bool okSaved = settings->SaveEdits(opened, edited, reason);
        std::fputs(((okSaved ? "saved" : reason) + "\n").c_str(), stderr);
        const bool skinSaved = settings->SaveSkinFile("/elsewhere/Dark.xml", reason);
        std::fputs(((skinSaved ? "saved" : reason) + "\n").c_str(), stderr);
        const bool allSaved = settings->Save(reason);
        std::fputs(((allSaved ? "saved" : reason) + "\n").c_str(), stderr);
        std::fputs(settings->GetOutputRefreshRate() == 25.0 ? "unchanged\n" : "changed\n", stderr);
        return 0;
    };
    const struct
    {
        const char* what;
        std::function<std::string()> run; // what the saves said
        const char* reason;
    } cases[] = {
        {"no permission to read it",
         [&] {
             // Root reads any file: the saves run in a child without root's capabilities.
             const Support::SChildRun run = Support::RunWithFileSizeLimit(RLIM_INFINITY, false, [&] {
                 if (geteuid() == 0 && !DropCapabilities())
                     return 2;
                 return saveAll([&] { chmod(path.c_str(), 0000); });
             });
             chmod(path.c_str(), 0600);
             EXPECT_EQ(0, run.status);
             return run.errors;
         },
         "the file cannot be opened: Permission denied"},
        {"an input/output error",
         [&] {
             // Reading a process's memory at address 0 fails with EIO.
             testing::internal::CaptureStderr();
             saveAll([&] {
                 std::filesystem::rename(path, real);
                 std::filesystem::create_symlink("/proc/self/mem", path);
             });
             const std::string said = testing::internal::GetCapturedStderr();
             EXPECT_EQ("/proc/self/mem", std::filesystem::read_symlink(path).string());
             std::filesystem::remove(path);
             std::filesystem::rename(real, path);
             return said;
         },
         "the file cannot be read: Input/output error"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string said = c.run();
        const std::string reasonLine = std::string(c.reason) + "\n";
        EXPECT_NE(std::string::npos, said.find(reasonLine + reasonLine + reasonLine + "unchanged\n")) << said;
        EXPECT_EQ(std::string::npos, said.find("kept")) << said;
        EXPECT_EQ(saved, File());
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable"));
    }
}

// Whether this process has the file open: a save that waits for the lock holds it open.
bool IsOpenHere(const std::string& file)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() == file)
            return true;
    }
    return false;
}

// The saves of all the user's programs follow one another on a lock file beside the settings, made
// once, private, and never replaced. A save meets another program's save under way: it waits, and
// writes once the other is done, or gives up after its patience with the reason, leaving the file.
TEST_F(CDefaultSettings, ASaveWaitsForAnotherProgramsSaveAndGivesUpWithTheReason)
{
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        Save(*settings);
    }
    const std::string saved = File();
    const std::string lockFile = std::string(paths.GetGlobalSettingsFile()) + ".lock";
    struct stat lockStatus;
    ASSERT_EQ(0, stat(lockFile.c_str(), &lockStatus));
    EXPECT_EQ(0600u, lockStatus.st_mode & 07777u);

    auto settings = Loaded();
    settings->SetOutputRefreshRate(120.0);
    {
        CLockHolder other(lockFile);
        ASSERT_TRUE(other.IsHolding());
        settings->SetSaveLockPatience(std::chrono::milliseconds(100));
        std::string reason;
        EXPECT_FALSE(settings->Save(reason));
        EXPECT_EQ("another program is saving the global settings", reason);
        EXPECT_EQ(saved, File());
    }

    CLockHolder other(lockFile);
    ASSERT_TRUE(other.IsHolding());
    // Patience enough for any machine: the other's save ends when the test says.
    settings->SetSaveLockPatience(std::chrono::minutes(10));
    std::string reason;
    bool result = false;
    std::thread saver([&] { result = settings->Save(reason); });
    bool waiting = false;
    for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         !waiting && std::chrono::steady_clock::now() < giveUp; std::this_thread::yield())
        waiting = IsOpenHere(lockFile);
    EXPECT_TRUE(waiting) << "the save never came to the lock";
    EXPECT_TRUE(saved == File()) << "written while another program saves";
    other.Release();
    saver.join();
    EXPECT_TRUE(result) << reason;
    EXPECT_EQ(120.0, Loaded()->GetOutputRefreshRate());

    struct stat after;
    ASSERT_EQ(0, stat(lockFile.c_str(), &after));
    EXPECT_EQ(lockStatus.st_ino, after.st_ino) << "the lock file was replaced";
}

// The lock file is never followed through a symbolic link (a save would make or lock a file
// wherever it points): such a save fails with the reason and writes nothing. A lock file the user
// may read but not write locks as well as any.
TEST_F(CDefaultSettings, TheLockFileIsNotFollowedAndNeedNotBeWritable)
{
    const std::string path = paths.GetGlobalSettingsFile();
    const std::string lockFile = path + ".lock";
    const std::string target = user + "/target";
    const struct
    {
        const char* what;
        bool targetExists;
    } links[] = {{"a link to nothing", false}, {"a link to a file", true}};
    for (const auto& c : links)
    {
        SCOPED_TRACE(c.what);
        if (c.targetExists)
            WriteFile(target, "target");
        std::filesystem::create_symlink(target, lockFile);
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        std::string reason;
        EXPECT_FALSE(settings->Save(reason));
        EXPECT_EQ("the lock file \"" + lockFile + "\" is a symbolic link, which a save does not follow", reason);
        EXPECT_EQ(c.targetExists, std::filesystem::exists(target));
        EXPECT_EQ(c.targetExists ? "target" : "", ReadFile(target));
        EXPECT_FALSE(std::filesystem::exists(path));
        std::filesystem::remove(lockFile);
        std::filesystem::remove(target);
    }

    // Read-only, for a user without root's override too.
    WriteFile(lockFile, "");
    ASSERT_EQ(0, chmod(lockFile.c_str(), 0400));
    const Support::SChildRun run = Support::RunWithFileSizeLimit(RLIM_INFINITY, false, [&] {
        if (geteuid() == 0 && !DropCapabilities())
            return 2;
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        std::string reason;
        if (settings->Save(reason))
            return 0;
        std::fputs(reason.c_str(), stderr);
        return 1;
    });
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(25.0, Loaded()->GetOutputRefreshRate());
}

// An editor's thread must not wait for another program's save: TrySaveEdits answers at once that
// the save is busy, writing nothing, whatever the patience; the wait is WaitForOtherSave's, on
// another thread, which ends when the other save does, at its deadline, or when told to stop.
// Then the save goes through.
TEST_F(CDefaultSettings, AnEditorsSaveDoesNotWaitOnItsOwnThreadForAnotherProgramsSave)
{
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        Save(*settings);
    }
    const std::string saved = File();
    const std::string lockFile = std::string(paths.GetGlobalSettingsFile()) + ".lock";
    auto settings = Loaded();
    // A patience that shows a wait, and ends one that should not have been.
    settings->SetSaveLockPatience(std::chrono::seconds(30));
    EXPECT_EQ(std::chrono::milliseconds(30000), settings->GetSaveLockPatience());
    SGlobalSettings opened;
    settings->ReadSaved(opened);
    SGlobalSettings edited(opened);
    edited.outputRefreshRate = 120.0;

    CLockHolder other(lockFile);
    ASSERT_TRUE(other.IsHolding());
    std::string reason;
    bool busy = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(settings->TrySaveEdits(opened, edited, reason, busy));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_TRUE(busy);
    EXPECT_EQ("another program is saving the global settings", reason);
    EXPECT_EQ(saved, File());
    EXPECT_EQ(25.0, settings->GetOutputRefreshRate());

    // Ended by its deadline, and by a stop, while the other save goes on.
    std::atomic<bool> stop{false};
    settings->WaitForOtherSave(std::chrono::steady_clock::now() + std::chrono::milliseconds(20), stop);
    stop = true;
    settings->WaitForOtherSave(std::chrono::steady_clock::now() + std::chrono::minutes(10), stop);
    EXPECT_TRUE(other.IsHolding());

    // Ended by the other save's end.
    stop = false;
    std::atomic<bool> waited{false};
    std::thread waiter([&] {
        settings->WaitForOtherSave(std::chrono::steady_clock::now() + std::chrono::minutes(10), stop);
        waited = true;
    });
    EXPECT_FALSE(waited.load());
    other.Release();
    waiter.join();
    EXPECT_TRUE(settings->TrySaveEdits(opened, edited, reason, busy)) << reason;
    EXPECT_FALSE(busy);
    EXPECT_EQ(120.0, Loaded()->GetOutputRefreshRate());
}

// Two editors of the bundle, each with the settings as the file held them when its dialog opened
// (as two processes, or two instances that each read the file): the Ok of one writes what its user
// changed, field by field and row by row, over what the other saved meanwhile.
TEST_F(CDefaultSettings, SaveEditsWritesWhatTheUserChangedOverTheFileAsItIsNow)
{
    auto first = Loaded();
    auto second = Loaded();
    SGlobalSettings firstOpened;
    first->ReadSaved(firstOpened);
    SGlobalSettings secondOpened;
    second->ReadSaved(secondOpened);
    ASSERT_EQ(48, firstOpened.inputCCSettings.GetCount());
    ASSERT_EQ(3, firstOpened.automationSettings.GetCount());
    EXPECT_EQ(50.0, firstOpened.outputRefreshRate);
    EXPECT_EQ(data + "/Skins/default.xml", std::string(firstOpened.skinFile.GetString()));

    // The second maps input 5 to controller 33 and switches it on; the file holds it.
    SGlobalSettings secondEdited(secondOpened);
    secondEdited.inputCCSettings.GetAt(5).SetNumber(33);
    secondEdited.inputCCSettings.GetAt(5).SetEnabled(true);
    std::string reason;
    ASSERT_TRUE(second->SaveEdits(secondOpened, secondEdited, reason)) << reason;
    EXPECT_EQ("0:33 on", [&] {
        CMIDICCSettings input(48);
        Loaded()->GetInputCCSettings(input);
        return Mapping(input.GetAt(5));
    }());

    // The first, still showing the file as it was, changes the channel of the same row, the rate
    // and an automation output.
    SGlobalSettings firstEdited(firstOpened);
    firstEdited.inputCCSettings.GetAt(5).SetChannel(9);
    firstEdited.outputRefreshRate = 25.0;
    firstEdited.automationSettings.GetAt(2).SetEnabled(true);
    CEventRecorder events;
    events.Listen(first->GetInputCCSettingsChangedEvent(), "input");
    events.Listen(first->GetOutputRefreshRateChangedEvent(), "rate");
    ASSERT_TRUE(first->SaveEdits(firstOpened, firstEdited, reason)) << reason;
    auto loaded = Loaded();
    CMIDICCSettings input(48);
    loaded->GetInputCCSettings(input);
    EXPECT_EQ("9:33 on", Mapping(input.GetAt(5)));
    EXPECT_EQ("0:6", Mapping(input.GetAt(6)));
    EXPECT_EQ(25.0, loaded->GetOutputRefreshRate());
    CAutomationSettings automation(3);
    loaded->GetAutomationSettings(automation);
    EXPECT_TRUE(automation.GetAt(2).IsEnabled());
    // What the file now holds is in use where the dialog was, and the instances following the
    // defaults hear of it.
    first->GetInputCCSettings(input);
    EXPECT_EQ("9:33 on", Mapping(input.GetAt(5)));
    EXPECT_EQ(25.0, first->GetOutputRefreshRate());
    EXPECT_EQ("input rate ", events.Take());

    // Ok without a change writes nothing, and takes the file's settings into use.
    const std::string before = File();
    const auto inode = [&] {
        struct stat status;
        return stat(paths.GetGlobalSettingsFile(), &status) == 0 ? status.st_ino : 0;
    };
    const auto written = inode();
    SGlobalSettings secondAgain;
    second->ReadSaved(secondAgain);
    ASSERT_TRUE(second->SaveEdits(secondAgain, SGlobalSettings(secondAgain), reason)) << reason;
    EXPECT_EQ(before, File());
    EXPECT_EQ(written, inode()) << "the file was replaced";
    EXPECT_EQ(25.0, second->GetOutputRefreshRate());
}

// The skin the editor falls back to, or the one the user chose, is the only thing such a save
// writes; a skin that is the file's already writes nothing.
TEST_F(CDefaultSettings, SaveSkinFileWritesOnlyTheSkinOverTheFile)
{
    auto editor = Loaded();
    {
        auto other = Loaded();
        other->SetOutputRefreshRate(25.0);
        Save(*other);
    }
    std::string reason;
    ASSERT_TRUE(editor->SaveSkinFile("/elsewhere/Dark.xml", reason)) << reason;
    auto loaded = Loaded();
    EXPECT_EQ(25.0, loaded->GetOutputRefreshRate()) << "the other's save was written over";
    EXPECT_EQ("/elsewhere/Dark.xml", Taken([&] { char* p = nullptr; loaded->GetSkinFile(p); return p; }()));
    EXPECT_EQ("/elsewhere/Dark.xml", Taken([&] { char* p = nullptr; editor->GetSkinFile(p); return p; }()));
    EXPECT_EQ(50.0, editor->GetOutputRefreshRate()) << "only the skin is taken into use";

    const std::string before = File();
    std::filesystem::remove(paths.GetGlobalSettingsFile());
    WriteFile(paths.GetGlobalSettingsFile(), before);
    ASSERT_EQ(0, chmod(paths.GetGlobalSettingsFile(), 0444));
    EXPECT_TRUE(editor->SaveSkinFile("/elsewhere/Dark.xml", reason)) << "nothing to write: " << reason;
    EXPECT_FALSE(editor->SaveSkinFile("/elsewhere/Light.xml", reason));
    EXPECT_EQ("the file is not writable for you, so it is not replaced", reason);
    EXPECT_EQ(before, File());
}

// A skin path the file cannot hold (not UTF-8 text) fails the save with the reason and leaves the
// file as it was; it is not saved without its skin.
TEST_F(CDefaultSettings, SettingsTheFileCannotHoldAreNotSaved)
{
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(25.0);
        Save(*settings);
    }
    const std::string before = File();
    auto settings = Loaded();
    std::string reason;
    EXPECT_FALSE(settings->SaveSkinFile("/elsewhere/\xff\xfe.xml", reason));
    EXPECT_EQ("they hold text the file cannot hold (a skin path that is not UTF-8 text)", reason);
    EXPECT_FALSE(settings->Save(reason));
    EXPECT_EQ(before, File());
}

// The user's folder is made by the first save that writes, each missing level readable by its
// owner only; reading, and a save with nothing to write, make nothing.
TEST_F(CDefaultSettings, TheUserFolderIsMadeByTheFirstSaveThatWrites)
{
    const std::string missing = user + "/Library/Preferences/Halvard Audio/TesselMixerMono";
    const CTestFilePaths over(data, missing);
    auto settings = Loaded(over);
    SGlobalSettings opened;
    settings->ReadSaved(opened);
    std::string reason;
    EXPECT_TRUE(settings->SaveEdits(opened, SGlobalSettings(opened), reason)) << reason;
    EXPECT_TRUE(settings->SaveSkinFile(opened.skinFile.GetString(), reason)) << reason;
    EXPECT_TRUE(std::filesystem::is_empty(user));

    SGlobalSettings edited(opened);
    edited.outputRefreshRate = 30.0;
    ASSERT_TRUE(settings->SaveEdits(opened, edited, reason)) << reason;
    for (const std::string level : {"/Library", "/Library/Preferences", "/Library/Preferences/Halvard Audio", ""})
        EXPECT_TRUE(PluginTest::IsPrivateFolder(level.empty() ? missing : user + level)) << level;
    EXPECT_EQ(30.0, Loaded(over)->GetOutputRefreshRate());

    // A level that is a file: the save says so.
    const CTestFilePaths blocked(data, user + "/blocked/TesselMixerMono");
    WriteFile(user + "/blocked", "a file");
    EXPECT_FALSE(Loaded(blocked)->SaveEdits(opened, edited, reason));
    EXPECT_EQ("\"" + user + "/blocked\" is no folder", reason);
}

TEST_F(CDefaultSettings, LoadStartsFromTheDefaultRateTheProductGave)
{
    CAudioPluginDefaultSettings settings(&paths, data.c_str());
    settings.SetDefaultOutputRefreshRate(30.0);
    settings.SetParamInfos(*inputs, *outputs);
    settings.Load();
    EXPECT_EQ(30.0, settings.GetOutputRefreshRate());
    EXPECT_EQ(30.0, settings.GetDefaultOutputRefreshRate());
}

TEST_F(CDefaultSettings, GroupEventsFireOnEverySetButNotOnLoad)
{
    auto settings = Loaded();
    CEventRecorder events;
    events.Listen(settings->GetInputCCSettingsChangedEvent(), "input");
    events.Listen(settings->GetOutputCCSettingsChangedEvent(), "output");
    events.Listen(settings->GetAutomationSettingsChangedEvent(), "automation");
    events.Listen(settings->GetOutputRefreshRateChangedEvent(), "rate");

    CMIDICCSettings input(48);
    settings->GetInputCCSettings(input);
    CMIDICCSettings output(3);
    settings->GetOutputCCSettings(output);
    CAutomationSettings automation(3);
    settings->GetAutomationSettings(automation);
    settings->SetInputCCSettings(input);
    settings->SetOutputCCSettings(output);
    settings->SetAutomationSettings(automation);
    settings->SetOutputRefreshRate(50.0);
    settings->SetOutputRefreshRate(std::nan(""));
    EXPECT_EQ("input output automation ", events.Take());
    settings->SetOutputRefreshRate(25.0);
    EXPECT_EQ("rate ", events.Take());

    Save(*settings);
    settings->Load();
    EXPECT_EQ("", events.Take());
}

TEST_F(CDefaultSettings, BeforeTheParametersAreKnownNothingIsCopied)
{
    CAudioPluginDefaultSettings settings(&paths, data.c_str());
    CMIDICCSettings input(2);
    input.GetAt(1).SetNumber(33);
    settings.SetInputCCSettings(input);
    settings.GetInputCCSettings(input);
    settings.ResetInputCCSettings(input);
    EXPECT_EQ(33, input.GetAt(1).GetNumber());
}

TEST_F(CDefaultSettings, WithoutAUserFolderNothingIsSavedAnywhere)
{
    CTemporaryFolder current;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(current.Path());
    const CTestFilePaths withoutUser(data, "");
    auto settings = Loaded(withoutUser);
    settings->SetOutputRefreshRate(75.0);
    // No save says that it saved: the dialog's Ok, a skin chosen, and all the settings in use.
    SGlobalSettings opened;
    settings->ReadSaved(opened);
    SGlobalSettings edited(opened);
    edited.outputRefreshRate = 30.0;
    const std::string noFolder = "there is no user folder to keep them in";
    std::string reason;
    EXPECT_FALSE(settings->SaveEdits(opened, edited, reason));
    EXPECT_EQ(noFolder, reason);
    EXPECT_EQ(75.0, settings->GetOutputRefreshRate()) << "a failed Ok changes nothing";
    EXPECT_FALSE(settings->SaveSkinFile("/elsewhere/Dark.xml", reason));
    EXPECT_EQ(noFolder, reason);
    EXPECT_FALSE(settings->Save(reason));
    EXPECT_EQ(noFolder, reason);
    EXPECT_TRUE(std::filesystem::is_empty(current.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(user));
    EXPECT_EQ(50.0, Loaded(withoutUser)->GetOutputRefreshRate());
    std::filesystem::current_path(previous);
}

// The static settings over folders the test chooses; one set per test, like one per process.
std::string configData;
std::string configUser;

class CConfiguredPaths : public CAudioPluginFilePathsBase
{
public:
    CConfiguredPaths() { SetFolders(configData.c_str(), configUser.c_str()); }
};

TEST_F(CDefaultSettings, OnlyTheFirstInstanceLoadsTheFile)
{
    {
        auto settings = Loaded();
        settings->SetOutputRefreshRate(200.0);
        Save(*settings);
    }
    configData = data;
    configUser = user;
    TAudioPluginConfig<CConfiguredPaths> config;
    EXPECT_STREQ(paths.GetGlobalSettingsFile(), config.GetDataPath().GetGlobalSettingsFile());
    config.GetDefaultSettings().SetDefaultOutputRefreshRate(50.0);
    config.InitializeDefaults(*inputs, *outputs);
    EXPECT_EQ(200.0, config.GetDefaultSettings().GetOutputRefreshRate());

    // The dialog changes the defaults; a second instance, even of another size, finds them so.
    config.GetDefaultSettings().SetOutputRefreshRate(60.0);
    config.InitializeDefaults(*Params(2), *Params(1));
    EXPECT_EQ(60.0, config.GetDefaultSettings().GetOutputRefreshRate());
    CMIDICCSettings input(48);
    config.GetDefaultSettings().GetInputCCSettings(input);
    EXPECT_EQ("0:47", Mapping(input.GetAt(47)));
}

} // namespace

} // namespace AudioPluginDefaultSettingsTests
