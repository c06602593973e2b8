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
#include "Host/Application.h"
#include "Support/CocoaTestSupport.h"
#include "Support/LightWidgetPlaces.h"
#include "Support/XTestCocoa.h"
#include "Zelvo/DataModel/GUIWidgets/MenuButtons.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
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

// Runs the application's event loop, as the host's runs it, until the condition holds: each event
// handed to the application as it arrives, the run loop turning in the default mode in between;
// false when the condition did not hold within the timeout.
bool RunApplicationUntil(const std::function<bool()>& condition,
                         double timeoutSeconds = CocoaTest::DefaultTimeoutSeconds)
{
    NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:timeoutSeconds];
    while (!condition())
    {
        if ([limit timeIntervalSinceNow] <= 0)
            return false;
        const Zelvo::System::CAutoreleasePool pool;
        NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                            untilDate:[NSDate dateWithTimeIntervalSinceNow:0.02]
                                               inMode:NSDefaultRunLoopMode
                                              dequeue:YES];
        if (event != nil)
            [NSApp sendEvent:event];
    }
    return true;
}

// A user's click from the user's timer: a user whose click did nothing clicks again, once the
// application has taken it and a few turns of the timer have gone by.
class CClickOnce
{
public:
    // Clicks unless the click before waits or was too recent; click answers whether it clicked.
    void operator()(const std::function<bool()>& click)
    {
        if (sinceClick >= 0 && (XTest::IsWaiting(NSLeftMouseDownMask | NSLeftMouseUpMask) || ++sinceClick < 25))
            return;
        if (click())
            sinceClick = 0;
    }
    // The next click comes at once: it is meant for something new.
    void Again() { sinceClick = -1; }

private:
    // Turns of the user's timer since the last click was taken by the application.
    int sinceClick = -1;
};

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
    // One step of a click on the menu's item of that title, as a user makes it.
    bool ClickItem(NSMenu* menu, NSString* title) { return itemClick.Step(menu, title); }

    // A click on the button once its window is drawn on the screen; true once clicked.
    bool ClickButton(NSButton* button)
    {
        int x = 0;
        int y = 0;
        if (button == nil || !XTest::IsDrawn(input, [button window]) ||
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
    XTest::CMenuItemClick itemClick{input};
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
        // Ok on a dialog the user left as it was keeps what the host restored meanwhile.
        {eSettingsDialog, eRestore, eOk, eOk, "#993322"},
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
        CClickOnce clickOnce;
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
                    clickOnce.Again();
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
                    clickOnce.Again();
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
        {
            EXPECT_FALSE(gui.UsesGlobalSkin());
            EXPECT_STREQ("Preset", gui.GetSkinWindow().GetName());
            // And the host's next save stores it.
            Zelvo::Serialization::CMemDataObject saved;
            EXPECT_TRUE(gui.Serialize(saved));
            bool savedGlobal = true;
            EXPECT_TRUE(saved.ReadBool("useDefault", savedGlobal));
            EXPECT_FALSE(savedGlobal);
            char* savedFile = nullptr;
            EXPECT_TRUE(saved.ReadString("skinFile", savedFile));
            EXPECT_STREQ(preset.c_str(), savedFile);
            delete[] savedFile;
            break;
        }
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

// The editor on a skin of one menu field ("Bands": seven positions), whose value menu the user
// opens while a host's call arrives from another thread.
class HostCallsAsAValueMenuOpens : public HostCallsInLoops
{
protected:
    void SetUp() override
    {
        HostCallsInLoops::SetUp();
        SettingsFlowsTest::MakeBands(*this);
        PluginTest::WriteFile(menuSkin, SettingsFlowsTest::kMenuFieldSkin);
    }

    // Opens the editor and presses the menu field, as the user does before the release that
    // opens its menu.
    void OpenAndPressTheMenuField()
    {
        ResetEditor(menuSkin);
        ASSERT_TRUE(gui.Open(Content()));
        gui.SetVisible(true);
        NSView* skinView = static_cast<NSView*>(gui.GetSkinWindow().GetNativeHandle());
        int x = -1;
        int y = -1;
        for (Zelvo::GUI::CLightWidget* widget : gui.GetSkinWindow().GetSkinData().GetLightWidgets())
        {
            NSRect frame;
            if (dynamic_cast<Zelvo::DataModel::GUIWidgets::CGUIInvisibleParamDropDownList*>(widget) != nullptr &&
                CocoaTest::LightWidgetFrame(*widget, skinView, frame))
                XTest::ViewToRoot(skinView, static_cast<int>(NSMidX(frame)), static_cast<int>(NSMidY(frame)), x, y);
        }
        ASSERT_GE(x, 0) << "no menu field";
        // The editor's window has the keyboard, as the one the user works in.
        [window makeKeyAndOrderFront:nil];
        ASSERT_TRUE(CocoaTest::RunUntil([&] { return [window isKeyWindow] == YES; }));
        // Each click lies away from the one before, or the two would make a double click.
        input.MoveTo(x + (clicks++ % 2 == 0 ? -30 : 30), y);
        ASSERT_TRUE(XTest::HandleInjectedInput(input));
        input.Press(XTest::eLeftButton);
        ASSERT_TRUE(XTest::HandleInjectedInput(input));
    }

    // What the call left once it returned: no loop, the editor closed, connected as the call said.
    void ExpectTheCallDone(ECall call)
    {
        ASSERT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(gui.GetGUIThreadInvoker()));
        EXPECT_EQ(nil, XTest::ShownMenu());
        EXPECT_FALSE(Zelvo::GUI::IsInNestedLoop());
        EXPECT_EQ(nullptr, gui.GetNativeHandle()) << "the call closed the editor";
        EXPECT_EQ(call == eDisconnect ? nullptr : &defaults, gui.GetConnections().GetDefaultSettings());
    }

    const std::string menuSkin = folder / "menu.xml";
    int clicks = 0;
};

// A menu still up when the watchdog fires would have kept the host waiting for the user.
class CUserWatchdog
{
public:
    CUserWatchdog()
        : watchdog(
              [] {
                  ADD_FAILURE() << "the host's call waited for the user";
                  Zelvo::GUI::EndAllNestedLoops();
                  return false;
              },
              CocoaTest::DefaultTimeoutSeconds, 1.0)
    {
    }

private:
    CocoaTest::CTimedAction watchdog;
};

// The call comes a few milliseconds after the release, or after the menu came up, as the host's
// work happens to come. Whichever way the two meet (the call ending the loops before the menu
// comes up, or the menu coming up while the call waits for the GUI thread), the call returns
// without the user doing anything more: the menu is ended, or never shown. The delays only vary
// how the two meet; nothing is measured.
TEST_F(HostCallsAsAValueMenuOpens, CallsArrivingAroundTheReleaseNeverWaitForTheUser)
{
    const ECall calls[] = {eConnect, eDisconnect, eClose};
    const int delaysMs[] = {0, 1, 2, 5};
    const int kRounds = 2;
    for (int round = 0; round < kRounds; ++round)
        for (const bool afterTheMenuCameUp : {false, true})
            for (const ECall call : calls)
                for (const int delay : delaysMs)
                {
                    SCOPED_TRACE(std::string(kCallNames[call]) + " " + std::to_string(delay) + " ms after " +
                                 (afterTheMenuCameUp ? "the menu came up" : "the release"));
                    OpenAndPressTheMenuField();
                    std::atomic<bool> menuUp{false};
                    std::atomic<bool> called{false};
                    // Fires inside the menu's tracking too; the user only watches.
                    CocoaTest::CTimedAction watch(
                        [&] {
                            if (Zelvo::GUI::IsInNestedLoop())
                                menuUp = true;
                            return called.load();
                        },
                        0.0, 0.002);
                    const CUserWatchdog watchdog;
                    // The release goes to the server, which hands it to the application when it
                    // will, as a user's does; the host's call comes after it, however it is delivered.
                    input.Release(XTest::eLeftButton);
                    XFlush(input.GetDisplay());
                    std::thread host([&] {
                        if (afterTheMenuCameUp)
                        {
                            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                            while (!menuUp && std::chrono::steady_clock::now() < limit)
                                std::this_thread::yield();
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                        Call(call);
                        called = true;
                    });
                    // The application takes its events as a host's event loop hands them over: the
                    // release opens the menu there, unless the call came first.
                    EXPECT_TRUE(RunApplicationUntil([&] { return called.load(); })) << "the host's call never returned";
                    host.join();
                    EXPECT_TRUE(menuUp || !afterTheMenuCameUp) << "the release opened no menu";
                    ExpectTheCallDone(call);
                }
}

// The meeting the delays above can only provoke, made every time: the call has ended the loops
// on the stack (there were none: the GUI thread turned its run loop in another mode than the
// default one, as a control tracking the mouse does) and waits for the GUI thread's top level,
// when the release that opens the value menu arrives. The menu does not come up.
TEST_F(HostCallsAsAValueMenuOpens, AValueMenuOpenedWhileACallWaitsDoesNotComeUp)
{
    for (const ECall call : {eConnect, eDisconnect, eClose})
    {
        SCOPED_TRACE(kCallNames[call]);
        OpenAndPressTheMenuField();
        std::atomic<bool> called{false};
        const CUserWatchdog watchdog;
        std::thread host([&] {
            Call(call);
            called = true;
        });
        // Turns of the run loop outside its default mode, with the events they bring handed on.
        bool released = false;
        const auto turnOutsideTheTopLevel = [&released] {
            const Zelvo::System::CAutoreleasePool pool;
            NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                                untilDate:[NSDate dateWithTimeIntervalSinceNow:0.01]
                                                   inMode:NSEventTrackingRunLoopMode
                                                  dequeue:YES];
            if (event == nil)
                return;
            released = released || [event type] == NSLeftMouseUp;
            [NSApp sendEvent:event];
        };
        // The call waits for the top level: its step is posted there.
        auto* topLevel = dynamic_cast<Zelvo::GUI::CPostingThreadInvoker*>(&gui.GetGUIThreadInvoker());
        ASSERT_NE(nullptr, topLevel);
        const auto limit = [NSDate dateWithTimeIntervalSinceNow:CocoaTest::DefaultTimeoutSeconds];
        while (topLevel->GetPendingCount() == 0 && [limit timeIntervalSinceNow] > 0)
            turnOutsideTheTopLevel();
        // Its end of the loops, posted before, has run: posts from other threads run in order.
        std::unique_ptr<CocoaTest::CPostMarker> marker;
        std::thread([&] { marker.reset(new CocoaTest::CPostMarker(Zelvo::GUI::GetMainThreadInvoker())); }).join();
        while (!marker->Ran() && [limit timeIntervalSinceNow] > 0)
            turnOutsideTheTopLevel();
        ASSERT_TRUE(marker->Ran());
        input.Release(XTest::eLeftButton);
        input.Sync();
        while (!released && [limit timeIntervalSinceNow] > 0)
            turnOutsideTheTopLevel();
        EXPECT_TRUE(released);
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return called.load(); })) << "the host's call never returned";
        host.join();
        ExpectTheCallDone(call);
    }
}

