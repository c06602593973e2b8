// The editor's keys, its tooltips and its value dialog, and the gestures that end with the editor,
// in a user's hands: real mouse and keyboard input through the X server (XTest) on a display of
// the program's own.
//   - Each deliverable's editor, opened in this process as a host opens it: band 1's gain knob
//     goes to the ends of its range with End and Home, steps alike with "+" (Shift and "=") and
//     "-", finely with Shift and the keypad's "+"; Control-Z and Shift-Control-Z undo and redo;
//     keys go to the control under the pointer, none over the graph, where undo still works. The
//     knob's tooltip follows the value (wheel, keys) and covers no value readout; the value dialog
//     shows the value as the readouts do, covers none of them, and leaves the keyboard to the
//     editor as it closes, before anything else runs; Control-A in it selects the whole text, so
//     that what is typed next replaces it. Pictures after each step: EditorKeys/<Variant>-<step>.png in the
//     build folder.
//   - Closing the editor while a knob is held (the host's Close, a reconnection; for tessel-host
//     editor the window manager's close request, SIGINT, SIGTERM) releases the press's touch;
//     closing it while the value dialog is open sends nothing, and nothing typed is written.
//   - tessel-host editor in sessions of a user's gestures on the Mono editor's B2 gain: keys and
//     the wheel step from where the value is, and send nothing where they change nothing (at the
//     top of the range, D at the default), D is one undo step; the value dialog takes "2,5",
//     stays open and marks its field for "abc" or nothing, and sends nothing on Escape, and
//     Control-A then "20" on a crossover at 200 Hz set 20 Hz; the Bands
//     menu closed with nothing chosen sends nothing. Read from the host's printed calls and from
//     the screen (EditorKeys/keys-*.png and dialog-*.png).

#include "EditorSession.h"

#include <objc/runtime.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace EditorKeysTests {

namespace {

using namespace HostTest;
using XTest::SImage;

// A rectangle of editor pixels, from the editor's top left.
struct SBox
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The text colour of the editors' value readouts (VALUE_TEXT in the product skins' widgets.xml).
bool IsReadoutPixel(const unsigned char* pixel)
{
    return std::abs(pixel[0] - 0xE6) <= 12 && std::abs(pixel[1] - 0xED) <= 12 && std::abs(pixel[2] - 0xF3) <= 12;
}

// The readout pixels of a picture of the editor (taken with nothing over it) that lie in the box.
int ReadoutPixelsIn(const SImage& picture, const SBox& box)
{
    int count = 0;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, picture.height); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, picture.width); ++x)
            count += IsReadoutPixel(picture.At(x, y));
    return count;
}

// A window of this process on the screen: the platform's tooltip panel, or a window titled so.
NSWindow* ShownWindow(const std::function<bool(NSWindow*)>& wanted)
{
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* window = [windows objectAtIndex:i];
        if ([window isVisible] && wanted(window))
            return window;
    }
    return nil;
}

NSWindow* ShownTooltip()
{
    return ShownWindow([](NSWindow* window) { return [window isKindOfClass:NSClassFromString(@"GSTTPanel")]; });
}

NSWindow* ShownWindowTitled(const std::string& title)
{
    return ShownWindow([&title](NSWindow* window) { return title == [[window title] UTF8String]; });
}

// The window's frame in root coordinates (pixels of the screen from its top left).
SBox OnRoot(NSWindow* window)
{
    const NSRect frame = [window frame];
    const double top = NSMaxY([[NSScreen mainScreen] frame]);
    return SBox{static_cast<int>(NSMinX(frame)), static_cast<int>(top - NSMaxY(frame)), static_cast<int>(NSWidth(frame)),
                static_cast<int>(NSHeight(frame))};
}

// The same in editor pixels.
SBox InEditor(NSWindow* window, CHostedEditor& editor)
{
    SBox box = OnRoot(window);
    int left = 0;
    int top = 0;
    XTest::ViewToRoot(editor.View(), 0, 0, left, top);
    box.x -= left;
    box.y -= top;
    return box;
}

bool CaptureWindow(XTest::CXTestInput& input, NSWindow* window, SImage& image)
{
    const SBox box = OnRoot(window);
    return input.Capture(box.x, box.y, box.width, box.height, image);
}

bool AreSame(const SImage& a, const SImage& b)
{
    return a.width == b.width && a.height == b.height && AreAlike(a, b, 0, 0, a.width, a.height);
}

// The first text field in the view or below it.
NSTextField* FindTextField(NSView* view)
{
    if ([view isKindOfClass:[NSTextField class]] && [static_cast<NSTextField*>(view) isEditable])
        return static_cast<NSTextField*>(view);
    NSArray* children = [view subviews];
    for (NSUInteger i = 0; i < [children count]; ++i)
        if (NSTextField* field = FindTextField([children objectAtIndex:i]))
            return field;
    return nil;
}

class EditorKeysTest : public CEditorVariantTest
{
protected:
    void SetUp() override
    {
        TInProcessEditorTest::SetUp();
        std::error_code ignored;
        fs::create_directories(Pictures(), ignored);
    }

    static std::string Pictures() { return std::string(TESSEL_TEST_OUTPUT) + "/EditorKeys"; }

    // The editor opened, band 1's gain knob found at 0 dB (its centre in x, y).
    void OpenAtTheGainKnob()
    {
        const SVariant& variant = GetParam();
        std::string error;
        ASSERT_TRUE(editor.Open(variant.bundle, error)) << error;
        ASSERT_TRUE(user.Handled());
        ASSERT_TRUE(LoadStrip(variant.bundle, variant.knobStrip, 121, knob));
        gain = editor.Identifier(variant.gain);
        ASSERT_FALSE(gain.empty());
        ASSERT_TRUE(user.UntilShows(knob, GainFrame(0.0), picture, knobX, knobY)) << "band 1's gain knob";
        x = knobX + knob.image.width / 2;
        y = knobY + knob.FrameHeight() / 2;
    }

