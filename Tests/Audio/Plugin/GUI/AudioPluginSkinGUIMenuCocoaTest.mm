// The editor's main menu: what it lists, read through a recorder that answers in the user's
// place, what its items run, and the real menu shown on the test display and closed from a timer.

#include "Audio/Plugin/GUI/MenuTestSupport.h"
#include "Support/BlockingOpener.h"
#include "Support/CocoaTestSupport.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace AudioPluginSkinGUIMenuCocoaTests {

using namespace MenuTest;

namespace {

typedef std::vector<std::string> CLines;

class MainMenu : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CocoaTest::StartApplication()) << "no display"; }

    CScriptedUser user;
    CMenuRecorder recorder;
};

TEST_F(MainMenu, ListsItsItemsInOrderWithTheGlobalSkinChecked)
{
    // The middle part every menu has.
    const CLines skinToSettings = {"Set Preset Skin...", "Use Global Skin (off) (checked)", "-", "Undo (off)",
                                   "Redo (off)", "-", "Load Preset...", "Save Preset...", "Preset Settings...",
                                   "Global Settings...", "-"};
    CLines withPresets = {"Factory Presets", "  Soft", "  Loud", "-"};
    withPresets.insert(withPresets.end(), skinToSettings.begin(), skinToSettings.end());
    for (const char* line : {"Check for Updates", "Get More Skins", "-", "About"})
        withPresets.push_back(line);
    CLines withDocuments = skinToSettings;
    for (const char* line : {"User Manual", "Check for Updates", "Get More Skins", "-", "Legal Information", "About"})
        withDocuments.push_back(line);

    const struct
    {
        const char* bank;
        bool documents; // the manual and the legal folder are there
        CLines lines;
        size_t checkedIndex;
    } cases[] = {
        {kFactoryBank, false, withPresets, 3},
        {nullptr, true, withDocuments, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.checkedIndex);
        CEditorInstance editor(c.bank);
        if (c.documents)
        {
            PluginTest::WriteFile(editor.folders.data + "/manual.pdf", "%PDF");
            std::filesystem::create_directories(editor.folders.data + "/Legal");
        }
        editor.gui->OpenMenu();
        EXPECT_EQ(c.lines, recorder.LastMenu());
        ASSERT_LT(c.checkedIndex, recorder.shown.back().size());
        EXPECT_EQ("Use Global Skin", recorder.shown.back()[c.checkedIndex].text);
    }
}

// A bank within every bound of its reader may name a preset with sixteen megabytes: the native
// menu is handed only the start of such a name, cut between characters and ending in an ellipsis,
// and a name of a sane length as it stands. What the menu holds is read back from its native items.
TEST_F(MainMenu, TheMenuShowsTheStartOfAVeryLongPresetNameAndASaneNameWhole)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string accents;
    for (int i = 0; i < 70; ++i)
        accents += "\xC3\xA9";
    const std::string bank = "<Presets><PresetCount>5</PresetCount>"
                             "<Preset0><progName>" + std::string(16000000, 'n') + "</progName></Preset0>"
                             "<Preset1><progName>Vocal clarity</progName></Preset1>"
                             "<Preset2><progName>" + std::string(64, 'b') + "</progName></Preset2>"
                             "<Preset3><progName>" + std::string(65, 'c') + "</progName></Preset3>"
                             "<Preset4><progName>" + accents + "</progName></Preset4></Presets>";
    CEditorInstance editor(bank.c_str());
    editor.gui->OpenMenu();
    const CLines lines = recorder.LastMenu();
    ASSERT_GE(lines.size(), 7u);
    const CLines presets(lines.begin(), lines.begin() + 6);
    EXPECT_EQ((CLines{"Factory Presets", "  " + std::string(63, 'n') + ellipsis, "  Vocal clarity",
                      "  " + std::string(64, 'b'), "  " + std::string(63, 'c') + ellipsis,
                      "  " + accents.substr(0, 2 * 63) + ellipsis}),
              presets);
    std::size_t shown = 0;
    for (const std::string& line : lines)
        shown += line.size();
    EXPECT_LT(shown, 1000u);
}

