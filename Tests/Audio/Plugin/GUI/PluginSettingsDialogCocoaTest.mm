// The settings dialog as a real window on the test display: its pages and sizes, the modal run
// ended by Ok, Cancel and Escape from a run-loop timer, the remembered page, a second window of
// the same dialog, and both settings flows of the editor through the real modal run. The General and Automation pages of both flows are captured to
// "SettingsDialog.png" in the build folder for a person to look at.

#include "Zelvo/Audio/Plugin/GUI/PluginSettingsDialog.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/Audio/Plugin/SettingCollections.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/GUI/OSX/OSXTimerProvider.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include "Audio/Plugin/GUI/SettingsFlowsTestSupport.h"
#include "Audio/Plugin/PluginTestSupport.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Support/CocoaTestSupport.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace PluginSettingsDialogCocoaTests {

namespace {

using namespace Zelvo::Audio::Plugin;
using Zelvo::Core::C2DPoint;

class CParams : public IPluginOutputParams
{
public:
    explicit CParams(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            params.emplace_back(new Zelvo::DataModel::Objects::CCaptureParam());
            params.back()->GetParamInfo().SetName(name);
        }
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const IPluginOutputParam& GetAt(int index) const override { return *params[index]; }
    IPluginOutputParam& GetAt(int index) override { return *params[index]; }

private:
    std::vector<std::unique_ptr<Zelvo::DataModel::Objects::CCaptureParam>> params;
};

std::vector<std::string> Labels(CPluginSettingsDialog& dialog)
{
    return std::vector<std::string>(dialog.GetPageLabels().begin(), dialog.GetPageLabels().end());
}

void Press(Zelvo::GUI::IWidget& button)
{
    [static_cast<NSButton*>(button.GetNativeHandle()) performClick:nil];
}

// The temporaries a flow hands to the dialog.
class SettingsDialog : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CocoaTest::StartApplication()) << "no display"; }

    // A preset's dialog (switches, no refresh rate) or the global one (the reverse).
    std::unique_ptr<CPluginSettingsDialog> Make(bool global)
    {
        return std::unique_ptr<CPluginSettingsDialog>(new CPluginSettingsDialog(
            lastMessage, skinPath, inputParams, inputSettings, outputParams, outputSettings, automationSettings,
            global ? &refreshRate : nullptr, global ? nullptr : &useGlobalSkin, global ? nullptr : &useGlobalInput,
            global ? nullptr : &useGlobalOutput, global ? nullptr : &useGlobalAutomation));
    }

    bool Open(CPluginSettingsDialog& dialog)
    {
        dialog.SetVisible(false);
        dialog.SetTitle("Tessel Mixer Current Preset Settings");
        if (!dialog.CreateWindow(nullptr))
            return false;
        Zelvo::GUI::CWindow::Center(dialog);
        dialog.SetVisible(true);
        return true;
    }

    Zelvo::System::CAutoreleasePool pool;
    CMIDICCMessage message;
    Zelvo::GUI::COSXTimerProvider timers;
    CConstMIDICCMessageTimerProxy lastMessage{message, &timers};
    Zelvo::DataModel::CCaptureText skinPath;
    CParams inputParams{"Bypass", "Band 1 Gain"};
    CParams outputParams{"Band 1 Level", "Master Level"};
    CMIDICCSettings inputSettings{2};
    CMIDICCSettings outputSettings{2};
    CAutomationSettings automationSettings{2};
    TRefreshRateValue refreshRate{20.0};
    TSettingSwitchValue useGlobalSkin{true};
    TSettingSwitchValue useGlobalInput{false};
    TSettingSwitchValue useGlobalOutput{false};
    TSettingSwitchValue useGlobalAutomation{true};
};

