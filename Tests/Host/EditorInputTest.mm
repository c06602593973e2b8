// The editors in a user's hands: real mouse and keyboard input through the X server (XTest) on a
// display of the program's own.
//   - Each deliverable's editor, opened in this process as a host opens it, goes through one session
//     of gestures on band 1's gain knob and Mute button: two drags, two clicks, a right click, a
//     Shift-drag, a double click that opens the value dialog, typing and Return, the E key. After
//     each step the host's automation calls are checked (one touch, the sets, one release) and the
//     window's pixels as the screen shows them: every control it pressed is still drawn, in its
//     state. The pictures go to EditorInput/<Variant>-<step>.png in the build folder.
//   - tessel-host editor takes the same input from the user, prints the calls as they come, and ends
//     when the window manager closes its window, or on SIGINT and SIGTERM.

#include "EditorSession.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace EditorInputTests {

namespace {

using namespace HostTest;
using XTest::SImage;

class EditorInputTest : public CEditorVariantTest
{
};

TEST_P(EditorInputTest, ASessionOfGesturesOnBandOnesGainAndMute)
{
    const SVariant& variant = GetParam();
    CHostedEditor editor;
    std::string error;
    ASSERT_TRUE(editor.Open(variant.bundle, error)) << error;
    CUser user(input, editor);
    ASSERT_TRUE(user.Handled());

    SStrip knob;
    SStrip mute;
    ASSERT_TRUE(LoadStrip(variant.bundle, variant.knobStrip, 121, knob));
    ASSERT_TRUE(LoadStrip(variant.bundle, "button_mute.png", 2, mute));
    const std::string gain = editor.Identifier(variant.gain);
    const std::string muted = editor.Identifier("B1 Mute");
    ASSERT_FALSE(gain.empty());
    ASSERT_FALSE(muted.empty());

    const std::string pictures = std::string(TESSEL_TEST_OUTPUT) + "/EditorInput";
    std::error_code ignored;
    fs::create_directories(pictures, ignored);
    SImage picture;
    int step = 0;
    // The window as the screen shows it after a step: the knob at the value's frame and Mute in
    // its state, whatever state the pressing left them in.
    const auto look = [&](const std::string& what, double decibels, bool muteOn) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), picture));
        EXPECT_TRUE(XTest::WritePNG(picture, pictures + "/" + variant.name + "-" + std::to_string(step++) + "-" + what + ".png"));
        EXPECT_NEAR(decibels, editor.Value(gain), 1e-3);
        EXPECT_EQ(muteOn ? 1.0 : 0.0, editor.Value(muted));
    };
    int knobX = 0;
    int knobY = 0;
    ASSERT_TRUE(user.UntilShows(knob, GainFrame(0.0), picture, knobX, knobY)) << "band 1's gain knob";
    look("start", 0.0, false);
    int muteX = 0;
    int muteY = 0;
    ASSERT_TRUE(Locate(picture, knob, GainFrame(0.0), knobX, knobY)) << "band 1's gain knob";
    ASSERT_TRUE(Locate(picture, mute, 0, muteX, muteY)) << "band 1's Mute";
    const int centre = knob.image.width / 2;
    const int x = knobX + centre;
    const int y = knobY + centre;
    const auto expectDrawn = [&](double decibels, bool muteOn) {
        // The pointer leaves the controls first: resting on one shows its tooltip after a while,
        // sooner than a busy machine takes a step, and the tooltip may cover a neighbour.
        user.MoveTo(2, 2);
        // The editor draws a step in its own time (later on a busy machine): the screen is read
        // again until it shows the step, for a minute at most.
        const auto shows = [&] {
            return IsDrawnAt(picture, knob, GainFrame(decibels), knobX, knobY)
                   && IsDrawnAt(picture, mute, muteOn ? 1 : 0, muteX, muteY);
        };
        user.Until([&] { return shows() || (XTest::CaptureContent(input, editor.Window(), picture) && shows()); });
        EXPECT_TRUE(IsDrawnAt(picture, knob, GainFrame(decibels), knobX, knobY)) << "the knob at " << decibels << " dB";
        EXPECT_TRUE(IsDrawnAt(picture, mute, muteOn ? 1 : 0, muteX, muteY)) << "Mute " << (muteOn ? "on" : "off");
    };

    // Two drags up: the value moves twice, each drag one gesture. Gestures start a few pixels
    // apart, as a second press where the last one was, and soon, is a double click.
    editor.TakeCalls();
    user.Drag(x, y + 6, 0, -20);
    ExpectOneGesture(Kinds(editor.TakeCalls(), gain), true);
    look("drag", 20 / kPixelsPerDecibel, false);
    expectDrawn(10.0, false);
    user.Drag(x, y - 6, 0, -10);
    ExpectOneGesture(Kinds(editor.TakeCalls(), gain), true);
    look("second-drag", 15.0, false);
    expectDrawn(15.0, false);

    // Mute on, then off: a gesture per click.
    const int muteCentreX = muteX + mute.image.width / 2;
    const int muteCentreY = muteY + mute.FrameHeight() / 2;
    user.Click(muteCentreX, muteCentreY);
    EXPECT_EQ((std::vector<std::string>{"touch", "set", "release"}), Kinds(editor.TakeCalls(), muted));
    look("mute-on", 15.0, true);
    expectDrawn(15.0, true);
    user.Click(muteCentreX, muteCentreY);
    EXPECT_EQ((std::vector<std::string>{"touch", "set", "release"}), Kinds(editor.TakeCalls(), muted));
    look("mute-off", 15.0, false);
    expectDrawn(15.0, false);

    // The right button resets the knob, and opens no menu.
    user.Click(x, y, XTest::eRightButton);
    EXPECT_EQ((std::vector<std::string>{"touch", "set", "release"}), Kinds(editor.TakeCalls(), gain));
    look("right-click", 0.0, false);
    expectDrawn(0.0, false);
    EXPECT_EQ(editor.Window(), [NSApp keyWindow]);

    // Shift: a tenth of a decibel per step, so ten pixels move half a decibel.
    user.Drag(x + 6, y, 0, -10, XTest::eShift);
    ExpectOneGesture(Kinds(editor.TakeCalls(), gain), true);
    look("shift-drag", 0.5, false);
    expectDrawn(0.5, false);

    // A double click opens the value dialog, titled with the parameter's name; typing a value and
    // Return set it and close the dialog.
    user.DoubleClick(x, y);
    const unsigned long dialog = input.FindWindow(variant.gain);
    ASSERT_NE(0u, dialog) << "no value dialog";
    EXPECT_TRUE(input.IsShown(dialog));
    // A window manager gives a new window the keyboard; the test's display has none.
    input.Focus(dialog);
    user.Type("-6.5");
    user.Key("Return");
    EXPECT_TRUE(user.Until([&] { return !input.IsShown(dialog); })) << "the value dialog stays open";
    const std::vector<std::string> typed = Kinds(editor.TakeCalls(), gain);
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ("release", typed.back());
    look("typed", -6.5, false);
    expectDrawn(-6.5, false);

    // The E key opens the dialog on the knob that has the focus (a click gives it); Return closes
    // it, the value kept. The window manager gives the editor's window the keyboard back once the
    // dialog closed (the test's display has none: the test does it).
    input.Focus(input.FindWindow(CHostedEditor::Title));
    user.Click(x - 6, y);
    user.Key("e");
    const unsigned long again = input.FindWindow(variant.gain);
    ASSERT_NE(0u, again) << "no value dialog from the E key";
    EXPECT_TRUE(input.IsShown(again));
    input.Focus(again);
    user.Key("Return");
    EXPECT_TRUE(user.Until([&] { return !input.IsShown(again); })) << "the value dialog stays open";
    editor.TakeCalls();
    look("e-key", -6.5, false);
    expectDrawn(-6.5, false);

    // Escape cancels: the dialog closes and what was typed in it is not written.
    input.Focus(input.FindWindow(CHostedEditor::Title));
    user.Click(x + 6, y);
    user.Key("e");
    const unsigned long cancelled = input.FindWindow(variant.gain);
    ASSERT_NE(0u, cancelled) << "no value dialog from the E key";
    input.Focus(cancelled);
    user.Type("12");
    user.Key("Escape");
    EXPECT_TRUE(user.Until([&] { return !input.IsShown(cancelled); })) << "Escape leaves the value dialog open";
    const std::vector<std::string> cancelledCalls = Kinds(editor.TakeCalls(), gain);
    for (const std::string& kind : cancelledCalls)
        EXPECT_NE("set", kind);
    ASSERT_FALSE(cancelledCalls.empty());
    EXPECT_EQ("release", cancelledCalls.back());
    look("escape", -6.5, false);
    expectDrawn(-6.5, false);

    // The "Bands" menu, opened from its field in the top bar and left by choosing the value it
    // has: the editor looks as it did before, with nothing of the menu left on it.
    SStrip field;
    ASSERT_TRUE(LoadStrip(variant.bundle, "menu_field.png", 1, field));
    int fieldX = 0;
    int fieldY = 0;
    ASSERT_TRUE(LocateBandsField(picture, field, fieldX, fieldY)) << "the Bands field";
    const std::string bands = editor.Identifier("Bands");
    ASSERT_FALSE(bands.empty());
    const double bandCount = editor.Value(bands);
    // The pointer off the controls, so that nothing shows its hover state or its tooltip.
    user.MoveTo(2, 2);
    SImage before;
    ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), before));
    editor.TakeCalls();
    XTest::CAttemptWhileBusy choose([&] {
        return ClickShownMenuItem(input, [](NSMenuItem* item) { return [item state] == NSOnState; });
    });
    user.Click(fieldX + field.image.width / 2, fieldY + field.FrameHeight() / 2);
    EXPECT_TRUE(user.Until([&] { return choose.Succeeded() && XTest::ShownMenu() == nil; })) << "no Bands menu to choose from";
    EXPECT_EQ(bandCount, editor.Value(bands));
    user.MoveTo(2, 2);
    look("menu", -6.5, false);
    EXPECT_TRUE(AreAlike(before, picture, fieldX - 16, fieldY - 16, field.image.width + 200, field.FrameHeight() + 32))
        << "something of the menu is left on the editor";

    // Crossover 1|2 dragged far up, past 2|3: it stops at 2|3's split, in one gesture.
    SStrip split;
    ASSERT_TRUE(LoadStrip(variant.bundle, "knob_small.png", 121, split));
    const std::string lowSplit = editor.Identifier("Freq 1-2");
    const std::string highSplit = editor.Identifier("Freq 2-3");
    ASSERT_FALSE(lowSplit.empty());
    ASSERT_FALSE(highSplit.empty());
    const double highHz = editor.Value(highSplit);
    ASSERT_LT(editor.Value(lowSplit), highHz);
    int splitX = 0;
    int splitY = 0;
    ASSERT_TRUE(Locate(picture, split, SplitFrame(editor.Value(lowSplit)), splitX, splitY)) << "crossover 1|2's knob";
    editor.TakeCalls();
    user.Drag(splitX + split.image.width / 2, splitY + split.FrameHeight() / 2, 0, -200);
    ExpectOneGesture(Kinds(editor.TakeCalls(), lowSplit), true);
    EXPECT_EQ(highHz, editor.Value(lowSplit)) << "1|2 passed 2|3";
    EXPECT_EQ(highHz, editor.Value(highSplit)) << "2|3 moved";
    look("split-held", -6.5, false);
    EXPECT_TRUE(IsDrawnAt(picture, split, SplitFrame(highHz), splitX, splitY)) << "crossover 1|2's knob at 2|3's split";
}

