// The windows the editor opens over itself, as a user meets them: tessel-host editor on the Mono
// bundle in a process of its own, real mouse and keyboard input through the X server (XTest), what
// the screen shows read from the server.
//   - Under a window manager (openbox on a display of the test's own), a click on the editor leaves
//     each modal window above it (Load Preset, Save Preset and its question whether to replace a
//     file, the About box, a settings dialog): the window manager lists the modal window last
//     (_NET_CLIENT_LIST_STACKING) and the screen still shows it. Each is transient for the window
//     it was opened over.
//   - On a bare display (no window manager to give the keyboard back), the keys reach the knob
//     under the pointer right after each kind of window closes: the file panels, the About box, an
//     error box, the settings dialogs (and a settings dialog takes the keyboard back from the file
//     panel its Browse... opened). The Up key on B2's gain: the host hears the change; Control-Z
//     undoes one.
//   - Under openbox the save panel's question whether to replace a file, asked ten times (the kit
//     asks it in one panel each time), is drawn whole each time: nothing black along its top, and
//     as it looked the first time.
//   - Titles: the title bar of the value dialog shows the parameter's name whole under openbox, as
//     a wide window's title bar shows it; an error box and the About box are titled with their own
//     titles (not the alert's style), the save panel's question with the panel's title.
//   - "~" typed in the Load Preset panel is the HOME folder, as a shell takes it.
// Every step acts on a window once it is drawn and has the keyboard. The pictures go to
// EditorStacking/<test>-<step>.png in the build folder.

#include "EditorSession.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace EditorStackingTests {

namespace {

using namespace HostTest;
using XTest::SImage;

const char* const kPictureFolder = "EditorStacking";

// Places of the editor, from its top left: its graph (left of every window the editor centres over
// itself) and B2's gain knob.
const int kGraphX = 150;
const int kGraphY = 200;
const int kB2X = 152;
const int kKnobY = 541;

// The lines of the host's output that set B2's gain.
std::vector<std::string> B2Sets(const std::string& output)
{
    std::vector<std::string> sets;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  set P", 0) == 0 && line.find("\"B2 Gain\"") != std::string::npos)
            sets.push_back(line);
    return sets;
}

// Whether all but a few pixels (a caret that blinks) are alike.
bool MostlyAlike(const SImage& a, const SImage& b)
{
    if (a.width != b.width || a.height != b.height || a.width == 0)
        return false;
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > 3)
                {
                    ++differing;
                    break;
                }
    return differing * 50 <= a.width * a.height;
}

// A title as a window manager draws it: a band along a title bar, and the pixels of its text (rows
// from the band's top, columns from its left).
struct STitleText
{
    SImage band; // the bar with the title
    std::vector<std::pair<int, int>> pixels;
};

// Whether the text is drawn whole somewhere in the band: every pixel of it alike.
bool ShowsText(const SImage& band, const STitleText& text)
{
    for (int dx = -text.band.width; dx < band.width; ++dx)
    {
        bool whole = !text.pixels.empty();
        for (size_t i = 0; i < text.pixels.size() && whole; ++i)
        {
            const int x = text.pixels[i].first + dx;
            const int y = text.pixels[i].second;
            if (x < 0 || x >= band.width || y >= band.height)
            {
                whole = false;
                break;
            }
            for (int c = 0; c < 3; ++c)
                whole = whole && std::abs(band.At(x, y)[c] - text.band.At(text.pixels[i].first, y)[c]) <= 24;
        }
        if (whole)
            return true;
    }
    return false;
}

// The rows along the top of the picture that are black all across but for a few pixels: a part of
// the window its program never drew.
int BlackRowsAtTop(const SImage& picture)
{
    int rows = 0;
    for (; rows < picture.height; ++rows)
    {
        int black = 0;
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* pixel = picture.At(x, rows);
            black += pixel[0] < 16 && pixel[1] < 16 && pixel[2] < 16;
        }
        if (black * 10 < picture.width * 9)
            break;
    }
    return rows;
}

