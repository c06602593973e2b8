// The editor's keys, its tooltips and its value dialog, and the gestures that end with the editor,
// in a user's hands: real mouse and keyboard input through the X server (XTest) on a display of
// the program's own.
//   - Each deliverable's editor, opened in this process as a host opens it: band 1's gain knob
//     goes to the ends of its range with End and Home, steps alike with "+" (Shift and "=") and
//     "-", finely with Shift and the keypad's "+"; Control-Z and Shift-Control-Z undo and redo;
//     keys go to the control under the pointer, none over the graph, where undo still works. The
//     knob's tooltip follows the value (wheel, keys) and covers no value readout; the value dialog
//     shows the value as the readouts do, covers none of them, and leaves the keyboard to the
//     editor when it closes. Pictures after each step: EditorKeys/<Variant>-<step>.png in the
//     build folder.
//   - Closing the editor while the value dialog is open (the host's Close, a reconnection; for
//     tessel-host editor the window manager's close request, SIGINT, SIGTERM) releases the
//     dialog's touch: as many releases as touches, and nothing typed is written.

#include "EditorSession.h"

#include <objc/runtime.h>

#include <algorithm>
#include <csignal>
#include <cstring>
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
    return ShownWindow([](NSWindow* window) { return std::strcmp(object_getClassName(window), "GSTTPanel") == 0; });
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

// The host's calls on the parameter, counted.
int CountOf(const std::vector<std::string>& kinds, const std::string& kind)
{
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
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
        ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), picture));
        ASSERT_TRUE(Locate(picture, knob, GainFrame(0.0), knobX, knobY)) << "band 1's gain knob";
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
// Shift-Control-Z undo and redo wherever the pointer is.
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
    user.Key("Escape");
    EXPECT_TRUE(user.Until([&] { return ShownWindowTitled("Freq 1-2") == nil; })) << "the dialog stays open";
}

INSTANTIATE_TEST_SUITE_P(Variants, EditorKeysTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<SVariant>& info) { return std::string(info.param.name); });

// The gesture the value dialog holds open ends when the editor does, in this process: the host's
// Close, and a reconnection of the plug-in's editor object (which its destruction also makes
// first). What was typed and not confirmed is not written.
class EditorClosingTest : public TInProcessEditorTest<::testing::Test>
{
};

TEST_F(EditorClosingTest, TheHostsCloseAndAReconnectionReleaseTheValueDialogsTouch)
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
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        CHostedEditor editor;
        std::string error;
        ASSERT_TRUE(editor.Open(TESSEL_MONO_BUNDLE, error)) << error;
        CUser user(input, editor);
        ASSERT_TRUE(user.Handled());
        SStrip knob;
        ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob));
        SImage picture;
        ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), picture));
        int knobX = 0;
        int knobY = 0;
        ASSERT_TRUE(Locate(picture, knob, GainFrame(0.0), knobX, knobY));
        const std::string gain = editor.Identifier("B1 Gain");
        editor.TakeCalls();
        user.DoubleClick(knobX + knob.image.width / 2, knobY + knob.FrameHeight() / 2);
        ASSERT_TRUE(user.Until([] { return ShownWindowTitled("B1 Gain") != nil; })) << "no value dialog";
        input.Focus(input.FindWindow("B1 Gain"));
        user.Type("7");
        std::vector<std::string> kinds = Kinds(editor.TakeCalls(), gain);
        ASSERT_FALSE(kinds.empty());
        ASSERT_EQ("touch", kinds.back()) << "the dialog holds its gesture open";

        way.close(editor);
        const std::vector<std::string> closing = Kinds(editor.TakeCalls(), gain);
        EXPECT_EQ(std::vector<std::string>{"release"}, closing) << "one release, nothing typed written";
        kinds.insert(kinds.end(), closing.begin(), closing.end());
        EXPECT_EQ(CountOf(kinds, "touch"), CountOf(kinds, "release"));
        EXPECT_EQ(nil, ShownWindowTitled("B1 Gain")) << "the dialog outlives the editor";
        EXPECT_NEAR(0.0, editor.Value(gain), 1e-3);
    }
}

// tessel-host editor, until closed: the value dialog open with a value typed in it, the window
// manager closes the window or a signal comes; the host has printed as many releases as touches,
// the last call a release, and nothing typed was set.
class HostEditorClosingTest : public CHostEditorTest
{
};

TEST_F(HostEditorClosingTest, TheEditorCommandReleasesTheValueDialogsTouchHoweverItEnds)
{
    SStrip knob;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob));
    for (const int way : {0, SIGINT, SIGTERM})
    {
        const std::string name = way == 0 ? "closed" : way == SIGINT ? "sigint" : "sigterm";
        SCOPED_TRACE(name);
        CRunningHost host(input, scratch, "dialog-" + name);
        ASSERT_TRUE(host.WaitForWindow()) << host.Output();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(host.WaitForStrip(knob, GainFrame(0.0), x, y));
        // The window has the keyboard (the window manager's part), the pointer rests on the knob,
        // E opens its value dialog.
        input.Focus(host.window);
        for (int move = 1; move >= 0; --move)
            input.MoveTo(x + move, y);
        ASSERT_TRUE(input.Key("e"));
        input.Sync();
        unsigned long dialog = 0;
        ASSERT_TRUE(WaitFor([&] { return (dialog = input.FindWindow("B1 Gain")) != 0 && input.IsShown(dialog); }))
            << host.Output();
        input.Focus(dialog);
        ASSERT_TRUE(input.Type("7"));
        input.Sync();
        // The dialog's touch printed: the last line the host has.
        ASSERT_TRUE(WaitFor([&] {
            const std::string out = host.Output();
            const size_t last = out.rfind("  touch P");
            return last != std::string::npos && out.find("  release P", last) == std::string::npos;
        })) << host.Output();

        if (way == 0)
            input.RequestClose(host.window);
        else
            kill(host.process.Id(), way);
        const SRun run = host.process.Wait();
        EXPECT_EQ(way == 0 ? 0 : 128 + way, run.status) << run.err;
        const SPrintedCalls calls(run.out);
        EXPECT_GE(calls.touches, 1) << run.out;
        EXPECT_EQ(calls.touches, calls.releases) << run.out;
        EXPECT_EQ("  release P5 \"B1 Gain\"", calls.lastCall) << run.out;
        EXPECT_EQ(std::string::npos, run.out.find("set P5 \"B1 Gain\" to")) << "what was typed was set:\n" << run.out;
    }
}

} // namespace

} // namespace EditorKeysTests
