// The plug-in editor in real windows on the test display: the editor bridge's calling sequence,
// the container's visibility and size, the fallback chains that end in a loaded skin, the actions a
// skin is offered, and state restores while the editor is open.

#include "Audio/Plugin/GUI/SkinGUITestSupport.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"

#include <algorithm>
#include <chrono>
#include <future>

namespace AudioPluginSkinGUICocoaTests {

namespace {

using namespace SkinGUITest;
using Zelvo::Audio::Plugin::CGUIConnections;
using Zelvo::Core::C2DPoint;
using Zelvo::Serialization::CMemDataObject;


class CCountingCommand : public Zelvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

class AudioPluginSkinGUIWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        TakeBoxes();
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(true);
        good = Write("good.xml", PlainSkin(200, 120, "<PARAM id=\"gain\" max=\"10\" persistent=\"true\"/>"));
        other = Write("other.xml", PlainSkin(160, 90));
        broken = Write("broken.xml", "<SKIN><ROW></SKIN>");
        settings.skinFile = good;
        settings.defaultSkinFile = other;
        first = NewWindow();
        second = NewWindow();
    }

    void TearDown() override
    {
        gui.reset();
        for (NSWindow* window : {first, second})
        {
            [window orderOut:nil];
            [window close];
            [window release];
        }
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(false);
    }

    static NSWindow* NewWindow()
    {
        NSWindow* window = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 400, 300), NSBorderlessWindowMask);
        return window;
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        PluginTest::WriteFile(folder / name, text);
        return folder / name;
    }

    void Connect()
    {
        entries.defaultSettings = &settings;
        entries.history = &history;
        connections.SetEntries(entries);
        gui->Connect(&connections);
    }

    void RestorePresetSkin(const std::string& skinFile)
    {
        CMemDataObject state;
        state.WriteBool("useDefault", false);
        state.WriteString("skinFile", skinFile.c_str());
        state.WriteInt("version", 2);
        EXPECT_TRUE(gui->DeSerialize(state));
    }

    // The boxes without the parser's reports.
    static std::vector<std::string> ChainBoxes()
    {
        std::vector<std::string> boxes = TakeBoxes();
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                   [](const std::string& box) { return box.rfind("Skin Parsing", 0) == 0; }),
                    boxes.end());
        return boxes;
    }

    NSView* Container() const { return static_cast<NSView*>(gui->GetNativeHandle()); }
    void* SkinView() const { return gui->GetSkinWindow().GetNativeHandle(); }
    Zelvo::SkinEngine::CSkinModel& SkinModel() const { return gui->GetSkinWindow().GetSkinData().GetSkinModel(); }
    float Gain() const
    {
        auto* gain = Zelvo::SkinEngine::GetParameterObject(SkinModel().GetObjects(), "gain", false);
        return gain != nullptr ? gain->GetValue() : -1.0f;
    }

    PluginTest::CTemporaryFolder folder;
    std::string good, other, broken;
    CFakeDefaultSettings settings;
    CFakeHistory history;
    CGUIConnections::CEntries entries;
    CGUIConnections connections;
    std::unique_ptr<CTestGUI> gui{new CTestGUI};
    NSWindow* first = nil;
    NSWindow* second = nil;
};

// What the editor bridge does: the size from a private window, then the host's container.
TEST_F(AudioPluginSkinGUIWindows, TheBridgeOpensSizesMovesAndShowsTheEditor)
{
    Connect();
    EXPECT_EQ(nullptr, gui->GetNativeHandle());
    EXPECT_FALSE(gui->Open(nullptr));

    ASSERT_TRUE(gui->Open([first contentView]));
    ASSERT_NE(nil, Container());
    EXPECT_EQ([first contentView], [Container() superview]);
    EXPECT_EQ(C2DPoint(200, 120), gui->GetSize());
    EXPECT_TRUE([Container() isHidden]);
    EXPECT_EQ(1, history.updates);
    EXPECT_TRUE(TakeBoxes().empty());

    void* skinView = SkinView();
    NSView* container = Container();
    ASSERT_TRUE(gui->Open([second contentView]));
    EXPECT_EQ(container, Container());
    EXPECT_EQ([second contentView], [Container() superview]);
    EXPECT_EQ(skinView, SkinView()) << "moved, not loaded again";
    EXPECT_EQ(1, history.updates);
    EXPECT_EQ(200, [Container() frame].size.width);

    gui->SetVisible(true);
    EXPECT_FALSE([Container() isHidden]);
    gui->SetVisible(true);
    EXPECT_FALSE([Container() isHidden]);
    gui->SetVisible(false);
    EXPECT_TRUE([Container() isHidden]);

    gui->Close();
    EXPECT_EQ(nullptr, gui->GetNativeHandle());
    EXPECT_EQ(nullptr, SkinView());
    ASSERT_TRUE(gui->Open([first contentView]));
    EXPECT_NE(nullptr, SkinView());
    EXPECT_EQ(2, history.updates);

    // Reconnecting closes the editor.
    Connect();
    EXPECT_EQ(nullptr, gui->GetNativeHandle());
}

