// Closing the editor's windows as a user does, through tessel-host editor run until closed in a
// process of its own, with real mouse and keyboard input through the X server (XTest).
//   - Under a window manager (openbox on a display of the test's own), the close button openbox
//     draws on the value dialog, the preset and skin file panels, the About box and both settings
//     dialogs (and on the file panel the global dialog's Browse... opens, and on the save panel's
//     question whether to replace a file) closes that window as a cancel: nothing typed or chosen
//     is taken, the host lives on with its editor, every touch is released. Without a window manager, the close request a window manager sends
//     (WM_DELETE_WINDOW) does the same to each of them.
//   - The editor's own close (its close button, the window manager's request) or SIGINT or
//     SIGTERM while a menu, a value menu, the value dialog, a file panel, the About box, a
//     settings dialog or one of the save panel's questions (whether to replace a file, whether to
//     make a folder; nothing is then written or made) is open ends that as a cancel and then the
//     process (the click on the editor's close button is a click away from the value dialog
//     first, which takes what was typed), with the documented
//     status (0 for the window closed, 128 + the signal), every touch released. How long it took is
//     printed; the test only waits for the end, a minute at most. A menu opened by Return and
//     closed by Return with nothing highlighted leaves the close button to the editor, under a
//     window manager: its click ends the session. A signal while an alert about
//     the skin is up, before the host's window is, ends the process at once, and with a screenshot
//     to take leaves no file of its own.
// The pictures go to EditorClosing/<test>-<step>.png in the build folder.

#include "EditorSession.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace EditorClosingTests {

namespace {

using namespace HostTest;
using XTest::SImage;

const char* const kPictureFolder = "EditorClosing";
const int kScreenWidth = 1280;
const int kScreenHeight = 1024;

// Around the Browse... button's middle its label and border, dark on the light button.
const int kBrowseHalfWidth = 30;
const int kBrowseHalfHeight = 8;
const int kBrowseLabelPixels = 40;

// The user at a tessel-host editor run until closed, on the display of the input: opens the
// editor's menus, dialogs and panels and closes windows as that display's window manager (or,
// without one, as a window manager would ask).
class CUserAtHost
{
public:
    CUserAtHost(XTest::CXTestInput& input, CRunningHost& host, bool managed)
        : input(input), host(host), managed(managed)
    {
    }

    bool Start()
    {
        return host.WaitForWindow() && WaitUntilPlaced(host.window) && Find(host.window, editor);
    }

    const SPlace& Editor() const { return editor; }

    // A right click on the background: the main menu, once it is the window over all others and
    // drawn.
    bool OpenMainMenu(SPlace& menu)
    {
        const unsigned long below = input.TopmostShownWindow();
        Click(editor.left + kBackgroundX, editor.top + kBackgroundY, XTest::eRightButton);
        return WaitFor([&] {
            const unsigned long top = input.TopmostShownWindow();
            return top != below && Find(top, menu) && menu.height >= kMenuRows * 10 && menu.height % kMenuRows == 0;
        }) && HostTest::WaitUntilDrawn(input, menu.window);
    }

    // The row of the main menu clicked (the press and the release together, as the menu follows
    // the button from the press on).
    void Choose(const SPlace& menu, int row)
    {
        const int height = menu.height / kMenuRows;
        Click(menu.left + 20, menu.top + row * height + height / 2, XTest::eLeftButton);
    }

    // The item of the main menu chosen, and the window it opens, found by its title.
    bool OpenFromMenu(int row, const std::string& title, SPlace& opened)
    {
        SPlace menu;
        if (!OpenMainMenu(menu))
            return false;
        Choose(menu, row);
        return WaitForShown(title, opened);
    }

