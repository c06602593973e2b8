// The plug-in editor without a display: its part of the saved state (the skin choice and the
// checks on a "skinFile" read from outside), the fallback chain where no skin loads, the undo and
// redo actions, and the actions that reset and clear the preset's MIDI defaults.

#include "Audio/Plugin/GUI/SkinGUITestSupport.h"

#include "Audio/Plugin/PluginInstanceSupport.h"
#include "Support/EventRecorder.h"
#include "Support/UnwrittenFifo.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace AudioPluginSkinGUITests {

namespace {

using namespace SkinGUITest;
using Zelvo::Audio::Plugin::CGUIConnections;
using Zelvo::Core::CCharString;
using Zelvo::Serialization::CMemDataObject;


std::string Keys(const Zelvo::Serialization::ISerialize& object)
{
    PluginTest::CKeyRecorder recorder;
    EXPECT_TRUE(object.Serialize(recorder));
    return recorder.Keys();
}

std::string ReadString(const CMemDataObject& stream, const char* name)
{
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return "(missing)";
    CCharString taken;
    taken.Attach(text);
    return taken.GetString();
}

// A state entry of a preset skin, with the skin window's entries.
void WritePresetSkin(CMemDataObject& stream, const std::string& skinFile)
{
    stream.WriteBool("useDefault", false);
    stream.WriteString("skinFile", skinFile.c_str());
    stream.WriteInt("version", 2);
}

class AudioPluginSkinGUI : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        TakeBoxes();
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(true);
    }
    void TearDown() override { Zelvo::GUI::Dialogs::SetFileDialogsScripted(false); }

    // Connects the settings, the history and whatever the entries already hold.
    void Connect()
    {
        entries.defaultSettings = &settings;
        entries.history = &history;
        connections.SetEntries(entries);
        gui.Connect(&connections);
    }

    void RestorePresetSkin(const std::string& skinFile)
    {
        CMemDataObject state;
        WritePresetSkin(state, skinFile);
        EXPECT_TRUE(gui.DeSerialize(state));
    }

    // What the editor is connected to outlives it.
    CFakeDefaultSettings settings;
    CFakeHistory history;
    CGUIConnections::CEntries entries;
    CGUIConnections connections;
    CTestGUI gui;
    std::string data = gui.GetDataFolder();
};

TEST_F(AudioPluginSkinGUI, StartsClosedOnTheGlobalSkinWithoutText)
{
    EXPECT_TRUE(gui.UsesGlobalSkin());
    EXPECT_EQ(nullptr, gui.GetNativeHandle());
    EXPECT_STREQ("", gui.GetText());
    EXPECT_EQ(nullptr, gui.GetUndoAction());
    EXPECT_EQ(nullptr, gui.GetRedoAction());
    EXPECT_NE(nullptr, std::strstr(gui.GetDataFolder(), " data")) << gui.GetDataFolder();
}

TEST_F(AudioPluginSkinGUI, TheStateNamesTheSkinFileOnlyForAPresetSkin)
{
    EXPECT_EQ(0u, Keys(gui).find("useDefault:bool version:int state{")) << Keys(gui);

    RestorePresetSkin("Skins/Mine.xml");
    EXPECT_FALSE(gui.UsesGlobalSkin());
    EXPECT_EQ(data + "/Skins/Mine.xml", gui.GetSkinFile());
    const std::string keys = Keys(gui);
    EXPECT_EQ(0u, keys.find("useDefault:bool skinFile:string version:int state{")) << keys;

    CMemDataObject written;
    EXPECT_TRUE(gui.Serialize(written));
    EXPECT_EQ("Skins/Mine.xml", ReadString(written, "skinFile"));
}