TEST_F(AudioPluginSkinGUIWindows, ASkinThatChangesSizeResizesTheContainerAtOnceAndTellsTheHostLater)
{
    Connect();
    ASSERT_TRUE(gui->Open([first contentView]));
    CCountingCommand sizeChanged;
    gui->GetSizeChangedEvent().AddListener(&sizeChanged);

    gui->GetSkinWindow().SetSize(C2DPoint(300, 150));
    EXPECT_EQ(300, [Container() frame].size.width);
    EXPECT_EQ(150, [Container() frame].size.height);
    EXPECT_EQ(0, sizeChanged.count);
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return sizeChanged.count >= 1; })) << sizeChanged.count;
    // Once: nothing the editor posted before the notification ran brings another.
    EXPECT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(gui->GetSkinWindow().GetThreadInvoker()));
    EXPECT_EQ(1, sizeChanged.count);
    EXPECT_EQ(C2DPoint(300, 150), gui->GetSize());
    gui->GetSizeChangedEvent().RemoveListener(&sizeChanged);
}

TEST_F(AudioPluginSkinGUIWindows, AllFailingButTheDefaultSkinEndsOnItAsTheNewGlobalSkin)
{
    settings.skinFile = broken;
    Connect();
    RestorePresetSkin(folder / "missing.xml");
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(nullptr);

    ASSERT_TRUE(gui->Open([first contentView]));
    EXPECT_EQ((std::vector<std::string>{kCouldNotLoad, kLoadingGlobal, kGlobalFailed}), ChainBoxes());
    EXPECT_NE(nullptr, SkinView());
    EXPECT_EQ(C2DPoint(160, 90), gui->GetSize());
    EXPECT_TRUE(gui->UsesGlobalSkin());
    EXPECT_EQ((std::vector<std::string>{"SaveSkinFile " + other}), settings.calls);
}

// The global skin is saved as it was: nothing is written over what another editor may have
// saved since.
TEST_F(AudioPluginSkinGUIWindows, ABrokenPresetSkinFallsBackToTheGlobalSkinWhichIsNotSavedAgain)
{
    Connect();
    RestorePresetSkin(broken);
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(nullptr);

    ASSERT_TRUE(gui->Open([first contentView]));
    EXPECT_EQ((std::vector<std::string>{kCouldNotLoad, kLoadingGlobal}), ChainBoxes());
    EXPECT_EQ(C2DPoint(200, 120), gui->GetSize());
    EXPECT_TRUE(gui->UsesGlobalSkin());
    EXPECT_TRUE(settings.calls.empty());
}

TEST_F(AudioPluginSkinGUIWindows, ABrokenGlobalSkinIsReplacedByTheDefaultWithoutTheGlobalMessage)
{
    settings.skinFile = broken;
    Connect();
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(nullptr);

    ASSERT_TRUE(gui->Open([first contentView]));
    EXPECT_EQ((std::vector<std::string>{kCouldNotLoad}), ChainBoxes());
    EXPECT_EQ((std::vector<std::string>{"SaveSkinFile " + other}), settings.calls);
}

// Shows nothing; while a box is up, asks another thread to save the editor's state, as a host
// saving its session does, and notes whether that thread got through while the box waited.
class CStateSavingPresenter : public Zelvo::GUI::IMessageBoxPresenter
{
public:
    explicit CStateSavingPresenter(CTestGUI& gui) : gui(gui) {}
    void Present(Zelvo::GUI::EMessageBoxStyle, const char*, const char*, void*) override
    {
        ++presented;
        std::future<void> saved = std::async(std::launch::async, [this] {
            CMemDataObject state;
            gui.Serialize(state);
        });
        if (saved.wait_for(std::chrono::seconds(60)) == std::future_status::ready)
            ++savedMeanwhile;
    }
    CTestGUI& gui;
    int presented = 0;
    int savedMeanwhile = 0;
};