    // The global settings dialog, and the panel its Browse... button opens over it, clicked once
    // the dialog shows it (its label, dark on the light button, around where it is clicked): the
    // dialog may show its window before its page.
    bool OpenBrowsePanel(SPlace& settings, SPlace& panel)
    {
        if (!OpenFromMenu(eGlobalSettingsRow, kGlobalSettingsTitle, settings))
            return false;
        SImage shown;
        if (!WaitFor([&] {
                return input.Capture(settings.left, settings.top, settings.width, settings.height, shown)
                       && DarkPixelsIn(shown, kBrowseX - kBrowseHalfWidth, kBrowseY - kBrowseHalfHeight, 2 * kBrowseHalfWidth,
                                       2 * kBrowseHalfHeight)
                              > kBrowseLabelPixels;
            }))
            return false;
        Click(settings.left + kBrowseX, settings.top + kBrowseY, XTest::eLeftButton);
        return WaitForWindowOver(settings, panel);
    }

    // "Bands" clicked, or with the pointer resting on it (the keys go to the control under the
    // pointer) Return pressed: its value menu, over all others.
    bool OpenBandsMenu(SPlace& menu, bool byReturn = false)
    {
        SStrip field;
        SImage picture;
        int x = 0;
        int y = 0;
        // Once the editor has drawn it.
        if (!LoadStrip(TESSEL_MONO_BUNDLE, "menu_field.png", 1, field) || !WaitFor([&] {
                return input.Capture(editor.left, editor.top, editor.width, editor.height, picture)
                       && LocateBandsField(picture, field, x, y);
            }))
            return false;
        const unsigned long below = input.TopmostShownWindow();
        const int fieldX = editor.left + x + field.image.width / 2;
        const int fieldY = editor.top + y + field.FrameHeight() / 2;
        if (byReturn)
        {
            if (!KeyOn(fieldX, fieldY, "Return"))
                return false;
        }
        else
            Click(fieldX, fieldY, XTest::eLeftButton);
        return WaitFor([&] {
            const unsigned long top = input.TopmostShownWindow();
            return top != below && Find(top, menu) && menu.height > menu.width;
        }) && HostTest::WaitUntilDrawn(input, menu.window);
    }

    // E with the pointer on band 1's gain knob: its value dialog, with a 7 typed in it (shown in
    // its field: the dialog looks otherwise than before).
    bool OpenValueDialogAndType(SPlace& dialog)
    {
        SStrip knob;
        int x = 0;
        int y = 0;
        if (!LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob)
            || !host.WaitForStrip(knob, GainFrame(0.0), x, y))
            return false;
        if (!KeyOn(x, y, "e") || !WaitForShown("B1 Gain", dialog))
            return false;
        input.Focus(dialog.window);
        SImage before;
        SImage now;
        if (!WaitUntilDrawn(dialog, before))
            return false;
        if (!input.Type("7"))
            return false;
        input.Sync();
        return WaitFor([&] {
            return input.Capture(dialog.left, dialog.top, dialog.width, dialog.height, now) && now.rgba != before.rgba;
        });
    }

    // The key pressed with the pointer resting at the place of the screen (the keys go to the
    // control under the pointer) and the editor's window holding the keyboard (the window
    // manager's part).
    bool KeyOn(int rootX, int rootY, const char* key)
    {
        input.Focus(host.window);
        for (int move = 1; move >= 0; --move)
            input.MoveTo(rootX + move, rootY);
        if (!input.Key(key))
            return false;
        input.Sync();
        return true;
    }

    // The window closed as the display's window manager closes it when the user clicks the close
    // button it drew; without a window manager, with the request one would send.
    bool CloseButton(const SPlace& window)
    {
        if (!managed)
        {
            input.RequestClose(window.window);
            input.Sync();
            return true;
        }
        int x = 0;
        int y = 0;
        if (!WaitFor([&] { return input.FindCloseButton(window.window, x, y); }))
            return false;
        Click(x, y, XTest::eLeftButton);
        return true;
    }

    // What the window manager does for a taskbar's or a key's close (its close button cannot be
    // clicked while a menu holds the pointer): the same close as the button's.
    void WindowManagerClose(unsigned long window)
    {
        if (managed)
            input.RequestWindowManagerClose(window);
        else
            input.RequestClose(window);
        input.Sync();
    }

