// A host's calls that arrive on a thread of their own while the editor waits for its user on the
// GUI thread, in the loops it runs there: its menu, the preset settings dialog opened from the
// menu, and a message box of the skin chain while the editor opens. A reconnection (with the
// plug-in's objects or with none) and a close end the loop as the user's cancel would and then
// run, without waiting for the user; a state restore waits for the user to end the loop and then
// shows. Afterwards the editor opens again. The menu, the dialog and the boxes are real, on the
// test display, and the user's clicks real input.

#include "Audio/Plugin/GUI/MenuTestSupport.h"
#include "Audio/Plugin/GUI/SettingsFlowsTestSupport.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/CocoaTestSupport.h"
#include "Support/XTestCocoa.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace AudioPluginSkinGUIHostCallsConcurrencyCocoaTests {

namespace {

using SettingsFlowsTest::CLog;
using SettingsFlowsTest::CPluginSettingsDialog;
using SettingsFlowsTest::CRecordingDefaults;

enum ELoop
{
    eMenu,
    eSettingsDialog,
    eChainBox
};

enum ECall
{
    eRestore,
    eConnect,
    eDisconnect,
    eClose
};

const char* const kLoopNames[] = {"menu", "settings dialog", "message box of the skin chain"};
const char* const kCallNames[] = {"restore", "connect", "disconnect", "close"};

// A skin of one colour, named after what it is.
std::string ColourSkin(const char* name, int width, int height, const char* colour)
{
    return std::string("<SKIN name=\"") + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" background_color=\"" + colour + "\"/>";
}

// The index of the item of that title in the menu, or -1.
int ItemIndex(NSMenu* menu, NSString* title)
{
    for (NSInteger i = 0; menu != nil && i < [menu numberOfItems]; ++i)
        if ([[[menu itemAtIndex:i] title] isEqualToString:title])
            return static_cast<int>(i);
    return -1;
}

// The first button of the view's tree with that title, or nil.
NSButton* FindButton(NSView* view, NSString* title)
{
    if ([view isKindOfClass:[NSButton class]] && [[static_cast<NSButton*>(view) title] isEqualToString:title])
        return static_cast<NSButton*>(view);
    NSArray* subviews = [view subviews];
    for (NSUInteger i = 0; i < [subviews count]; ++i)
        if (NSButton* button = FindButton([subviews objectAtIndex:i], title))
            return button;
    return nil;
}

// Whether the window shows the text in a field.
bool Shows(NSWindow* window, const std::string& text)
{
    std::vector<std::string> texts;
    CocoaTest::CollectTexts([window contentView], texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The screen as the server shows it, at half size.
XTest::SImage HalfScreen(const XTest::CXTestInput& input)
{
    const NSRect frame = [[NSScreen mainScreen] frame];
    XTest::SImage full;
    XTest::SImage half;
    if (!input.Capture(0, 0, static_cast<int>(NSWidth(frame)), static_cast<int>(NSHeight(frame)), full))
        return half;
    half.width = full.width / 2;
    half.height = full.height / 2;
    half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            std::copy(full.At(2 * x, 2 * y), full.At(2 * x, 2 * y) + 4,
                      &half.rgba[(static_cast<size_t>(y) * half.width + x) * 4]);
    return half;
}

// The pictures side by side, on a white line between them.
XTest::SImage SideBySide(const XTest::SImage& left, const XTest::SImage& right)
{
    XTest::SImage both;
    both.width = left.width + 4 + right.width;
    both.height = std::max(left.height, right.height);
    both.rgba.assign(static_cast<size_t>(both.width) * both.height * 4, 255);
    for (const auto& part : {std::make_pair(&left, 0), std::make_pair(&right, left.width + 4)})
        for (int y = 0; y < part.first->height; ++y)
            std::copy(part.first->At(0, y), part.first->At(0, y) + part.first->width * 4,
                      &both.rgba[(static_cast<size_t>(y) * both.width + part.second) * 4]);
    return both;
}

class HostCallsInLoops : public SettingsFlowsTest::CSettingsFlowsFixture
{
protected:
    // Before the fixture's editor makes its first invoker: the application starts while no thread
    // of Foundation's runs yet (see CocoaTest::StartApplication).
    static void SetUpTestSuite() { CocoaTest::StartApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        ASSERT_TRUE(input.IsAvailable()) << "no XTest";
        CSettingsFlowsFixture::SetUp();
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(true);
        PluginTest::WriteFile(global, ColourSkin("Global", 200, 120, "#336699"));
        PluginTest::WriteFile(preset, ColourSkin("Preset", 160, 100, "#993322"));
        PluginTest::WriteFile(factory, ColourSkin("Factory", 180, 110, "#228833"));
        PluginTest::WriteFile(broken, "<SKIN><ROW></SKIN>");
        defaults.skinFile = global;
        defaults.defaultSkinFile = factory;
        CPluginSettingsDialog::SetModalStartHook([this](CPluginSettingsDialog& dialog) {
            dialogWindow = static_cast<NSWindow*>(dialog.GetNativeHandle());
        });
        // Near the top of the screen: the menu opens below the pointer.
        const NSRect screen = [[NSScreen mainScreen] frame];
        window = CocoaTest::OpenTestWindow(NSMakeRect(60, NSMaxY(screen) - 300, 320, 240));
    }

    void TearDown() override
    {
        CSettingsFlowsFixture::TearDown();
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(false);
        [window orderOut:nil];
        [window close];
        [window release];
    }

    NSView* Content() { return [window contentView]; }

    // Closed, following the global skin again, and connected.
    void ResetEditor(const std::string& globalSkin)
    {
        gui.Close();
        defaults.skinFile = globalSkin;
        Zelvo::Serialization::CMemDataObject state;
        state.WriteBool("useDefault", true);
        state.WriteInt("version", 2);
        gui.DeSerialize(state);
        gui.Connect(&connections);
    }

    // Connected (again) and open in the window, showing the global skin, the pointer over it.
    void OpenEditor()
    {
        ResetEditor(global);
        ASSERT_TRUE(gui.Open(Content()));
        gui.SetVisible(true);
        ASSERT_TRUE(gui.GetSkinWindow().IsLoaded());
        int x = 0;
        int y = 0;
        ASSERT_TRUE(XTest::ViewToRoot(Content(), 40, 40, x, y));
        input.MoveTo(x, y);
        input.Sync();
    }

    // The editor as drawn now, its top-left pixel's colour as "#rrggbb" ("" while it is closed).
    std::string Shown()
    {
        NSView* view = static_cast<NSView*>(gui.GetSkinWindow().GetNativeHandle());
        if (view == nil || gui.GetNativeHandle() == nullptr)
            return "";
        [view display];
        NSBitmapImageRep* picture = CocoaTest::CaptureView(view);
        pictures.push_back([picture retain]);
        NSColor* colour = [[picture colorAtX:4 y:4] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>([colour redComponent] * 255 + 0.5),
                      static_cast<int>([colour greenComponent] * 255 + 0.5),
                      static_cast<int>([colour blueComponent] * 255 + 0.5));
        return text;
    }

    void Click(int rootX, int rootY)
    {
        input.MoveTo(rootX, rootY);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
    }
    // One step of a click on the menu's item of that title, as a user makes it: once the menu is
    // on the screen, the pointer onto the item, then the press, then the release. True once
    // released.
    bool ClickItem(NSMenu* menu, NSString* title)
    {
        NSMenuView* view = [menu menuRepresentation];
        const int index = ItemIndex(menu, title);
        int x = 0;
        int y = 0;
        if (index < 0 || !XTest::IsMapped(input, [view window]) || !XTest::MenuItemToRoot(menu, index, x, y))
            return false;
        switch (itemClickStep++)
        {
        case 0:
            input.MoveTo(x, y);
            break;
        case 1:
            input.Press(XTest::eLeftButton);
            break;
        default:
            input.Release(XTest::eLeftButton);
            itemClickStep = 0;
            input.Sync();
            return true;
        }
        input.Sync();
        return false;
    }

    // A click on the button once its window is on the screen; true once clicked.
    bool ClickButton(NSButton* button)
    {
        int x = 0;
        int y = 0;
        if (button == nil || !XTest::IsMapped(input, [button window]) ||
            !XTest::MiddleToRoot(button, [button bounds], x, y))
            return false;
        Click(x, y);
        return true;
    }

    // The host's call, made on a thread of the host's.
    void Call(ECall call)
    {
        switch (call)
        {
        case eRestore:
        {
            Zelvo::Serialization::CMemDataObject state;
            state.WriteBool("useDefault", false);
            state.WriteString("skinFile", preset.c_str());
            state.WriteInt("version", 2);
            gui.DeSerialize(state);
            break;
        }
        case eConnect:
            gui.Connect(&connections);
            break;
        case eDisconnect:
            gui.Connect(nullptr);
            break;
        case eClose:
            gui.Close();
            break;
        }
    }

    PluginTest::CTemporaryFolder folder;
    const std::string global = folder / "global.xml";
    const std::string preset = folder / "preset.xml";
    const std::string factory = folder / "factory.xml";
    const std::string broken = folder / "broken.xml";
    XTest::CXTestInput input;
    NSWindow* window = nil;
    // The settings dialog's window last run, only compared.
    NSWindow* dialogWindow = nil;
    std::vector<NSBitmapImageRep*> pictures;
    int itemClickStep = 0;
};

// What the user did to end the loop, when the host's call returned with the loop still up.
enum EEnding
{
    eByTheEditor, // the loop had gone when the call returned
    eItemChosen,  // "Check for Updates" in the menu
    eOk,
    eCancelled
};

TEST_F(HostCallsInLoops, ReconnectsAndClosesEndTheLoopAndRestoresWaitForIt)
{
    MenuTest::CRecordingOpener opener;
    const struct
    {
        ELoop loop;
        ECall call;
        EEnding userEnds; // how the user ends the loop when it is still up after the call
        EEnding expected;
        const char* shownAfter; // the editor's colour once the loop has unwound ("" closed)
    } cases[] = {
        {eMenu, eRestore, eItemChosen, eItemChosen, "#993322"},
        {eMenu, eConnect, eItemChosen, eByTheEditor, ""},
        {eMenu, eDisconnect, eCancelled, eByTheEditor, ""},
        {eMenu, eClose, eItemChosen, eByTheEditor, ""},
        {eSettingsDialog, eRestore, eCancelled, eCancelled, "#993322"},
        {eSettingsDialog, eConnect, eOk, eByTheEditor, ""},
        {eSettingsDialog, eDisconnect, eOk, eByTheEditor, ""},
        {eSettingsDialog, eClose, eOk, eByTheEditor, ""},
        {eChainBox, eRestore, eOk, eOk, "#993322"},
        {eChainBox, eConnect, eOk, eByTheEditor, ""},
        {eChainBox, eDisconnect, eOk, eByTheEditor, ""},
        {eChainBox, eClose, eOk, eByTheEditor, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(kCallNames[c.call]) + " in the " + kLoopNames[c.loop]);
        if (c.loop == eChainBox)
        {
            // Closed, with a broken global skin: opening shows the parser's report, then the chain's
            // "Could not load skin." box.
            ResetEditor(broken);
            Zelvo::GUI::SetMessageBoxesRecordOnly(false);
        }
        else
            OpenEditor();
        Zelvo::GUI::TakeShownMessageBoxes();
        defaults.log.clear();
        const int savesBefore = history.saves;
        const std::string channelsBefore = CRecordingDefaults::Channels(controller.GetInputCCSettings());
        dialogWindow = nil;

        std::atomic<bool> called{false};
        std::thread host;
        EEnding ended = eByTheEditor;
        int answersAfterTheCall = 0;
        // The screen with the loop up, when the host called.
        XTest::SImage loopShown;
        // The box last answered, which may still be seen as modal while it closes.
        NSWindow* answered = nil;
        // Turns of the user's timer since the last click was taken by the application: a user
        // whose click did nothing clicks again.
        int sinceClick = -1;
        const auto clickOnce = [&](const std::function<bool()>& click) {
            if (sinceClick >= 0 && (XTest::IsWaiting(NSLeftMouseDownMask | NSLeftMouseUpMask) || ++sinceClick < 25))
                return;
            if (click())
                sinceClick = 0;
        };
        // The user's side, from a timer that also fires inside the loop.
        XTest::CAttemptWhileBusy user([&] {
            NSMenu* menu = XTest::ShownMenu();
            NSWindow* modal = [NSApp modalWindow];
            const bool dialogUp = modal != nil && modal == dialogWindow;
            if (!host.joinable())
            {
                // The loop comes up; then the host calls.
                bool up = false;
                if (c.loop == eMenu)
                    up = menu != nil && XTest::IsMapped(input, [[menu menuRepresentation] window]);
                else if (c.loop == eSettingsDialog)
                {
                    if (menu != nil && !dialogUp)
                        clickOnce([&] { return ClickItem(menu, @"Preset Settings..."); });
                    up = dialogUp && XTest::IsMapped(input, modal);
                }
                else if (modal != nil && XTest::IsMapped(input, modal))
                {
                    // The parser's report comes first: the user reads it and closes it; the host
                    // calls while the chain's own box waits.
                    up = Shows(modal, "Could not load skin. Please choose a valid skin file.");
                    if (!up)
                        clickOnce([&] { return ClickButton(FindButton([modal contentView], @"OK")); });
                }
                if (up)
                {
                    [(modal != nil ? modal : [[menu menuRepresentation] window]) display];
                    loopShown = HalfScreen(input);
                    sinceClick = -1;
                    answered = nil;
                    host = std::thread([&] {
                        Call(c.call);
                        called = true;
                    });
                }
                return false;
            }
            if (!called)
                return false;
            // The call has returned: the user ends what is still up.
            if (c.loop == eMenu && menu != nil)
            {
                ended = c.userEnds;
                if (c.userEnds == eItemChosen)
                    clickOnce([&] { return ClickItem(menu, @"Check for Updates"); });
                else
                    CocoaTest::EndTracking(menu);
                return false;
            }
            if (c.loop == eSettingsDialog && dialogUp)
            {
                ended = c.userEnds;
                NSString* button = c.userEnds == eOk ? @"Ok" : @"Cancel";
                clickOnce([&] { return ClickButton(FindButton([modal contentView], button)); });
                return false;
            }
            if (c.loop == eChainBox && modal != nil)
            {
                // Each box still waiting is answered, as a user reads and closes it.
                if (modal != answered)
                    sinceClick = -1;
                clickOnce([&] {
                    if (!ClickButton(FindButton([modal contentView], @"OK")))
                        return false;
                    if (modal != answered)
                        ++answersAfterTheCall;
                    answered = modal;
                    ended = eOk;
                    return true;
                });
                return false;
            }
            return c.loop != eChainBox;
        });
        // A loop that nothing ended would wait for ever: it ends, and the test fails.
        CocoaTest::CTimedAction watchdog(
            [&] {
                ADD_FAILURE() << "a loop was still up after a minute";
                Zelvo::GUI::OSXGUIUtils::StopModalRun();
                if (NSMenu* menu = XTest::ShownMenu())
                    CocoaTest::EndTracking(menu);
                return false;
            },
            CocoaTest::DefaultTimeoutSeconds, 1.0);

        if (c.loop == eChainBox)
        {
            // As the editor bridge does.
            if (gui.Open(Content()))
                gui.SetVisible(true);
        }
        else
            gui.OpenMenu();
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return called.load(); })) << "the host's call never returned";
        if (host.joinable())
            host.join();
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        ASSERT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(gui.GetGUIThreadInvoker()));

