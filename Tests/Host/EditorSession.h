#pragma once

// What the editor tests that drive real input share: the bundle's film strips found on the screen's
// pictures, an editor opened in this process as a host opens it (CHostedEditor) with a user at it
// (CUser: the pointer and the keys through XTest, each gesture handled before the next), the
// host's automation calls read as gestures, a click on an item of the menu the editor shows, the
// three deliverables, and tessel-host editor run as a child process with its window found on the
// display (CRunningHost).

#include "HostRun.h"
#include "Support/CocoaTestEnvironment.h"
#include "Support/FilmStrip.h"
#include "Support/XTestCocoa.h"

#include "Host/Application.h"
#include "Host/Session.h"
#include "Zelvo/Audio/Plugin/PluginGUI.h"

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace HostTest {

using XTest::DarkPixelsIn;
using XTest::IsDrawnAt;
using XTest::LoadStrip;
using XTest::Locate;
using XTest::LooksDrawn;
using XTest::SImage;
using XTest::SStrip;

inline constexpr double kPixelsPerDecibel = 2.0; // the gain knobs' 240 pixels for 120 dB
inline constexpr int kMinuteMs = 60000;

// Places of the Mono editor (the Dual editor's are the same), from its top left, that sessions reach.
// A place on the background, where a right click opens the editor's main menu.
inline constexpr int kBackgroundX = 4;
inline constexpr int kBackgroundY = 300;
// That menu, top to bottom (with factory presets, legal information and no manual): rows of one
// height, separators included.
inline constexpr int kMenuRows = 18;
enum EMenuRow
{
    eSetPresetSkinRow = 2,
    eLoadPresetRow = 8,
    eSavePresetRow = 9,
    ePresetSettingsRow = 10,
    eGlobalSettingsRow = 11,
    eAboutRow = 17,
};
// The Browse... button of the global settings dialog's General page, from the dialog's top left.
inline constexpr int kBrowseX = 515;
inline constexpr int kBrowseY = 66;
// The settings dialogs (the same in every variant), from their top left: the tabs of the General
// and MIDI Input pages, the middle of the first row of the MIDI Input page, whose table is laid out
// once, rows 30 pixels apart; Ok, from the bottom right.
inline constexpr int kGeneralTabX = 40;
inline constexpr int kMIDIInputTabX = 108;
inline constexpr int kTabY = 12;
inline constexpr int kFirstSettingsRowY = 112;
inline constexpr int kSettingsRowPitch = 30;
inline constexpr int kOkFromRight = 132;
inline constexpr int kOkFromBottom = 19;

inline int SettingsRowY(int row)
{
    return kFirstSettingsRowY + row * kSettingsRowPitch;
}

// The titles of the Mono editor's own windows.
inline constexpr const char* kAboutTitle = "About Halvard's Tessel Mixer (Mono)";
inline constexpr const char* kPresetSettingsTitle = "Halvard's Tessel Mixer (Mono) Current Preset Settings";
inline constexpr const char* kGlobalSettingsTitle = "Halvard's Tessel Mixer (Mono) Global Settings";

// Whether most of the frame's opaque pixels (the share) are on the picture at left, top: a field
// whose text covers the rest.
inline bool IsMostlyDrawnAt(const SImage& picture, const SStrip& strip, int left, int top, double share)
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
inline bool AreAlike(const SImage& a, const SImage& b, int left, int top, int width, int height)
{
    for (int y = std::max(top, 0); y < std::min(top + height, std::min(a.height, b.height)); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, std::min(a.width, b.width)); ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > 3)
                    return false;
    return true;
}

// A rectangle of a window's picture, from the window's top left.
struct SArea
{
    int left;
    int top;
    int width;
    int height;
};

// Whether the pictures, of one size, are alike in the area.
inline bool Alike(const SImage& a, const SImage& b, const SArea& area)
{
    return a.width == b.width && a.height == b.height && AreAlike(a, b, area.left, area.top, area.width, area.height);
}