    // The window is gone from the screen, while the host and its editor live on.
    ::testing::AssertionResult ClosedAlone(const SPlace& window)
    {
        if (!WaitFor([&] { return !input.IsShown(window.window); }))
            return ::testing::AssertionFailure() << "the window stays on the screen";
        if (host.process.HasEnded())
            return ::testing::AssertionFailure() << "the host ended: " << host.process.Wait().err;
        if (!input.IsShown(host.window))
            return ::testing::AssertionFailure() << "the editor's window went too";
        return ::testing::AssertionSuccess();
    }

    // The topmost window shown whose title begins with the text, where it stays.
    bool WaitForShown(const std::string& title, SPlace& place)
    {
        unsigned long window = 0;
        SImage drawn;
        return WaitFor([&] { return input.IsShown(window = input.FindWindow(title)); }) && WaitUntilPlaced(window)
               && Find(window, place) && WaitUntilDrawn(place, drawn);
    }

    // The titled window over all others, once it is not the one given, where it stays.
    bool WaitForWindowOver(const SPlace& below, SPlace& place)
    {
        unsigned long top = 0;
        SImage drawn;
        return WaitFor([&] { return (top = input.TopmostShownWindow()) != 0 && top != below.window; })
               && WaitUntilPlaced(top) && Find(top, place) && WaitUntilDrawn(place, drawn);
    }

    // A window as it looks once its program has drawn it (EditorSession.h): a user acts on what
    // has been drawn, and the program has the window ready for the keyboard by then (keys that
    // come sooner may go to the window below).
    bool WaitUntilDrawn(const SPlace& window, SImage& picture) { return HostTest::WaitUntilDrawn(input, window.window, picture); }

    // A window manager shows a window, then frames and places it: the window is where it stays once
    // its frame has its buttons.
    bool WaitUntilPlaced(unsigned long window)
    {
        int x = 0;
        int y = 0;
        return !managed || WaitFor([&] { return input.FindCloseButton(window, x, y); });
    }

    // The screen as the user sees it, for a person to look at.
    void Picture(const std::string& step)
    {
        const std::string folder = std::string(TESSEL_TEST_OUTPUT) + "/" + kPictureFolder;
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        SImage screen;
        if (input.Capture(0, 0, kScreenWidth, kScreenHeight, screen))
            XTest::WritePNG(screen, folder + "/" + name + "-" + step + ".png");
    }

    bool Find(unsigned long window, SPlace& place)
    {
        place.window = window;
        return window != 0 && input.GetGeometry(window, place.left, place.top, place.width, place.height);
    }

    // A click at the place of the screen.
    void Click(int rootX, int rootY, XTest::EButton button)
    {
        input.MoveTo(rootX, rootY);
        input.Press(button);
        input.Release(button);
        input.Sync();
    }

private:

    XTest::CXTestInput& input;
    CRunningHost& host;
    const bool managed;
    SPlace editor;
};

// The environment of a host on the display, and input on it: the program's own display, or one
// of the test's own that openbox manages.
class CClosingTest : public CHostEditorTest
{
protected:
    void SetUp() override
    {
        CHostEditorTest::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        if (UnderWindowManager())
        {
            managedDisplay.reset(new CocoaTest::CWindowManagerDisplay);
            ASSERT_FALSE(managedDisplay->Name().empty()) << managedDisplay->Problem();
            managedInput.reset(new XTest::CXTestInput(managedDisplay->Name().c_str()));
            ASSERT_TRUE(managedInput->IsAvailable());
            // A key held while the machine is busy must not come back as repeated keys.
            ASSERT_FALSE(managedInput->RepeatsKeys()) << "key repeat is on under the window manager";
        }
    }

    virtual bool UnderWindowManager() const = 0;

    XTest::CXTestInput& Input() { return managedInput != nullptr ? *managedInput : input; }
    std::vector<std::string> Environment() const
    {
        if (managedDisplay == nullptr)
            return {};
        return {"DISPLAY=" + managedDisplay->Name()};
    }

    // Ends the host with its window's close, its touches all released: status 0.
    void CloseEditor(CUserAtHost& user, CRunningHost& host)
    {
        ASSERT_TRUE(user.CloseButton(user.Editor()));
        const CDeadline deadline(host.process.Id(), kMinuteMs / 1000.0);
        const SRun run = host.process.Wait();
        EXPECT_EQ(0, run.status) << run.err;
        const SPrintedCalls calls(run.out);
        EXPECT_EQ(calls.touches, calls.releases) << run.out;
        EXPECT_EQ(std::string::npos, run.err.find("X connection")) << run.err;
    }

private:
    std::unique_ptr<CocoaTest::CWindowManagerDisplay> managedDisplay;
    std::unique_ptr<XTest::CXTestInput> managedInput;
};