        // What the screen shows once the call ran, beside what it showed when the call came.
        [window displayIfNeeded];
        const XTest::SImage after = HalfScreen(input);
        EXPECT_FALSE(loopShown.rgba == after.rgba) << "the screen did not change";
        EXPECT_TRUE(XTest::WritePNG(SideBySide(loopShown, after), std::string("EditorHostCall_") +
                                                                     std::to_string(&c - cases) + "_" +
                                                                     kCallNames[c.call] + ".png"));
        EXPECT_EQ(c.expected, ended);
        EXPECT_EQ(nil, XTest::ShownMenu());
        EXPECT_EQ(nil, [NSApp modalWindow]);
        EXPECT_EQ(c.shownAfter, Shown());
        if (c.loop == eChainBox)
        {
            EXPECT_EQ(c.call == eRestore ? 1 : 0, answersAfterTheCall) << "boxes shown after the call";
            // The chain stopped where the call found it: no other skin became the global skin.
            EXPECT_EQ(CLog(), defaults.log);
        }
        if (c.loop == eSettingsDialog && c.call != eRestore)
        {
            // The dialog ended as cancelled: nothing of it reached the closed editor's plug-in.
            EXPECT_EQ(savesBefore, history.saves);
            EXPECT_EQ(channelsBefore, CRecordingDefaults::Channels(controller.GetInputCCSettings()));
        }
        switch (c.call)
        {
        case eRestore:
            EXPECT_FALSE(gui.UsesGlobalSkin());
            EXPECT_STREQ("Preset", gui.GetSkinWindow().GetName());
            break;
        case eConnect:
        case eClose:
            EXPECT_EQ(&defaults, gui.GetConnections().GetDefaultSettings());
            break;
        case eDisconnect:
            EXPECT_EQ(nullptr, gui.GetConnections().GetDefaultSettings());
            EXPECT_EQ(nullptr, gui.GetUndoAction());
            break;
        }

        // Whatever happened, the host can open the editor again.
        OpenEditor();
        EXPECT_EQ("#336699", Shown());
        gui.Close();
    }
    {
        const Zelvo::System::CAutoreleasePool pixels;
        EXPECT_TRUE(CocoaTest::WriteStackedPNG(pictures, "EditorHostCallsInLoops.png"));
    }
    for (NSBitmapImageRep* picture : pictures)
        [picture release];
}

} // namespace

} // namespace AudioPluginSkinGUIHostCallsConcurrencyCocoaTests