TEST_F(SettingsDialog, PagesFollowTheControlChangeListsAndHaveTheirSizes)
{
    const struct
    {
        int inputs;
        int outputs;
        std::vector<std::string> pages;
    } cases[] = {
        {2, 2, {"General", "MIDI Input", "MIDI Output", "Automation Output"}},
        {0, 2, {"General", "MIDI Output", "Automation Output"}},
        {2, 0, {"General", "MIDI Input"}},
        {0, 0, {"General"}},
    };
    for (const auto& c : cases)
    {
        inputSettings.GetStorage().SetSize(c.inputs, true);
        outputSettings.GetStorage().SetSize(c.outputs, true);
        std::unique_ptr<CPluginSettingsDialog> dialog = Make(false);
        ASSERT_TRUE(Open(*dialog));
        EXPECT_EQ(c.pages, Labels(*dialog)) << c.inputs << " " << c.outputs;
        NSTabView* tabs = static_cast<NSTabView*>(dialog->GetTabWidget().GetNativeHandle());
        EXPECT_EQ(static_cast<NSInteger>(c.pages.size()), [tabs numberOfTabViewItems]);
        EXPECT_EQ(C2DPoint(680, 540), dialog->GetTabWidget().GetSize());
        EXPECT_EQ(0, dialog->GetTabWidget().GetSelectedIndex()) << "General is shown first";
        // The tab view frames the page it shows to its own content area; the others keep theirs.
        if (c.outputs > 0)
        {
            EXPECT_EQ(C2DPoint(665, 510), dialog->GetAutomationPane().GetSize());
        }
        dialog->OnCancel();
        EXPECT_FALSE(dialog->HasNative());
        EXPECT_FALSE(dialog->GetGeneralPane().HasNative()) << "the pages leave with the window";
    }
}

TEST_F(SettingsDialog, TheModalRunEndsWithOkCancelOrEscapeAndAlwaysLeavesItsPage)
{
    const unichar escape = 0x1B;
    const struct
    {
        const char* how;
        bool ok;
    } cases[] = {{"ok", true}, {"cancel", false}, {"escape", false}, {"close", false}};
    for (const auto& c : cases)
    {
        std::unique_ptr<CPluginSettingsDialog> dialog = Make(true);
        ASSERT_TRUE(Open(*dialog));
        CPluginSettingsDialog* shown = dialog.get();
        const std::string how = c.how;
        // Runs only while the stopper lives. A default capture: GCC's Objective-C++ parser takes a
        // list of plain captures for the receiver of a message and warns of its commas.
        CocoaTest::CModalStopper stopper([&](NSWindow* window) {
            shown->GetTabWidget().SetSelectedIndex(2);
            if (how == "ok")
                Press(shown->GetOkButton());
            else if (how == "cancel")
                Press(shown->GetCancelButton());
            else if (how == "escape")
                [window sendEvent:CocoaTest::KeyEvent(NSKeyDown, CocoaTest::Characters(escape),
                                                      CocoaTest::Characters(escape))];
            else
                [window performClose:nil];
        });
        EXPECT_EQ(c.ok, dialog->DoModal()) << c.how;
        EXPECT_FALSE(stopper.WatchdogFired()) << c.how;
        EXPECT_FALSE(dialog->HasNative()) << c.how;
        Zelvo::Serialization::CMemDataObject state;
        EXPECT_TRUE(dialog->Serialize(state));
        int version = -1, tab = -1;
        EXPECT_TRUE(state.ReadInt("v", version));
        EXPECT_TRUE(state.ReadInt("tab", tab));
        EXPECT_EQ(0, version);
        EXPECT_EQ(2, tab) << c.how << ": the page shown when the window closed";
    }
}

TEST_F(SettingsDialog, ARememberedPageComesBackAndAnUnknownOneLeavesTheFirst)
{
    inputSettings.GetStorage().SetSize(0, true);
    const struct
    {
        bool hasVersion;
        int tab;
        bool read;
        int shown;
    } cases[] = {{true, 1, true, 1}, {true, 7, true, 0}, {true, -2, true, 0}, {false, 2, false, 0}};
    for (const auto& c : cases)
    {
        Zelvo::Serialization::CMemDataObject state;
        if (c.hasVersion)
            state.WriteInt("v", 3);
        state.WriteInt("tab", c.tab);
        std::unique_ptr<CPluginSettingsDialog> dialog = Make(false);
        ASSERT_TRUE(Open(*dialog));
        EXPECT_EQ(c.read, dialog->DeSerialize(state)) << c.tab;
        EXPECT_EQ(c.shown, dialog->GetTabWidget().GetSelectedIndex()) << c.tab;
        if (c.shown == 1)
        {
            EXPECT_EQ("MIDI Output", Labels(*dialog)[1]) << "counted over the pages present";
        }
        dialog->OnCancel();
    }
}