// One session of the editor command: each window the editor opens is closed by its close button,
// and cancelled, until the editor's own window is closed.
class HostEditorCloseButton : public CClosingTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool UnderWindowManager() const override { return GetParam(); }
};

TEST_P(HostEditorCloseButton, ClosesEachWindowTheEditorOpensAsACancelAndLeavesTheHostRunning)
{
    const std::string prefix = GetParam() ? "openbox" : "bare";
    CRunningHost host(Input(), scratch, "close-button-" + prefix, TESSEL_MONO_BUNDLE, Environment());
    CUserAtHost user(Input(), host, GetParam());
    ASSERT_TRUE(user.Start()) << host.Output() << host.Errors();

    // The value dialog with a 7 typed in it: closed, its touch released and nothing set.
    SPlace dialog;
    ASSERT_TRUE(user.OpenValueDialogAndType(dialog)) << host.Output();
    user.Picture(prefix + "-value-dialog");
    ASSERT_TRUE(user.CloseButton(dialog));
    ASSERT_TRUE(user.ClosedAlone(dialog));

    // The file panels, the About box and the preset settings dialog, each closed.
    const struct
    {
        int row;
        const char* title;
        const char* step;
    } windows[] = {
        {eLoadPresetRow, "Load Preset", "load-preset"},
        {eSetPresetSkinRow, "Choose skin for current preset", "preset-skin"},
        {eAboutRow, kAboutTitle, "about"},
        {ePresetSettingsRow, kPresetSettingsTitle, "preset-settings"},
    };
    for (const auto& window : windows)
    {
        SCOPED_TRACE(window.title);
        SPlace opened;
        ASSERT_TRUE(user.OpenFromMenu(window.row, window.title, opened)) << host.Output();
        user.Picture(prefix + "-" + window.step);
        ASSERT_TRUE(user.CloseButton(opened));
        ASSERT_TRUE(user.ClosedAlone(opened));
    }

    // The global settings dialog's Browse... panel: the panel goes, the dialog stays; then the
    // dialog.
    SPlace settings;
    SPlace browse;
    ASSERT_TRUE(user.OpenBrowsePanel(settings, browse)) << host.Output();
    user.Picture(prefix + "-browse");
    ASSERT_TRUE(user.CloseButton(browse));
    ASSERT_TRUE(user.ClosedAlone(browse));
    EXPECT_TRUE(Input().IsShown(settings.window)) << "the settings dialog went with its panel";
    ASSERT_TRUE(user.CloseButton(settings));
    ASSERT_TRUE(user.ClosedAlone(settings));

    // The save panel, and where a window manager draws close buttons its own question whether to
    // replace a file: the question replaces nothing and the panel stays; then the panel. (On a bare
    // display a path typed into the save panel after the windows above were closed by the test's
    // own close requests is at times not taken; nobody closes windows that way there.)
    SPlace save;
    ASSERT_TRUE(user.OpenFromMenu(eSavePresetRow, "Save Preset As", save)) << host.Output();
    if (GetParam())
    {
        const std::string existing = scratch / "existing.preset";
        std::ofstream(existing) << "kept";
        Input().Focus(save.window);
        ASSERT_TRUE(Input().Type(existing));
        ASSERT_TRUE(Input().Key("Return"));
        Input().Sync();
        SPlace question;
        const bool asked = user.WaitForWindowOver(save, question);
        if (!asked)
            user.Picture(prefix + "-no-question");
        ASSERT_TRUE(asked) << "no question";
        user.Picture(prefix + "-replace");
        ASSERT_TRUE(user.CloseButton(question));
        ASSERT_TRUE(user.ClosedAlone(question));
        EXPECT_TRUE(Input().IsShown(save.window)) << "the save panel went with its question";
        EXPECT_EQ("kept", ReadText(existing));
    }
    ASSERT_TRUE(user.CloseButton(save));
    ASSERT_TRUE(user.ClosedAlone(save));

    // Nothing typed or chosen was taken: the host heard of no gesture at all.
    CloseEditor(user, host);
    const SPrintedCalls calls(host.Output());
    EXPECT_EQ(0, calls.touches) << host.Output();
    EXPECT_EQ(std::string::npos, host.Output().find("  set P")) << host.Output();
}

