// MIDI Learn, the Reset Max switch and a Mute button in a user's hands: tessel-host editor run in
// a process of its own, with real mouse and keyboard input through the X server (XTest) on the
// program's display, every picture read from the server as the host drew it.
//   - Global Settings, MIDI Input (Dual; the host receives no MIDI): Learn switched on in one row,
//     then in another, then off again leaves every channel and controller number as it was, on the
//     screen and after Ok, which finds nothing changed to save.
//   - A Reset Max switch held by Return, left, let go outside and come back to is off, and every
//     gesture it began has ended, however often the pointer leaves and comes back.
//   - B2's Mute, held by Return, left, let go outside and come back to, is off and has sent the
//     host nothing (the stroke was cancelled, and a key touches a parameter only as it changes it),
//     however often the pointer leaves and comes back.
//   - The menu button, held by Return and left, has opened the menu once by that stroke; Return let
//     go outside and the menu closed, it is not pushed when the pointer comes back.
// The pictures go to EditorLearn/<test>-<step>.png in the build folder.

#include "EditorSession.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace EditorLearnTests {

namespace {

using namespace HostTest;
using XTest::SImage;

const char* const kPictureFolder = "EditorLearn";


// The Dual global settings dialog's MIDI Input page, from its top left: the middle of a row's
// Learn button, and the columns of the channel and controller number boxes.
const int kLearnX = 347;
const int kLearnHalfWidth = 30;
const int kLearnHalfHeight = 12;
const int kBoxesLeft = 164;  // the channel box begins right of it
const int kBoxesRight = 256; // the controller number box ends left of it
const int kBoxHalfHeight = 11;

// Rows of the Dual MIDI Input page, with the controller numbers the defaults give them.
const int kGainCh2Row = 7; // "B1 Gain Ch2", CC 7
const int kPanCh1Row = 8;  // "B1 Pan Ch1", CC 8

SArea LearnButton(int row)
{
    return {kLearnX - kLearnHalfWidth, SettingsRowY(row) - kLearnHalfHeight, 2 * kLearnHalfWidth, 2 * kLearnHalfHeight + 1};
}

SArea NumberBoxes(int row)
{
    return {kBoxesLeft, SettingsRowY(row) - kBoxHalfHeight, kBoxesRight - kBoxesLeft, 2 * kBoxHalfHeight + 1};
}

// Whether two areas of one size show the same pixels.
bool SamePixels(const SImage& picture, const SArea& a, const SArea& b)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!std::equal(picture.At(a.left + x, a.top + y), picture.At(a.left + x, a.top + y) + 3,
                            picture.At(b.left + x, b.top + y)))
                return false;
    return true;
}

// The lines the host printed that begin with the kind of call and name the parameter.
int CountCalls(const std::string& out, const std::string& kind, const std::string& parameter)
{
    int count = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        count += line.rfind("  " + kind + " P", 0) == 0 && line.find("\"" + parameter + "\"") != std::string::npos;
    return count;
}

// The channel and the controller number of an input mapping saved in a global settings file, as
// "channel/number".
std::string SavedInputMapping(const std::string& file, int index)
{
    const std::string item = ElementText(ElementText(file, "inputCCSettings"), "item" + std::to_string(index));
    return ElementText(item, "channel") + "/" + ElementText(item, "number");
}

class CEditorLearnTest : public CHostEditorTest
{
protected:
    bool WaitForPicture(const SPlace& window, SImage& picture, const std::function<bool(const SImage&)>& shows) const
    {
        return HostTest::WaitForPicture(input, window, picture, shows);
    }

    // What a window looks like once its program has drawn it: mostly lit, with dark text.
    static bool IsDrawn(const SImage& image)
    {
        int lit = 0;
        int dark = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const unsigned char* pixel = image.At(x, y);
                const int brightness = (pixel[0] + pixel[1] + pixel[2]) / 3;
                lit += brightness > 120;
                dark += brightness < 60;
            }
        return lit * 3 > image.width * image.height * 2 && dark > 10;
    }

    void Click(int rootX, int rootY, XTest::EButton button = XTest::eLeftButton)
    {
        input.MoveTo(rootX, rootY);
        input.Press(button);
        input.Release(button);
        input.Sync();
    }

    void Picture(const SImage& picture, const std::string& step) const
    {
        const std::string folder = std::string(TESSEL_TEST_OUTPUT) + "/" + kPictureFolder;
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_TRUE(XTest::WritePNG(picture, folder + "/" + test + "-" + step + ".png"));
    }

    // GNUstep user folders of the test's own for the host, so that its global settings file is
    // the test's to read.
    std::vector<std::string> PrivateLibrary() const
    {
        const std::string config = scratch / "GNUstep.conf";
        std::ofstream(config) << "GNUSTEP_USER_DIR_LIBRARY=" << Library() << "\n"
                              << "GNUSTEP_USER_DEFAULTS_DIR=" << (scratch / "Defaults") << "\n";
        return {"GNUSTEP_CONFIG_FILE=" + config};
    }
    std::string Library() const { return scratch / "Library"; }
};