// tessel-host editor on the Mono bundle with a user at it, on the program's display or on one of
// the test's own that openbox manages.
class HostEditorOwnWindows : public CHostEditorTest
{
protected:
    void Start(bool underOpenbox, const std::vector<std::string>& environment = {})
    {
        managed = underOpenbox;
        std::vector<std::string> variables = environment;
        if (managed)
        {
            managedDisplay.reset(new CocoaTest::CWindowManagerDisplay);
            ASSERT_FALSE(managedDisplay->Name().empty()) << managedDisplay->Problem();
            managedInput.reset(new XTest::CXTestInput(managedDisplay->Name().c_str()));
            ASSERT_TRUE(managedInput->IsAvailable());
            // A key held while the machine is busy must not come back as repeated keys.
            ASSERT_FALSE(managedInput->RepeatsKeys()) << "key repeat is on under the window manager";
            variables.push_back("DISPLAY=" + managedDisplay->Name());
        }
        host.reset(new CRunningHost(X(), scratch, TestName(), TESSEL_MONO_BUNDLE, variables));
        ASSERT_TRUE(host->WaitForWindow()) << host->Output() << host->Errors();
        ASSERT_TRUE(WaitUntilPlaced(host->window));
        ASSERT_TRUE(FindOn(host->window, editor));
        // Drawn: band 1's gain knob shows.
        SStrip knob;
        int x = 0;
        int y = 0;
        ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob));
        ASSERT_TRUE(host->WaitForStrip(knob, GainFrame(0.0), x, y)) << "the editor is not drawn";
    }

    XTest::CXTestInput& X() { return managedInput != nullptr ? *managedInput : input; }

    static std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    bool FindOn(unsigned long window, SPlace& place)
    {
        place.window = window;
        return window != 0 && X().GetGeometry(window, place.left, place.top, place.width, place.height);
    }

    // A window manager shows a window, then frames and places it: the window is where it stays once
    // its frame has its buttons.
    bool WaitUntilPlaced(unsigned long window)
    {
        int x = 0;
        int y = 0;
        return !managed || WaitFor([&] { return X().FindCloseButton(window, x, y); });
    }

    bool Capture(const SPlace& window, SImage& picture)
    {
        return X().Capture(window.left, window.top, window.width, window.height, picture);
    }

    // The window, found, placed, drawn and holding the keyboard, as a user finds it before acting.
    ::testing::AssertionResult WaitUntilReady(unsigned long window, SPlace& place)
    {
        SImage drawn;
        if (!WaitUntilPlaced(window) || !FindOn(window, place))
            return ::testing::AssertionFailure() << "the window is not placed";
        if (!WaitUntilDrawn(X(), place, drawn))
        {
            Picture("not-drawn");
            return ::testing::AssertionFailure() << "the window is not drawn";
        }
        if (!WaitFor([&] { return X().FocusedWindow() == window; }))
        {
            Picture("no-keyboard");
            return ::testing::AssertionFailure() << "the window has not the keyboard (" << X().FocusedWindow() << " has, the window is "
                                                 << window << ", the editor " << host->window << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // The topmost shown window whose title begins with the text, once ready.
    ::testing::AssertionResult WaitForWindow(const std::string& title, SPlace& place)
    {
        unsigned long window = 0;
        if (!WaitFor([&] { return X().IsShown(window = X().FindWindow(title)); }))
            return ::testing::AssertionFailure() << "no window \"" << title << "\" shown";
        return WaitUntilReady(window, place) << " (\"" << title << "\")";
    }

    void Click(int rootX, int rootY, XTest::EButton button = XTest::eLeftButton)
    {
        X().MoveTo(rootX, rootY);
        X().Press(button);
        X().Release(button);
        X().Sync();
    }

    // The row of the editor's main menu chosen, and the window it opens, found by its title.
    ::testing::AssertionResult OpenFromMenu(int row, const std::string& title, SPlace& opened)
    {
        const ::testing::AssertionResult chosen = ChooseFromMenu(row);
        return chosen ? WaitForWindow(title, opened) : chosen;
    }

    // The row of the editor's main menu chosen.
    ::testing::AssertionResult ChooseFromMenu(int row)
    {
        const unsigned long below = X().TopmostShownWindow();
        Click(editor.left + kBackgroundX, editor.top + kBackgroundY, XTest::eRightButton);
        SPlace menu;
        if (!WaitFor([&] {
                const unsigned long top = X().TopmostShownWindow();
                return top != below && FindOn(top, menu) && menu.height >= kMenuRows * 10 && menu.height % kMenuRows == 0;
            }))
            return ::testing::AssertionFailure() << "no menu";
        const int height = menu.height / kMenuRows;
        // Onto the item first, then the click: a menu follows the pointer.
        X().MoveTo(menu.left + 20, menu.top + row * height + height / 2);
        Click(menu.left + 20, menu.top + row * height + height / 2);
        return ::testing::AssertionSuccess();
    }

    // The window over all others once it is not the one given, ready.
    ::testing::AssertionResult WaitForWindowOver(const SPlace& below, SPlace& place)
    {
        unsigned long top = 0;
        if (!WaitFor([&] { return (top = X().TopmostShownWindow()) != 0 && top != below.window; }))
            return ::testing::AssertionFailure() << "no window over it";
        return WaitUntilReady(top, place);
    }

    // A key struck where the keyboard goes.
    bool Key(const std::string& name, int modifiers = XTest::eNoModifier)
    {
        if (!X().Key(name, modifiers))
            return false;
        X().Sync();
        return true;
    }

    bool Type(const std::string& text)
    {
        if (!X().Type(text))
            return false;
        X().Sync();
        return true;
    }

    // The key closes the window: it is gone from the screen.
    ::testing::AssertionResult ClosesWith(const SPlace& window, const std::string& key)
    {
        if (!Key(key))
            return ::testing::AssertionFailure() << "no key " << key;
        if (!WaitFor([&] { return !X().IsShown(window.window); }))
            return ::testing::AssertionFailure() << key << " leaves the window open";
        return ::testing::AssertionSuccess();
    }

    // The pointer onto B2's gain, in two moves as a hand makes several (GNUstep takes the first
    // move after a tooltip came up to put the tooltip away), and the key struck there: the host
    // hears B2's gain set, to the text given ("+1.0").
    ::testing::AssertionResult KeySetsB2(const std::string& key, int modifiers, const std::string& text)
    {
        const size_t before = B2Sets(host->Output()).size();
        X().MoveTo(editor.left + kB2X + 1, editor.top + kKnobY);
        X().MoveTo(editor.left + kB2X, editor.top + kKnobY);
        if (!Key(key, modifiers))
            return ::testing::AssertionFailure() << "no key " << key;
        std::vector<std::string> sets;
        if (!WaitFor([&] { return (sets = B2Sets(host->Output())).size() > before; }))
            return ::testing::AssertionFailure() << key << " reaches nothing:\n" << host->Output();
        if (sets.size() != before + 1 || sets.back().find("(\"" + text + "\")") == std::string::npos)
            return ::testing::AssertionFailure() << key << " sets otherwise than to " << text << ":\n" << host->Output();
        return ::testing::AssertionSuccess();
    }

    // The screen, for a person to look at.
    void Picture(const std::string& step)
    {
        SImage screen;
        if (X().Capture(0, 0, 1280, 1024, screen))
            Save(screen, step);
    }

    static void Save(const SImage& picture, const std::string& step)
    {
        const std::string folder = std::string(TESSEL_TEST_OUTPUT) + "/" + kPictureFolder;
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        XTest::WritePNG(picture, folder + "/" + TestName() + "-" + step + ".png");
    }

    // Ends the host with its window's close request: status 0, every touch released.
    void Finish()
    {
        X().RequestClose(host->window);
        X().Sync();
        const CDeadline deadline(host->process.Id(), kMinuteMs / 1000.0);
        const SRun run = host->process.Wait();
        EXPECT_EQ(0, run.status) << run.err;
        const SPrintedCalls calls(run.out);
        EXPECT_EQ(calls.touches, calls.releases) << run.out;
    }

    bool managed = false;
    std::unique_ptr<CocoaTest::CWindowManagerDisplay> managedDisplay;
    std::unique_ptr<XTest::CXTestInput> managedInput;
    std::unique_ptr<CRunningHost> host;
    SPlace editor;
};

TEST_F(HostEditorOwnWindows, UnderAWindowManagerAClickOnTheEditorLeavesEachModalWindowAboveIt)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const std::string existing = scratch / "existing.preset";
    std::ofstream(existing) << "kept";

    // The click on the graph, handled by the window manager: the window is listed last, above the
    // editor it was opened over, and the screen still shows it as it was.
    const auto clickLeavesOnTop = [&](const SPlace& window, unsigned long owner, const std::string& step) {
        SImage before;
        ASSERT_TRUE(Capture(window, before));
        EXPECT_EQ(owner, X().TransientFor(window.window)) << "not transient for the window it was opened over";
        Click(editor.left + kGraphX, editor.top + kGraphY);
        ASSERT_TRUE(X().WaitForWindowManager()) << "openbox does not answer";
        Picture(step);
        const std::vector<unsigned long> order = X().StackingOrder();
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(window.window, order.back()) << "the window is not over all others";
        const auto editorAt = std::find(order.begin(), order.end(), host->window);
        const auto ownerAt = std::find(order.begin(), order.end(), owner);
        EXPECT_TRUE(editorAt < ownerAt || owner == host->window) << "the window it was opened over went below the editor";
        SImage after;
        ASSERT_TRUE(Capture(window, after));
        EXPECT_TRUE(MostlyAlike(before, after)) << "the screen does not show the window as it was";
    };

    const struct
    {
        int row;
        const char* title;
        const char* step;
        const char* closingKey;
    } windows[] = {
        {eLoadPresetRow, "Load Preset", "load-preset", "Escape"},
        {eAboutRow, kAboutTitle, "about", "Return"},
        {ePresetSettingsRow, kPresetSettingsTitle, "preset-settings", "Escape"},
    };
    for (const auto& window : windows)
    {
        SCOPED_TRACE(window.title);
        SPlace opened;
        ASSERT_TRUE(OpenFromMenu(window.row, window.title, opened));
        clickLeavesOnTop(opened, host->window, window.step);
        ASSERT_TRUE(ClosesWith(opened, window.closingKey));
    }

    // The save panel, and its question whether to replace a file over it: the question is titled
    // as the panel, and stays above the panel, which stays above the editor.
    SPlace save;
    ASSERT_TRUE(OpenFromMenu(eSavePresetRow, "Save Preset As", save));
    clickLeavesOnTop(save, host->window, "save-preset");
    ASSERT_TRUE(Type(existing));
    ASSERT_TRUE(Key("Return"));
    SPlace question;
    ASSERT_TRUE(WaitForWindowOver(save, question));
    EXPECT_EQ("Save Preset As", X().GetTitle(question.window));
    clickLeavesOnTop(question, save.window, "replace-question");
    ASSERT_TRUE(ClosesWith(question, "Escape"));
    EXPECT_EQ("kept", ReadText(existing));
    ASSERT_TRUE(WaitFor([&] { return X().FocusedWindow() == save.window; }));
    ASSERT_TRUE(ClosesWith(save, "Escape"));

    Finish();
}