    // The editor as the screen shows it once the knob shows the value, kept as a picture.
    void Look(const std::string& what, double decibels)
    {
        SCOPED_TRACE(what);
        EXPECT_TRUE(user.Until([&] { return std::abs(editor.Value(gain) - decibels) < 1e-3; }))
            << "the value is " << editor.Value(gain) << " dB";
        const auto shows = [&] {
            return XTest::CaptureContent(input, editor.Window(), picture)
                   && IsDrawnAt(picture, knob, GainFrame(decibels), knobX, knobY);
        };
        EXPECT_TRUE(user.Until(shows)) << "the knob at " << decibels << " dB";
        EXPECT_TRUE(XTest::WritePNG(picture, Pictures() + "/" + GetParam().name + "-" + std::to_string(step++) + "-" + what + ".png"));
    }

    // The pointer to x, y in two moves, as a hand makes several: GNUstep takes the first move
    // after a tooltip came up to put the tooltip away, and no view hears of it.
    void MoveAcross(int toX, int toY)
    {
        user.MoveTo(toX + 1, toY + 1);
        user.MoveTo(toX, toY);
    }

    // The host's calls on the knob's parameter since the last look.
    std::vector<std::string> Calls() { return Kinds(editor.TakeCalls(), gain); }

    CHostedEditor editor;
    CUser user{input, editor};
    SStrip knob;
    std::string gain;
    SImage picture;
    int knobX = 0;
    int knobY = 0;
    int x = 0;
    int y = 0;
    int step = 0;
};

// End and Home go to the ends of the range, "+" and "-" step alike (a user types "+" with Shift on
// most keyboards: that Shift asks for no fine step), Shift with the keypad's "+" steps finely. Keys
// go to the knob under the pointer; over the graph the arrows do nothing, and Control-Z and
// Shift-Control-Z undo and redo wherever the pointer is. At the bottom of the range the keys and the
// wheel that go down send the host nothing; D resets; at the default neither D nor a right click
// reaches the host.
TEST_P(EditorKeysTest, KnobKeysReachTheEndsStepAlikeAndUndoFromAnywhere)
{
    ASSERT_NO_FATAL_FAILURE(OpenAtTheGainKnob());
    Look("start", 0.0);
    user.MoveTo(x, y);
    editor.TakeCalls();
    const struct
    {
        const char* what;
        const char* key;
        int modifiers;
        double decibels;
    } strokes[] = {
        {"plus", "plus", XTest::eNoModifier, 1.0},
        {"minus", "minus", XTest::eNoModifier, 0.0},
        {"shift-keypad-plus", "KP_Add", XTest::eShift, 0.1},
        {"end", "End", XTest::eNoModifier, 60.0},
        {"home", "Home", XTest::eNoModifier, -60.0},
    };
    for (const auto& stroke : strokes)
    {
        SCOPED_TRACE(stroke.what);
        user.Key(stroke.key, stroke.modifiers);
        ExpectOneGesture(Calls(), true);
        Look(stroke.what, stroke.decibels);
    }
    // At the bottom the keys and the wheel that go down change nothing, and send nothing.
    for (const char* key : {"Down", "Page_Down", "minus", "Home"})
        user.Key(key);
    input.Press(static_cast<XTest::EButton>(5));
    input.Release(static_cast<XTest::EButton>(5));
    ASSERT_TRUE(user.Handled());
    EXPECT_EQ(std::vector<std::string>{}, Calls()) << "a key or the wheel at the bottom reached the host";
    Look("down-at-the-bottom", -60.0);

    // Undo takes Home back, redo does it again.
    user.Key("z", XTest::eControl);
    Look("control-z", 60.0);
    user.Key("z", XTest::eControl | XTest::eShift);
    Look("shift-control-z", -60.0);

    // Over the graph the keys reach no knob, but undo still works.
    MoveAcross(picture.width / 2, 150);
    editor.TakeCalls();
    user.Key("Up");
    EXPECT_TRUE(Calls().empty()) << "the knob took a key with the pointer on the graph";
    Look("up-over-the-graph", -60.0);
    user.Key("z", XTest::eControl);
    Look("control-z-over-the-graph", 60.0);

    // Back on the knob, the keys reach it again.
    MoveAcross(x, y);
    editor.TakeCalls();
    user.Key("Down");
    ExpectOneGesture(Calls(), true);
    Look("down-on-the-knob", 59.0);

    // D resets in one gesture; at the default D and a right click send nothing.
    user.Key("d");
    ExpectOneGesture(Calls(), true);
    Look("d", 0.0);
    user.Key("d");
    user.Click(x, y, XTest::eRightButton);
    EXPECT_EQ(std::vector<std::string>{}, Calls()) << "D or a right click at the default reached the host";
    Look("d-and-right-click-at-the-default", 0.0);
}

// While the tooltip shows, the wheel and the keys change the value under it: it shows each new
// value, and it never lies over a value readout.
TEST_P(EditorKeysTest, TheTooltipFollowsTheValueAndCoversNoReadout)
{
    ASSERT_NO_FATAL_FAILURE(OpenAtTheGainKnob());
    user.MoveTo(2, 2);
    SImage bare;
    ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), bare));
    ASSERT_GT(ReadoutPixelsIn(bare, SBox{0, 0, bare.width, bare.height}), 100) << "no readouts found on the editor";
    user.MoveTo(x, y);
    NSWindow* tooltip = nil;
    ASSERT_TRUE(user.Until([&] { return (tooltip = ShownTooltip()) != nil; })) << "no tooltip over the knob";
    SImage shown;
    ASSERT_TRUE(CaptureWindow(input, tooltip, shown));
    Look("tooltip", 0.0);
    EXPECT_EQ(0, ReadoutPixelsIn(bare, InEditor(tooltip, editor))) << "the tooltip covers a readout";

    const struct
    {
        const char* what;
        std::function<void()> change;
        double decibels;
    } changes[] = {
        {"wheel", [&] {
             input.Press(static_cast<XTest::EButton>(4));
             input.Release(static_cast<XTest::EButton>(4));
             ASSERT_TRUE(user.Handled());
         },
         1.0},
        {"up-key", [&] { user.Key("Up"); }, 2.0},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.what);
        change.change();
        SImage now;
        EXPECT_TRUE(user.Until([&] {
            tooltip = ShownTooltip();
            return tooltip != nil && CaptureWindow(input, tooltip, now) && !AreSame(now, shown);
        })) << "the tooltip keeps its old text";
        Look(std::string("tooltip-after-") + change.what, change.decibels);
        ASSERT_NE(nil, tooltip);
        EXPECT_EQ(0, ReadoutPixelsIn(bare, InEditor(tooltip, editor))) << "the tooltip covers a readout";
        shown = now;
    }
}