INSTANTIATE_TEST_SUITE_P(Displays, HostEditorCloseButton, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "BareX";
                         });

// What is open when the session is asked to end, and how it is asked.
enum EOpen
{
    eMainMenu,
    eBandsMenu,
    eValueDialog,
    eLoadPresetPanel,
    eAboutBox,
    ePresetSettings,
    eBrowsePanel, // over the global settings dialog
    // Save Preset's panel with a path typed and Return: its question over it
    eReplaceQuestion, // whether to replace the existing file (GNUstep's)
    eFolderQuestion,  // whether to make the folder the path names (the panel's own)
};

struct SCloseCase
{
    const char* name;
    EOpen open;
    int way; // 0: the window's close, else the signal
    bool managed;
};

void PrintTo(const SCloseCase& closing, std::ostream* stream)
{
    *stream << closing.name;
}

class HostEditorCloseWithOpen : public CClosingTest, public ::testing::WithParamInterface<SCloseCase>
{
protected:
    bool UnderWindowManager() const override { return GetParam().managed; }
};

TEST_P(HostEditorCloseWithOpen, EndsWhatIsOpenAsACancelAndThenTheSession)
{
    const SCloseCase& closing = GetParam();
    // What the save panel's questions are about: a preset there, a folder that is not.
    const std::string existing = scratch / "existing.preset";
    const std::string missing = scratch / "Missing";
    std::ofstream(existing) << "kept";
    unsigned long panel = 0; // the save panel under its question
    CRunningHost host(Input(), scratch, closing.name, TESSEL_MONO_BUNDLE, Environment());
    CUserAtHost user(Input(), host, closing.managed);
    ASSERT_TRUE(user.Start()) << host.Output() << host.Errors();

    SPlace opened;
    switch (closing.open)
    {
    case eMainMenu:
        ASSERT_TRUE(user.OpenMainMenu(opened)) << host.Output();
        break;
    case eBandsMenu:
        ASSERT_TRUE(user.OpenBandsMenu(opened)) << host.Output();
        break;
    case eValueDialog:
        ASSERT_TRUE(user.OpenValueDialogAndType(opened)) << host.Output();
        break;
    case eLoadPresetPanel:
        ASSERT_TRUE(user.OpenFromMenu(eLoadPresetRow, "Load Preset", opened)) << host.Output();
        break;
    case eAboutBox:
        ASSERT_TRUE(user.OpenFromMenu(eAboutRow, kAboutTitle, opened)) << host.Output();
        break;
    case ePresetSettings:
        ASSERT_TRUE(user.OpenFromMenu(ePresetSettingsRow, kPresetSettingsTitle, opened)) << host.Output();
        break;
    case eBrowsePanel:
    {
        SPlace settings;
        ASSERT_TRUE(user.OpenBrowsePanel(settings, opened)) << host.Output();
        break;
    }
    case eReplaceQuestion:
    case eFolderQuestion:
    {
        SPlace save;
        ASSERT_TRUE(user.OpenFromMenu(eSavePresetRow, "Save Preset As", save)) << host.Output();
        Input().Focus(save.window);
        ASSERT_TRUE(Input().Type(closing.open == eReplaceQuestion ? existing : missing + "/new"));
        ASSERT_TRUE(Input().Key("Return"));
        Input().Sync();
        ASSERT_TRUE(user.WaitForWindowOver(save, opened)) << "no question";
        panel = save.window;
        break;
    }
    }
    user.Picture(closing.name);

    const auto asked = std::chrono::steady_clock::now();
    if (closing.way != 0)
        kill(host.process.Id(), closing.way);
    else if (closing.open == eMainMenu || closing.open == eBandsMenu)
        user.WindowManagerClose(host.window); // a menu holds the pointer
    else
        ASSERT_TRUE(user.CloseButton(user.Editor()));
    const CDeadline deadline(host.process.Id(), kMinuteMs / 1000.0);
    const SRun run = host.process.Wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    std::printf("%s: the process ended %.3f s after it was asked\n", closing.name, seconds);
    RecordProperty("seconds", std::to_string(seconds));

    EXPECT_EQ(closing.way == 0 ? 0 : 128 + closing.way, run.status) << run.err;
    const SPrintedCalls calls(run.out);
    EXPECT_EQ(calls.touches, calls.releases) << run.out;
    // A click on the editor's close button is a click away from the value dialog first: that takes
    // what was typed, as Return does. Nothing else is chosen.
    if (closing.open == eValueDialog && closing.way == 0)
        EXPECT_NE(std::string::npos, run.out.find("  set P5 \"B1 Gain\" to 0.558333 (\"+7.0\")")) << run.out;
    else
        EXPECT_EQ(std::string::npos, run.out.find("  set P")) << "something was chosen:\n" << run.out;
    EXPECT_EQ(std::string::npos, run.err.find("X connection")) << run.err;
    EXPECT_FALSE(Input().IsShown(opened.window)) << "left on the screen";
    EXPECT_FALSE(panel != 0 && Input().IsShown(panel)) << "the save panel left on the screen";
    EXPECT_EQ("kept", ReadText(existing)) << "the preset was replaced";
    EXPECT_FALSE(fs::exists(missing)) << "the folder was made";
}