class HostEditorLearn : public CEditorLearnTest
{
};

TEST_F(HostEditorLearn, StartedAndStoppedWithNoControlChangeReceivedKeepsTheMapping)
{
    CRunningHost host(input, scratch, "learn", TESSEL_DUAL_BUNDLE, PrivateLibrary());
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SPlace editor;
    ASSERT_TRUE(Find(host.window, editor));
    SStrip knob;
    ASSERT_TRUE(LoadStrip(TESSEL_DUAL_BUNDLE, "knob_small_bipolar.png", 121, knob));
    int knobX = 0;
    int knobY = 0;
    ASSERT_TRUE(host.WaitForStrip(knob, GainFrame(0.0), knobX, knobY)) << "the editor not drawn";

    // Global Settings... from the menu a right click on the background opens.
    Click(editor.left + kBackgroundX, editor.top + kBackgroundY, XTest::eRightButton);
    SPlace menu;
    SImage picture;
    ASSERT_TRUE(WaitFor([&] {
        const unsigned long top = input.TopmostShownWindow();
        return top != host.window && Find(top, menu) && menu.height >= kMenuRows * 10 && menu.height % kMenuRows == 0;
    })) << "no menu";
    ASSERT_TRUE(WaitForPicture(menu, picture, &IsDrawn)) << "the menu not drawn";
    const int menuRow = menu.height / kMenuRows;
    Click(menu.left + 20, menu.top + eGlobalSettingsRow * menuRow + menuRow / 2);
    SPlace dialog;
    ASSERT_TRUE(WaitFor([&] {
        return Find(input.FindWindow("Halvard's Tessel Mixer (Dual) Global Settings"), dialog) && input.IsShown(dialog.window);
    })) << "no global settings";
    SImage general;
    ASSERT_TRUE(WaitForPicture(dialog, general, &IsDrawn)) << "the dialog not drawn";

    // The MIDI Input page: the two rows show their own numbers (7 and 8).
    Click(dialog.left + kMIDIInputTabX, dialog.top + kTabY);
    SImage before;
    ASSERT_TRUE(WaitForPicture(dialog, before, [&](const SImage& shown) {
        return IsDrawn(shown) && !Alike(shown, general, NumberBoxes(kPanCh1Row));
    })) << "the MIDI Input page not shown";
    Picture(before, "0-page");
    const SArea gainBoxes = NumberBoxes(kGainCh2Row);
    const SArea panBoxes = NumberBoxes(kPanCh1Row);
    ASSERT_FALSE(SamePixels(before, gainBoxes, panBoxes)) << "the rows are not where the page's layout puts them";

    // Learn on in the row of CC 8, then in the row of CC 7, then off there: each click shows on its
    // button, and neither row's channel or number changes.
    const struct
    {
        int row;
        const char* step;
    } clicks[] = {{kPanCh1Row, "1-learn-cc8"}, {kGainCh2Row, "2-learn-cc7"}, {kGainCh2Row, "3-learn-off"}};
    SImage shown = before;
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.step);
        const SImage last = shown;
        Click(dialog.left + kLearnX, dialog.top + SettingsRowY(click.row));
        ASSERT_TRUE(WaitForPicture(dialog, shown, [&](const SImage& now) { return !Alike(now, last, LearnButton(click.row)); }))
            << "the Learn button did not change";
        Picture(shown, click.step);
        EXPECT_TRUE(Alike(shown, before, gainBoxes)) << "CC 7's row changed";
        EXPECT_TRUE(Alike(shown, before, panBoxes)) << "CC 8's row changed";
    }
    EXPECT_TRUE(Alike(shown, before, LearnButton(kGainCh2Row))) << "Learn not shown off again";
    EXPECT_TRUE(Alike(shown, before, LearnButton(kPanCh1Row))) << "Learn not shown off in CC 8's row";

    // Ok saves what the user changed: nothing, so no settings file is written (an editor that
    // only opens writes none either).
    const std::string settings = Library() + "/Preferences/Halvard Audio/TesselMixerDual/global.pref";
    Click(dialog.left + dialog.width - kOkFromRight, dialog.top + dialog.height - kOkFromBottom);
    ASSERT_TRUE(WaitFor([&] { return !input.IsShown(dialog.window); })) << "the dialog stays";
    EXPECT_FALSE(fs::exists(settings)) << "Learn changed a mapping: " << SavedInputMapping(ReadText(settings), kGainCh2Row)
                                       << ", " << SavedInputMapping(ReadText(settings), kPanCh1Row);

    input.RequestClose(host.window);
    const SRun run = host.process.Wait();
    EXPECT_EQ(0, run.status) << run.err;
}