// The columns of the area in which the pictures, of one size, differ. A text box's caret is a line
// a pixel wide that may straddle two columns: its blink, or its move as a key is typed, makes at
// most four columns differ, where a glyph typed, a switch turned or a page shown makes more.
inline int DifferingColumns(const SImage& a, const SImage& b, const SArea& area)
{
    int columns = 0;
    for (int x = area.left; x < area.left + area.width; ++x)
        columns += !AreAlike(a, b, x, area.top, 1, area.height);
    return columns;
}
inline constexpr int kCaretColumns = 4;

// The same but for a caret (blinking, by the clock, or moved).
inline bool MostlyAlike(const SImage& a, const SImage& b, const SArea& area)
{
    return a.width == b.width && a.height == b.height && DifferingColumns(a, b, area) <= kCaretColumns;
}

// More has changed in the area than a caret's blink: what a click or a key does.
inline bool ChangedBeyondACaret(const SImage& now, const SImage& before, const SArea& area)
{
    return now.width != before.width || now.height != before.height || DifferingColumns(now, before, area) > kCaretColumns;
}

// The top left corner of the "Bands" field: the first place in the top bar, row by row, where most
// of the menu field's picture is drawn (its text covers the rest).
inline bool LocateBandsField(const SImage& picture, const SStrip& field, int& left, int& top)
{
    const int topBarHeight = 60;
    for (top = 0; top < topBarHeight && top + field.FrameHeight() <= picture.height; ++top)
        for (left = 0; left + field.image.width <= picture.width; ++left)
            if (IsMostlyDrawnAt(picture, field, left, top, 0.75))
                return true;
    return false;
}

// The text of the first element of that name inside an XML text (a global settings file), "" for
// none.
inline std::string ElementText(const std::string& text, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const size_t start = text.find(open);
    const size_t end = start == std::string::npos ? start : text.find("</" + name + ">", start);
    return end == std::string::npos ? "" : text.substr(start + open.size(), end - start - open.size());
}