const SCloseCase kCloseCases[] = {
    {"MainMenuBareXClose", eMainMenu, 0, false},
    {"MainMenuBareXSigint", eMainMenu, SIGINT, false},
    {"MainMenuOpenboxClose", eMainMenu, 0, true},
    {"MainMenuOpenboxSigterm", eMainMenu, SIGTERM, true},
    {"BandsMenuOpenboxClose", eBandsMenu, 0, true},
    {"BandsMenuBareXSigterm", eBandsMenu, SIGTERM, false},
    {"ValueDialogOpenboxClose", eValueDialog, 0, true},
    {"LoadPresetPanelOpenboxSigint", eLoadPresetPanel, SIGINT, true},
    {"LoadPresetPanelBareXClose", eLoadPresetPanel, 0, false},
    {"AboutBoxOpenboxClose", eAboutBox, 0, true},
    {"AboutBoxBareXSigterm", eAboutBox, SIGTERM, false},
    {"PresetSettingsBareXClose", ePresetSettings, 0, false},
    {"PresetSettingsOpenboxClose", ePresetSettings, 0, true},
    {"PresetSettingsOpenboxSigint", ePresetSettings, SIGINT, true},
    {"BrowsePanelOpenboxSigterm", eBrowsePanel, SIGTERM, true},
    {"BrowsePanelBareXClose", eBrowsePanel, 0, false},
    {"ReplaceQuestionOpenboxClose", eReplaceQuestion, 0, true},
    {"ReplaceQuestionBareXSigterm", eReplaceQuestion, SIGTERM, false},
    {"FolderQuestionOpenboxSigint", eFolderQuestion, SIGINT, true},
    {"FolderQuestionBareXClose", eFolderQuestion, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostEditorCloseWithOpen, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<SCloseCase>& info) { return std::string(info.param.name); });

// The Bands menu opened by Return and Return pressed again, with nothing highlighted, under a
// window manager: the menu closes with nothing chosen, and the editor's close button then ends the
// session at once (a menu left up would take that click only to close itself).
class HostEditorCloseAfterMenuKeys : public CClosingTest
{
protected:
    bool UnderWindowManager() const override { return true; }
};