TEST_F(SettingsDialog, ASecondWindowOfTheSameDialogAnswersOkOnce)
{
    std::unique_ptr<CPluginSettingsDialog> dialog = Make(false);
    ASSERT_TRUE(Open(*dialog));
    dialog->OnCancel();
    ASSERT_TRUE(Open(*dialog)) << "the pages build again in the new window";
    EXPECT_EQ(4u, Labels(*dialog).size());
    int clicks = 0;
    struct CCount : Zelvo::Core::ICommand
    {
        explicit CCount(int& count) : count(count) {}
        void Execute() override { ++count; }
        int& count;
    } count(clicks);
    dialog->GetOkButton().GetClickedEvent().AddListener(&count);
    Press(dialog->GetOkButton());
    EXPECT_EQ(1, clicks);
    EXPECT_FALSE(dialog->HasNative()) << "one Ok command closed the window";
    EXPECT_TRUE(dialog->DoModal()) << "at once without a window, with the flag Ok left";
    dialog->GetOkButton().GetClickedEvent().RemoveListener(&count);
}

TEST_F(SettingsDialog, BothFlowsPagesAreCapturedForAPerson)
{
    std::vector<NSBitmapImageRep*> captures;
    for (bool global : {false, true})
    {
        std::unique_ptr<CPluginSettingsDialog> dialog = Make(global);
        ASSERT_TRUE(Open(*dialog));
        for (int page : {0, 3})
        {
            dialog->GetTabWidget().SetSelectedIndex(page);
            NSView* content = [static_cast<NSWindow*>(dialog->GetNativeHandle()) contentView];
            [content display];
            captures.push_back([CocoaTest::CaptureView(content) retain]);
        }
        if (global)
        {
            EXPECT_EQ(nullptr, dialog->GetAutomationPane().GetSwitch().GetCheckBox());
        }
        else
        {
            EXPECT_FALSE(dialog->GetAutomationPane().GetRowBox(0)->IsEnabled()) << "greyed before it is drawn";
        }
        dialog->OnCancel();
    }
    {
        // Every pixel's colour is autoreleased.
        const Zelvo::System::CAutoreleasePool pixels;
        EXPECT_TRUE(CocoaTest::WriteStackedPNG(captures, "SettingsDialog.png"));
    }
    for (NSBitmapImageRep* capture : captures)
        [capture release];
}

// The editor's flows with the real dialog window, answered from a run-loop timer.
class RealSettingsFlows : public SettingsFlowsTest::CSettingsFlowsFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        CSettingsFlowsFixture::SetUp();
        CPluginSettingsDialog::SetModalStartHook([this](CPluginSettingsDialog& dialog) { shown = &dialog; });
    }

    // Runs flow with the dialog closed by Ok, or by Escape.
    void Run(void (CAudioPluginSkinGUI::*flow)(), bool ok)
    {
        const unichar escape = 0x1B;
        int answers = 0;
        // Runs only while the stopper lives; a default capture, as above.
        CocoaTest::CModalStopper stopper([&](NSWindow* window) {
            // The closing window may still be seen as modal on the next tick.
            if (answers++ > 0)
                return;
            ASSERT_NE(nullptr, shown);
            EXPECT_EQ(window, shown->GetNativeHandle());
            titles.push_back([[window title] UTF8String]);
            if (ok)
                Press(shown->GetOkButton());
            else
                [window sendEvent:CocoaTest::KeyEvent(NSKeyDown, CocoaTest::Characters(escape),
                                                      CocoaTest::Characters(escape))];
        });
        (gui.*flow)();
        EXPECT_GE(answers, 1);
        EXPECT_FALSE(stopper.WatchdogFired());
        shown = nullptr;
    }

    Zelvo::System::CAutoreleasePool pool;
    CPluginSettingsDialog* shown = nullptr;
    std::vector<std::string> titles;
};