// The frame a gain knob shows at a value: one per decibel from -60 dB.
inline int GainFrame(double decibels)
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

    // The host removes the editor's view, as when its window closes: the editor closes.
    void CloseEditor()
    {
        if (editor != nullptr)
            editor->SetViewContainer(nullptr);
    }

    ~CHostedEditor() override
    {
        CloseEditor();
        editor.reset();
        opened.instance.reset();
        [window close];
        [window release];
    }

    NSWindow* Window() const { return window; }
    // The plug-in's editor object as the editor bridge reaches it (custom data 'igui').
    Zelvo::Audio::Plugin::IPluginGUI* PluginGUI() const
    {
        Zelvo::Audio::Plugin::IPluginGUI* gui = nullptr;
        uint32_t written = 0;
        if (instance == nullptr
            || instance->Effect().GetCustomData(AAX_FourCharCode("igui"), sizeof gui, &gui, &written) != AAX_SUCCESS
            || written != sizeof gui)
            return nullptr;
        return gui;
    }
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
    // The host's automation sets the parameter to a value in its own units.
    void SetByHost(const std::string& identifier, double value)
    {
        const AAX_IParameter* parameter = instance->Effect().FindParameter(identifier.c_str());
        ASSERT_NE(nullptr, parameter) << identifier;
        EXPECT_EQ(AAX_SUCCESS, instance->SetNormalizedValue(identifier.c_str(), parameter->GetNormalizedFromReal(value)));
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

    // Pressed, then released once the press was handled, as a user's finger is slower; the
    // modifier keys held around it.
    void Key(const std::string& name, int modifiers = XTest::eNoModifier)
    {
        ASSERT_TRUE(input.KeyDown(name, modifiers)) << name;
        ASSERT_TRUE(Handled());
        ASSERT_TRUE(input.KeyUp(name, modifiers)) << name;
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

    // Until the editor's window shows the strip's frame (an editor just opened draws itself as the
    // host's loop runs on): the picture read, with the frame's top left in x, y.
    bool UntilShows(const SStrip& strip, int frame, SImage& picture, int& x, int& y)
    {
        return Until([&] { return XTest::CaptureContent(input, editor.Window(), picture) && Locate(picture, strip, frame, x, y); });
    }

private:
    XTest::CXTestInput& input;
    CHostedEditor& editor;
};

// "touch", "set", "release" for the calls on one parameter; another parameter's call as "other".
inline std::vector<std::string> Kinds(const std::vector<TesselHost::SAutomationCall>& calls, const std::string& identifier)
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
inline void ExpectOneGesture(const std::vector<std::string>& kinds, bool changes)
{
    ASSERT_GE(kinds.size(), changes ? 3u : 2u);
    EXPECT_EQ("touch", kinds.front());
    EXPECT_EQ("release", kinds.back());
    for (size_t i = 1; i + 1 < kinds.size(); ++i)
        EXPECT_EQ("set", kinds[i]) << "call " << i;
}

// The frame a crossover knob shows at a split: on a logarithmic scale from 20 Hz to 22 kHz.
inline int SplitFrame(double hertz)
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
inline void PrintTo(const SVariant& variant, std::ostream* stream)
{
    *stream << variant.name;
}

inline const SVariant kVariants[] = {
    {"Mono", TESSEL_MONO_BUNDLE, "knob_gain.png", "B1 Gain"},
    {"Dual", TESSEL_DUAL_BUNDLE, "knob_small_bipolar.png", "B1 Gain Ch1"},
    {"Stereo", TESSEL_STEREO_BUNDLE, "knob_gain.png", "B1 Gain"},
};

// Whether the application shows a menu, drawn on the screen.
inline bool IsMenuDrawn(XTest::CXTestInput& input)
{
    NSMenu* menu = XTest::ShownMenu();
    return menu != nil && XTest::IsDrawn(input, [[menu menuRepresentation] window]);
}

// Clicks the first item of the menu the application shows for which chosen answers true: the
// press and the release together, as the menu follows the button from the press on. False while
// no menu is drawn on the screen or none of its items is the one. For a CAttemptWhileBusy while
// the application tracks the menu.
inline bool ClickShownMenuItem(XTest::CXTestInput& input, const std::function<bool(NSMenuItem*)>& chosen)
{
    NSMenu* menu = XTest::ShownMenu();
    int item = 0;
    while (menu != nil && item < [menu numberOfItems] && !chosen([menu itemAtIndex:item]))
        ++item;
    int rootX = 0;
    int rootY = 0;
    if (!IsMenuDrawn(input) || !XTest::MenuItemToRoot(menu, item, rootX, rootY))
        return false;
    input.MoveTo(rootX, rootY);
    input.Press(XTest::eLeftButton);
    input.Release(XTest::eLeftButton);
    input.Sync();
    return true;
}

// Waits (a minute at most) until the condition holds, looking every few milliseconds but resting at
// least as long as a look took: a look that reads the screen takes milliseconds of a processor that
// the program under test needs, on a machine of two cores.
inline bool WaitFor(const std::function<bool()>& condition)
{
    typedef std::chrono::steady_clock CClock;
    const CClock::time_point end = CClock::now() + std::chrono::milliseconds(kMinuteMs);
    for (;;)
    {
        const CClock::time_point looked = CClock::now();
        if (condition())
            return true;
        const CClock::time_point now = CClock::now();
        if (now >= end)
            return false;
        const long lookMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now - looked).count());
        poll(nullptr, 0, static_cast<int>(std::max(5L, std::min(lookMs, 100L))));
    }
}

// Waits (a minute at most) until the top-level window looks drawn where the screen shows it now,
// the same on two pictures running: a user acts on a window once it has been drawn (the program
// takes its input by then; a click that comes sooner may find nothing under it yet). The last
// picture in picture; false when the window is gone or never looks drawn.
inline bool WaitUntilDrawn(const XTest::CXTestInput& input, unsigned long window, SImage& picture)
{
    SImage again;
    return WaitFor([&] {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        return input.GetGeometry(window, left, top, width, height) && input.Capture(left, top, width, height, picture)
               && LooksDrawn(picture) && input.Capture(left, top, width, height, again) && again.rgba == picture.rgba;
    });
}
inline bool WaitUntilDrawn(const XTest::CXTestInput& input, unsigned long window)
{
    SImage picture;
    return WaitUntilDrawn(input, window, picture);
}