TEST_F(HostEditorOwnWindows, UnderAWindowManagerTheSavePanelsQuestionIsDrawnWholeEachTimeItIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const std::string existing = scratch / "existing.preset";
    std::ofstream(existing) << "kept";

    // The kit asks its question in one panel that it fills anew each time. Asked again and again,
    // each time in a save panel of its own (Return on the file's name, Escape on the question and on
    // the panel), the question shows its message in the whole of its window, with nothing black
    // along its top where the window was not drawn, and looks as it did the first time (not taller
    // by a title bar, its message spread out, its buttons cut off).
    const int asked = 10;
    SImage first;
    for (int time = 1; time <= asked; ++time)
    {
        SCOPED_TRACE("asked " + std::to_string(time) + " times");
        // The panel is found on top: the question, hidden, bears its title too.
        SPlace save;
        ASSERT_TRUE(ChooseFromMenu(eSavePresetRow));
        ASSERT_TRUE(WaitFor([&] { return X().GetTitle(save.window = X().TopmostShownWindow()) == "Save Preset As"; }));
        ASSERT_TRUE(WaitUntilReady(save.window, save));
        ASSERT_TRUE(Type(existing));
        ASSERT_TRUE(Key("Return"));
        SPlace question;
        ASSERT_TRUE(WaitForWindowOver(save, question));
        SImage drawn;
        ASSERT_TRUE(Capture(question, drawn));
        if (time == 1)
            first = drawn;
        const int black = BlackRowsAtTop(drawn);
        const bool alike = MostlyAlike(first, drawn);
        if (black > 0 || !alike)
            Save(drawn, "question-" + std::to_string(time));
        EXPECT_EQ(0, black) << "a band of " << black << " black rows along the top of the question";
        EXPECT_TRUE(alike) << "the question, " << drawn.width << " by " << drawn.height << ", does not look as it did the first time, "
                           << first.width << " by " << first.height;
        ASSERT_TRUE(ClosesWith(question, "Escape"));
        ASSERT_TRUE(WaitFor([&] { return X().FocusedWindow() == save.window; }));
        ASSERT_TRUE(ClosesWith(save, "Escape"));
    }
    EXPECT_EQ("kept", ReadText(existing));

    Finish();
}