TEST_F(MainMenu, AMenuWithoutPluginStateOffersNoPresetFiles)
{
    CLooseEditor editor(Zelvo::Audio::Plugin::CGUIConnections::CEntries{});
    editor.gui.OpenMenu();
    EXPECT_EQ(CLines({"Set Preset Skin...", "Use Global Skin (off) (checked)", "-", "-", "Preset Settings...",
                      "Global Settings...", "-", "Check for Updates", "Get More Skins", "-", "About"}),
              recorder.LastMenu());
}

TEST_F(MainMenu, ChoosingAFactoryPresetAppliesItAsOneUndoStep)
{
    CEditorInstance editor;
    editor.History().Clear();
    editor.History().UpdateState();
    recorder.answer = {0, 1};
    editor.gui->OpenMenu();
    EXPECT_STREQ("Loud", editor.instance->GetProgramName());
    EXPECT_FLOAT_EQ(18.0f, editor.Value(1));
    EXPECT_EQ(1, editor.UndoSteps());

    // The next menu shows the step, and its names as the bank has them now.
    recorder.answer = {};
    editor.gui->OpenMenu();
    const CLines lines = recorder.LastMenu();
    ASSERT_LT(8u, lines.size());
    EXPECT_EQ("Undo", lines[7]);
    EXPECT_EQ("Redo (off)", lines[8]);
}

TEST_F(MainMenu, ChosenItemsRunTheirOperations)
{
    CRecordingOpener opener;
    CEditorInstance editor;
    const struct
    {
        std::vector<int> path;
        std::string opened;
        CLines boxes;
    } cases[] = {
        {{13}, "https://www.halvard-audio.example/?plugin\n", {}},
        {{14}, "https://www.halvard-audio.example/Skins/?plugin\n", {}},
        {{16}, "", {"info"}},
        {{3}, "", {}}, // "Use Global Skin" is off while the global skin is in use
        {{}, "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.empty() ? -1 : c.path[0]);
        recorder.answer = c.path;
        editor.gui->OpenMenu();
        EXPECT_EQ(c.opened, opener.Take(c.opened.empty() ? 0 : 1));
        CLines styles;
        for (const std::string& box : user.Boxes())
            styles.push_back(box.substr(0, box.find(':')));
        EXPECT_EQ(c.boxes, styles);
    }
    EXPECT_TRUE(editor.gui->UsesGlobalSkin());
}

} // namespace

namespace {

const char* const kSkin = "<SKIN width=\"200\" height=\"120\"/>";

// An editor open in a window of the test display, showing the global skin, the factory default.
class OpenEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        std::filesystem::create_directories(editor.folders.data + "/Skins");
        PluginTest::WriteFile(editor.folders.data + "/Skins/default.xml", kSkin);
        window = CocoaTest::OpenTestWindow(NSMakeRect(80, 80, 320, 240));
        ASSERT_TRUE(editor.gui->Open([window contentView]));
        editor.gui->SetVisible(true);
        ASSERT_NE(nullptr, editor.gui->GetSkinWindow().GetNativeHandle());
        editor.History().Clear();
        editor.History().UpdateState();
        user.Boxes();
    }
    void TearDown() override
    {
        editor.gui->Close();
        [window close];
        [window release];
    }

    std::string WriteSkin(const std::string& name, const std::string& text)
    {
        const std::string path = editor.folders.folder / name;
        PluginTest::WriteFile(path, text);
        return path;
    }

    CScriptedUser user;
    CEditorInstance editor;
    NSWindow* window = nil;
};