// The value dialog shows the value as the knob's readout does ("+2.0 dB"), covers no readout, takes
// a typed value with its unit, and when it closes the editor has the keyboard again.
TEST_P(EditorKeysTest, TheValueDialogShowsTheReadoutsTextAndGivesTheKeyboardBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenAtTheGainKnob());
    user.MoveTo(2, 2);
    SImage bare;
    ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), bare));
    user.MoveTo(x, y);
    user.Key("plus");
    user.Key("plus");
    Look("two-steps", 2.0);
    editor.TakeCalls();

    user.Key("e");
    NSWindow* dialog = nil;
    ASSERT_TRUE(user.Until([&] { return (dialog = ShownWindowTitled(GetParam().gain)) != nil; })) << "no value dialog";
    NSTextField* field = FindTextField([dialog contentView]);
    ASSERT_NE(nil, field);
    EXPECT_STREQ("+2.0 dB", [[field stringValue] UTF8String]);
    EXPECT_EQ(0, ReadoutPixelsIn(bare, InEditor(dialog, editor))) << "the dialog covers a readout";
    SImage screen;
    ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), screen));
    EXPECT_TRUE(XTest::WritePNG(screen, Pictures() + "/" + GetParam().name + "-" + std::to_string(step++) + "-dialog.png"));

    // A window manager gives a new window the keyboard; the test's display has none.
    input.Focus(input.FindWindow(GetParam().gain));
    user.Type("7 dB");
    user.Key("Return");
    EXPECT_TRUE(user.Until([&] { return ShownWindowTitled(GetParam().gain) == nil; })) << "the dialog stays open";
    const std::vector<std::string> typed = Calls();
    ExpectOneGesture(typed, true);
    Look("typed", 7.0);

    // The editor has the keyboard back without a click.
    EXPECT_TRUE(user.Until([&] { return [NSApp keyWindow] == editor.Window(); }));
    user.Key("Up");
    ExpectOneGesture(Calls(), true);
    Look("up-after-the-dialog", 8.0);

    // A crossover's readouts lie beside its knob, and its neighbour's beyond them: the dialog
    // keeps clear of them too. Escape closes it.
    SStrip split;
    ASSERT_TRUE(LoadStrip(GetParam().bundle, "knob_small.png", 121, split));
    const std::string lowSplit = editor.Identifier("Freq 1-2");
    ASSERT_FALSE(lowSplit.empty());
    int splitX = 0;
    int splitY = 0;
    ASSERT_TRUE(Locate(bare, split, SplitFrame(editor.Value(lowSplit)), splitX, splitY)) << "crossover 1|2's knob";
    MoveAcross(splitX + split.image.width / 2, splitY + split.FrameHeight() / 2);
    user.Key("e");
    ASSERT_TRUE(user.Until([&] { return (dialog = ShownWindowTitled("Freq 1-2")) != nil; })) << "no value dialog";
    EXPECT_EQ(0, ReadoutPixelsIn(bare, InEditor(dialog, editor))) << "the dialog covers a readout";
    ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), screen));
    EXPECT_TRUE(XTest::WritePNG(screen, Pictures() + "/" + GetParam().name + "-" + std::to_string(step++) + "-crossover-dialog.png"));
    input.Focus(input.FindWindow("Freq 1-2"));
    // The editor has the keyboard back as soon as Escape has closed the dialog, before the loop
    // turns again: a key read in that turn (a user quick to type on) would find no key window and
    // be lost.
    ASSERT_TRUE(input.KeyDown("Escape"));
    ASSERT_TRUE(XTest::HandleInjectedInputThrough(input, [](NSEvent* event) { return [event type] == NSKeyDown; }));
    EXPECT_EQ(nil, ShownWindowTitled("Freq 1-2")) << "Escape left the dialog open";
    EXPECT_EQ(editor.Window(), [NSApp keyWindow]) << "the keyboard is not back at once";
    ASSERT_TRUE(input.KeyUp("Escape"));
    ASSERT_TRUE(user.Handled());
    EXPECT_TRUE(user.Until([&] { return ShownWindowTitled("Freq 1-2") == nil; })) << "the dialog stays open";
}

// Control-A in the value dialog selects the field's text whole, as in a desktop editor's fields,
// so that what is typed next replaces it: "-4" typed over the value, Control-A and "7" leave "7"
// in the field (not "7-4", as when Control-A took the caret to the start), and Return sets +7 dB.
// Control-A on the text selected at opening keeps it selected.
TEST_P(EditorKeysTest, ControlAInTheValueDialogSelectsTheWholeText)
{
    ASSERT_NO_FATAL_FAILURE(OpenAtTheGainKnob());
    user.MoveTo(x, y);
    user.Key("e");
    NSWindow* dialog = nil;
    ASSERT_TRUE(user.Until([&] { return (dialog = ShownWindowTitled(GetParam().gain)) != nil; })) << "no value dialog";
    NSTextField* field = FindTextField([dialog contentView]);
    ASSERT_NE(nil, field);
    // A window manager gives a new window the keyboard; the test's display has none.
    input.Focus(input.FindWindow(GetParam().gain));
    const auto edited = [&] {
        NSText* text = [field currentEditor];
        return std::string(text != nil ? [[text string] UTF8String] : "(not edited)");
    };
    const struct
    {
        const char* typed;
        const char* shown;
    } steps[] = {{"-4", "-4"}, {"7", "7"}};
    for (const auto& typing : steps)
    {
        user.Key("a", XTest::eControl);
        user.Type(typing.typed);
        EXPECT_EQ(typing.shown, edited()) << "Control-A, then \"" << typing.typed << "\"";
    }
    user.Key("Return");
    EXPECT_TRUE(user.Until([&] { return ShownWindowTitled(GetParam().gain) == nil; })) << "the dialog stays open: " << edited();
    ExpectOneGesture(Calls(), true);
    Look("control-a", 7.0);
}