// The views of the class below the view, depth first.
void CollectViews(NSView* view, Class cls, std::vector<NSView*>& found)
{
    if ([view isKindOfClass:cls])
        found.push_back(view);
    NSArray* subviews = [view subviews];
    for (NSUInteger i = 0; i < [subviews count]; ++i)
        CollectViews([subviews objectAtIndex:i], cls, found);
}

// Where the tab of the label lies on the screen, as a user finds it; false while it is not shown.
bool TabToRoot(NSTabView* tabs, NSString* label, int& rootX, int& rootY)
{
    const NSRect bounds = [tabs bounds];
    for (int y = 2; y < 40; ++y)
        for (int x = 2; x < NSWidth(bounds); ++x)
        {
            const double fromTop = [tabs isFlipped] ? NSMinY(bounds) + y + 0.5 : NSMaxY(bounds) - y - 0.5;
            NSTabViewItem* item = [tabs tabViewItemAtPoint:NSMakePoint(NSMinX(bounds) + x + 0.5, fromTop)];
            // Inside the tab, clear of its slanted edges.
            if (item != nil && [[item label] isEqualToString:label])
                return XTest::ViewToRoot(tabs, x + 6, y + 4, rootX, rootY);
        }
    return false;
}

std::string Curves(const Zelvo::Containers::IConstVector<Zelvo::Audio::Plugin::IMIDICCSetting>& settings)
{
    std::string curves;
    for (int i = 0; i < settings.GetCount(); ++i)
        curves += std::to_string(settings.GetAt(i).GetCurve());
    return curves;
}

