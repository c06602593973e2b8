// The preset and global settings flows of the editor over a plug-in made of plain objects: what
// each writes back after Ok and in which order, that Cancel writes nothing, and the page each flow
// remembers; the global flow also over real global settings in a folder of the test's own, which
// another editor of the bundle saves too. The dialog is answered by its modal-start hook, without
// a window.

#include "Audio/Plugin/GUI/SettingsFlowsTestSupport.h"

#include "Audio/Plugin/PluginTestSupport.h"

#include <sys/stat.h>

#include <filesystem>

namespace AudioPluginSkinGUISettingsTests {

namespace {

using namespace SettingsFlowsTest;

typedef CSettingsFlowsFixture SettingsFlows;

TEST_F(SettingsFlows, PresetOkCopiesTheEditedTemporariesBackWithOneSnapshotAndOneStateEvent)
{
    Answer(
        [](CPluginSettingsDialog& dialog) {
            EXPECT_STREQ("Tessel Mixer Current Preset Settings", dialog.GetTitle());
            EXPECT_EQ(nullptr, dialog.GetGeneralPane().GetRefreshRateBox()) << "no refresh rate row";
            dialog.GetAutomationPane().GetSettings().GetAt(0).SetEnabled(false);
            dialog.GetGeneralPane().GetSwitch().GetParameter()->SetValue(0.0f);
            dialog.GetGeneralPane().GetSkinPathBox().GetTextValue()->SetValue("/skins/Preset.xml");
        },
        true);
    gui.EditPresetSettings();
    EXPECT_EQ("01", Automation());
    EXPECT_EQ("111", CRecordingDefaults::Channels(controller.GetInputCCSettings()));
    EXPECT_FALSE(gui.UsesGlobalSkin());
    EXPECT_STREQ("/skins/Preset.xml", gui.GetSkinFile());
    EXPECT_EQ(1, history.saves);
    EXPECT_EQ(1, stateChanges.count);
    EXPECT_TRUE(defaults.log.empty()) << "the global settings are left alone";
}

TEST_F(SettingsFlows, PresetOkWithEverySwitchOnTakesTheGlobalSettingsWhateverWasEdited)
{
    Answer(
        [](CPluginSettingsDialog& dialog) {
            dialog.GetAutomationPane().GetSettings().GetAt(0).SetEnabled(false);
            for (CSettingsPane* pane : {static_cast<CSettingsPane*>(&dialog.GetMIDIInputPane()),
                                        static_cast<CSettingsPane*>(&dialog.GetMIDIOutputPane()),
                                        static_cast<CSettingsPane*>(&dialog.GetAutomationPane())})
                pane->GetSwitch().GetParameter()->SetValue(1.0f);
        },
        true);
    gui.EditPresetSettings();
    EXPECT_EQ("555", CRecordingDefaults::Channels(controller.GetInputCCSettings()));
    EXPECT_EQ("55", CRecordingDefaults::Channels(controller.GetOutputCCSettings()));
    EXPECT_EQ("00", Automation());
    EXPECT_TRUE(inputDefault.GetValue());
    EXPECT_TRUE(outputDefault.GetValue());
    EXPECT_TRUE(automationDefault.GetValue());
}

TEST_F(SettingsFlows, PresetOkWithoutChangesKeepsTheSkinAndStillSnapshotsOnce)
{
    const std::string skinBefore = gui.GetSkinFile();
    Answer(nullptr, true);
    gui.EditPresetSettings();
    EXPECT_TRUE(gui.UsesGlobalSkin());
    EXPECT_EQ(skinBefore, gui.GetSkinFile());
    EXPECT_EQ("111", CRecordingDefaults::Channels(controller.GetInputCCSettings()));
    EXPECT_EQ("11", Automation());
    EXPECT_EQ(1, history.saves);
    EXPECT_EQ(1, stateChanges.count);
}

// A host restores a state while the preset dialog is up (the skin choice through the editor, the
// mappings and switches as the plug-in's state does), then the user presses Ok: what the user
// left as it was keeps what was restored, what the user changed wins, setting by setting; in a
// group of mappings the user edited, the use-global switch the user saw governs.
TEST_F(SettingsFlows, PresetOkWritesBackOnlyWhatTheUserChangedOverARestoreMadeMeanwhile)
{
    enum ERestore
    {
        eRestoreNothing,
        eRestorePresetSkin,
        eRestoreMappings,         // input on channel 3, output on 4, the second automation output off
        eRestoreFollowingGlobals, // every group follows the global settings (channel 5, off)
    };
    enum EUserEdit
    {
        eEditNothing,
        eEditSkin,            // a preset skin of the user's
        eEditFirstInputRow,   // channel 7 on the first input row
        eEditFirstAutomation, // the first automation output off
        eSwitchInputToGlobal,
    };
    const struct
    {
        const char* name;
        ERestore restore;
        EUserEdit edit;
        bool global;
        const char* skinFile;
        const char* input;
        const char* output;
        const char* automation;
        bool inputFollowsGlobal;
    } cases[] = {
        {"nothing restored, nothing edited", eRestoreNothing, eEditNothing, true, "/skins/Global.xml", "111", "22",
         "11", false},
        {"a preset skin restored", eRestorePresetSkin, eEditNothing, false, "/skins/Restored.xml", "111", "22", "11",
         false},
        {"a preset skin restored, the user's skin", eRestorePresetSkin, eEditSkin, false, "/skins/Mine.xml", "111",
         "22", "11", false},
        {"a skin restored, a row edited", eRestorePresetSkin, eEditFirstInputRow, false, "/skins/Restored.xml", "711",
         "22", "11", false},
        {"mappings restored", eRestoreMappings, eEditNothing, true, "/skins/Global.xml", "333", "44", "10", false},
        {"mappings restored, a row edited", eRestoreMappings, eEditFirstInputRow, true, "/skins/Global.xml", "733",
         "44", "10", false},
        {"mappings restored, the first output switched off", eRestoreMappings, eEditFirstAutomation, true,
         "/skins/Global.xml", "333", "44", "00", false},
        {"globals followed, nothing edited", eRestoreFollowingGlobals, eEditNothing, true, "/skins/Global.xml", "555",
         "55", "00", true},
        // The user edited the row with "use global setting" off, as the page showed it.
        {"globals followed, a row edited", eRestoreFollowingGlobals, eEditFirstInputRow, true, "/skins/Global.xml",
         "755", "55", "00", false},
        {"mappings restored, the input switched to the global", eRestoreMappings, eSwitchInputToGlobal, true,
         "/skins/Global.xml", "555", "44", "10", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // As SetUp left it: the global skin, own mappings on channels 1 and 2, outputs on.
        Zelvo::Serialization::CMemDataObject global;
        global.WriteBool("useDefault", true);
        gui.DeSerialize(global);
        for (int i = 0; i < controller.GetInputCCSettings().GetCount(); ++i)
            controller.GetInputCCSettings().GetAt(i).SetChannel(1);
        for (int i = 0; i < controller.GetOutputCCSettings().GetCount(); ++i)
            controller.GetOutputCCSettings().GetAt(i).SetChannel(2);
        for (int i = 0; i < controller.GetAutomationSettings().GetCount(); ++i)
            controller.GetAutomationSettings().GetAt(i).SetEnabled(true);
        for (Zelvo::Core::TValue<bool>* followsGlobal : {&inputDefault, &outputDefault, &automationDefault})
            followsGlobal->SetValue(false);
        history.saves = 0;
        stateChanges.count = 0;
        Answer(
            [this, &c](CPluginSettingsDialog& dialog) {
                // The host's restore.
                if (c.restore == eRestorePresetSkin)
                {
                    Zelvo::Serialization::CMemDataObject state;
                    state.WriteBool("useDefault", false);
                    state.WriteString("skinFile", "/skins/Restored.xml");
                    state.WriteInt("version", 2);
                    gui.DeSerialize(state);
                }
                if (c.restore == eRestoreMappings || c.restore == eRestoreFollowingGlobals)
                {
                    const bool globals = c.restore == eRestoreFollowingGlobals;
                    for (int i = 0; i < controller.GetInputCCSettings().GetCount(); ++i)
                        controller.GetInputCCSettings().GetAt(i).SetChannel(globals ? 5 : 3);
                    for (int i = 0; i < controller.GetOutputCCSettings().GetCount(); ++i)
                        controller.GetOutputCCSettings().GetAt(i).SetChannel(globals ? 5 : 4);
                    for (int i = 0; i < controller.GetAutomationSettings().GetCount(); ++i)
                        controller.GetAutomationSettings().GetAt(i).SetEnabled(!globals && i == 0);
                    inputDefault.SetValue(globals);
                    outputDefault.SetValue(globals);
                    automationDefault.SetValue(globals);
                }
                // The user's edit.
                switch (c.edit)
                {
                case eEditSkin:
                    dialog.GetGeneralPane().GetSwitch().GetParameter()->SetValue(0.0f);
                    dialog.GetGeneralPane().GetSkinPathBox().GetTextValue()->SetValue("/skins/Mine.xml");
                    break;
                case eEditFirstInputRow:
                    dialog.GetMIDIInputPane().GetSettings().GetAt(0).SetChannel(7);
                    break;
                case eEditFirstAutomation:
                    dialog.GetAutomationPane().GetSettings().GetAt(0).SetEnabled(false);
                    break;
                case eSwitchInputToGlobal:
                    dialog.GetMIDIInputPane().GetSwitch().GetParameter()->SetValue(1.0f);
                    break;
                case eEditNothing:
                    break;
                }
            },
            true);
        gui.EditPresetSettings();
        EXPECT_EQ(c.global, gui.UsesGlobalSkin());
        EXPECT_STREQ(c.skinFile, gui.GetSkinFile());
        EXPECT_EQ(c.input, CRecordingDefaults::Channels(controller.GetInputCCSettings()));
        EXPECT_EQ(c.output, CRecordingDefaults::Channels(controller.GetOutputCCSettings()));
        EXPECT_EQ(c.automation, Automation());
        EXPECT_EQ(c.inputFollowsGlobal, inputDefault.GetValue());
        EXPECT_EQ(1, history.saves);
        EXPECT_EQ(1, stateChanges.count);
    }
}

TEST_F(SettingsFlows, CancelWritesNothingInEitherFlow)
{
    auto editEverything = [](CPluginSettingsDialog& dialog) {
        dialog.GetAutomationPane().GetSettings().GetAt(0).SetEnabled(false);
        dialog.GetGeneralPane().GetSkinPathBox().GetTextValue()->SetValue("/skins/Other.xml");
        if (CUseGlobalSwitch* useGlobal = &dialog.GetMIDIInputPane().GetSwitch(); useGlobal->Exists())
            useGlobal->GetParameter()->SetValue(1.0f);
    };
    const std::string skinBefore = gui.GetSkinFile();
    Answer(editEverything, false);
    gui.EditPresetSettings();
    gui.EditGlobalSettings();
    EXPECT_EQ("11", Automation());
    EXPECT_FALSE(inputDefault.GetValue());
    EXPECT_TRUE(gui.UsesGlobalSkin());
    EXPECT_EQ(skinBefore, gui.GetSkinFile());
    EXPECT_EQ(0, history.saves);
    EXPECT_EQ(0, stateChanges.count);
    EXPECT_TRUE(defaults.log.empty()) << defaults.log.front();
}

TEST_F(SettingsFlows, GlobalOkSavesTheSettingsAsTheDialogLeftThem)
{
    Answer(
        [](CPluginSettingsDialog& dialog) {
            EXPECT_STREQ("Tessel Mixer Global Settings", dialog.GetTitle());
            dialog.GetAutomationPane().GetSettings().GetAt(1).SetEnabled(true);
            dialog.GetGeneralPane().GetSkinPathBox().GetTextValue()->SetValue("/skins/New.xml");
            EXPECT_FALSE(dialog.GetGeneralPane().GetSwitch().Exists()) << "no use-global rows";
            EXPECT_NE(nullptr, dialog.GetGeneralPane().GetRefreshRateBox());
        },
        true);
    gui.EditGlobalSettings();
    EXPECT_EQ((CLog{"SaveEdits input 555 output 55 automation 01 skin /skins/New.xml rate 20"}), defaults.log);
    EXPECT_EQ("111", CRecordingDefaults::Channels(controller.GetInputCCSettings())) << "the preset keeps its own";
    EXPECT_EQ("11", Automation());
    EXPECT_EQ(0, stateChanges.count);
}

TEST_F(SettingsFlows, ANewGlobalSkinIsSavedWhileTheEditorKeepsThePresetSkin)
{
    Answer([](CPluginSettingsDialog& dialog) {
        dialog.GetGeneralPane().GetSwitch().GetParameter()->SetValue(0.0f);
        dialog.GetGeneralPane().GetSkinPathBox().GetTextValue()->SetValue("/skins/Preset.xml");
    },
           true);
    gui.EditPresetSettings();
    ASSERT_STREQ("/skins/Preset.xml", gui.GetSkinFile());
    Answer([](CPluginSettingsDialog& dialog) {
        dialog.GetGeneralPane().GetSkinPathBox().GetTextValue()->SetValue("/skins/NewGlobal.xml");
    },
           true);
    gui.EditGlobalSettings();
    ASSERT_FALSE(defaults.log.empty());
    EXPECT_EQ(0u, defaults.log.back().rfind("SaveEdits ", 0)) << defaults.log.back();
    EXPECT_STREQ("/skins/Preset.xml", gui.GetSkinFile());
    EXPECT_FALSE(gui.UsesGlobalSkin());
}

TEST_F(SettingsFlows, EachFlowBringsBackItsOwnRememberedPage)
{
    std::vector<std::string> seen;
    auto run = [&](const char* flow, int select) {
        Answer(
            [&seen, flow, select](CPluginSettingsDialog& dialog) {
                seen.push_back(std::string(flow) + " " + std::to_string(dialog.GetTabWidget().GetSelectedIndex()));
                dialog.GetTabWidget().SetSelectedIndex(select);
            },
            false);
        if (std::string(flow) == "preset")
            gui.EditPresetSettings();
        else
            gui.EditGlobalSettings();
    };
    run("preset", 2);
    run("global", 1);
    run("preset", 3);
    run("global", 0);
    run("preset", 0);
    EXPECT_EQ((std::vector<std::string>{"preset -1", "global -1", "preset 2", "global 1", "preset 3"}), seen);
}

TEST_F(SettingsFlows, WithoutTheirConnectionsTheFlowsDoNotOpen)
{
    int opened = 0;
    CPluginSettingsDialog::SetModalStartHook([&opened](CPluginSettingsDialog&) { ++opened; });
    gui.Connect(nullptr);
    gui.EditPresetSettings();
    gui.EditGlobalSettings();
    EXPECT_EQ(0, opened);
}

typedef Zelvo::CoreUtilities::TDynamicCollection<Zelvo::DataModel::Objects::CParamInfo,
                                                 Zelvo::DataModel::Objects::IConstParamInfo>
    CParamInfos;

// The global flow over the bundle's real global settings, in a user folder of the test's own.
class GlobalSettingsFlow : public CSettingsFlowsFixture
{
protected:
    GlobalSettingsFlow() : paths(folder / "data", folder / "user") {}

    void SetUp() override
    {
        CSettingsFlowsFixture::SetUp();
        std::filesystem::create_directories(folder / "user");
        settings = Loaded();
        CGUIConnections::CEntries entries = Entries();
        entries.defaultSettings = settings.get();
        entries.dataPath = &paths;
        connections.SetEntries(entries);
        // The editor keeps a copy of the connections.
        gui.Connect(&connections);
    }

    // Settings over the same file, sized to the plug-in's parameters: this editor's, or another
    // editor's of the bundle.
    std::unique_ptr<CAudioPluginDefaultSettings> Loaded() const
    {
        auto loaded = std::make_unique<CAudioPluginDefaultSettings>(&paths, paths.GetDataFolder());
        loaded->SetParamInfos(CParamInfos(3), CParamInfos(2));
        loaded->Load();
        return loaded;
    }

    // What another editor's Ok saves: its user switched automation output 1 on and mapped input 1
    // to controller 33.
    void AnotherEditorSaves()
    {
        auto other = Loaded();
        SGlobalSettings opened;
        other->ReadSaved(opened);
        SGlobalSettings edited(opened);
        edited.automationSettings.GetAt(1).SetEnabled(true);
        edited.inputCCSettings.GetAt(1).SetNumber(33);
        std::string reason;
        ASSERT_TRUE(other->SaveEdits(opened, edited, reason)) << reason;
    }

    // "automation 01, input 0:0 0:33 0:2" for the settings.
    static std::string Describe(IAudioPluginDefaultSettings& defaults)
    {
        CAutomationSettings automation(2);
        defaults.GetAutomationSettings(automation);
        CMIDICCSettings input(3);
        defaults.GetInputCCSettings(input);
        std::string text = "automation ";
        for (int i = 0; i < automation.GetCount(); ++i)
            text += automation.GetAt(i).IsEnabled() ? "1" : "0";
        text += ", input";
        for (int i = 0; i < input.GetCount(); ++i)
            text += " " + std::to_string(input.GetAt(i).GetChannel()) + ":" + std::to_string(input.GetAt(i).GetNumber());
        return text;
    }

    PluginTest::CTemporaryFolder folder;
    PluginTest::CTestFilePaths paths;
    std::unique_ptr<CAudioPluginDefaultSettings> settings;
};

// The dialog shows the file as another editor left it, not the settings this editor read at its
// start; its Ok writes only what its user changed, over what the other editor saved while it was
// open.
TEST_F(GlobalSettingsFlow, OkWritesWhatTheUserChangedOverWhatAnotherEditorSavedMeanwhile)
{
    AnotherEditorSaves();
    const std::string file = paths.GetGlobalSettingsFile();
    Answer(
        [&](CPluginSettingsDialog& dialog) {
            EXPECT_TRUE(dialog.GetAutomationPane().GetSettings().GetAt(1).IsEnabled()) << "not the file as it is";
            EXPECT_EQ(33, dialog.GetMIDIInputPane().GetSettings().GetAt(1).GetNumber());
            // Meanwhile the other editor saves again: input 1 on controller 34.
            auto other = Loaded();
            SGlobalSettings opened;
            other->ReadSaved(opened);
            SGlobalSettings edited(opened);
            edited.inputCCSettings.GetAt(1).SetNumber(34);
            std::string reason;
            ASSERT_TRUE(other->SaveEdits(opened, edited, reason)) << reason;
            // The user maps input 2 to channel 7 and switches automation output 0 on.
            dialog.GetMIDIInputPane().GetSettings().GetAt(2).SetChannel(7);
            dialog.GetAutomationPane().GetSettings().GetAt(0).SetEnabled(true);
        },
        true);
    gui.EditGlobalSettings();
    EXPECT_EQ("automation 11, input 0:0 0:34 7:2", Describe(*Loaded()));
    EXPECT_EQ("automation 11, input 0:0 0:34 7:2", Describe(*settings)) << "not what is in use";

    // Ok without a change writes nothing.
    AnotherEditorSaves();
    const std::string saved = PluginTest::ReadFile(file);
    Answer(nullptr, true);
    gui.EditGlobalSettings();
    EXPECT_EQ(saved, PluginTest::ReadFile(file));
    EXPECT_EQ("automation 11, input 0:0 0:33 7:2", Describe(*settings));
}

// Ok when the settings cannot be saved: a box says why, every time, over the dialog, which stays
// open with what the user changed; nothing changes. Ok once the file can be written saves it.
TEST_F(GlobalSettingsFlow, ASaveThatFailsIsToldEachTimeAndTheDialogKeepsWhatWasChanged)
{
    std::string reason;
    ASSERT_TRUE(settings->Save(reason)) << reason;
    const std::string file = paths.GetGlobalSettingsFile();
    const std::string saved = PluginTest::ReadFile(file);
    ASSERT_EQ(0, chmod(file.c_str(), 0444));
    const std::string box = "Global Settings Error: Could not save the global settings.\n\n\"" + file
                            + "\": the file is not writable for you, so it is not replaced.";
    const auto boxes = [] {
        std::vector<std::string> shown;
        for (const Zelvo::GUI::CShownMessageBox& taken : Zelvo::GUI::TakeShownMessageBoxes())
            shown.push_back(std::string(taken.title.GetString()) + ": " + taken.text.GetString());
        return shown;
    };
    bool cancel = true;
    CPluginSettingsDialog::SetModalStartHook([&](CPluginSettingsDialog& dialog) {
        dialog.GetAutomationPane().GetSettings().GetAt(0).SetEnabled(true);
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            dialog.OnOk();
            EXPECT_EQ(std::vector<std::string>{box}, boxes()) << attempt;
            EXPECT_TRUE(dialog.GetAutomationPane().GetSettings().GetAt(0).IsEnabled());
        }
        if (cancel)
        {
            dialog.OnCancel();
            return;
        }
        ASSERT_EQ(0, chmod(file.c_str(), 0644));
        dialog.OnOk();
        EXPECT_TRUE(boxes().empty());
    });
    gui.EditGlobalSettings();
    EXPECT_EQ(saved, PluginTest::ReadFile(file));
    EXPECT_EQ("automation 00, input 0:0 0:1 0:2", Describe(*settings));

    cancel = false;
    gui.EditGlobalSettings();
    EXPECT_EQ("automation 10, input 0:0 0:1 0:2", Describe(*Loaded()));
    EXPECT_EQ("automation 10, input 0:0 0:1 0:2", Describe(*settings));
}

} // namespace

} // namespace AudioPluginSkinGUISettingsTests