INSTANTIATE_TEST_SUITE_P(Variants, EditorInputTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<SVariant>& info) { return std::string(info.param.name); });

class HostEditorInputTest : public CHostEditorTest
{
};

TEST_F(HostEditorInputTest, TheEditorCommandTakesTheUsersClicksAndClosesWithItsWindow)
{
    CRunningHost host(input, scratch, "closed");
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SStrip mute;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "button_mute.png", 2, mute));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(host.WaitForStrip(mute, 0, x, y));

    // A quick click, as the first one a process receives comes: the press and the release reach
    // the editor together.
    input.MoveTo(x, y);
    input.Press(XTest::eLeftButton);
    input.Release(XTest::eLeftButton);
    input.Sync();
    ASSERT_TRUE(host.WaitForOutput("release P3 \"B1 Mute\"")) << host.Output();
    EXPECT_NE(std::string::npos, host.Output().find("  touch P3 \"B1 Mute\"\n  set P3 \"B1 Mute\" to 1 (\"On\")\n"
                                                    "  release P3 \"B1 Mute\"\n"))
        << host.Output();

    input.RequestClose(host.window);
    const SRun run = host.process.Wait();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("Now P3 \"B1 Mute\" = 1")) << run.out;
}

TEST_F(HostEditorInputTest, TheEditorCommandEndsCleanlyOnSigintAndSigterm)
{
    for (const int signal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(strsignal(signal));
        CRunningHost host(input, scratch, "signalled");
        ASSERT_TRUE(host.WaitForWindow()) << host.Output();
        kill(host.process.Id(), signal);
        const SRun run = host.process.Wait();
        // The editor closed, then the signal ends the process as it would have.
        EXPECT_EQ(128 + signal, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(signal == SIGINT ? "closed on SIGINT" : "closed on SIGTERM")) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("ERROR")) << run.err;
    }
}

