// File dialogs: the path logic through a panel whose answer the test gives, and a real open panel
// on the test display, cancelled from a timer.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"

#include <string>

namespace FileDialogsCocoaTests {

namespace {

using namespace Zelvo::GUI::Dialogs;
using Zelvo::Core::CCharString;

// Answers as the user would have, and records where the panel would have opened.
template <class Dialog>
class CFakePanelDialog : public Dialog
{
public:
    bool confirm = true;
    std::string chosen;
    std::string folder;
    std::string file;
    using Dialog::GetFileTypes;

protected:
    bool RunPanel() override
    {
        CCharString startFolder;
        CCharString startFile;
        this->GetStartFolderAndFile(startFolder, startFile);
        folder = startFolder.GetString();
        file = startFile.GetString();
        return confirm;
    }
    CCharString GetChosenPath() override { return CCharString(chosen.c_str()); }
};

class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CocoaTest::StartApplication()) << "no display"; }
};

TEST_F(FileDialogs, ANameWithoutExtensionGainsTheDefaultOne)
{
    const struct
    {
        const char* chosen;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/Users/x/bright", "preset", "/Users/x/bright.preset"},
        {"/Users/x/bright.xml", "preset", "/Users/x/bright.xml"},
        {"/home/x.y/bright", "preset", "/home/x.y/bright.preset"}, // a dot in a folder does not count
        {"/Users/x/.hidden", "preset", "/Users/x/.hidden"},
        {"/Users/x/bright", "", "/Users/x/bright"},
        {"/Users/x/", "preset", "/Users/x/"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, CFileDialog::CompletePath(c.chosen, c.extension).GetString()) << c.chosen;

    CFakePanelDialog<CFileSaveDialog> dialog;
    dialog.SetDefaultExtension("preset");
    dialog.chosen = "/Users/x/bright";
    char* path = nullptr;
    ASSERT_TRUE(dialog.DoModal(nullptr, &path));
    EXPECT_STREQ("/Users/x/bright.preset", path);
    delete[] path;

    dialog.confirm = false;
    path = reinterpret_cast<char*>(1);
    EXPECT_FALSE(dialog.DoModal(nullptr, &path));
    EXPECT_EQ(nullptr, path);
}

TEST_F(FileDialogs, TheInitialPathGivesTheFolderAndTheProposedName)
{
    const struct
    {
        const char* initial;
        const char* folder;
        const char* file;
    } cases[] = {
        {"/a/b/skin.xml", "/a/b/", "skin.xml"},
        {"\\a\\\\b\\skin.xml", "/a/b/", "skin.xml"},
        {"/a//b/", "/a/b/", ""},
        {"skin.xml", "", "skin.xml"},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
    {
        CFakePanelDialog<CFileOpenDialog> dialog;
        dialog.SetInitialPath("/somewhere/else.xml");
        dialog.SetInitialPath(c.initial);
        char* path = nullptr;
        ASSERT_TRUE(dialog.DoModal(nullptr, &path));
        delete[] path;
        EXPECT_EQ(c.folder, dialog.folder) << (c.initial != nullptr ? c.initial : "null");
        EXPECT_EQ(c.file, dialog.file) << (c.initial != nullptr ? c.initial : "null");
    }
}

TEST_F(FileDialogs, FileTypesNeedAnExtension)
{
    CFakePanelDialog<CFileOpenDialog> dialog;
    EXPECT_EQ(nullptr, dialog.GetFileTypes()) << "any file";
    dialog.AddFileType("Nothing", nullptr);
    EXPECT_EQ(nullptr, dialog.GetFileTypes());
    dialog.AddFileType("Presets Files (*.preset)", "preset");
    dialog.AddFileType("Skin Files (*.xml)", "xml");
    NSArray* types = static_cast<NSArray*>(dialog.GetFileTypes());
    ASSERT_NE(nil, types);
    EXPECT_EQ(2u, [types count]);
    EXPECT_STREQ("xml", [[types objectAtIndex:1] UTF8String]);
}

// Tests of code that runs dialogs script the user's answers: no panel opens.
TEST_F(FileDialogs, ScriptedAnswersAreTakenInOrderAndEachRunIsRecorded)
{
    SetFileDialogsScripted(true);
    QueueFileDialogAnswer("/Users/x/bright");
    QueueFileDialogAnswer(nullptr);
    const struct
    {
        const char* title;
        bool confirmed;
        const char* path;
    } runs[] = {
        {"Save Preset As", true, "/Users/x/bright.preset"},
        {"Load Preset", false, nullptr},
        {"Empty queue", false, nullptr},
    };
    for (const auto& run : runs)
    {
        CFileSaveDialog dialog;
        dialog.SetTitle(run.title);
        dialog.SetDefaultExtension("preset");
        dialog.SetInitialPath("/Users/x/old.preset");
        char* path = nullptr;
        EXPECT_EQ(run.confirmed, dialog.DoModal(nullptr, &path)) << run.title;
        CCharString taken;
        taken.Attach(path);
        EXPECT_STREQ(run.path != nullptr ? run.path : "", taken.GetString()) << run.title;
    }
    const std::vector<CFileDialogRun> recorded = TakeFileDialogRuns();
    ASSERT_EQ(3u, recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i)
    {
        EXPECT_STREQ(runs[i].title, recorded[i].title.GetString());
        EXPECT_STREQ("/Users/x/old.preset", recorded[i].initialPath.GetString());
    }
    EXPECT_TRUE(TakeFileDialogRuns().empty());
    QueueFileDialogAnswer("/left/over.xml");
    SetFileDialogsScripted(false);
    SetFileDialogsScripted(true);
    CFileOpenDialog open;
    char* path = nullptr;
    EXPECT_FALSE(open.DoModal(nullptr, &path)) << "turning the script off forgot the answers";
    SetFileDialogsScripted(false);
    EXPECT_TRUE(TakeFileDialogRuns().empty());
}

TEST_F(FileDialogs, ARealOpenPanelCancelledGivesNoPath)
{
    char* path = reinterpret_cast<char*>(1);
    {
        CFileOpenDialog dialog;
        dialog.SetTitle("Load Preset");
        dialog.AddFileType("Presets Files (*.preset)", "preset");
        dialog.SetInitialPath(CocoaTest::Root().c_str());
        CocoaTest::CModalStopper stopper(nullptr);
        EXPECT_FALSE(dialog.DoModal(nullptr, &path));
        EXPECT_EQ(nullptr, path);
        EXPECT_EQ(1, stopper.GetStoppedCount());
        EXPECT_FALSE(stopper.WatchdogFired());
    }
    CFileSaveDialog save;
    save.SetTitle(nullptr);
    CocoaTest::CModalStopper stopper(nullptr);
    EXPECT_FALSE(save.DoModal(nullptr, &path));
    EXPECT_EQ(1, stopper.GetStoppedCount());
}

} // namespace

} // namespace FileDialogsCocoaTests