// A test of editors opened in this process: a display with the test extension, the application
// launched, an autorelease pool around the test. Base is ::testing::Test or a parameterised test.
template <class Base>
class TInProcessEditorTest : public Base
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

// A test of each deliverable's editor in a user's hands, one run per variant.
using CEditorVariantTest = TInProcessEditorTest<::testing::TestWithParam<SVariant>>;

// Where a top-level window of the screen is.
struct SPlace
{
    unsigned long window = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Waits (a minute at most) until a window shown at that place of the screen looks as it does once
// its program has drawn it (LooksDrawn), the same twice over: a user acts on
// what has been drawn, and the program has the window ready for the keyboard by then (keys that
// come sooner may go to the window below). The picture is the window as drawn.
inline bool WaitUntilDrawn(const XTest::CXTestInput& input, const SPlace& window, SImage& picture)
{
    SImage again;
    const auto capture = [&](SImage& image) { return input.Capture(window.left, window.top, window.width, window.height, image); };
    return WaitFor([&] { return capture(picture) && LooksDrawn(picture) && capture(again) && again.rgba == picture.rgba; });
}

// Waits (a minute at most) until the window shows what the condition asks for, twice in a row:
// its program has drawn it and is done drawing it. The last picture in picture.
inline bool WaitForPicture(const XTest::CXTestInput& input, const SPlace& window, SImage& picture,
                           const std::function<bool(const SImage&)>& shows)
{
    SImage again;
    const auto capture = [&](SImage& image) { return input.Capture(window.left, window.top, window.width, window.height, image); };
    return WaitFor([&] { return capture(picture) && shows(picture) && capture(again) && again.rgba == picture.rgba; });
}

// A factory preset of a bundle (by its index in the bank) as a preset file, as that bundle's editor
// saves it; false when the bank holds none of that index.
inline bool WriteFactoryPreset(int index, const std::string& path, const std::string& bundle = TESSEL_MONO_BUNDLE)
{
    std::ifstream bank(bundle + " data/Presets/factory.presets");
    const std::string text((std::istreambuf_iterator<char>(bank)), std::istreambuf_iterator<char>());
    const std::string open = "<Preset" + std::to_string(index) + ">";
    const size_t begin = text.find(open);
    const size_t end = text.find("</Preset" + std::to_string(index) + ">");
    if (begin == std::string::npos || end == std::string::npos)
        return false;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream preset(path);
    preset << "<Preset>" << text.substr(begin + open.size(), end - begin - open.size()) << "</Preset>";
    return static_cast<bool>(preset);
}

// A test of tessel-host editor runs: a display with the test extension, GNUstep's servers that the
// runs share with the program, a scratch folder for their output.
class CHostEditorTest : public ::testing::Test
{
protected:
    // Where the window is; false when it is gone.
    bool Find(unsigned long window, SPlace& place) const
    {
        place.window = window;
        return window != 0 && input.GetGeometry(window, place.left, place.top, place.width, place.height);
    }

    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::HasDisplay()) << "no display";
        ASSERT_TRUE(input.IsAvailable()) << "the display has no XTest extension";
        ASSERT_TRUE(CocoaTest::StartGNUstepServers()) << "GNUstep's servers did not start";
    }

    XTest::CXTestInput input;
    CScratchFolder scratch;
};

// The automation calls a host's run printed, one a line: the touches and the releases counted,
// and the last call of any kind.
struct SPrintedCalls
{
    int touches = 0;
    int releases = 0;
    std::string lastCall;

    explicit SPrintedCalls(const std::string& out)
    {
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
        {
            const bool touch = line.rfind("  touch P", 0) == 0;
            const bool release = line.rfind("  release P", 0) == 0;
            touches += touch;
            releases += release;
            if (touch || release || line.rfind("  set P", 0) == 0)
                lastCall = line;
        }
    }
};

