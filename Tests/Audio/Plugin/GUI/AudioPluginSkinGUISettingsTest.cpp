// The preset and global settings flows of the editor over a plug-in made of plain objects: what
// each writes back after Ok and in which order, that Cancel writes nothing, and the page each flow
// remembers. The dialog is answered by its modal-start hook, without a window.

#include "Audio/Plugin/GUI/SettingsFlowsTestSupport.h"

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

TEST_F(SettingsFlows, GlobalOkWritesTheDefaultsInOrderThenSaves)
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
    EXPECT_EQ((CLog{"SetInputCCSettings 555", "SetOutputCCSettings 55", "SetAutomationSettings 01",
                    "SetSkinFile /skins/New.xml", "SetOutputRefreshRate 20", "Save"}),
              defaults.log);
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
    EXPECT_EQ("Save", defaults.log.back());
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

} // namespace

} // namespace AudioPluginSkinGUISettingsTests