// Whether a signal sent to the process waits to be taken (its handler has not run yet).
bool IsPending(pid_t process, int signal)
{
    const std::string status = ReadText("/proc/" + std::to_string(process) + "/status");
    const std::size_t line = status.find("ShdPnd:");
    if (line == std::string::npos)
        return false;
    const unsigned long long pending = std::strtoull(status.c_str() + line + 7, nullptr, 16);
    return (pending >> (signal - 1) & 1) != 0;
}

// The screenshot's file is open from before the editor's window shows until the picture is taken:
// an editor stopped meanwhile leaves the file that was there as it was, and no file of its own,
// also when a second signal ends it at once while its session is still closing.
TEST_F(HostEditorInputTest, AnEditorStoppedBeforeItsScreenshotLeavesTheOldFile)
{
    const std::string png = scratch / "editor.png";
    std::ofstream(png, std::ios::binary) << "old";
    const auto temporaryFiles = [this] {
        int found = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path()))
            found += entry.path().filename().string().compare(0, 8, ".tessel-") == 0 ? 1 : 0;
        return found;
    };
    for (const int signals : {1, 2})
    {
        SCOPED_TRACE(std::to_string(signals) + " SIGTERM");
        CRunningHost host(input, scratch, "stopped", TESSEL_MONO_BUNDLE, {}, {"--seconds", "600", "--screenshot", png});
        ASSERT_TRUE(WaitFor([&] {
            host.window = input.FindWindow("TesselMixer");
            return host.window != 0 && input.IsShown(host.window);
        })) << host.Errors();
        EXPECT_EQ(1, temporaryFiles());
        kill(host.process.Id(), SIGTERM);
        if (signals == 2)
        {
            // The second once the first has been taken, so that the two are not one.
            ASSERT_TRUE(WaitFor([&] { return !IsPending(host.process.Id(), SIGTERM); }));
            kill(host.process.Id(), SIGTERM);
        }
        const SRun run = host.process.Wait();
        EXPECT_EQ(128 + SIGTERM, run.status) << run.err;
        if (signals == 1)
        {
            EXPECT_NE(std::string::npos, run.err.find("closed on SIGTERM")) << run.err;
        }
        EXPECT_EQ("old", ReadText(png));
        EXPECT_EQ(0, temporaryFiles());
    }
}

} // namespace

} // namespace EditorInputTests