INSTANTIATE_TEST_SUITE_P(Variants, EditorKeysTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<SVariant>& info) { return std::string(info.param.name); });

// The gesture a user holds open ends when the editor does, in this process: the host's Close, and a
// reconnection of the plug-in's editor object (which its destruction also makes first). A knob held
// down is released; the value dialog, with a value typed and not confirmed, has sent nothing and
// sends nothing (it reaches the host only with a value that changes the parameter).
class EditorClosingTest : public TInProcessEditorTest<::testing::Test>
{
};

TEST_F(EditorClosingTest, TheHostsCloseAndAReconnectionReleaseAHeldKnobAndSetNothingTyped)
{
    const struct
    {
        const char* way;
        std::function<void(CHostedEditor&)> close;
    } ways[] = {
        {"the host's Close", [](CHostedEditor& editor) { editor.CloseEditor(); }},
        {"a reconnection", [](CHostedEditor& editor) {
             ASSERT_NE(nullptr, editor.PluginGUI());
             editor.PluginGUI()->Connect(nullptr);
         }},
    };
    SStrip knob;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob));
    for (const auto& way : ways)
        for (const bool dialog : {false, true})
        {
            SCOPED_TRACE(std::string(way.way) + (dialog ? ", the value dialog open" : ", the knob held"));
            CHostedEditor editor;
            std::string error;
            ASSERT_TRUE(editor.Open(TESSEL_MONO_BUNDLE, error)) << error;
            CUser user(input, editor);
            ASSERT_TRUE(user.Handled());
            SImage picture;
            int knobX = 0;
            int knobY = 0;
            ASSERT_TRUE(user.UntilShows(knob, GainFrame(0.0), picture, knobX, knobY)) << "band 1's gain knob";
            const std::string gain = editor.Identifier("B1 Gain");
            const int x = knobX + knob.image.width / 2;
            const int y = knobY + knob.FrameHeight() / 2;
            if (dialog)
            {
                user.DoubleClick(x, y);
                ASSERT_TRUE(user.Until([] { return ShownWindowTitled("B1 Gain") != nil; })) << "no value dialog";
                editor.TakeCalls(); // the double click's presses
                input.Focus(input.FindWindow("B1 Gain"));
                user.Type("7");
                EXPECT_EQ(std::vector<std::string>{}, Kinds(editor.TakeCalls(), gain)) << "the dialog sent a gesture";
            }
            else
            {
                user.MoveTo(x, y);
                editor.TakeCalls();
                input.Press(XTest::eLeftButton);
                ASSERT_TRUE(user.Handled());
                ASSERT_EQ(std::vector<std::string>{"touch"}, Kinds(editor.TakeCalls(), gain)) << "the press touches the knob";
            }

            way.close(editor);
            const std::vector<std::string> closing = Kinds(editor.TakeCalls(), gain);
            EXPECT_EQ(dialog ? std::vector<std::string>{} : std::vector<std::string>{"release"}, closing)
                << "one release for the knob held, nothing for the dialog, nothing typed written";
            EXPECT_EQ(nil, ShownWindowTitled("B1 Gain")) << "the dialog outlives the editor";
            EXPECT_NEAR(0.0, editor.Value(gain), 1e-3);
            if (!dialog)
            {
                input.Release(XTest::eLeftButton);
                ASSERT_TRUE(user.Handled());
            }
        }
}

// tessel-host editor, until closed: a knob held down, then the window manager closes the window or
// a signal comes; the host has printed one release for the press's touch, the last call. With the
// value dialog open and a value typed in it, closing the window prints no call at all.
class HostEditorClosingTest : public CHostEditorTest
{
};

TEST_F(HostEditorClosingTest, TheEditorCommandReleasesAHeldKnobHoweverItEndsAndSetsNothingTyped)
{
    SStrip knob;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob));
    const struct
    {
        int signal; // 0: the window manager's close
        bool dialog;
    } ways[] = {{0, false}, {SIGINT, false}, {SIGTERM, false}, {0, true}};
    for (const auto& way : ways)
    {
        const std::string name = std::string(way.dialog ? "dialog-" : "held-") +
                                 (way.signal == 0 ? "closed" : way.signal == SIGINT ? "sigint" : "sigterm");
        SCOPED_TRACE(name);
        CRunningHost host(input, scratch, name);
        ASSERT_TRUE(host.WaitForWindow()) << host.Output();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(host.WaitForStrip(knob, GainFrame(0.0), x, y));
        // The window has the keyboard (the window manager's part), the pointer rests on the knob.
        input.Focus(host.window);
        for (int move = 1; move >= 0; --move)
            input.MoveTo(x + move, y);
        if (way.dialog)
        {
            ASSERT_TRUE(input.Key("e"));
            input.Sync();
            unsigned long dialog = 0;
            ASSERT_TRUE(WaitFor([&] { return (dialog = input.FindWindow("B1 Gain")) != 0 && input.IsShown(dialog); })
                        && WaitUntilDrawn(input, dialog))
                << host.Output();
            input.Focus(dialog);
            ASSERT_TRUE(input.Type("7"));
        }
        else
            input.Press(XTest::eLeftButton);
        input.Sync();
        if (!way.dialog)
        {
            ASSERT_TRUE(WaitFor([&] { return PrintedCalls(host.Output()) == std::vector<std::string>{"touch B1 Gain"}; }))
                << host.Output();
        }

        if (way.signal == 0)
            input.RequestClose(host.window);
        else
            kill(host.process.Id(), way.signal);
        const SRun run = host.process.Wait();
        if (!way.dialog)
        {
            input.Release(XTest::eLeftButton);
            input.Sync();
        }
        EXPECT_EQ(way.signal == 0 ? 0 : 128 + way.signal, run.status) << run.err;
        const std::vector<std::string> expected =
            way.dialog ? std::vector<std::string>{} : std::vector<std::string>{"touch B1 Gain", "release B1 Gain"};
        EXPECT_EQ(expected, PrintedCalls(run.out)) << run.out;
    }
}