// The user has opened a drop-down list of the preset settings dialog (a response list of its MIDI
// Input page) with a press and holds the button on another entry, when the host's call comes from
// its thread. The call returns without the user doing anything more: the list is closed as a
// click beside it closes it, showing the entry it showed, and the dialog as cancelled, its
// changes lost; the plug-in's settings are as they were, also once the user lets go.
TEST_F(HostCallsInLoops, ACallEndsADropDownListOpenInTheSettingsDialogAsACancel)
{
    // The dialog opens over the editor: with the editor in the middle of the screen, so that the
    // list opens whole (up as well as down) and each of its entries can be reached.
    [window center];
    for (const ECall call : {eConnect, eDisconnect, eClose})
    {
        SCOPED_TRACE(kCallNames[call]);
        OpenEditor();
        defaults.log.clear();
        const int savesBefore = history.saves;
        const std::string curvesBefore = Curves(controller.GetInputCCSettings());
        dialogWindow = nil;

        NSWindow* dialog = nil; // retained while up
        NSPopUpButton* list = nil; // retained once clicked
        NSInteger shownBefore = -1;
        int rested = -1; // the entry the pointer rests on
        std::atomic<bool> called{false};
        std::thread host;
        CClickOnce clickOnce;
        // The user's side, from a timer that also fires inside the dialog's run and the list's
        // tracking; once the host has called, the user does nothing more.
        XTest::CAttemptWhileBusy user([&] {
            NSMenu* menu = XTest::ShownMenu();
            NSWindow* modal = [NSApp modalWindow];
            if (modal == nil || modal != dialogWindow)
            {
                if (menu != nil)
                    clickOnce([&] { return ClickItem(menu, @"Preset Settings..."); });
                return false;
            }
            if (!XTest::IsDrawn(input, modal))
                return false;
            if (dialog == nil)
            {
                dialog = [modal retain];
                clickOnce.Again();
            }
            std::vector<NSView*> tabs;
            CollectViews([modal contentView], [NSTabView class], tabs);
            if (tabs.size() != 1)
                return false;
            NSTabView* pages = static_cast<NSTabView*>(tabs.front());
            if (![[[pages selectedTabViewItem] label] isEqualToString:@"MIDI Input"])
            {
                clickOnce([&] {
                    int x = 0;
                    int y = 0;
                    if (!TabToRoot(pages, @"MIDI Input", x, y))
                        return false;
                    Click(x, y);
                    return true;
                });
                return false;
            }
            if (list == nil)
            {
                // The page's first list, the master row's, pressed: the list is open while the
                // button is held (the user releases it only once the call has returned).
                std::vector<NSView*> lists;
                CollectViews([[pages selectedTabViewItem] view], [NSPopUpButton class], lists);
                int x = 0;
                int y = 0;
                if (lists.empty() || ![static_cast<NSPopUpButton*>(lists.front()) isEnabled] ||
                    !XTest::MiddleToRoot(lists.front(), [lists.front() bounds], x, y))
                    return false;
                list = static_cast<NSPopUpButton*>([lists.front() retain]);
                shownBefore = [list indexOfSelectedItem];
                input.MoveTo(x, y);
                input.Press(XTest::eLeftButton);
                input.Sync();
                return false;
            }
            NSMenuView* entries = [[list menu] menuRepresentation];
            if (!XTest::IsDrawn(input, [entries window]) || !Zelvo::GUI::IsInNestedLoop())
                return false;
            if (rested < 0)
            {
                // The pointer onto another entry.
                rested = shownBefore == 0 ? 1 : 0;
                int x = 0;
                int y = 0;
                if (!XTest::MenuItemToRoot([list menu], rested, x, y))
                    return false;
                input.MoveTo(x, y);
                input.Sync();
                return false;
            }
            XTest::SImage shown;
            if (!XTest::CaptureContent(input, [entries window], shown) ||
                XTest::HighlightedMenuItems(shown, [list menu]) != std::vector<int>{rested})
                return false;
            host = std::thread([&] {
                Call(call);
                called = true;
            });
            return true;
        });
        const CUserWatchdog watchdog;

        gui.OpenMenu();
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return called.load(); })) << "the host's call never returned";
        if (host.joinable())
            host.join();
        ASSERT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(gui.GetGUIThreadInvoker()));
        // The user lets go of the button only now; the release finds nothing to choose.
        input.Release(XTest::eLeftButton);
        input.Sync();
        ASSERT_TRUE(RunApplicationUntil([] { return !XTest::IsWaiting(NSLeftMouseUpMask); }));

        ASSERT_NE(nil, list) << "no list was opened";
        EXPECT_FALSE(Zelvo::GUI::IsInNestedLoop());
        EXPECT_FALSE(XTest::IsMapped(input, [[[list menu] menuRepresentation] window])) << "the list is still open";
        EXPECT_FALSE(XTest::IsMapped(input, dialog)) << "the dialog is still up";
        EXPECT_EQ(nil, [NSApp modalWindow]);
        EXPECT_EQ(shownBefore, [list indexOfSelectedItem]) << "the list took the entry under the pointer";
        EXPECT_EQ(nullptr, gui.GetNativeHandle()) << "the call closed the editor";
        EXPECT_EQ(call == eDisconnect ? nullptr : &defaults, gui.GetConnections().GetDefaultSettings());
        EXPECT_EQ(savesBefore, history.saves);
        EXPECT_EQ(curvesBefore, Curves(controller.GetInputCCSettings()));
        EXPECT_EQ(CLog(), defaults.log);
        [list release];
        [dialog release];
    }
}