// Return held over a control of tessel-host editor (Mono), the pointer taken to the editor's
// background, Return let go there, then the pointer back on the control and away again, twice.
class CReturnLetGoOutsideTest : public CEditorLearnTest
{
protected:
    typedef std::function<bool(const SImage&)> FShows;

    struct SControl
    {
        std::string parameter;      // its name in the host's calls, empty for an action button
        SPlace place;               // where the screen shows it
        FShows held;                // how it looks while Return holds it, empty for unchanged
        FShows after;               // how it looks once Return has let go of it
        bool touches = true;        // the hold touches the parameter (a switch held on), or not (a
                                    // button, which a stroke moves only at its release)
    };

    // Plays the session, checking after each step that the control looks as it should and that
    // the one gesture begun on its parameter, if the hold began one, has ended; then closes the
    // editor.
    void Play(CRunningHost& host, const SControl& control, SRun& run)
    {
        SPlace editor;
        ASSERT_TRUE(Find(host.window, editor));
        const SPlace& place = control.place;
        const int x = place.left + place.width / 2;
        const int y = place.top + place.height / 2;
        SImage picture;
        const auto calls = [&](const char* kind) { return CountCalls(host.Output(), kind, control.parameter); };
        const auto look = [&](const std::string& step) {
            if (input.Capture(editor.left, editor.top, editor.width, editor.height, picture))
                Picture(picture, step);
        };
        // The pointer comes to rest on the control (a move within it last, as a hand's).
        const auto pointAtControl = [&] {
            for (int move = 1; move >= 0; --move)
                input.MoveTo(x + move, y);
            input.Sync();
        };
        const auto pointAtBackground = [&] {
            input.MoveTo(editor.left + kBackgroundX, editor.top + kBackgroundY);
            input.Sync();
        };
        // A tooltip, not the editor's menu (which a stroke that ran the menu button would show).
        const auto tooltipShown = [&] {
            const unsigned long top = input.TopmostShownWindow();
            int left = 0, topEdge = 0, width = 0, height = 0;
            return top != 0 && top != host.window && input.GetGeometry(top, left, topEdge, width, height) && height <= 60;
        };

        // The window has the keyboard (the window manager's part); Return held over the control.
        input.Focus(host.window);
        pointAtControl();
        ASSERT_TRUE(input.KeyDown("Return"));
        input.Sync();
        const bool gesture = !control.parameter.empty() && control.touches;
        ASSERT_TRUE((!control.held || WaitForPicture(place, picture, control.held)) &&
                    (!gesture || WaitFor([&] { return calls("touch") == 1; })))
            << "Return did not hold " << control.parameter << ": " << host.Output();
        look("1-held");

        // The pointer leaves: the gesture ends. Return let go out there.
        pointAtBackground();
        ASSERT_TRUE(!gesture || WaitFor([&] { return calls("release") == 1; })) << "leaving did not let go: " << host.Output();
        EXPECT_TRUE(WaitForPicture(place, picture, control.after)) << "not shown let go of: " << host.Output();
        ASSERT_TRUE(input.KeyUp("Return"));
        input.Sync();

        // Back on the control with nothing held, and again after another leave: once its tooltip
        // shows the host has handled the return, and no gesture is open.
        for (int round = 1; round <= 2; ++round)
        {
            SCOPED_TRACE(round);
            pointAtControl();
            ASSERT_TRUE(WaitFor(tooltipShown)) << "no tooltip";
            look("2-back-" + std::to_string(round));
            ASSERT_TRUE(input.Capture(place.left, place.top, place.width, place.height, picture));
            EXPECT_TRUE(control.after(picture)) << "not shown as let go of";
            if (!control.parameter.empty())
            {
                EXPECT_EQ(gesture ? 1 : 0, calls("touch")) << host.Output();
                EXPECT_EQ(gesture ? 1 : 0, calls("release"));
            }
            pointAtBackground();
            ASSERT_TRUE(WaitFor([&] { return !tooltipShown(); })) << "the tooltip stays";
        }

        input.RequestClose(host.window);
        run = host.process.Wait();
        EXPECT_EQ(0, run.status) << run.err;
        if (!control.parameter.empty())
        {
            EXPECT_EQ(gesture ? 1 : 0, CountCalls(run.out, "touch", control.parameter)) << run.out;
            EXPECT_EQ(gesture ? 1 : 0, CountCalls(run.out, "release", control.parameter));
        }
    }