TEST_F(HostEditorOwnWindows, OnABareDisplayTheKeysReachTheKnobUnderThePointerRightAfterEachWindowCloses)
{
    ASSERT_NO_FATAL_FAILURE(Start(false));
    X().Focus(host->window);
    ASSERT_TRUE(KeySetsB2("Up", XTest::eNoModifier, "+1.0"));

    // Each window opened from the menu and closed by its key; the keys go to the editor at once.
    const struct
    {
        int row;
        const char* title;
        const char* closingKey;
        const char* set; // the value the Up key after it sets
    } windows[] = {
        {eLoadPresetRow, "Load Preset", "Escape", "+2.0"},
        {eSavePresetRow, "Save Preset As", "Escape", "+3.0"},
        {eAboutRow, kAboutTitle, "Return", "+4.0"},
        {ePresetSettingsRow, kPresetSettingsTitle, "Escape", "+5.0"},
    };
    for (const auto& window : windows)
    {
        SCOPED_TRACE(window.title);
        SPlace opened;
        ASSERT_TRUE(OpenFromMenu(window.row, window.title, opened));
        ASSERT_TRUE(ClosesWith(opened, window.closingKey));
        EXPECT_TRUE(KeySetsB2("Up", XTest::eNoModifier, window.set));
    }
    // The shortcuts too: Control-Z undoes the last step.
    SPlace about;
    ASSERT_TRUE(OpenFromMenu(eAboutRow, kAboutTitle, about));
    ASSERT_TRUE(ClosesWith(about, "Return"));
    EXPECT_TRUE(KeySetsB2("z", XTest::eControl, "+4.0"));

    // The settings dialog takes the keyboard back from the panel its Browse... opened (Escape
    // then closes it), and the editor from the dialog.
    SPlace settings;
    ASSERT_TRUE(OpenFromMenu(eGlobalSettingsRow, kGlobalSettingsTitle, settings));
    Click(settings.left + kBrowseX, settings.top + kBrowseY);
    SPlace browse;
    ASSERT_TRUE(WaitForWindowOver(settings, browse));
    Picture("browse");
    ASSERT_TRUE(ClosesWith(browse, "Escape"));
    ASSERT_TRUE(ClosesWith(settings, "Escape")) << "the dialog has not the keyboard back";
    EXPECT_TRUE(KeySetsB2("Up", XTest::eNoModifier, "+5.0"));

    Finish();
}