// A plug-in state as Save Preset writes it, counting its writes.
class CCountingState : public Zelvo::Serialization::ISerializable
{
public:
    bool Serialize(Zelvo::Serialization::IWriteDataStream& stream) const override
    {
        ++writes;
        return stream.WriteInt("value", 7);
    }
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream&) override { return true; }

    mutable std::atomic<int> writes{0};
};

// The user types into the editor's panels: the application has finished launching, as a host's has.
class HostCallsInTheSavePanel : public HostCallsInLoops
{
protected:
    static void SetUpTestSuite()
    {
        if (CocoaTest::StartApplication())
            TesselHost::FinishLaunching();
    }
};

// Save Preset's panel, real, with a question up over it: the user has typed a path in the name
// field and pressed Return, and the panel asks whether to make the folder the path names (its own
// question) or whether to replace the file there (GNUstep's). The host's call comes from its
// thread meanwhile. It returns without the user: the question answers no, the panel chooses
// nothing, nothing is written or made, both are gone from the screen, and the editor opens again.
TEST_F(HostCallsInTheSavePanel, ACallEndsTheQuestionAndThePanelAsCancelled)
{
    enum EQuestion
    {
        eMakeTheFolder,
        eReplaceTheFile
    };
    const struct
    {
        EQuestion question;
        ECall call;
    } cases[] = {
        {eMakeTheFolder, eClose},
        {eMakeTheFolder, eConnect},
        {eReplaceTheFile, eClose},
        {eReplaceTheFile, eConnect},
    };
    CCountingState state;
    Zelvo::Audio::Plugin::CGUIConnections::CEntries entries = Entries();
    entries.pluginState = &state;
    Zelvo::Audio::Plugin::CGUIConnections withState;
    withState.SetEntries(entries);
    const std::string existing = folder / "existing.preset";
    const std::string missing = folder / "Missing";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.question == eMakeTheFolder ? "make the folder" : "replace the file") + ", " +
                     kCallNames[c.call]);
        PluginTest::WriteFile(existing, "kept");
        const std::string typed = c.question == eMakeTheFolder ? missing + "/new.preset" : existing;
        ResetEditor(global);
        gui.Connect(&withState);
        ASSERT_TRUE(gui.Open(Content()));
        gui.SetVisible(true);
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(false);

        NSWindow* panel = nil;    // retained once up
        NSWindow* question = nil; // retained once up
        enum
        {
            eFieldToPress,
            eFieldPressed,
            eFieldReleased,
            eTyped
        } step = eFieldToPress;
        std::atomic<bool> called{false};
        std::thread host;
        // The user's side, from a timer that also fires inside the panel's and the question's runs.
        XTest::CAttemptWhileBusy user([&] {
            NSWindow* modal = [NSApp modalWindow];
            if (modal == nil || !XTest::IsMapped(input, modal))
                return false;
            if ([modal isKindOfClass:[NSSavePanel class]])
            {
                if (panel == nil)
                    panel = [modal retain];
                switch (step)
                {
                case eFieldToPress:
                {
                    // A click on the name field, right of its title: the press, taken, then the release.
                    std::vector<NSView*> forms;
                    CollectViews([modal contentView], [NSForm class], forms);
                    int x = 0;
                    int y = 0;
                    if (forms.empty())
                        return false;
                    const NSRect cell = [static_cast<NSForm*>(forms.front()) cellFrameAtRow:0 column:0];
                    if (!XTest::MiddleToRoot(forms.front(), NSMakeRect(NSMaxX(cell) - 40, NSMinY(cell), 30, NSHeight(cell)), x, y))
                        return false;
                    input.MoveTo(x, y);
                    input.Press(XTest::eLeftButton);
                    input.Sync();
                    step = eFieldPressed;
                    return false;
                }
                case eFieldPressed:
                    if (XTest::IsWaiting(NSLeftMouseDownMask))
                        return false;
                    input.Release(XTest::eLeftButton);
                    input.Sync();
                    step = eFieldReleased;
                    return false;
                case eFieldReleased:
                {
                    if (XTest::IsWaiting(NSLeftMouseUpMask) || [[modal firstResponder] isKindOfClass:[NSTextView class]] == NO)
                        return false;
                    // Over what the field holds, then Return.
                    NSTextView* field = static_cast<NSTextView*>(static_cast<id>([modal firstResponder]));
                    for (NSUInteger i = [[field string] length]; i > 0; --i)
                        input.Key("BackSpace");
                    input.Type(typed);
                    input.Key("Return");
                    input.Sync();
                    step = eTyped;
                    return false;
                }
                case eTyped:
                    return false;
                }
            }
            // The question over the panel, drawn with its buttons: the host calls.
            if (panel == nil || FindButton([modal contentView], @"Cancel") == nil)
                return false;
            question = [modal retain];
            host = std::thread([&] {
                Call(c.call);
                called = true;
            });
            return true;
        });
        // A run that nothing ended would keep the call waiting for ever: it ends, and the test fails.
        CocoaTest::CTimedAction watchdog(
            [] {
                ADD_FAILURE() << "the host's call waited for the user";
                Zelvo::GUI::OSXGUIUtils::StopModalRun();
                return false;
            },
            CocoaTest::DefaultTimeoutSeconds, 1.0);

        gui.SavePresetFile();
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return called.load(); })) << "the host's call never returned";
        if (host.joinable())
            host.join();
        ASSERT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(gui.GetGUIThreadInvoker()));

        ASSERT_NE(nil, question) << "no question was asked";
        EXPECT_EQ(nil, [NSApp modalWindow]);
        EXPECT_FALSE(Zelvo::GUI::IsInNestedLoop());
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return !XTest::IsMapped(input, question) && !XTest::IsMapped(input, panel); }))
            << "the panel or its question stays on the screen";
        EXPECT_EQ(0, state.writes.load()) << "a preset was written";
        EXPECT_EQ("kept", PluginTest::ReadFile(existing));
        EXPECT_FALSE(std::filesystem::exists(missing)) << "the folder was made";
        EXPECT_EQ(nullptr, gui.GetNativeHandle()) << "the call closed the editor";
        [question release];
        [panel release];

        // The editor opens again, and so does its panel (the user cancels it).
        OpenEditor();
        EXPECT_EQ("#336699", Shown());
        gui.Connect(&withState);
        ASSERT_TRUE(gui.Open(Content()));
        {
            CocoaTest::CModalStopper cancel(nullptr);
            gui.SavePresetFile();
            EXPECT_EQ(1, cancel.GetStoppedCount()) << "the panel did not open again";
        }
        EXPECT_EQ(0, state.writes.load());
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(true);
        gui.Close();
    }
}

} // namespace

} // namespace AudioPluginSkinGUIHostCallsConcurrencyCocoaTests