// Opens the real menu; a timer clicks the item at index and closes the menu as soon as it is
// shown. False when the menu did not show.
bool ChooseFromTheRealMenu(CAudioPluginSkinGUI& gui, int index)
{
    bool watchdogFired = false;
    CocoaTest::CTimedAction choose(
        [&] {
            NSMenu* menu = CocoaTest::ShownMenu(@"Factory Presets");
            if (menu == nil)
                return false;
            [menu performActionForItemAtIndex:index];
            CocoaTest::EndTracking(menu);
            return true;
        },
        0.01, 0.01);
    CocoaTest::CTimedAction watchdog([&] {
        watchdogFired = true;
        if (NSMenu* menu = CocoaTest::ShownMenu(@"Factory Presets"))
            CocoaTest::EndTracking(menu);
    }, CocoaTest::DefaultTimeoutSeconds);
    gui.OpenMenu();
    EXPECT_FALSE(watchdogFired);
    return choose.Fired();
}

TEST_F(OpenEditor, TheRealMenuShowsAtThePointerAndRunsTheChosenItem)
{
    EXPECT_TRUE(ChooseFromTheRealMenu(*editor.gui, 16)); // "About"
    const CLines boxes = user.Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find("info: About Halvard's Tessel Mixer (Mono)|"));
}

TEST_F(OpenEditor, APresetSkinIsOneUndoStepAndSoIsGoingBackToTheGlobalSkin)
{
    const std::string globalSkin = editor.gui->GetSkinFile();
    const std::string presetSkin = WriteSkin("preset.xml", "<SKIN name=\"Preset\" width=\"150\" height=\"90\"/>");
    user.Answer(presetSkin.c_str());
    editor.gui->SetPresetSkin();
    EXPECT_FALSE(editor.gui->UsesGlobalSkin());
    EXPECT_EQ(presetSkin, editor.gui->GetSkinFile());
    EXPECT_STREQ("Preset", editor.gui->GetSkinWindow().GetName());
    EXPECT_EQ(CLines{"Choose skin for current preset"}, user.DialogTitles());
    EXPECT_EQ(1, editor.UndoSteps());

    CMenuRecorder recorder;
    editor.gui->OpenMenu();
    const CLines lines = recorder.LastMenu();
    ASSERT_LT(5u, lines.size());
    EXPECT_EQ("Use Global Skin", lines[5]) << "enabled and without a check mark";

    recorder.answer = {3};
    editor.gui->OpenMenu();
    EXPECT_TRUE(editor.gui->UsesGlobalSkin());
    EXPECT_EQ(globalSkin, editor.gui->GetSkinFile());
    EXPECT_STREQ("", editor.gui->GetSkinWindow().GetName());
    EXPECT_EQ(2, editor.UndoSteps());
    EXPECT_EQ(CLines{}, user.Boxes());
}

TEST_F(OpenEditor, AnItemOfTheRealMenuMayReplaceTheSkinItIsShownOver)
{
    user.Answer(WriteSkin("preset.xml", "<SKIN width=\"150\" height=\"90\"/>").c_str());
    editor.gui->SetPresetSkin();
    ASSERT_FALSE(editor.gui->UsesGlobalSkin());
    EXPECT_TRUE(ChooseFromTheRealMenu(*editor.gui, 3)); // "Use Global Skin"
    EXPECT_TRUE(editor.gui->UsesGlobalSkin());
    EXPECT_NE(nullptr, editor.gui->GetSkinWindow().GetNativeHandle());
    EXPECT_EQ(2, editor.UndoSteps());
}

TEST_F(OpenEditor, ACancelledChoiceAfterAFailedPickShowsThePreviousSkinAgain)
{
    const std::string before = editor.StateText();
    const std::string broken = WriteSkin("broken.xml", "<SKIN><ROW></SKIN>");
    user.Answer(broken.c_str());
    user.Answer(nullptr);
    editor.gui->SetPresetSkin();
    EXPECT_TRUE(editor.gui->UsesGlobalSkin());
    EXPECT_NE(broken, editor.gui->GetSkinFile());
    EXPECT_NE(nullptr, editor.gui->GetSkinWindow().GetNativeHandle()) << "the previous skin shows again";
    const CLines boxes = user.Boxes();
    EXPECT_NE(boxes.end(), std::find(boxes.begin(), boxes.end(),
                                     "error: Error|Could not load skin. Please choose a valid skin file."));
    EXPECT_EQ(before, editor.StateText());
    EXPECT_EQ(0, editor.UndoSteps());
}