    // Where the screen shows a strip's frame whose centre is at rootX, rootY.
    static SPlace PlaceOf(const SStrip& strip, int rootX, int rootY)
    {
        SPlace place;
        place.left = rootX - strip.image.width / 2;
        place.top = rootY - strip.FrameHeight() / 2;
        place.width = strip.image.width;
        place.height = strip.FrameHeight();
        return place;
    }

    static FShows Shows(const SStrip& strip, int frame)
    {
        const SStrip* drawn = &strip;
        return [=](const SImage& shown) { return IsDrawnAt(shown, *drawn, frame, 0, 0); };
    }
};

class HostEditorResetMaxKey : public CReturnLetGoOutsideTest
{
};

// The switch is off after the leave and stays off.
TEST_F(HostEditorResetMaxKey, HeldByReturnLeftAndLetGoOutsideIsOffWhenThePointerComesBack)
{
    CRunningHost host(input, scratch, "reset-max");
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SStrip normal;
    SStrip pushed;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "button_reset.png", 1, normal));
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "button_reset_pushed.png", 1, pushed));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(host.WaitForStrip(normal, 0, x, y)) << "no Reset Max";
    // Band 1's switch, the leftmost.
    SRun run;
    ASSERT_NO_FATAL_FAILURE(Play(host, {"B1 Reset Max", PlaceOf(normal, x, y), Shows(pushed, 0), Shows(normal, 0)}, run));
    EXPECT_NE(std::string::npos, run.out.find("\"B1 Reset Max\" = 0 ")) << "not left at its bottom";
}

class HostEditorMuteKey : public CReturnLetGoOutsideTest
{
};

// The pointer takes the keyboard away and so cancels the stroke of Return, as a mouse button let
// go outside: Mute stays off, and the host hears nothing of the stroke. (The button has no pushed
// image of its own.)
TEST_F(HostEditorMuteKey, HeldByReturnLeftAndLetGoOutsideStaysOffWithEveryGestureEnded)
{
    CRunningHost host(input, scratch, "mute-key");
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SStrip mute;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "button_mute.png", 2, mute));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(host.WaitForStrip(mute, 0, x, y)) << "no Mute";
    SPlace editor;
    ASSERT_TRUE(Find(host.window, editor));
    SImage picture;
    ASSERT_TRUE(input.Capture(editor.left, editor.top, editor.width, editor.height, picture));
    // B2's Mute: the next one drawn right of band 1's, on its row.
    const SPlace b1 = PlaceOf(mute, x - editor.left, y - editor.top);
    int left = b1.left + b1.width;
    while (left + b1.width <= picture.width && !IsDrawnAt(picture, mute, 0, left, b1.top))
        ++left;
    ASSERT_LE(left + b1.width, picture.width) << "no Mute right of band 1's";
    const SPlace b2 = PlaceOf(mute, editor.left + left + b1.width / 2, y);

    SRun run;
    ASSERT_NO_FATAL_FAILURE(Play(host, {"B2 Mute", b2, FShows(), Shows(mute, 0), false}, run));
    EXPECT_EQ(0, CountCalls(run.out, "set", "B2 Mute")) << run.out;
    // Untouched, it is not among the values the host prints as it ends.
    EXPECT_EQ(std::string::npos, run.out.find("\"B2 Mute\" = ")) << "touched: " << run.out;
}

class HostEditorMenuButtonKey : public CReturnLetGoOutsideTest
{
};

// The pointer takes the keyboard away and so cancels the stroke of Return: no menu opens (the
// session's tooltips show only while none is open), and the button is not pushed when the pointer
// comes back.
TEST_F(HostEditorMenuButtonKey, HeldByReturnLeftAndLetGoOutsideOpensNothingAndIsNotPushed)
{
    CRunningHost host(input, scratch, "menu-button-key");
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SStrip normal;
    SStrip pushed;
    SStrip hover;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "action_menu.png", 1, normal));
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "action_menu_pushed.png", 1, pushed));
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "action_menu_hover.png", 1, hover));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(host.WaitForStrip(normal, 0, x, y)) << "no menu button";
    // Its normal image with the pointer away, its hover image with the pointer on it.
    const FShows notPushed = [&](const SImage& shown) { return Shows(normal, 0)(shown) || Shows(hover, 0)(shown); };
    SRun run;
    ASSERT_NO_FATAL_FAILURE(Play(host, {"", PlaceOf(normal, x, y), Shows(pushed, 0), notPushed}, run));
}

} // namespace

} // namespace EditorLearnTests