// "skinFile" as read, the skin file the editor takes, and what it writes back.
TEST_F(AudioPluginSkinGUI, SkinFilesAreReadAgainstTheDataFolderAndWrittenRelativeToItInItsOwnCase)
{
    std::string otherCase = data;
    std::transform(otherCase.begin(), otherCase.end(), otherCase.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    ASSERT_NE(data, otherCase);
    const struct
    {
        std::string entry;
        std::string skinFile;
        std::string written;
    } cases[] = {
        {"Skins/Mine.xml", data + "/Skins/Mine.xml", "Skins/Mine.xml"},
        {"Skins/./Old/../Mine.xml", data + "/Skins/Mine.xml", "Skins/Mine.xml"},
        {data + "/Skins/Mine.xml", data + "/Skins/Mine.xml", "Skins/Mine.xml"},
        {"/elsewhere/Mine.xml", "/elsewhere/Mine.xml", "/elsewhere/Mine.xml"},
        {"/elsewhere/x/../Mine.xml", "/elsewhere/Mine.xml", "/elsewhere/Mine.xml"},
        // Another folder on Linux.
        {otherCase + "/Mine.xml", otherCase + "/Mine.xml", otherCase + "/Mine.xml"},
        // Climbing out of the data folder: kept relative, a file the editor never loads.
        {"../../x.xml", "../../x.xml", "../../x.xml"},
        {"Skins/../../x.xml", "../x.xml", "../x.xml"},
    };
    for (const auto& c : cases)
    {
        RestorePresetSkin(c.entry);
        EXPECT_EQ(c.skinFile, gui.GetSkinFile()) << c.entry;
        CMemDataObject written;
        EXPECT_TRUE(gui.Serialize(written));
        EXPECT_EQ(c.written, ReadString(written, "skinFile")) << c.entry;
    }
}

TEST_F(AudioPluginSkinGUI, TheGlobalSkinIgnoresAFileEntryAndAMissingFlagKeepsTheChoice)
{
    settings.skinFile = "/skins/global.xml";
    Connect();
    EXPECT_STREQ("/skins/global.xml", gui.GetSkinFile());

    CMemDataObject global;
    global.WriteBool("useDefault", true);
    global.WriteString("skinFile", "/skins/preset.xml");
    gui.DeSerialize(global);
    EXPECT_TRUE(gui.UsesGlobalSkin());
    EXPECT_STREQ("/skins/global.xml", gui.GetSkinFile());

    RestorePresetSkin("/skins/preset.xml");
    CMemDataObject withoutChoice;
    withoutChoice.WriteInt("version", 2);
    gui.DeSerialize(withoutChoice);
    EXPECT_FALSE(gui.UsesGlobalSkin());
    EXPECT_STREQ("/skins/preset.xml", gui.GetSkinFile());

    // A missing file entry keeps the file too.
    CMemDataObject flagOnly;
    flagOnly.WriteBool("useDefault", false);
    gui.DeSerialize(flagOnly);
    EXPECT_STREQ("/skins/preset.xml", gui.GetSkinFile());
}

// A host restores a session while the editor is closed and then (re)connects it, as an instance
// does when it is set up again: the choice restored stays, a preset skin with its own file.
TEST_F(AudioPluginSkinGUI, AReconnectionKeepsTheSkinChoiceRestoredBeforeIt)
{
    settings.skinFile = "/skins/global.xml";
    const struct
    {
        bool global;
        const char* expectedFile;
        const char* writtenFile;
    } cases[] = {
        {false, "/skins/preset.xml", "/skins/preset.xml"},
        {true, "/skins/global.xml", "(missing)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.global ? "global skin" : "preset skin");
        Connect();
        CMemDataObject state;
        state.WriteBool("useDefault", c.global);
        state.WriteString("skinFile", "/skins/preset.xml");
        state.WriteInt("version", 2);
        EXPECT_TRUE(gui.DeSerialize(state));
        Connect();
        EXPECT_EQ(c.global, gui.UsesGlobalSkin());
        EXPECT_STREQ(c.expectedFile, gui.GetSkinFile());
        CMemDataObject saved;
        EXPECT_TRUE(gui.Serialize(saved));
        bool savedGlobal = !c.global;
        EXPECT_TRUE(saved.ReadBool("useDefault", savedGlobal));
        EXPECT_EQ(c.global, savedGlobal);
        EXPECT_EQ(c.writtenFile, ReadString(saved, "skinFile"));
    }
}

// A plug-in loaded by a relative path has relative data folders: the editor makes every skin
// file absolute, so that only the entries it refuses stay relative.
TEST_F(AudioPluginSkinGUI, SkinFilesOfTheSettingsBecomeAbsolute)
{
    settings.skinFile = "bundle data/Skins/./global.xml";
    Connect();
    EXPECT_EQ(std::filesystem::current_path().string() + "/bundle data/Skins/global.xml", gui.GetSkinFile());
    EXPECT_EQ('/', gui.GetDataFolder()[0]);
}

TEST_F(AudioPluginSkinGUI, StateCallsReportTheSkinWindowsResult)
{
    CMemDataObject withVersion;
    withVersion.WriteBool("useDefault", true);
    withVersion.WriteInt("version", 2);
    EXPECT_TRUE(gui.DeSerialize(withVersion));
    CMemDataObject withoutVersion;
    withoutVersion.WriteBool("useDefault", true);
    EXPECT_FALSE(gui.DeSerialize(withoutVersion));
}

// Presets and host projects name skin files: only "*.xml" files given by an absolute path, or by
// a relative one that stays in the data folder, reach the parser. A parsed broken file shows the
// parser's report; so does whatever at such a name is no regular file (a folder, a named pipe, a
// device, a link loop), with the file and why it is refused, and nothing waits on a pipe. A
// refused name and a missing file show nothing.
TEST_F(AudioPluginSkinGUI, OnlyXmlFilesInsideTheirFolderAreParsedAndARefusedFileIsToldWithItsReason)
{
    CDataSubfolder folder(data);
    const std::string broken = "<SKIN><ROW></SKIN>";
    folder.Write("broken.xml", broken);
    folder.Write("broken.XML", broken);
    folder.Write("broken.txt", broken);
    std::filesystem::create_directories(folder.Path() + "/folder.xml");
    const Support::CUnwrittenFifo pipe(folder.Path() + "/pipe.xml");
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_symlink("/dev/null", folder.Path() + "/device.xml");
    std::filesystem::create_symlink(folder.Path() + "/loop.xml", folder.Path() + "/loop.xml");
    const std::string sub = folder.Name();
    const struct
    {
        std::string entry;
        bool parsed;
        const char* reason; // what the report says of the file, when it is no regular file
    } cases[] = {
        {sub + "/broken.xml", true, nullptr},
        {sub + "/../" + sub + "/broken.xml", true, nullptr},
        {folder.Path() + "/broken.xml", true, nullptr},
        {sub + "/broken.XML", true, nullptr},
        {sub + "/folder.xml", true, "folder.xml: the file is a folder, not a regular file"},
        {sub + "/pipe.xml", true, "pipe.xml: the file is a named pipe, not a regular file"},
        {sub + "/device.xml", true, "device.xml: the file is a device, not a regular file"},
        {sub + "/loop.xml", true, "loop.xml: the file cannot be opened: Too many levels of symbolic links"},
        {sub + "/broken.txt", false, nullptr},
        {sub + "/missing.xml", false, nullptr},
        {"../../" + sub + "/broken.xml", false, nullptr},
        {sub + "/../../x.xml", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases)
    {
        RestorePresetSkin(c.entry);
        bool loaded = true;
        EXPECT_TRUE(pipe.EndsUnaided([&] { loaded = gui.LoadSkin(); })) << c.entry << ": waited for a writer";
        EXPECT_FALSE(loaded) << c.entry;
        const std::vector<std::string> boxes = TakeBoxes();
        if (c.parsed)
        {
            ASSERT_EQ(1u, boxes.size()) << c.entry;
            EXPECT_EQ(0u, boxes[0].find("Skin Parsing Error: ")) << boxes[0];
            if (c.reason != nullptr)
            {
                EXPECT_NE(std::string::npos, boxes[0].find(c.reason)) << boxes[0];
            }
        }
        else
        {
            EXPECT_TRUE(boxes.empty()) << c.entry << ": " << boxes[0];
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path()));
}

// A global skin that is a named pipe: the chain's first box says why, as for any skin that is
// refused, before it asks for another.
TEST_F(AudioPluginSkinGUI, AGlobalSkinThatIsNoRegularFileIsToldWithItsReasonBeforeTheChainGoesOn)
{
    CDataSubfolder folder(data);
    const Support::CUnwrittenFifo pipe(folder.Path() + "/global.xml");
    ASSERT_TRUE(pipe.IsMade());
    settings.skinFile = pipe.Path();
    settings.defaultSkinFile = "/missing/default.xml";
    Connect();
    bool loaded = true;
    EXPECT_TRUE(pipe.EndsUnaided([&] { loaded = gui.LoadSkinWithFallback(); })) << "waited for a writer";
    EXPECT_FALSE(loaded);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find("Skin Parsing Error: ")) << boxes[0];
    EXPECT_NE(std::string::npos, boxes[0].find(pipe.Path() + ": the file is a named pipe, not a regular file"))
        << boxes[0];
    EXPECT_EQ(kCouldNotLoad, boxes[1]);
    EXPECT_EQ(kDefaultFailed, boxes[2]);
}

TEST_F(AudioPluginSkinGUI, WhenNoSkinLoadsEveryStepOfTheChainSaysSoInOrder)
{
    settings.skinFile = "/missing/global.xml";
    settings.defaultSkinFile = "/missing/default.xml";
    Connect();
    RestorePresetSkin("/missing/preset.xml");
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(nullptr);

    EXPECT_FALSE(gui.LoadSkinWithFallback());
    EXPECT_EQ((std::vector<std::string>{kCouldNotLoad, kLoadingGlobal, kGlobalFailed, kDefaultFailed}), TakeBoxes());
    const std::vector<Zelvo::GUI::Dialogs::CFileDialogRun> runs = Zelvo::GUI::Dialogs::TakeFileDialogRuns();
    ASSERT_EQ(1u, runs.size());
    EXPECT_STREQ("Choose skin for current preset", runs[0].title.GetString());
    // The chain ends on the factory default skin as the global one, and stores nothing.
    EXPECT_STREQ("/missing/default.xml", gui.GetSkinFile());
    EXPECT_TRUE(gui.UsesGlobalSkin());
    EXPECT_TRUE(settings.calls.empty());
}

TEST_F(AudioPluginSkinGUI, AFailingGlobalSkinGoesStraightToTheFactoryDefault)
{
    settings.skinFile = "/missing/global.xml";
    settings.defaultSkinFile = "/missing/default.xml";
    Connect();

    EXPECT_FALSE(gui.LoadSkinWithFallback());
    EXPECT_EQ((std::vector<std::string>{kCouldNotLoad, kDefaultFailed}), TakeBoxes());
    const std::vector<Zelvo::GUI::Dialogs::CFileDialogRun> runs = Zelvo::GUI::Dialogs::TakeFileDialogRuns();
    ASSERT_EQ(1u, runs.size());
    EXPECT_STREQ("Choose global skin", runs[0].title.GetString());
}

TEST_F(AudioPluginSkinGUI, AChosenSkinThatFailsOpensTheChooserAgainWhereItStarted)
{
    CDataSubfolder folder(data);
    const std::string preset = folder.Write("preset.xml", "<SKIN><ROW></SKIN>");
    settings.skinFile = "/missing/global.xml";
    settings.defaultSkinFile = "/missing/default.xml";
    Connect();
    RestorePresetSkin(preset);
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer("/missing/chosen.xml");
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(nullptr);

    EXPECT_FALSE(gui.LoadSkinWithFallback());
    std::vector<std::string> boxes = TakeBoxes();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [](const std::string& box) { return box.rfind("Skin Parsing", 0) == 0; }),
                boxes.end());
    EXPECT_EQ((std::vector<std::string>{kCouldNotLoad, kCouldNotLoad, kLoadingGlobal, kGlobalFailed, kDefaultFailed}),
              boxes);
    const std::vector<Zelvo::GUI::Dialogs::CFileDialogRun> runs = Zelvo::GUI::Dialogs::TakeFileDialogRuns();
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(preset, runs[0].initialPath.GetString());
    EXPECT_EQ(preset, runs[1].initialPath.GetString());
}