// Puts an opener that waits for the test in the desktop's opener's place.
class CWaitingOpener : public Support::CBlockingOpener
{
public:
    explicit CWaitingOpener(const std::string& folder) : CBlockingOpener(folder)
    {
        Zelvo::CoreUtilities::SetSystemOpener(Program().c_str());
    }
    ~CWaitingOpener() { Zelvo::CoreUtilities::SetSystemOpener(nullptr); }

    // The box titled after the menu entry that asked.
    std::string NotFound(const char* entry, const char* what, const std::string& target) const
    {
        return std::string("error: ") + entry + " Error|Could not open " + what + " (" + target
               + "): no program to open it was found (\"" + Program() + "\" ended with status 3).";
    }
};

// Runs the run loop until count boxes were shown since the call (a minute at most).
CLines BoxesShownOnThisThread(size_t count)
{
    CLines boxes;
    CocoaTest::RunUntil([&] {
        CScriptedUser::AppendBoxes(boxes);
        return boxes.size() >= count;
    });
    return boxes;
}

TEST_F(OpenEditor, AWebPageIsLeftToTheOpenerAndItsFailureToldOnceInABoxOnTheEditorsThread)
{
    CWaitingOpener opener(editor.folders.folder.Path());
    editor.gui->OpenWebsite(); // returns while the opener waits for the test
    const pid_t child = opener.WaitUntilStarted();
    ASSERT_LT(0, child);
    EXPECT_EQ(CLines{"https://www.halvard-audio.example/?plugin"}, opener.Arguments());

    ASSERT_TRUE(opener.Release(3));
    // Collected at once, and no zombie left; the box waits for the editor's thread.
    for (int waitedMs = 0; waitedMs < 60000 && kill(child, 0) == 0; waitedMs += 5)
        poll(nullptr, 0, 5);
    EXPECT_EQ(-1, kill(child, 0));
    EXPECT_EQ(CLines{}, user.Boxes());
    EXPECT_EQ(CLines{opener.NotFound("Check for Updates", "the web site", "https://www.halvard-audio.example/?plugin")},
              BoxesShownOnThisThread(1));
    EXPECT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(editor.gui->GetGUIThreadInvoker()));
    EXPECT_EQ(CLines{}, user.Boxes()) << "told more than once";
}

TEST(OpenerOutlivingTheEditor, AFailureAfterTheEditorClosedOrWentIsOnlyRecorded)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    CScriptedUser user;
    for (const bool destroyed : {false, true})
    {
        SCOPED_TRACE(destroyed ? "destroyed" : "closed");
        PluginTest::CTemporaryFolder folder;
        CWaitingOpener opener(folder.Path());
        std::unique_ptr<CEditorInstance> editor(new CEditorInstance);
        std::filesystem::create_directories(editor->folders.data + "/Skins");
        PluginTest::WriteFile(editor->folders.data + "/Skins/default.xml", kSkin);
        NSWindow* window = CocoaTest::OpenTestWindow(NSMakeRect(80, 80, 320, 240));
        ASSERT_TRUE(editor->gui->Open([window contentView]));
        const std::string legal = editor->folders.data + "/Legal";
        editor->gui->OpenLegalInformation();
        ASSERT_LT(0, opener.WaitUntilStarted());
        editor->gui->Close();
        if (destroyed)
            editor.reset();
        [window close];
        [window release];

        ASSERT_TRUE(opener.Release(3));
        EXPECT_EQ(CLines{opener.NotFound("Legal Information", "the legal information", legal)}, BoxesShownOnThisThread(1));
    }
}

} // namespace

} // namespace AudioPluginSkinGUIMenuCocoaTests