// B2's gain of the Mono editor, from its top left: the knob's centre; the other bands lie 110
// pixels apart, each value readout under its knob.
constexpr int kBandSpacing = 110;
constexpr int kB2X = 152;
constexpr int kKnobY = 541;
constexpr int kReadoutTop = 558;
constexpr int kReadoutHeight = 20;
constexpr int kReadoutWidth = 60;

// tessel-host editor on the Mono bundle in a session of a user's gestures on B2's gain, with real
// input: what the host heard after each (its printed calls) and what the screen shows.
class HostEditorGesturesTest : public CHostEditorTest
{
protected:
    static std::string Pictures() { return std::string(TESSEL_TEST_OUTPUT) + "/EditorKeys"; }

    // The editor with the options, the window holding the keyboard (a window manager's part), the
    // pointer resting on B2's gain.
    void Start(const std::string& name, const std::vector<std::string>& options)
    {
        session = name;
        std::error_code ignored;
        fs::create_directories(Pictures(), ignored);
        ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob));
        host = std::make_unique<CRunningHost>(input, scratch, name, TESSEL_MONO_BUNDLE, std::vector<std::string>(), options);
        ASSERT_TRUE(host->WaitForWindow()) << host->Output();
        ASSERT_TRUE(input.GetGeometry(host->window, left, top, width, height));
        GiveTheEditorTheKeyboard();
    }

    // As a window manager does when the window above closes, and the pointer back on B2's gain
    // (in two moves, as a hand makes several: GNUstep takes the first move after a tooltip came up
    // to put the tooltip away).
    void GiveTheEditorTheKeyboard()
    {
        input.Focus(host->window);
        PointAt(kB2X, kKnobY);
    }

    void PointAt(int x, int y)
    {
        input.MoveTo(left + x + 1, top + y);
        input.MoveTo(left + x, top + y);
        input.Sync();
    }

    void Click(int x, int y)
    {
        PointAt(x, y);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
    }

    // A key struck, and typed text, sent to the server at once (XTest requests wait in the
    // connection's buffer until something flushes it).
    void Key(const std::string& name, int modifiers = XTest::eNoModifier)
    {
        EXPECT_TRUE(input.Key(name, modifiers)) << name;
        input.Sync();
    }

    void Type(const std::string& text)
    {
        EXPECT_TRUE(input.Type(text)) << text;
        input.Sync();
    }

    void Wheel(int notches)
    {
        const auto button = static_cast<XTest::EButton>(notches > 0 ? 4 : 5);
        for (int i = 0; i < std::abs(notches); ++i)
        {
            input.Press(button);
            input.Release(button);
        }
        input.Sync();
    }

    // The calls the host printed since the last ones expected, once there are as many as expected:
    // exactly those. A gesture that sent nothing before the expected one shows here as calls too
    // many (the X server delivers input in order).
    void ExpectCalls(const std::vector<std::string>& expected, const std::string& what)
    {
        std::vector<std::string> calls;
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<std::string> all = PrintedCalls(host->Output());
            calls.assign(all.begin() + std::min(seen, all.size()), all.end());
            return calls.size() >= expected.size();
        })) << what << ": " << host->Output();
        EXPECT_EQ(expected, calls) << what;
        seen += calls.size();
    }

    // One change of a parameter as the host hears it.
    static std::vector<std::string> Change(const std::string& parameter, const std::string& text)
    {
        return {"touch " + parameter, "set " + parameter + " " + text, "release " + parameter};
    }

    bool CaptureEditor(SImage& picture) const { return input.Capture(left, top, width, height, picture); }

    // The screen down to the editor's bottom right, with the windows over the editor, kept as a
    // picture.
    void ShootScreen(const std::string& what)
    {
        SImage screen;
        ASSERT_TRUE(input.Capture(0, 0, left + width, top + height, screen));
        EXPECT_TRUE(XTest::WritePNG(screen, Pictures() + "/" + session + "-" + std::to_string(step++) + "-" + what + ".png"));
    }

    // Whether the editor shows the strip's frame with its top left at x, y (editor pixels), give or
    // take a pixel.
    bool Shows(const SStrip& strip, int frame, int x, int y) const
    {
        SImage area;
        if (!input.Capture(left + x - 2, top + y - 2, strip.image.width + 4, strip.FrameHeight() + 4, area))
            return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsDrawnAt(area, strip, frame, 2 + dx, 2 + dy))
                    return true;
        return false;
    }

    // Whether B2's knob shows the frame, its centre where it should be within a few pixels (a
    // small capture: the waits below look many times).
    bool KnobShows(int frame) const
    {
        const int reach = knob.image.width / 2 + 8;
        SImage area;
        if (!input.Capture(left + kB2X - reach, top + kKnobY - reach, 2 * reach, 2 * reach, area))
            return false;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (IsDrawnAt(area, knob, frame, reach - knob.image.width / 2 + dx, reach - knob.FrameHeight() / 2 + dy))
                    return true;
        return false;
    }

    // The editor as the screen shows it once B2's knob shows the value, and its readout reads as
    // that of the band so many bands to the right (0: none), kept as a picture. A value half way
    // between two frames (+2.5 dB) may show either. The pointer rests on the background meanwhile,
    // so that no tooltip lies over what is read, and comes back to B2's gain.
    void Look(const std::string& what, double decibels, int readoutAsBands = 0)
    {
        SCOPED_TRACE(what);
        PointAt(kBackgroundX, kBackgroundY);
        EXPECT_TRUE(WaitFor([&] { return KnobShows(GainFrame(decibels - 0.01)) || KnobShows(GainFrame(decibels + 0.01)); }))
            << "B2's knob at " << decibels << " dB";
        if (readoutAsBands != 0)
        {
            EXPECT_TRUE(WaitFor([&] { return ReadoutsAlike(readoutAsBands); }))
                << "B2 reads otherwise than the band " << readoutAsBands << " to its right";
        }
        EXPECT_TRUE(CaptureEditor(picture));
        EXPECT_TRUE(XTest::WritePNG(picture, Pictures() + "/" + session + "-" + std::to_string(step++) + "-" + what + ".png"));
        PointAt(kB2X, kKnobY);
    }

    // Whether the screen shows the same text in the value readouts of B2 and of the band so many
    // bands to the right, and some text there at all.
    bool ReadoutsAlike(int bands) const
    {
        const int otherX = kB2X + bands * kBandSpacing;
        SImage area;
        if (!input.Capture(left + kB2X - kReadoutWidth / 2, top + kReadoutTop, otherX - kB2X + kReadoutWidth, kReadoutHeight, area))
            return false;
        int lit = 0;
        for (int dy = 0; dy < kReadoutHeight; ++dy)
            for (int dx = 0; dx < kReadoutWidth; ++dx)
            {
                const unsigned char* one = area.At(dx, dy);
                const unsigned char* other = area.At(otherX - kB2X + dx, dy);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(one[c] - other[c]) > 3)
                        return false;
                lit += one[0] > 150;
            }
        return lit > 20;
    }

    // The shown window titled so, 0 while there is none.
    unsigned long Shown(const std::string& title) const
    {
        const unsigned long window = input.FindWindow(title);
        return window != 0 && input.IsShown(window) ? window : 0;
    }

    // The pixels of a window in the field's error colours.
    int MarkedPixels(unsigned long window) const
    {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        SImage shown;
        if (!input.GetGeometry(window, x, y, w, h) || !input.Capture(x, y, w, h, shown))
            return 0;
        int count = 0;
        for (int row = 0; row < shown.height; ++row)
            for (int column = 0; column < shown.width; ++column)
            {
                const unsigned char* pixel = shown.At(column, row);
                count += std::abs(pixel[0] - 255) <= 4 && std::abs(pixel[1] - 214) <= 4 && std::abs(pixel[2] - 214) <= 4;
            }
        return count;
    }

    // The editor's value dialog for B2, opened by E, once it shows drawn; it gets the keyboard as
    // a window manager gives a new window the keyboard.
    unsigned long OpenTheValueDialog()
    {
        Key("e");
        unsigned long dialog = 0;
        EXPECT_TRUE(WaitFor([&] { return (dialog = Shown("B2 Gain")) != 0; }) && WaitUntilDrawn(input, dialog)) << "no value dialog";
        input.Focus(dialog);
        return dialog;
    }

    void Close()
    {
        input.RequestClose(host->window);
        const SRun run = host->process.Wait();
        EXPECT_EQ(0, run.status) << run.err;
    }

    std::unique_ptr<CRunningHost> host;
    std::string session;
    SStrip knob;
    SImage picture;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    size_t seen = 0;
    int step = 0;
};