TEST_F(RealSettingsFlows, EscapeWritesNothingAndOkSavesTheGlobalSettings)
{
    Run(&CAudioPluginSkinGUI::EditPresetSettings, false);
    Run(&CAudioPluginSkinGUI::EditGlobalSettings, false);
    EXPECT_EQ((std::vector<std::string>{"Tessel Mixer Current Preset Settings", "Tessel Mixer Global Settings"}),
              titles);
    EXPECT_TRUE(defaults.log.empty());
    EXPECT_EQ(0, history.saves);
    EXPECT_EQ(0, stateChanges.count);

    Run(&CAudioPluginSkinGUI::EditGlobalSettings, true);
    EXPECT_EQ((SettingsFlowsTest::CLog{"SaveEdits input 555 output 55 automation 00 skin /skins/Global.xml rate 20"}),
              defaults.log);
    Run(&CAudioPluginSkinGUI::EditPresetSettings, true);
    EXPECT_EQ(1, history.saves);
    EXPECT_EQ(1, stateChanges.count);
}

// A skin of the size whose background is one colour.
std::string PlainSkin(int width, int height)
{
    return "<SKIN width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" background_color=\"#336699\"></SKIN>";
}

TEST_F(RealSettingsFlows, TheOpenEditorTakesAPresetSkinAtOnceButKeepsItForANewGlobalSkin)
{
    PluginTest::CTemporaryFolder folder;
    PluginTest::WriteFile(folder / "global.xml", PlainSkin(200, 120));
    PluginTest::WriteFile(folder / "preset.xml", PlainSkin(160, 90));
    PluginTest::WriteFile(folder / "newglobal.xml", PlainSkin(240, 100));
    defaults.skinFile = folder / "global.xml";
    defaults.defaultSkinFile = folder / "global.xml";
    gui.Connect(&connections);
    NSWindow* host = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 400, 300), NSBorderlessWindowMask);
    ASSERT_TRUE(gui.Open([host contentView]));
    ASSERT_EQ(C2DPoint(200, 120), gui.GetSize());

    const std::string preset = folder / "preset.xml";
    // A default capture (by copy) for the reason given above.
    CPluginSettingsDialog::SetModalStartHook([=](CPluginSettingsDialog& dialog) {
        shown = &dialog;
        dialog.GetGeneralPane().GetSwitch().GetParameter()->SetValue(0.0f);
        dialog.GetGeneralPane().GetSkinPathBox().GetTextValue()->SetValue(preset.c_str());
    });
    Run(&CAudioPluginSkinGUI::EditPresetSettings, true);
    EXPECT_EQ(C2DPoint(160, 90), gui.GetSize()) << "the preset skin is shown at once";
    EXPECT_FALSE(gui.UsesGlobalSkin());
    EXPECT_EQ(1, history.saves);
    EXPECT_EQ(1, stateChanges.count);

    const std::string newGlobal = folder / "newglobal.xml";
    CPluginSettingsDialog::SetModalStartHook([=](CPluginSettingsDialog& dialog) {
        shown = &dialog;
        dialog.GetGeneralPane().GetSkinPathBox().GetTextValue()->SetValue(newGlobal.c_str());
    });
    Run(&CAudioPluginSkinGUI::EditGlobalSettings, true);
    ASSERT_FALSE(defaults.log.empty());
    EXPECT_EQ("SaveEdits input 555 output 55 automation 00 skin " + newGlobal + " rate 20", defaults.log.back());
    EXPECT_EQ(C2DPoint(160, 90), gui.GetSize()) << "the editor keeps the preset skin";
    EXPECT_EQ(preset, gui.GetSkinFile());
    EXPECT_EQ(1, history.saves);
    EXPECT_TRUE(Zelvo::GUI::TakeShownMessageBoxes().empty());

    gui.Close();
    [host orderOut:nil];
    [host close];
    [host release];
}

} // namespace

} // namespace PluginSettingsDialogCocoaTests
