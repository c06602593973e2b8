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

#include "HostRun.h"
#include "Support/CocoaTestEnvironment.h"
#include "Support/XTestCocoa.h"

#include "Host/Application.h"
#include "Host/Session.h"

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace EditorInputTests {

namespace {

using namespace HostTest;
using XTest::SImage;

const double kPixelsPerDecibel = 2.0; // the gain knobs' 240 pixels for 120 dB
const int kMinuteMs = 60000;

// The film strip of a control in the bundle's art.
struct SStrip
{
    SImage image;
    int frames = 1;

    int FrameHeight() const { return image.height / frames; }
};

bool LoadStrip(const std::string& bundle, const char* name, int frames, SStrip& strip)
{
    strip.frames = frames;
    return XTest::ReadPNG(bundle + " data/Skins/Images/" + name, strip.image) && strip.image.height % frames == 0;
}

// Whether the frame's opaque pixels are on the picture at left, top.
bool IsDrawnAt(const SImage& picture, const SStrip& strip, int frame, int left, int top)
{
    const int height = strip.FrameHeight();
    if (left < 0 || top < 0 || left + strip.image.width > picture.width || top + height > picture.height)
        return false;
    int opaque = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < strip.image.width; ++x)
        {
            const unsigned char* want = strip.image.At(x, frame * height + y);
            if (want[3] != 255)
                continue;
            ++opaque;
            const unsigned char* have = picture.At(left + x, top + y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(have[c] - want[c]) > 3)
                    return false;
        }
    return opaque > 16;
}

// Whether most of the frame's opaque pixels (the share) are on the picture at left, top: a field
// whose text covers the rest.
bool IsMostlyDrawnAt(const SImage& picture, const SStrip& strip, int left, int top, double share)
{
    int opaque = 0;
    int matching = 0;
    for (int y = 0; y < strip.FrameHeight(); ++y)
        for (int x = 0; x < strip.image.width; ++x)
        {
            const unsigned char* want = strip.image.At(x, y);
            if (want[3] != 255)
                continue;
            ++opaque;
            const unsigned char* have = picture.At(left + x, top + y);
            matching += std::abs(have[0] - want[0]) <= 3 && std::abs(have[1] - want[1]) <= 3 && std::abs(have[2] - want[2]) <= 3;
        }
    return opaque > 16 && matching >= share * opaque;
}

// Whether the pictures are alike in the rectangle.
bool AreAlike(const SImage& a, const SImage& b, int left, int top, int width, int height)
{
    for (int y = std::max(top, 0); y < std::min(top + height, std::min(a.height, b.height)); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, std::min(a.width, b.width)); ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > 3)
                    return false;
    return true;
}

// The top left corner of the leftmost place (the topmost of those) where the frame is drawn:
// band 1's control, left of the others.
bool Locate(const SImage& picture, const SStrip& strip, int frame, int& left, int& top)
{
    for (left = 0; left + strip.image.width <= picture.width; ++left)
        for (top = 0; top + strip.FrameHeight() <= picture.height; ++top)
            if (IsDrawnAt(picture, strip, frame, left, top))
                return true;
    return false;
}

// The frame a gain knob shows at a value: one per decibel from -60 dB.
int GainFrame(double decibels)
{
    const float position = static_cast<float>((decibels + 60.0) / 120.0);
    return static_cast<int>(120.0f * position + 0.5f);
}

// The host's side of an editor open in this process: the bundle, an instance, the editor in a
// window of its size whose content view is the view container. The host grants every value the
// editor asks for, as it arrives.
class CHostedEditor : public AAX_IViewContainer
{
public:
    static constexpr const char* Title = "The editor under test";

