// File dialogs: the path logic through a panel whose answer the test gives, and a real open panel
// on the test display, cancelled from a timer.

#include "Support/CocoaTestSupport.h"
#include "Support/TemporaryFolder.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace FileDialogsCocoaTests {

namespace {

using namespace Zelvo::GUI::Dialogs;
using Zelvo::Core::CCharString;

// Answers as the user would have, and records where the panel would have opened. Each run takes
// the next of the answers (the last one stays).
template <class Dialog>
class CFakePanelDialog : public Dialog
{
public:
    bool confirm = true;
    std::vector<std::string> answers;
    std::string folder;
    std::string file;
    // "folder|file" of each run.
    std::vector<std::string> runs;
    using Dialog::GetFileTypes;
    using Dialog::GetPanel;

protected:
    bool RunPanel() override
    {
        CCharString startFolder;
        CCharString startFile;
        this->GetStartFolderAndFile(startFolder, startFile);
        folder = startFolder.GetString();
        file = startFile.GetString();
        runs.push_back(folder + "|" + file);
        if (answers.size() > 1 && runs.size() > 1)
            answers.erase(answers.begin());
        return confirm;
    }
    CCharString GetChosenPath() override { return CCharString(answers.empty() ? "" : answers.front().c_str()); }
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
    dialog.answers = {"/Users/x/bright"};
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

TEST_F(FileDialogs, WithoutAnInitialPathThePanelOpensInTheInitialFolderOrAtTheNearestPlaceThatIsThere)
{
    Support::CTemporaryFolder scratch;
    const std::string skins = scratch.Path() + "/Skins";
    std::filesystem::create_directories(skins);
    const std::string skin = skins + "/Blue.xml";
    std::fclose(std::fopen(skin.c_str(), "w"));
    const std::string fallback = scratch.Path() + "/Fallback";
    const struct
    {
        const char* name;
        std::string path; // given to StartAt
        std::string run;  // "folder|file"
    } cases[] = {
        {"an existing file", skin, skins + "/|Blue.xml"},
        {"a missing file in an existing folder", skins + "/Gone.xml", skins + "/|"},
        {"a missing folder", scratch.Path() + "/Gone/Red.xml", fallback + "|"},
        {"no path", "", fallback + "|"},
    };
    for (const auto& c : cases)
    {
        CFakePanelDialog<CFileOpenDialog> dialog;
        dialog.answers = {skin};
        dialog.SetInitialPath("/somewhere/else.xml");
        dialog.StartAt(c.path.c_str(), fallback.c_str());
        char* path = nullptr;
        ASSERT_TRUE(dialog.DoModal(nullptr, &path)) << c.name;
        delete[] path;
        EXPECT_EQ(std::vector<std::string>{c.run}, dialog.runs) << c.name;
    }
    CFakePanelDialog<CFileOpenDialog> dialog;
    dialog.answers = {skin};
    dialog.SetInitialFolder("/a//b");
    char* path = nullptr;
    ASSERT_TRUE(dialog.DoModal(nullptr, &path));
    delete[] path;
    EXPECT_EQ(std::vector<std::string>{"/a/b|"}, dialog.runs) << "normalised";
}

// GNUstep's open panel chooses folders unless told, and both panels hand back a folder they were
// confirmed with (Return on a folder's name): neither is a file to read or to write.
TEST_F(FileDialogs, APanelConfirmedWithAFolderOpensItAndAnOpenPanelChoosesFilesOnly)
{
    CFakePanelDialog<CFileOpenDialog> real;
    NSOpenPanel* panel = static_cast<NSOpenPanel*>(real.GetPanel());
    EXPECT_TRUE([panel canChooseFiles]);
    EXPECT_FALSE([panel canChooseDirectories]);

    Support::CTemporaryFolder scratch;
    const std::string folder = scratch.Path() + "/Presets";
    std::filesystem::create_directories(folder);
    {
        CFakePanelDialog<CFileOpenDialog> open;
        open.answers = {folder, folder + "/warm.preset"};
        open.SetInitialPath("/start/old.preset");
        char* path = nullptr;
        ASSERT_TRUE(open.DoModal(nullptr, &path));
        EXPECT_STREQ((folder + "/warm.preset").c_str(), path);
        delete[] path;
        EXPECT_EQ(std::vector<std::string>({"/start/|old.preset", folder + "|"}), open.runs);
    }
    {
        // A folder's name has no "." either: it would have become "Presets.preset".
        CFakePanelDialog<CFileSaveDialog> save;
        save.SetDefaultExtension("preset");
        save.answers = {folder, folder + "/warm"};
        char* path = nullptr;
        ASSERT_TRUE(save.DoModal(nullptr, &path));
        EXPECT_STREQ((folder + "/warm.preset").c_str(), path);
        delete[] path;
        EXPECT_EQ(std::vector<std::string>({"|", folder + "|"}), save.runs);
    }
    {
        // Cancelled once it showed the folder: no path at all.
        struct CCancelledInTheFolder : CFakePanelDialog<CFileOpenDialog>
        {
            bool RunPanel() override { return CFakePanelDialog<CFileOpenDialog>::RunPanel() && runs.size() < 2; }
        } open;
        open.answers = {folder};
        char* path = reinterpret_cast<char*>(1);
        EXPECT_FALSE(open.DoModal(nullptr, &path));
        EXPECT_EQ(nullptr, path);
        EXPECT_EQ(std::vector<std::string>({"|", folder + "|"}), open.runs);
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
    // Without an initial path a panel opens in the home folder (HOME when it is set, which need
    // not be the account's), not at the root of the disk.
    CFileSaveDialog save;
    save.SetTitle(nullptr);
    std::string opened;
    CocoaTest::CModalStopper stopper([&](NSWindow* window) {
        if ([window isKindOfClass:[NSSavePanel class]])
            opened = [[static_cast<NSSavePanel*>(window) directory] UTF8String];
    });
    EXPECT_FALSE(save.DoModal(nullptr, &path));
    EXPECT_EQ(1, stopper.GetStoppedCount());
    EXPECT_EQ(std::string(CFileDialog::GetHomeFolder().GetString()), opened);
}

// The save panel's questions on Return (its own whether to make the folder a path needs, GNUstep's
// whether to replace a file) run modally inside the panel's run, as loops of the toolkit's: ended
// from inside, the question answers no and the panel gives no path; while loops are refused (code
// waits for this thread), Return asks nothing. Nothing is made or written either way.
TEST_F(FileDialogs, TheSavePanelsQuestionsEndWithItAndAreNotAskedWhileLoopsAreRefused)
{
    Support::CTemporaryFolder scratch;
    const std::string existing = scratch.Path() + "/existing.preset";
    const std::string missing = scratch.Path() + "/Missing";
    const struct
    {
        const char* name;
        std::string typed;
        bool refused;
    } cases[] = {
        {"a name in a missing folder", missing + "/new.preset", false},
        {"an existing file", existing, false},
        {"a name in a missing folder, loops refused", missing + "/new.preset", true},
        {"an existing file, loops refused", existing, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ofstream(existing) << "kept";
        CFileSaveDialog save;
        save.SetTitle("Save Preset As");
        save.AddFileType("Presets Files (*.preset)", "preset");
        save.SetDefaultExtension("preset");
        save.SetInitialFolder(scratch.Path().c_str());
        bool returned = false;
        NSWindow* question = nil; // only compared
        // Return in the panel, with the path in its name field.
        CocoaTest::CTimedAction user(
            [&] {
                NSSavePanel* panel = static_cast<NSSavePanel*>([NSApp modalWindow]);
                if (![panel isKindOfClass:[NSSavePanel class]])
                    return false;
                [panel setNameFieldStringValue:[NSString stringWithUTF8String:c.typed.c_str()]];
                std::unique_ptr<Zelvo::GUI::CNestedLoopsRefusal> refusal;
                if (c.refused)
                    refusal.reset(new Zelvo::GUI::CNestedLoopsRefusal);
                [panel ok:nil];
                returned = true;
                // Then the refusing code ends the loops, as a host's call does.
                if (c.refused)
                    Zelvo::GUI::EndAllNestedLoops();
                return true;
            },
            0.0, 0.01);
        // The question, once up, is ended from inside.
        CocoaTest::CTimedAction end(
            [&] {
                NSWindow* modal = [NSApp modalWindow];
                if (modal == nil || [modal isKindOfClass:[NSSavePanel class]])
                    return false;
                question = modal;
                Zelvo::GUI::EndAllNestedLoops();
                return true;
            },
            0.0, 0.01);
        CocoaTest::CTimedAction watchdog(
            [] {
                ADD_FAILURE() << "a run was left waiting for the user";
                Zelvo::GUI::OSXGUIUtils::StopModalRun();
                return false;
            },
            CocoaTest::DefaultTimeoutSeconds, 1.0);
        char* path = reinterpret_cast<char*>(1);
        EXPECT_FALSE(save.DoModal(nullptr, &path));
        EXPECT_EQ(nullptr, path);
        EXPECT_TRUE(returned);
        EXPECT_EQ(c.refused, question == nil) << (c.refused ? "a question while loops were refused" : "no question");
        EXPECT_EQ(nil, [NSApp modalWindow]);
        EXPECT_FALSE(Zelvo::GUI::IsInNestedLoop());
        std::ostringstream kept;
        kept << std::ifstream(existing).rdbuf();
        EXPECT_EQ("kept", kept.str());
        EXPECT_FALSE(std::filesystem::exists(missing)) << "the folder was made";
    }
}

} // namespace

} // namespace FileDialogsCocoaTests