TEST_F(HostEditorCloseAfterMenuKeys, ReturnWithNothingHighlightedClosesTheMenuAndTheCloseButtonEndsTheSession)
{
    CRunningHost host(Input(), scratch, "menu-keys", TESSEL_MONO_BUNDLE, Environment());
    CUserAtHost user(Input(), host, true);
    ASSERT_TRUE(user.Start()) << host.Output() << host.Errors();
    SPlace menu;
    ASSERT_TRUE(user.OpenBandsMenu(menu, true)) << host.Output();
    user.Picture("menu");
    ASSERT_TRUE(Input().Key("Return"));
    Input().Sync();
    const bool closed = WaitFor([&] { return !Input().IsShown(menu.window); });
    user.Picture("after-return");
    EXPECT_TRUE(closed) << "Return with nothing highlighted left the menu open";

    ASSERT_TRUE(user.CloseButton(user.Editor()));
    const CDeadline deadline(host.process.Id(), kMinuteMs / 1000.0);
    const SRun run = host.process.Wait();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(std::string::npos, run.out.find("  set P")) << "something was chosen:\n" << run.out;
}

// A global skin that does not parse: the editor reports it in an alert while the host asks for its
// size, before the host's window is up. A signal then ends the process at once.
class HostEditorOpeningAlert : public CHostEditorTest
{
protected:
    // The GNUstep configuration that gives the editor the broken skin.
    std::string BrokenSkinConfiguration()
    {
        const std::string library = scratch / "Library";
        const std::string preferences = library + "/Preferences/Halvard Audio/TesselMixerMono";
        fs::create_directories(preferences);
        std::ofstream(scratch / "broken.xml") << "<SKIN><unfinished";
        std::ofstream(preferences + "/global.pref") << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                                    << "<GlobalSettings><version>3</version><skinFile>"
                                                    << (scratch / "broken.xml") << "</skinFile></GlobalSettings>\n";
        const std::string config = scratch / "GNUstep.conf";
        std::ofstream(config) << "GNUSTEP_USER_DIR_LIBRARY=" << library << "\n"
                              << "GNUSTEP_USER_DEFAULTS_DIR=" << (scratch / "Defaults") << "\n";
        return config;
    }
};

TEST_F(HostEditorOpeningAlert, ASignalWhileItIsUpEndsTheProcess)
{
    const std::string config = BrokenSkinConfiguration();
    for (const int signal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(signal);
        CRunningHost host(input, scratch, "opening-" + std::to_string(signal), TESSEL_MONO_BUNDLE, {"GNUSTEP_CONFIG_FILE=" + config});
        ASSERT_TRUE(WaitFor([&] { return input.IsShown(input.FindWindow("Skin Parsing Error")); })) << host.Output();
        kill(host.process.Id(), signal);
        const CDeadline deadline(host.process.Id(), kMinuteMs / 1000.0);
        const SRun run = host.process.Wait();
        EXPECT_EQ(128 + signal, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("Skin Parsing Error")) << run.err;
    }
}

// With a screenshot to take, nobody watches the display and the alert is answered at once. A signal
// that comes once the editor has read its skin, while it opens, still ends the process at once,
// and the screenshot's temporary file goes with it; the file that was there stays.
TEST_F(HostEditorOpeningAlert, ASignalWhileTheEditorOpensLeavesTheScreenshotsOldFile)
{
    const std::string config = BrokenSkinConfiguration();
    const std::string png = scratch / "editor.png";
    std::ofstream(png, std::ios::binary) << "old";
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, (scratch / "broken.xml").c_str(), IN_CLOSE_NOWRITE), 0);
    CRunningHost host(input, scratch, "opening-screenshot", TESSEL_MONO_BUNDLE, {"GNUSTEP_CONFIG_FILE=" + config},
                      {"--screenshot", png});
    const CDeadline deadline(host.process.Id(), kMinuteMs / 1000.0);
    pollfd read = {watch, POLLIN, 0};
    EXPECT_EQ(1, poll(&read, 1, kMinuteMs)) << "the editor did not read its skin";
    close(watch);
    kill(host.process.Id(), SIGTERM);
    const SRun run = host.process.Wait();
    EXPECT_EQ(128 + SIGTERM, run.status) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find("closed on SIGTERM")) << "the editor's window was up: " << run.err;
    EXPECT_EQ("old", ReadText(png));
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path()))
        EXPECT_NE(0u, entry.path().filename().string().rfind(".tessel-", 0)) << entry.path();
}

} // namespace

} // namespace EditorClosingTests