    bool Open(const std::string& path, std::string& error)
    {
        if (!opened.Open(path, 48000.0, error))
            return false;
        instance = opened.instance.get();
        const TesselHost::SEffectDescription* effect = opened.effect;
        editor.reset(effect->guiFactory != nullptr ? effect->guiFactory() : nullptr);
        AAX_Point size = {0.0f, 0.0f};
        if (editor == nullptr || editor->Initialize(&instance->Effect()) != AAX_SUCCESS || editor->GetViewSize(&size) != AAX_SUCCESS)
        {
            error = "no editor";
            return false;
        }
        window = [[NSWindow alloc] initWithContentRect:NSMakeRect(40, 40, size.horz, size.vert)
                                             styleMask:NSTitledWindowMask
                                               backing:NSBackingStoreBuffered
                                                 defer:NO];
        [window setReleasedWhenClosed:NO];
        [window setTitle:[NSString stringWithUTF8String:Title]];
        editor->SetViewContainer(this);
        [window makeKeyAndOrderFront:nil];
        instance->RecordAutomationCalls();
        return true;
    }

    ~CHostedEditor() override
    {
        if (editor != nullptr)
            editor->SetViewContainer(nullptr);
        editor.reset();
        opened.instance.reset();
        [window close];
        [window release];
    }

    NSWindow* Window() const { return window; }
    NSView* View() const { return [window contentView]; }
    void Grant() { instance->GrantAutomationRequests(); }
    std::vector<TesselHost::SAutomationCall> TakeCalls() { return instance->TakeAutomationCalls(); }

    // The identifier and the value of the parameter of that name.
    std::string Identifier(const std::string& name) const
    {
        for (int i = 0; i < 1000; ++i)
        {
            const std::string identifier = "P" + std::to_string(i);
            const AAX_IParameter* parameter = instance->Effect().FindParameter(identifier.c_str());
            if (parameter != nullptr && name == parameter->GetName())
                return identifier;
        }
        return std::string();
    }
    double Value(const std::string& identifier) const
    {
        const AAX_IParameter* parameter = instance->Effect().FindParameter(identifier.c_str());
        return parameter != nullptr ? parameter->GetRealValue(parameter->GetNormalizedValue()) : NAN;
    }

    // AAX_IViewContainer
    int32_t GetType() const override { return AAX_eViewContainer_Cocoa; }
    void* GetPtr() const override { return [window contentView]; }
    AAX_Result SetViewSize(const AAX_Point& size) override
    {
        [window setContentSize:NSMakeSize(size.horz, size.vert)];
        return AAX_SUCCESS;
    }

private:
    TesselHost::SOpenedEffect opened;
    TesselHost::CHostInstance* instance = nullptr;
    std::unique_ptr<AAX_IEffectGUI> editor;
    NSWindow* window = nil;
};

// A user at the editor: the pointer and the keys, each gesture handled by the application before
// the next one starts, as a user's hand is slower than the application.
class CUser
{
public:
    CUser(XTest::CXTestInput& input, CHostedEditor& editor) : input(input), editor(editor) {}

    bool Handled() { return XTest::HandleInjectedInput(input, [this] { editor.Grant(); }); }

    // Pixels of the editor, from its top left.
    void MoveTo(int x, int y)
    {
        int rootX = 0;
        int rootY = 0;
        ASSERT_TRUE(XTest::ViewToRoot(editor.View(), x, y, rootX, rootY));
        input.MoveTo(rootX, rootY);
        ASSERT_TRUE(Handled());
    }

    void Click(int x, int y, XTest::EButton button = XTest::eLeftButton)
    {
        MoveTo(x, y);
        for (bool down : {true, false})
        {
            down ? input.Press(button) : input.Release(button);
            ASSERT_TRUE(Handled());
        }
    }

    void DoubleClick(int x, int y)
    {
        MoveTo(x, y);
        for (int i = 0; i < 2; ++i)
            for (bool down : {true, false})
            {
                down ? input.Press(XTest::eLeftButton) : input.Release(XTest::eLeftButton);
                ASSERT_TRUE(Handled());
            }
    }