// The automation calls tessel-host printed, each as "touch B2 Gain", "set B2 Gain +19.7" (the
// value's text) or "release B2 Gain".
inline std::vector<std::string> PrintedCalls(const std::string& out)
{
    std::vector<std::string> calls;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        for (const std::string kind : {"touch", "set", "release"})
        {
            if (line.rfind("  " + kind + " P", 0) != 0)
                continue;
            const size_t open = line.find('"');
            const size_t close = line.find('"', open + 1);
            if (close == std::string::npos)
                continue;
            std::string call = kind + " " + line.substr(open + 1, close - open - 1);
            const size_t text = line.find("(\"", close);
            if (kind == "set" && text != std::string::npos)
                call += " " + line.substr(text + 2, line.find("\")", text) - text - 2);
            calls.push_back(call);
        }
    return calls;
}

// tessel-host editor on a bundle (the Mono one unless said), its window found on the display.
class CRunningHost
{
public:
    // environment: "NAME=VALUE" entries that replace or add to this process's own; options follow
    // the bundle on the command line ("-p", "B2 Gain=18.7").
    CRunningHost(XTest::CXTestInput& input, const CScratchFolder& scratch, const std::string& name,
                 const std::string& bundle = TESSEL_MONO_BUNDLE, const std::vector<std::string>& environment = {},
                 const std::vector<std::string>& options = {})
        : input(input), out(scratch / (name + ".out")), err(scratch / (name + ".err")), bundle(bundle),
          process(Arguments(bundle, options), scratch, name, std::string(), environment)
    {
    }

    // Waits (a minute at most) until the editor's window is on the screen, the program takes input
    // (it said so) and the editor is drawn (its menu button shows): a user acts on it from then on.
    // Its own window: another run's editor, of the same title, may be on the screen already.
    bool WaitForWindow()
    {
        SStrip menuButton;
        int x = 0;
        int y = 0;
        return WaitFor([this] {
            window = 0;
            for (unsigned long shown : input.ShownWindowsOf(ProcessName()))
                if (window == 0 && input.GetTitle(shown).rfind("TesselMixer", 0) == 0)
                    window = shown;
            return window != 0 && Output().find("until its window is closed") != std::string::npos;
        }) && LoadStrip(bundle, "action_menu.png", 1, menuButton) && WaitForStrip(menuButton, 0, x, y);
    }
    // Waits (a minute at most) until the window shows the strip's frame: the centre of the
    // leftmost place it is drawn, in root coordinates (where the window is then: a window manager
    // may move it meanwhile).
    bool WaitForStrip(const SStrip& strip, int frame, int& rootX, int& rootY)
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        SImage picture;
        int x = 0;
        int y = 0;
        if (!WaitFor([&] {
                return input.GetGeometry(window, left, top, width, height) && input.Capture(left, top, width, height, picture)
                       && Locate(picture, strip, frame, x, y);
            }))
            return false;
        rootX = left + x + strip.image.width / 2;
        rootY = top + y + strip.FrameHeight() / 2;
        return true;
    }
    std::string Output() const { return ReadText(out); }
    // Closes the window as a window manager does and waits for the program to end.
    SRun CloseAndWait()
    {
        input.RequestClose(window);
        return process.Wait();
    }
    // What it wrote to its standard error stream so far.
    std::string Errors() const { return ReadText(err); }
    // The name GNUstep gives the program's windows (their WM_CLASS instance).
    std::string ProcessName() const { return "tessel-host-" + std::to_string(process.Id()); }
    bool WaitForOutput(const std::string& text)
    {
        return WaitFor([&] { return Output().find(text) != std::string::npos; });
    }

    XTest::CXTestInput& input;
    std::string out;
    std::string err;
    std::string bundle;
    CHostProcess process;
    unsigned long window = 0;

private:
    static std::vector<std::string> Arguments(const std::string& bundle, const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments = {"editor", bundle};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    }
};

} // namespace HostTest
