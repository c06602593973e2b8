// The table of hostile skins installed as the plug-in editor's global skin, in a real window: the
// editor opens each one, or runs its fallback chain (the error box, the chooser, cancelled here)
// down to the factory default skin, which it then shows and stores as the global skin. The same
// table as the factory default skin of a fresh installation (the global skin is the factory
// default): the chain runs once, and when nothing loads the editor says so once and shows a view
// of its own, of a size to read. The same for a preset whose skin file is a folder or no ".xml"
// file: the preset falls back to the global skin. Never a crash or a hang, within bounded
// memory; the boxes are recorded and checked for what each case is about.

#include "Audio/Plugin/GUI/SkinGUITestSupport.h"
#include "SkinEngine/HostileSkinTable.h"
#include "Support/CocoaTestSupport.h"

#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/Serialization/MemDataObject.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace HostileSkinsCocoaTests {

namespace {

using namespace SkinGUITest;
using namespace HostileSkinTest;
using Zelvo::Audio::Plugin::CGUIConnections;

const char* const kCouldNotLoad = "Error: Could not load skin. Please choose a valid skin file.";
const char* const kLoadingGlobal = "Information: Loading global skin.";

class HostileGlobalSkins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        TakeBoxes();
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(true);
        window = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 400, 300), NSBorderlessWindowMask);
        factorySkin = folder.Write("factory.xml", PlainSkin(120, 80));
        settings.defaultSkinFile = factorySkin;
    }

    void TearDown() override
    {
        gui.reset();
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(false);
        Zelvo::GUI::Dialogs::TakeFileDialogRuns();
        [window close];
        [window release];
    }

    // A new editor connected to the settings, opened in the window; Open's result.
    bool OpenEditor(const std::string& presetSkin = std::string())
    {
        gui.reset(new CTestGUI);
        entries.defaultSettings = &settings;
        entries.history = &history;
        connections.SetEntries(entries);
        gui->Connect(&connections);
        if (!presetSkin.empty())
        {
            Zelvo::Serialization::CMemDataObject state;
            state.WriteBool("useDefault", false);
            state.WriteString("skinFile", presetSkin.c_str());
            state.WriteInt("version", 2);
            EXPECT_TRUE(gui->DeSerialize(state));
        }
        Zelvo::GUI::Dialogs::QueueFileDialogAnswer(nullptr);
        return gui->Open([window contentView]);
    }

    // Opens a new editor on a case whose files are installed, within bounded memory, and
    // hands out the boxes it showed; each fits an alert and they say what the case expects.
    std::vector<std::string> OpenCase(const SHostileCase& c)
    {
        settings.calls.clear();
        EXPECT_TRUE(OpenEditor());
        EXPECT_LT(PeakResidentKilobytes(), kMaxResidentKilobytes);
        const std::vector<std::string> boxes = TakeBoxes();
        reports.clear();
        for (const std::string& box : boxes)
        {
            EXPECT_LE(box.size(), kMaxReportLength) << box;
            reports += box + "\n";
        }
        if (c.message != nullptr)
        {
            EXPECT_NE(std::string::npos, reports.find(c.message)) << reports;
        }
        return boxes;
    }

    // Everything the editor uses outlives it.
    CFakeDefaultSettings settings;
    CFakeHistory history;
    CGUIConnections::CEntries entries;
    CGUIConnections connections;
    std::unique_ptr<CTestGUI> gui;
    NSWindow* window = nil;
    CDataSubfolder folder{CTestGUI().GetDataFolder()};
    std::string factorySkin;
    // The boxes OpenCase took, one after the other.
    std::string reports;
};

long Count(const std::vector<std::string>& boxes, const std::string& box)
{
    return std::count(boxes.begin(), boxes.end(), box);
}

TEST_F(HostileGlobalSkins, EachEndsInItsOwnSkinOrInTheFactoryDefaultReachedThroughTheChain)
{
    int index = 0;
    for (const SHostileCase& c : HostileSkinCases())
    {
        SCOPED_TRACE(c.name);
        const std::string path = InstallHostileCase(c, folder.Path() + "/case" + std::to_string(index++) + "/");
        settings.skinFile = path;
        const std::vector<std::string> boxes = OpenCase(c);
        EXPECT_TRUE(gui->GetSkinWindow().IsLoaded());
        EXPECT_TRUE(gui->UsesGlobalSkin());
        const bool fellBack = gui->GetSkinFile() == factorySkin;
        if (c.outcome == eRefused)
        {
            EXPECT_TRUE(fellBack);
        }
        if (c.outcome == eOpens)
        {
            EXPECT_FALSE(fellBack);
        }
        if (fellBack)
        {
            // The chain said so, offered the chooser and made the factory default the global skin.
            EXPECT_NE(boxes.end(), std::find(boxes.begin(), boxes.end(), kCouldNotLoad));
            EXPECT_EQ(1u, Zelvo::GUI::Dialogs::TakeFileDialogRuns().size());
            EXPECT_EQ((std::vector<std::string>{"SaveSkinFile " + factorySkin}), settings.calls);
        }
        else
        {
            // A global skin that loads stays the global skin, saved as it was.
            EXPECT_EQ(path, gui->GetSkinFile());
            EXPECT_TRUE(settings.calls.empty());
            Zelvo::GUI::Dialogs::TakeFileDialogRuns();
        }
        gui->Close();
    }
}