    // Ten moves from x, y by dx, dy with the left button held, and the modifiers around it all.
    void Drag(int x, int y, int dx, int dy, int modifiers = XTest::eNoModifier)
    {
        MoveTo(x, y);
        input.PressModifiers(modifiers);
        input.Press(XTest::eLeftButton);
        ASSERT_TRUE(Handled());
        for (int step = 1; step <= 10; ++step)
        {
            int rootX = 0;
            int rootY = 0;
            ASSERT_TRUE(XTest::ViewToRoot(editor.View(), x + dx * step / 10, y + dy * step / 10, rootX, rootY));
            input.MoveTo(rootX, rootY);
            ASSERT_TRUE(Handled());
        }
        input.Release(XTest::eLeftButton);
        input.ReleaseModifiers(modifiers);
        ASSERT_TRUE(Handled());
    }

    // Pressed, then released once the press was handled, as a user's finger is slower.
    void Key(const std::string& name)
    {
        ASSERT_TRUE(input.KeyDown(name)) << name;
        ASSERT_TRUE(Handled());
        ASSERT_TRUE(input.KeyUp(name)) << name;
        ASSERT_TRUE(Handled());
    }

    // Until the condition holds (a minute at most), handling whatever the application has to do:
    // for what it posts for later (the value dialog closes after the key that closes it).
    bool Until(const std::function<bool()>& condition)
    {
        NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:kMinuteMs / 1000.0];
        while (!condition())
        {
            if ([limit timeIntervalSinceNow] <= 0)
                return false;
            NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
            [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.01]];
            [pool release];
            if (!Handled())
                return false;
        }
        return true;
    }

    void Type(const std::string& text)
    {
        ASSERT_TRUE(input.Type(text)) << text;
        ASSERT_TRUE(Handled());
    }

private:
    XTest::CXTestInput& input;
    CHostedEditor& editor;
};

// "touch", "set", "release" for the calls on one parameter; another parameter's call as "other".
std::vector<std::string> Kinds(const std::vector<TesselHost::SAutomationCall>& calls, const std::string& identifier)
{
    std::vector<std::string> kinds;
    for (const TesselHost::SAutomationCall& call : calls)
        kinds.push_back(call.identifier != identifier ? "other " + call.identifier
                        : call.kind == TesselHost::SAutomationCall::Touch ? "touch"
                        : call.kind == TesselHost::SAutomationCall::Release ? "release"
                                                                              : "set");
    return kinds;
}

// One gesture seen by the host: one touch first, one release last, only sets between, at least
// one of them when the value was meant to change.
void ExpectOneGesture(const std::vector<std::string>& kinds, bool changes)
{
    ASSERT_GE(kinds.size(), changes ? 3u : 2u);
    EXPECT_EQ("touch", kinds.front());
    EXPECT_EQ("release", kinds.back());
    for (size_t i = 1; i + 1 < kinds.size(); ++i)
        EXPECT_EQ("set", kinds[i]) << "call " << i;
}

// The frame a crossover knob shows at a split: on a logarithmic scale from 20 Hz to 22 kHz.
int SplitFrame(double hertz)
{
    const float position = static_cast<float>(std::log(hertz / 20.0) / std::log(22000.0 / 20.0));
    return static_cast<int>(120.0f * position + 0.5f);
}

struct SVariant
{
    const char* name;
    const char* bundle;
    const char* knobStrip; // band 1's first gain knob
    const char* gain;      // its parameter
};

// Test names show the variant, not the record's bytes.
void PrintTo(const SVariant& variant, std::ostream* stream)
{
    *stream << variant.name;
}

const SVariant kVariants[] = {
    {"Mono", TESSEL_MONO_BUNDLE, "knob_gain.png", "B1 Gain"},
    {"Dual", TESSEL_DUAL_BUNDLE, "knob_small_bipolar.png", "B1 Gain Ch1"},
    {"Stereo", TESSEL_STEREO_BUNDLE, "knob_gain.png", "B1 Gain"},
};