TEST_F(AudioPluginSkinGUIWindows, TheChainsBoxesWaitForTheUserWithoutHoldingTheLock)
{
    settings.skinFile = broken;
    Connect();
    RestorePresetSkin(broken);
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(nullptr);
    CStateSavingPresenter presenter(*gui);
    Zelvo::GUI::SetMessageBoxPresenter(&presenter);
    Zelvo::GUI::SetMessageBoxesRecordOnly(false);

    EXPECT_TRUE(gui->Open([first contentView]));
    Zelvo::GUI::SetMessageBoxesRecordOnly(true);
    Zelvo::GUI::SetMessageBoxPresenter(nullptr);
    // The parse report, "Could not load skin.", "Loading global skin." and "Could not load global
    // skin." (the global skin is the same broken file, not parsed twice): each let the host's
    // thread through.
    EXPECT_EQ(4, presenter.presented);
    EXPECT_EQ(presenter.presented, presenter.savedMeanwhile);
    EXPECT_EQ(C2DPoint(160, 90), gui->GetSize());
}

TEST_F(AudioPluginSkinGUIWindows, ASkinChosenForTheBrokenPresetSkinStaysThePresets)
{
    Connect();
    RestorePresetSkin(broken);
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(other.c_str());

    ASSERT_TRUE(gui->Open([first contentView]));
    EXPECT_EQ((std::vector<std::string>{kCouldNotLoad}), ChainBoxes());
    EXPECT_FALSE(gui->UsesGlobalSkin());
    EXPECT_EQ(other, gui->GetSkinFile());
    EXPECT_EQ(C2DPoint(160, 90), gui->GetSize());
    EXPECT_TRUE(settings.calls.empty());
}

// A skin is offered the editor's actions it refers to, and only those the editor has.
TEST_F(AudioPluginSkinGUIWindows, ASkinGetsTheActionsItRefersTo)
{
    settings.skinFile = Write("actions.xml", PlainSkin(100, 50,
                                                        "<INVISIBLE_ACTION_BUTTON action_id=\"OpenMenu\" width=\"10\" height=\"10\"/>"
                                                        "<INVISIBLE_ACTION_BUTTON action_id=\"Undo\" width=\"10\" height=\"10\"/>"
                                                        "<INVISIBLE_ACTION_BUTTON action_id=\"ResetPresetMIDISettings\" width=\"10\" height=\"10\"/>"));
    Connect();
    ASSERT_TRUE(gui->Open([first contentView]));
    ASSERT_NE(nullptr, SkinView()) << ::testing::PrintToString(TakeBoxes());
    const auto& objects = SkinModel().GetObjects();
    for (const char* id : {"OpenMenu", "Undo", "ResetPresetMIDISettings"})
        EXPECT_NE(nullptr, objects.Get(id)) << id;
    for (const char* id : {"Redo", "DisplayAbout", "LoadPreset", "SavePreset"})
        EXPECT_EQ(nullptr, objects.Get(id)) << id;
}

TEST_F(AudioPluginSkinGUIWindows, ASkinReferringToActionsTheEditorLacksGetsNone)
{
    settings.skinFile = Write("presets.xml", PlainSkin(100, 50,
                                                        "<INVISIBLE_ACTION_BUTTON action_id=\"OpenMenu\" width=\"10\" height=\"10\"/>"
                                                        "<INVISIBLE_ACTION_BUTTON action_id=\"LoadPreset\" width=\"10\" height=\"10\"/>"
                                                        "<INVISIBLE_ACTION_BUTTON action_id=\"Redo\" width=\"10\" height=\"10\"/>"));
    // Neither a history nor a plug-in state.
    entries.defaultSettings = &settings;
    connections.SetEntries(entries);
    gui->Connect(&connections);
    ASSERT_TRUE(gui->Open([first contentView]));
    ASSERT_NE(nullptr, SkinView()) << ::testing::PrintToString(TakeBoxes());
    const auto& objects = SkinModel().GetObjects();
    EXPECT_NE(nullptr, objects.Get("OpenMenu"));
    EXPECT_EQ(nullptr, objects.Get("LoadPreset"));
    EXPECT_EQ(nullptr, objects.Get("Redo"));
}