// Keys and the wheel step from where the value is (+18.7 dB, set by the host, steps to +19.7 dB:
// B2's readout reads as B3's, set to +19.7 dB); at the top of the range Up, Page Up, "+" and End
// change nothing and send nothing, nor does D at the default; D resets as one undo step.
// Control-Z takes the edits back one by one to +18.7 dB, and Shift-Control-Z brings them back,
// +60 dB among them. Each key that sends nothing is followed by one whose calls alone must reach
// the host. (GNUstep may take the wheel and the clicks out of order with input given as quickly as
// this: the wheel and a right click where nothing changes are shown in this process, above.)
TEST_F(HostEditorGesturesTest, KeysStepFromTheValueSendOnlyChangesAndEachIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Start("keys", {"-p", "B2 Gain=18.7", "-p", "B3 Gain=19.7"}));
    Look("start", 18.7);

    Key("Up");
    ExpectCalls(Change("B2 Gain", "+19.7"), "Up from +18.7");
    Look("up", 19.7, 1); // B3 at +19.7 dB

    Key("End");
    ExpectCalls(Change("B2 Gain", "+60.0"), "End");
    Look("end", 60.0);

    // Nothing to change at the top.
    for (const char* key : {"Up", "Page_Up", "plus", "End"})
        Key(key);
    Key("Down");
    ExpectCalls(Change("B2 Gain", "+59.0"), "the keys at the top, then Down");
    Look("down", 59.0);

    // D resets; at the default it changes nothing.
    Key("d");
    ExpectCalls(Change("B2 Gain", "+0.0"), "D");
    Look("d", 0.0);
    Key("d");
    Key("Up");
    ExpectCalls(Change("B2 Gain", "+1.0"), "D at the default, then Up");
    Key("d");
    ExpectCalls(Change("B2 Gain", "+0.0"), "D");

    // Each edit is one undo step, D too.
    const struct
    {
        int modifiers;
        const char* text;
        double decibels;
        const char* what;
    } history[] = {
        {XTest::eControl, "+1.0", 1.0, "undo-d"},
        {XTest::eControl, "+0.0", 0.0, "undo-up"},
        {XTest::eControl, "+59.0", 59.0, "undo-first-d"},
        {XTest::eControl, "+60.0", 60.0, "undo-down"},
        {XTest::eControl, "+19.7", 19.7, "undo-end"},
        {XTest::eControl, "+18.7", 18.7, "undo-first-up"},
        {XTest::eControl | XTest::eShift, "+19.7", 19.7, "redo-up"},
        {XTest::eControl | XTest::eShift, "+60.0", 60.0, "redo-end"},
    };
    for (const auto& h : history)
    {
        Key("z", h.modifiers);
        ExpectCalls(Change("B2 Gain", h.text), h.what);
        Look(h.what, h.decibels);
    }

    // The wheel steps from where the value is, as the keys do.
    Key("z", XTest::eControl);
    ExpectCalls(Change("B2 Gain", "+19.7"), "undo-end-again");
    Wheel(-1);
    ExpectCalls(Change("B2 Gain", "+18.7"), "the wheel down from +19.7");
    Look("wheel", 18.7);
    Close();
}