class EditorInputTest : public ::testing::TestWithParam<SVariant>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::HasDisplay()) << "no display";
        ASSERT_TRUE(input.IsAvailable()) << "the display has no XTest extension";
        pool = [[NSAutoreleasePool alloc] init];
        TesselHost::FinishLaunching();
    }
    void TearDown() override { [pool release]; }

    XTest::CXTestInput input;
    NSAutoreleasePool* pool = nil;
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
    look("start", 0.0, false);
    int knobX = 0;
    int knobY = 0;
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
    int fieldX = -1;
    int fieldY = -1;
    for (int top = 0; fieldX < 0 && top < 60 && top + field.FrameHeight() <= picture.height; ++top)
        for (int left = 0; fieldX < 0 && left + field.image.width <= picture.width; ++left)
            if (IsMostlyDrawnAt(picture, field, left, top, 0.75))
            {
                fieldX = left;
                fieldY = top;
            }
    ASSERT_GE(fieldX, 0) << "the Bands field";
    const std::string bands = editor.Identifier("Bands");
    ASSERT_FALSE(bands.empty());
    const double bandCount = editor.Value(bands);
    // The pointer off the controls, so that nothing shows its hover state or its tooltip.
    user.MoveTo(2, 2);
    SImage before;
    ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), before));
    editor.TakeCalls();
    XTest::CAttemptWhileBusy choose([&] {
        NSMenu* menu = XTest::ShownMenu();
        int item = 0;
        while (menu != nil && item < [menu numberOfItems] && [[menu itemAtIndex:item] state] != NSOnState)
            ++item;
        int rootX = 0;
        int rootY = 0;
        if (menu == nil || !XTest::MenuItemToRoot(menu, item, rootX, rootY))
            return false;
        input.MoveTo(rootX, rootY);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
        return true;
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

// Waits (a minute at most) until the condition holds, looking every few milliseconds.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int waitedMs = 0; waitedMs < kMinuteMs; waitedMs += 5)
    {
        if (condition())
            return true;
        poll(nullptr, 0, 5);
    }
    return condition();
}

// tessel-host editor on the Mono bundle, its window found on the display.
class CRunningHost
{
public:
    CRunningHost(XTest::CXTestInput& input, const CScratchFolder& scratch, const std::string& name)
        : input(input), out(scratch / (name + ".out")), process({"editor", TESSEL_MONO_BUNDLE}, scratch, name)
    {
    }

    bool WaitForWindow()
    {
        return WaitFor([this] {
            window = input.FindWindow("Halvard's Tessel Mixer");
            return window != 0 && input.IsShown(window) && Output().find("until its window is closed") != std::string::npos;
        });
    }
    std::string Output() const { return ReadText(out); }
    bool WaitForOutput(const std::string& text)
    {
        return WaitFor([&] { return Output().find(text) != std::string::npos; });
    }

    XTest::CXTestInput& input;
    std::string out;
    CHostProcess process;
    unsigned long window = 0;
};

class HostEditorInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::HasDisplay()) << "no display";
        ASSERT_TRUE(input.IsAvailable()) << "the display has no XTest extension";
        // The host runs share the program's servers.
        ASSERT_TRUE(CocoaTest::StartGNUstepServers()) << "GNUstep's servers did not start";
    }

    XTest::CXTestInput input;
    CScratchFolder scratch;
};

TEST_F(HostEditorInputTest, TheEditorCommandTakesTheUsersClicksAndClosesWithItsWindow)
{
    CRunningHost host(input, scratch, "closed");
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(input.GetGeometry(host.window, left, top, width, height));
    SStrip mute;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "button_mute.png", 2, mute));
    SImage picture;
    int x = 0;
    int y = 0;
    ASSERT_TRUE(WaitFor([&] { return input.Capture(left, top, width, height, picture) && Locate(picture, mute, 0, x, y); }));

    // A quick click, as the first one a process receives comes: the press and the release reach
    // the editor together.
    input.MoveTo(left + x + mute.image.width / 2, top + y + mute.FrameHeight() / 2);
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

} // namespace

} // namespace EditorInputTests