TEST_F(HostEditorOwnWindows, ATildeInTheLoadPresetPanelIsTheHomeFolderAndAnErrorBoxIsTitledAsItSays)
{
    const std::string home = scratch / "home";
    ASSERT_TRUE(WriteFactoryPreset(3, home + "/Home Preset.preset"));
    std::ofstream(home + "/Broken.preset") << "not a preset";
    ASSERT_NO_FATAL_FAILURE(Start(false, {"HOME=" + home}));
    X().Focus(host->window);

    // A file that is no preset: the error box, titled with its own title, not its style's.
    SPlace panel;
    ASSERT_TRUE(OpenFromMenu(eLoadPresetRow, "Load Preset", panel));
    ASSERT_TRUE(Type("~/Broken.preset"));
    ASSERT_TRUE(Key("Return"));
    SPlace box;
    ASSERT_TRUE(WaitForWindow("Load Preset Error", box)) << host->Errors();
    Picture("error-box");
    EXPECT_EQ("Load Preset Error", X().GetTitle(box.window));
    EXPECT_EQ(0u, X().FindWindow("Critical")) << "a window titled with the box's style";
    ASSERT_TRUE(ClosesWith(box, "Return"));
    EXPECT_TRUE(KeySetsB2("Up", XTest::eNoModifier, "+1.0"));

    // The preset in the home folder loads (five bands).
    ASSERT_TRUE(OpenFromMenu(eLoadPresetRow, "Load Preset", panel));
    ASSERT_TRUE(Type("~/Home Preset.preset"));
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(WaitFor([&] {
        const std::string out = host->Output();
        return out.find("set P1 \"Bands\"") != std::string::npos && out.find("(\"5\")") != std::string::npos;
    })) << host->Output();
    EXPECT_TRUE(WaitFor([&] { return !X().IsShown(panel.window); })) << "the panel stays";

    Finish();
}