// The value dialog and the value menus send the host a gesture only with a value that changes the
// parameter: Escape, an empty field and "abc" send nothing; Return with "abc" (or nothing) keeps
// the dialog open, its field marked; "2,5" sets +2.5 dB (B2's readout reads as B4's, set to
// +2.5 dB). The Bands menu closed by Escape or by a click beside it sends nothing.
TEST_F(HostEditorGesturesTest, TheValueDialogAndTheValueMenusSendOnlyAValueThatChanges)
{
    ASSERT_NO_FATAL_FAILURE(Start("dialog", {"-p", "B4 Gain=2.5"}));
    Look("start", 0.0);

    // Escape at once. (The window gone, not only hidden: the editor then has the keyboard back.)
    OpenTheValueDialog();
    Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return input.FindWindow("B2 Gain") == 0; })) << "Escape left the dialog open";

    // An empty field, then "abc": Return keeps the dialog open, the field marked (until the text
    // changes) and the text selected, so that what is typed next replaces it; "2,5" sets +2.5 dB.
    GiveTheEditorTheKeyboard();
    const unsigned long dialog = OpenTheValueDialog();
    Key("BackSpace");
    Key("Return");
    EXPECT_TRUE(WaitFor([&] { return MarkedPixels(dialog) > 100; })) << "the empty field is not marked";
    Type("abc");
    EXPECT_TRUE(WaitFor([&] { return MarkedPixels(dialog) == 0; })) << "the mark outlived the change to the text";
    Key("Return");
    EXPECT_TRUE(WaitFor([&] { return MarkedPixels(dialog) > 100; })) << "\"abc\" is not marked";
    EXPECT_NE(0u, Shown("B2 Gain")) << "Return with \"abc\" closed the dialog";
    ShootScreen("abc");
    Type("2,5");
    EXPECT_TRUE(WaitFor([&] { return MarkedPixels(dialog) == 0; })) << "the mark outlived the change to the text";
    Key("Return");
    EXPECT_TRUE(WaitFor([&] { return input.FindWindow("B2 Gain") == 0; })) << "the dialog stays open";
    ExpectCalls(Change("B2 Gain", "+2.5"), "Escape, an empty field, \"abc\", then \"2,5\"");
    Look("typed", 2.5, 2); // B4 at +2.5 dB

    // The Bands menu, closed by Escape and by a click beside it.
    SStrip field;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "menu_field.png", 1, field));
    int fieldX = 0;
    int fieldY = 0;
    ASSERT_TRUE(CaptureEditor(picture));
    ASSERT_TRUE(LocateBandsField(picture, field, fieldX, fieldY)) << "the Bands field";
    for (const bool escape : {true, false})
    {
        SCOPED_TRACE(escape ? "Escape" : "a click beside the menu");
        GiveTheEditorTheKeyboard();
        Click(fieldX + field.image.width / 2, fieldY + field.FrameHeight() / 2);
        unsigned long menu = 0;
        // Taller than a tooltip: the menu of the band counts.
        ASSERT_TRUE(WaitFor([&] {
            menu = input.TopmostShownWindow();
            int x = 0, y = 0, w = 0, h = 0;
            return menu != 0 && menu != host->window && input.GetGeometry(menu, x, y, w, h) && h > 60;
        }) && WaitUntilDrawn(input, menu)) << "no menu";
        if (escape)
            Key("Escape");
        else
            Click(kBackgroundX, kBackgroundY);
        EXPECT_TRUE(WaitFor([&] { return !input.IsShown(menu); })) << "the menu stays";
    }

    // Back on the knob: its step is all the host has heard since.
    GiveTheEditorTheKeyboard();
    Key("Up");
    ExpectCalls(Change("B2 Gain", "+3.5"), "the menus, then Up");
    Look("up", 3.5);
    Close();
}

// Control-A in the value dialog selects its text whole, so that what is typed next replaces it:
// on crossover 1|2 at 200 Hz, Control-A, "20" and Return set 20 Hz (not 20200 Hz, as when
// Control-A took the caret to the start of the value and "20" joined it unseen).
TEST_F(HostEditorGesturesTest, ControlAInTheValueDialogSelectsTheValueThatTypingReplaces)
{
    ASSERT_NO_FATAL_FAILURE(Start("select-all", {"-p", "Freq 1-2=200"}));
    SStrip split;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_small.png", 121, split));
    int splitX = 0;
    int splitY = 0;
    ASSERT_TRUE(WaitFor([&] { return CaptureEditor(picture) && Locate(picture, split, SplitFrame(200.0), splitX, splitY); }))
        << "crossover 1|2's knob at 200 Hz";
    PointAt(splitX + split.image.width / 2, splitY + split.FrameHeight() / 2);
    Key("e");
    unsigned long dialog = 0;
    ASSERT_TRUE(WaitFor([&] { return (dialog = Shown("Freq 1-2")) != 0; }) && WaitUntilDrawn(input, dialog)) << "no value dialog";
    input.Focus(dialog);
    Key("a", XTest::eControl);
    Type("20");
    ShootScreen("control-a-20");
    Key("Return");
    EXPECT_TRUE(WaitFor([&] { return input.FindWindow("Freq 1-2") == 0; })) << "the dialog stays open";
    ExpectCalls(Change("Freq 1-2", "20"), "Control-A, \"20\" and Return");
    Close();
}

