// A host's own work on the GUI thread that runs inside one of the editor's loops (on OS X its
// common-mode timers and main-thread posts do): reconnecting the editor to another instance's
// objects, or destroying it, and then freeing the plug-in's objects it was connected to, while the
// user has a menu field's value menu, the main menu or the preset settings dialog open. The loop
// ends as the user's cancel would, nothing reaches what was freed (AddressSanitizer watches), the
// gesture the value menu began ends while its parameter still exists, and the host's call is not
// lost: the editor is connected to the new objects and opens again, or is gone with its views. The
// menus, the dialog and the clicks are real, on the test display.

#include "Audio/Plugin/GUI/SettingsFlowsTestSupport.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/CocoaTestSupport.h"
#include "Support/LightWidgetPlaces.h"
#include "Support/XTestCocoa.h"
#include "Zelvo/DataModel/GUIWidgets/MenuButtons.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"

#include <memory>
#include <string>

namespace AudioPluginSkinGUIHostWorkInLoopsCocoaTests {

namespace {

using namespace SettingsFlowsTest;

// One instance's objects, as the plug-in internals own them: the host frees them after it has
// reconnected or destroyed the editor. Its input 1 is a menu field's "Bands".
struct CPlugin : CPlainPlugin
{
    explicit CPlugin(const std::string& skinFile) : bands(MakeBands(*this)) { defaults.skinFile = skinFile; }

    Zelvo::DataModel::Objects::CCaptureParam& bands;
};

enum ELoop
{
    eValueMenu,
    eMainMenu,
    eSettingsDialog
};

enum EWork
{
    eReconnect,
    eDestroy
};

const char* const kLoopNames[] = {"the value menu", "the main menu", "the preset settings dialog"};
const char* const kWorkNames[] = {"reconnection", "destruction"};

class HostWorkInLoops : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        ASSERT_TRUE(input.IsAvailable()) << "no XTest";
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        PluginTest::WriteFile(skin, kMenuFieldSkin);
        // Near the top of the screen: the menus open below the pointer.
        const NSRect screen = [[NSScreen mainScreen] frame];
        window = CocoaTest::OpenTestWindow(NSMakeRect(60, NSMaxY(screen) - 300, 320, 240));
        [window makeKeyAndOrderFront:nil];
        ASSERT_TRUE(CocoaTest::RunUntil([&] { return XTest::IsMapped(input, window) && [window isKeyWindow]; }));
    }

    void TearDown() override
    {
        CPluginSettingsDialog::SetModalStartHook(nullptr);
        gui.reset();
        plugin.reset();
        [window orderOut:nil];
        [window close];
        [window release];
    }

    NSView* Content() { return [window contentView]; }
    NSView* SkinView() { return static_cast<NSView*>(gui->GetSkinWindow().GetNativeHandle()); }

    // A new instance's editor, open in the window.
    void OpenEditor()
    {
        plugin.reset(new CPlugin(skin));
        gui.reset(new CAudioPluginSkinGUI);
        gui->Connect(&plugin->connections);
        ASSERT_TRUE(gui->Open(Content()));
        gui->SetVisible(true);
        ASSERT_TRUE(gui->GetSkinWindow().IsLoaded());
    }

    // The root position of a point of the skin (pixels from its top left), or of the middle of
    // the menu field; false when there is none.
    bool SkinPoint(int x, int y, int& rootX, int& rootY) { return XTest::ViewToRoot(SkinView(), x, y, rootX, rootY); }
    bool MenuFieldPoint(int& rootX, int& rootY)
    {
        for (Zelvo::GUI::CLightWidget* widget : gui->GetSkinWindow().GetSkinData().GetLightWidgets())
        {
            NSRect frame;
            if (dynamic_cast<Zelvo::DataModel::GUIWidgets::CGUIInvisibleParamDropDownList*>(widget) != nullptr &&
                CocoaTest::LightWidgetFrame(*widget, SkinView(), frame))
                return SkinPoint(static_cast<int>(NSMidX(frame)), static_cast<int>(NSMidY(frame)), rootX, rootY);
        }
        return false;
    }

    PluginTest::CTemporaryFolder folder;
    const std::string skin = folder / "menu.xml";
    XTest::CXTestInput input;
    NSWindow* window = nil;
    std::unique_ptr<CPlugin> plugin;
    std::unique_ptr<CAudioPluginSkinGUI> gui;
    XTest::CMenuItemClick itemClick{input};
};