TEST_F(HostEditorOwnWindows, UnderAWindowManagerTheValueDialogShowsItsTitleWholeAboveTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));

    // The title as openbox draws it on a wide window of the test's own, read while that window has
    // the keyboard (the title bar of the window with the keyboard is drawn in colours of its own, as
    // the dialog's will be): in a band along the bar left of its buttons, the pixels unlike the
    // bar's colour in their row.
    const int bandHeight = 14;
    const int bandWidth = 500;
    const int buttonsWidth = 60;
    STitleText text;
    const unsigned long reference = X().ShowTitledWindow("B2 Gain", 640, 80);
    ASSERT_NE(0u, reference);
    int closeX = 0;
    int closeY = 0;
    SImage again;
    ASSERT_TRUE(WaitFor([&] { return X().FindCloseButton(reference, closeX, closeY) && X().FocusedWindow() == reference; }))
        << "openbox does not show the window";
    ASSERT_TRUE(WaitFor([&] {
        return X().Capture(closeX - bandWidth, closeY - bandHeight / 2, bandWidth - buttonsWidth, bandHeight, text.band)
               && X().Capture(closeX - bandWidth, closeY - bandHeight / 2, bandWidth - buttonsWidth, bandHeight, again)
               && text.band.rgba == again.rgba;
    }));
    X().DestroyWindow(reference);
    X().Sync();
    for (int y = 0; y < text.band.height; ++y)
    {
        std::map<std::vector<unsigned char>, int> colours;
        for (int x = 0; x < text.band.width; ++x)
            ++colours[std::vector<unsigned char>(text.band.At(x, y), text.band.At(x, y) + 3)];
        const std::vector<unsigned char> bar =
            std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
        for (int x = 0; x < text.band.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(text.band.At(x, y)[c] - bar[c]) > 40)
                {
                    text.pixels.emplace_back(x, y);
                    break;
                }
    }
    ASSERT_GT(text.pixels.size(), 20u) << "no title drawn";
    Save(text.band, "reference-title");

    // E on B2's gain, once a click there has given the editor the keyboard. The window manager
    // holds the pointer's events from the click on until it has given the keyboard, and hands the
    // click on after that: a key struck as soon as the editor has the keyboard may come before the
    // editor knows where the pointer is. A user strikes the key once the click has done its work:
    // the host hears the knob touched and released.
    const size_t beforeClick = host->Output().size();
    X().MoveTo(editor.left + kB2X + 1, editor.top + kKnobY);
    Click(editor.left + kB2X, editor.top + kKnobY);
    ASSERT_TRUE(WaitFor([&] { return X().FocusedWindow() == host->window; }));
    ASSERT_TRUE(WaitFor([&] {
        const std::string out = host->Output();
        return beforeClick <= out.size() && out.find("  release P", beforeClick) != std::string::npos
               && out.find("\"B2 Gain\"", beforeClick) != std::string::npos;
    })) << "the click on B2's gain did not reach the editor\n" << host->Output();
    ASSERT_TRUE(Key("e"));
    SPlace dialog;
    ASSERT_TRUE(WaitForWindow("B2 Gain", dialog));
    Picture("value-dialog");
    EXPECT_EQ(host->window, X().TransientFor(dialog.window)) << "not transient for the editor";
    ASSERT_TRUE(X().FindCloseButton(dialog.window, closeX, closeY));
    SImage bar;
    ASSERT_TRUE(X().Capture(dialog.left - 20, closeY - bandHeight / 2, closeX - dialog.left + 20, bandHeight, bar));
    Save(bar, "dialog-title");
    EXPECT_TRUE(ShowsText(bar, text)) << "the title bar, " << dialog.width << " pixels wide, does not show \"B2 Gain\" whole";
    ASSERT_TRUE(ClosesWith(dialog, "Escape"));

    Finish();
}

} // namespace

} // namespace EditorStackingTests