// A click away from the value dialog takes what was typed as Return does, and the dialog goes: "7 dB"
// sets +7.0 dB (B2's readout reads as B4's, set to +7 dB). What Return refuses, another unit
// ("12 %") or a number beyond the range ("99", as -p refuses it), keeps the dialog open and marked,
// and a click away then sets nothing: the next key's step is all the host hears.
TEST_F(HostEditorGesturesTest, AClickAwayFromTheValueDialogTakesWhatWasTypedAsReturnDoes)
{
    ASSERT_NO_FATAL_FAILURE(Start("clickaway", {"-p", "B4 Gain=7"}));
    Look("start", 0.0);

    OpenTheValueDialog();
    Type("7 dB");
    Click(kBackgroundX, kBackgroundY);
    EXPECT_TRUE(WaitFor([&] { return input.FindWindow("B2 Gain") == 0; })) << "the click left the dialog open";
    ExpectCalls(Change("B2 Gain", "+7.0"), "\"7 dB\", then a click on the editor");
    Look("clicked-away", 7.0, 2); // B4 at +7 dB

    for (const char* refused : {"12 %", "99"})
    {
        SCOPED_TRACE(refused);
        GiveTheEditorTheKeyboard();
        const unsigned long dialog = OpenTheValueDialog();
        Type(refused);
        Key("Return");
        EXPECT_TRUE(WaitFor([&] { return MarkedPixels(dialog) > 100; })) << "not marked";
        EXPECT_NE(0u, Shown("B2 Gain")) << "Return closed the dialog";
        ShootScreen("refused");
        Click(kBackgroundX, kBackgroundY);
        EXPECT_TRUE(WaitFor([&] { return input.FindWindow("B2 Gain") == 0; })) << "the click left the dialog open";
    }
    GiveTheEditorTheKeyboard();
    Key("Up");
    ExpectCalls(Change("B2 Gain", "+8.0"), "the refused texts clicked away, then Up");
    Look("up", 8.0);
    Close();
}

// With the pointer resting on a switch, the keys a knob takes move it the way they point (Up,
// Right, Page Up and End on; Down, Left, Page Down and Home off) and Return toggles it, as a click
// does; a key that changes nothing sends nothing. B2's Mute and Analysis (host parameters,
// Analysis on at first) and Exclusive Solo (the plug-in model's setting, which a host never hears
// of) alike, read from the host's calls and from the screen (EditorKeys/switches-*.png). "Bands"
// is set to 2.5 by the host: the editor veils the bands beyond 3.
TEST_F(HostEditorGesturesTest, TheKeysMoveEverySwitchTheWayTheyPoint)
{
    ASSERT_NO_FATAL_FAILURE(Start("switches", {"-p", "Bands=2.5"}));
    struct SSwitch
    {
        const char* image;
        const char* parameter; // null: no host parameter
        bool on;               // at first
        SStrip strip;
        int x = 0;
        int y = 0;
    } switches[] = {
        {"button_mute.png", "B2 Mute", false, SStrip(), 0, 0},
        {"button_analysis.png", "Analysis", true, SStrip(), 0, 0},
        {"button_exclusive_solo.png", nullptr, false, SStrip(), 0, 0},
    };
    SImage shown;
    for (SSwitch& s : switches)
    {
        ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, s.image, 2, s.strip)) << s.image;
        ASSERT_TRUE(WaitFor([&] { return CaptureEditor(shown) && Locate(shown, s.strip, s.on ? 1 : 0, s.x, s.y); })) << s.image;
    }
    switches[0].x += kBandSpacing; // band 1's is found first
    // "Bands" at 2.5 counts as 3, as its readout shows and as it sounds: band 3 is not veiled,
    // band 4 is.
    EXPECT_TRUE(Shows(switches[0].strip, 0, switches[0].x + kBandSpacing, switches[0].y)) << "band 3 is veiled";
    EXPECT_FALSE(Shows(switches[0].strip, 0, switches[0].x + 2 * kBandSpacing, switches[0].y)) << "band 4 is not veiled";

    const struct
    {
        const char* key;
        bool on; // after the stroke
    } strokes[] = {
        {"Up", true},      {"Up", true},       {"Down", false},   {"Down", false}, {"Return", true},
        {"Return", false}, {"End", true},      {"End", true},     {"Home", false}, {"Right", true},
        {"Page_Down", false}, {"Page_Up", true}, {"Left", false},
    };
    for (SSwitch& s : switches)
    {
        SCOPED_TRACE(s.image);
        const int centreX = s.x + s.strip.image.width / 2;
        const int centreY = s.y + s.strip.FrameHeight() / 2;
        bool on = s.on;
        for (const auto& stroke : strokes)
        {
            PointAt(centreX, centreY);
            Key(stroke.key);
            if (s.parameter != nullptr && stroke.on != on)
                ExpectCalls(Change(s.parameter, stroke.on ? "On" : "Off"), stroke.key);
            on = stroke.on;
            PointAt(kBackgroundX, kBackgroundY);
            EXPECT_TRUE(WaitFor([&] { return Shows(s.strip, on ? 1 : 0, s.x, s.y); })) << stroke.key << ": not " << (on ? "on" : "off");
            ASSERT_TRUE(CaptureEditor(picture));
            EXPECT_TRUE(XTest::WritePNG(picture, Pictures() + "/" + session + "-" + std::to_string(step++) + ".png"));
        }
        // What a host heard ended with the last stroke: a stroke that changed nothing sent nothing.
        if (s.parameter != nullptr)
        {
            Click(centreX, centreY);
            ExpectCalls(Change(s.parameter, "On"), "a click after the keys");
        }
    }
    Close();
}

} // namespace

} // namespace EditorKeysTests