// The same fixture in a process of its own: each table takes a minute or two under the sanitizers.
class HostileFactorySkins : public HostileGlobalSkins
{
};

TEST_F(HostileFactorySkins, EachLoadsOrTheEditorSaysOnceThatNoneDid)
{
    int index = 0;
    for (const SHostileCase& c : HostileSkinCases())
    {
        SCOPED_TRACE(c.name);
        const std::string path = InstallHostileCase(c, folder.Path() + "/factory" + std::to_string(index++) + "/");
        // A fresh installation: the global skin is the factory default.
        settings.defaultSkinFile = path;
        settings.skinFile = path;
        const std::vector<std::string> boxes = OpenCase(c);
        const bool loaded = gui->GetSkinWindow().IsLoaded();
        if (c.outcome != eEither)
        {
            EXPECT_EQ(c.outcome == eOpens, loaded);
        }
        if (loaded)
        {
            EXPECT_TRUE(gui->UsesGlobalSkin());
            EXPECT_TRUE(settings.calls.empty()) << "the factory default skin was the global skin already";
            EXPECT_TRUE(Zelvo::GUI::Dialogs::TakeFileDialogRuns().empty());
        }
        else
        {
            // One run of the chain, each message once, the file parsed once; then a view that
            // says so, of a size to read.
            EXPECT_TRUE(gui->GetSkinWindow().IsShowingMessage());
            EXPECT_EQ(1, Count(boxes, kCouldNotLoad)) << reports;
            EXPECT_EQ(1, Count(boxes, kDefaultFailed)) << reports;
            EXPECT_LE(std::count_if(boxes.begin(), boxes.end(),
                                    [](const std::string& box) { return box.rfind("Skin Parsing", 0) == 0; }),
                      1)
                << reports;
            EXPECT_EQ(1u, Zelvo::GUI::Dialogs::TakeFileDialogRuns().size());
            EXPECT_GE(gui->GetSize().x, 400);
            EXPECT_GE(gui->GetSize().y, 80);
            // The factory default was already the global skin: the choice stays the preset's,
            // and nothing is stored.
            EXPECT_FALSE(gui->UsesGlobalSkin());
            EXPECT_EQ(std::filesystem::path(path).lexically_normal().string(), gui->GetSkinFile());
            EXPECT_TRUE(settings.calls.empty());
        }

        // The host's second opening, in its own view, moves what is shown: nothing runs again.
        NSView* other = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 50, 50)];
        [[window contentView] addSubview:other];
        const Zelvo::Core::C2DPoint size = gui->GetSize();
        EXPECT_TRUE(gui->Open(other));
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(size, gui->GetSize());
        gui->Close();
        [other removeFromSuperview];
        [other release];
    }
}

// A folder named as a skin file is told, as the parser refuses it, before the chain goes on.
TEST_F(HostileGlobalSkins, APresetSkinThatIsAFolderOrNoXmlFileFallsBackToTheGlobalSkin)
{
    const std::string global = folder.Write("global.xml", PlainSkin(100, 60));
    folder.Write("skin.png", PNGHeaderOnly(4, 4));
    std::filesystem::create_directories(folder.Path() + "/sub.xml");
    const std::string folderReport = "Skin Parsing Error: There were errors while parsing the skin:\n- error: "
                                     + folder.Path() + "/sub.xml: the file is a folder, not a regular file";
    for (const std::string& presetSkin :
         {std::string("../"), folder.Name() + "/", folder.Name() + "/skin.png", folder.Name() + "/sub.xml",
          std::string("/dev/zero"), folder.Name() + "/../../" + folder.Name() + "/global.xml"})
    {
        SCOPED_TRACE(presetSkin);
        settings.skinFile = global;
        settings.calls.clear();
        EXPECT_TRUE(OpenEditor(presetSkin));
        std::vector<std::string> expected = {kCouldNotLoad, kLoadingGlobal};
        if (presetSkin == folder.Name() + "/sub.xml")
            expected.insert(expected.begin(), folderReport);
        EXPECT_EQ(expected, TakeBoxes());
        EXPECT_EQ(1u, Zelvo::GUI::Dialogs::TakeFileDialogRuns().size());
        EXPECT_TRUE(gui->GetSkinWindow().IsLoaded());
        EXPECT_TRUE(gui->UsesGlobalSkin());
        EXPECT_EQ(global, gui->GetSkinFile());
        gui->Close();
    }
}

} // namespace

} // namespace HostileSkinsCocoaTests
