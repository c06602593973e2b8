// The editor's main menu: what it lists, read through a recorder that answers in the user's
// place, what its items run, and the real menu shown on the test display and closed from a timer.

#include "Audio/Plugin/GUI/MenuTestSupport.h"
#include "Support/CocoaTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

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
        EXPECT_EQ(c.opened, opener.Take());
        CLines styles;
        for (const std::string& box : user.Boxes())
            styles.push_back(box.substr(0, box.find(':')));
        EXPECT_EQ(c.boxes, styles);
    }
    EXPECT_TRUE(editor.gui->UsesGlobalSkin());
}

} // namespace