TEST_F(AudioPluginSkinGUI, UndoAndRedoExistWhileAHistoryIsConnectedAndAskItEachTime)
{
    connections.SetEntries(entries);
    gui.Connect(&connections);
    EXPECT_EQ(nullptr, gui.GetUndoAction());
    EXPECT_EQ(nullptr, gui.GetSkinWindow().history);

    Connect();
    ASSERT_NE(nullptr, gui.GetUndoAction());
    ASSERT_NE(nullptr, gui.GetRedoAction());
    EXPECT_EQ(&history, gui.GetSkinWindow().history);
    EXPECT_STREQ("Undo", gui.GetUndoAction()->GetInfo().GetName());
    EXPECT_STREQ("Redo", gui.GetRedoAction()->GetInfo().GetName());

    EXPECT_FALSE(gui.GetUndoAction()->IsEnabled());
    history.canUndo = true;
    EXPECT_TRUE(gui.GetUndoAction()->IsEnabled());
    EXPECT_EQ(2, history.undoQuestions);
    EXPECT_FALSE(gui.GetRedoAction()->IsEnabled());

    // The history's own events reach the actions'.
    CEventRecorder recorder;
    recorder.Listen(gui.GetUndoAction()->GetEnabledEventProvider(), "undo");
    recorder.Listen(gui.GetRedoAction()->GetEnabledEventProvider(), "redo");
    history.undoChanged.Notify();
    history.redoChanged.Notify();
    EXPECT_EQ("undo redo ", recorder.Take());

    gui.Connect(nullptr);
    EXPECT_EQ(nullptr, gui.GetUndoAction());
    EXPECT_EQ(nullptr, gui.GetRedoAction());
    EXPECT_EQ(nullptr, gui.GetSkinWindow().history);
}