TEST_F(HostWorkInLoops, AReconnectionOrADestructionInsideALoopEndsItAndLeavesNothingInUse)
{
    int clicks = 0;
    for (const ELoop loop : {eValueMenu, eMainMenu, eSettingsDialog})
        for (const EWork work : {eReconnect, eDestroy})
        {
            SCOPED_TRACE(std::string(kWorkNames[work]) + " inside " + kLoopNames[loop]);
            OpenEditor();
            std::unique_ptr<CPlugin> next;
            bool done = false;
            bool bandsReleased = false;
            bool openedInside = true;
            // The user's clicks inside the menu and the host's work, from a timer that fires inside
            // the loops.
            XTest::CAttemptWhileBusy inside([&] {
                NSMenu* menu = XTest::ShownMenu();
                NSWindow* modal = [NSApp modalWindow];
                bool up = false;
                if (loop == eSettingsDialog)
                {
                    if (menu != nil && modal == nil)
                        itemClick.Step(menu, @"Preset Settings...");
                    up = modal != nil && XTest::IsMapped(input, modal);
                }
                else
                    up = menu != nil && XTest::IsMapped(input, [[menu menuRepresentation] window]) &&
                         Zelvo::GUI::IsInNestedLoop();
                if (!up)
                    return false;
                // The host's work, here on the GUI thread inside the loop; the objects the editor was
                // connected to go before the loop has unwound.
                if (work == eReconnect)
                {
                    next.reset(new CPlugin(skin));
                    gui->Connect(&next->connections);
                    // The views of before still serve the loop: the editor opens once it has unwound.
                    openedInside = gui->Open(Content());
                }
                else
                    gui.reset();
                bandsReleased = !plugin->bands.IsCaptured();
                plugin.reset();
                done = true;
                return true;
            });
            CocoaTest::CTimedAction watchdog(
                [&] {
                    ADD_FAILURE() << "a loop was still up after a minute";
                    Zelvo::GUI::EndAllNestedLoops();
                    return false;
                },
                CocoaTest::DefaultTimeoutSeconds, 1.0);

            // The user opens the loop: a click on the menu field, or a right click beside it.
            int x = 0;
            int y = 0;
            if (loop == eValueMenu)
            {
                ASSERT_TRUE(MenuFieldPoint(x, y));
                // Away from the click before, or the two would make a double click.
                x += (clicks++ % 2 == 0 ? -1 : 1) * 30;
            }
            else
                ASSERT_TRUE(SkinPoint(10, 10 + 20 * (clicks++ % 2), x, y));
            const XTest::EButton button = loop == eValueMenu ? XTest::eLeftButton : XTest::eRightButton;
            input.MoveTo(x, y);
            ASSERT_TRUE(XTest::HandleInjectedInput(input));
            input.Press(button);
            ASSERT_TRUE(XTest::HandleInjectedInput(input));
            input.Release(button);
            // The loop runs inside, until the host's work ended it.
            ASSERT_TRUE(XTest::HandleInjectedInput(input));
            EXPECT_TRUE(CocoaTest::RunUntil([&] { return done; }));
            // Whatever the host left to go once the loops have unwound has gone.
            EXPECT_TRUE(CocoaTest::RunUntil([&] { return [[Content() subviews] count] == 0; }))
                << "the editor's views are still in the host's view";

            EXPECT_FALSE(Zelvo::GUI::IsInNestedLoop());
            EXPECT_EQ(nil, XTest::ShownMenu());
            EXPECT_EQ(nil, [NSApp modalWindow]);
            EXPECT_TRUE(bandsReleased || loop != eValueMenu)
                << "the value menu's touch was released before its parameter went";
            if (work == eReconnect)
            {
                // The reconnection happened: the editor is closed, on the new objects, and opens.
                ASSERT_NE(nullptr, gui);
                EXPECT_FALSE(openedInside);
                EXPECT_EQ(nullptr, gui->GetNativeHandle());
                EXPECT_EQ(&next->defaults, gui->GetConnections().GetDefaultSettings());
                plugin = std::move(next);
                EXPECT_TRUE(gui->Open(Content()));
                EXPECT_TRUE(gui->GetSkinWindow().IsLoaded());
                EXPECT_EQ(1u, [[Content() subviews] count]);
                gui->Close();
            }
            else
                EXPECT_EQ(nullptr, gui);
            gui.reset();
            plugin.reset();
        }
}

} // namespace

} // namespace AudioPluginSkinGUIHostWorkInLoopsCocoaTests