// An instance set up again restores its session and then connects its editor: the editor opens the
// preset skin restored, not the global one under the preset's name.
TEST_F(AudioPluginSkinGUIWindows, APresetSkinRestoredBeforeAReconnectionIsTheOneThatOpens)
{
    Connect();
    RestorePresetSkin(other);
    Connect();
    ASSERT_TRUE(gui->Open([first contentView]));
    EXPECT_EQ(C2DPoint(160, 90), gui->GetSize()) << "the global skin is 200 x 120";
    EXPECT_FALSE(gui->UsesGlobalSkin());
    EXPECT_EQ(other, gui->GetSkinFile());
    EXPECT_TRUE(settings.calls.empty()) << "the global skin is left alone";
}

// A host restores the state of another preset while the editor is open: the same skin only takes
// the restored model state, another skin is loaded, each on the GUI thread after the call.
TEST_F(AudioPluginSkinGUIWindows, ARestoreWhileOpenReloadsOnlyAnotherSkinAndOnlyLater)
{
    Connect();
    ASSERT_TRUE(gui->Open([first contentView]));
    Zelvo::SkinEngine::GetParameterObject(SkinModel().GetObjects(), "gain", false)->SetValue(7.0f);
    CMemDataObject sameSkin;
    ASSERT_TRUE(gui->Serialize(sameSkin));
    Zelvo::SkinEngine::GetParameterObject(SkinModel().GetObjects(), "gain", false)->SetValue(2.0f);

    void* skinView = SkinView();
    EXPECT_TRUE(gui->DeSerialize(sameSkin));
    EXPECT_FLOAT_EQ(2.0f, Gain()) << "not applied inside the call";
    CMemDataObject beforeTheGUIThread;
    ASSERT_TRUE(gui->Serialize(beforeTheGUIThread));
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return Gain() == 7.0f; }));
    EXPECT_EQ(skinView, SkinView()) << "the same skin is not loaded again";

    // What a save in between wrote is what was restored.
    Zelvo::SkinEngine::GetParameterObject(SkinModel().GetObjects(), "gain", false)->SetValue(1.0f);
    EXPECT_TRUE(gui->DeSerialize(beforeTheGUIThread));
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return Gain() == 7.0f; }));

    RestorePresetSkin(other);
    EXPECT_EQ(skinView, SkinView());
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return gui->GetSize() == C2DPoint(160, 90); }));
    EXPECT_NE(nullptr, SkinView());
    EXPECT_FALSE(gui->UsesGlobalSkin());
}

// A host restores a session whose preset skin is gone, or does not load, while the editor is open:
// the editor says it could not load a skin, each time, rather than going blank.
TEST_F(AudioPluginSkinGUIWindows, ARestoredSkinThatDoesNotLoadLeavesTheEditorSayingSo)
{
    Connect();
    ASSERT_TRUE(gui->Open([first contentView]));
    for (const std::string& skin : std::vector<std::string>{folder / "missing.xml", broken})
    {
        SCOPED_TRACE(skin);
        RestorePresetSkin(skin);
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return gui->GetSkinWindow().IsShowingMessage(); }));
        EXPECT_NE(nullptr, SkinView()) << "the message is on the screen";
        EXPECT_FALSE(gui->UsesGlobalSkin());
        TakeBoxes();
        RestorePresetSkin(good);
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return !gui->GetSkinWindow().IsShowingMessage() && SkinView() != nullptr; }));
    }
}

TEST_F(AudioPluginSkinGUIWindows, ARestorePendingAtCloseIsKeptForTheNextOpen)
{
    Connect();
    ASSERT_TRUE(gui->Open([first contentView]));
    Zelvo::SkinEngine::GetParameterObject(SkinModel().GetObjects(), "gain", false)->SetValue(4.0f);
    CMemDataObject saved;
    ASSERT_TRUE(gui->Serialize(saved));
    Zelvo::SkinEngine::GetParameterObject(SkinModel().GetObjects(), "gain", false)->SetValue(9.0f);

    EXPECT_TRUE(gui->DeSerialize(saved));
    gui->Close();
    ASSERT_TRUE(gui->Open([first contentView]));
    EXPECT_FLOAT_EQ(4.0f, Gain());
}

} // namespace

} // namespace AudioPluginSkinGUICocoaTests