TEST_F(AudioPluginSkinGUI, ResettingThePresetsMIDISettingsTakesTheGlobalOnesAndFollowsThem)
{
    Zelvo::Audio::Plugin::CMIDIController controller(3, 2);
    controller.GetAutomationSettings().GetAt(1).SetEnabled(true);
    Zelvo::Core::TValue<bool> inputDefault(false), outputDefault(false);
    entries.midiController = &controller;
    entries.midiInputDefault = &inputDefault;
    entries.midiOutputDefault = &outputDefault;
    Connect();

    gui.ResetPresetMIDISettings();
    for (auto* settingsOfPreset : {&controller.GetInputCCSettings(), &controller.GetOutputCCSettings()})
    {
        for (int i = 0; i < settingsOfPreset->GetCount(); ++i)
        {
            EXPECT_EQ(5, settingsOfPreset->GetAt(i).GetChannel());
            EXPECT_EQ(100 + i, settingsOfPreset->GetAt(i).GetNumber());
        }
    }
    EXPECT_TRUE(inputDefault.GetValue());
    EXPECT_TRUE(outputDefault.GetValue());
    EXPECT_TRUE(controller.GetAutomationSettings().GetAt(1).IsEnabled());
    EXPECT_EQ(1, history.saves);

    // A skin editing one of the preset's MIDI settings makes it keep its own.
    gui.ClearMIDIInputDefault();
    EXPECT_FALSE(inputDefault.GetValue());
    EXPECT_TRUE(outputDefault.GetValue());
    gui.ClearMIDIOutputDefault();
    EXPECT_FALSE(outputDefault.GetValue());
    gui.Connect(nullptr);
}

TEST_F(AudioPluginSkinGUI, WithoutSettingsOrControllerTheSkinActionsDoNothing)
{
    gui.ResetPresetMIDISettings();
    gui.ClearMIDIInputDefault();
    gui.ClearMIDIOutputDefault();
    RestorePresetSkin("/missing/preset.xml");
    EXPECT_FALSE(gui.LoadSkinWithFallback());
    // Without global settings the file steps leave the file alone.
    EXPECT_STREQ("/missing/preset.xml", gui.GetSkinFile());
}

} // namespace

} // namespace AudioPluginSkinGUITests
