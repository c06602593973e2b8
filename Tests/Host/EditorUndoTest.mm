// Undo and Redo in a user's hands: tessel-host editor run in a process of its own, on a display of
// the program's own, with real input through the X server (XTest): clicks on the bands' Solo and on
// Exclusive Solo ("S1" in the top bar), Control-Z and Shift-Control-Z, a factory preset chosen
// from the editor's menu. After each step, what the host heard (the gestures of each parameter, as
// it printed them) and what the screen shows (the Solo buttons and the switch). A step that sends
// nothing is followed by a press on a gain knob, whose touch and release alone the host must hear.
//   - Each deliverable: with Exclusive Solo on, bands 1, 2 and 3 soloed one after the other (each
//     releases the one before); each undo brings back the band soloed before, down to none, then
//     Exclusive Solo off; Redo replays them in order.
//   - Mono: Exclusive Solo switched off between two solos is a step of its own, taken back between
//     them.
//   - Mono: "Neutral" chosen on a fresh editor changes nothing and adds no step: Undo and Redo do
//     nothing, and a step undone before it can still be redone.
// The pictures go to EditorUndo/<session>-<step>-<what>.png in the build folder.

#include "EditorSession.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace EditorUndoTests {

namespace {

using namespace HostTest;
using XTest::SImage;

// The calls the host received on each parameter, in order: "touch", "set On", "release".
typedef std::map<std::string, std::vector<std::string>> CGestures;

const char* const kSolos[] = {"B1 Solo", "B2 Solo", "B3 Solo"};

// One gesture that switches the solo on or off.
CGestures::value_type Switched(const char* solo, bool on)
{
    return {solo, {"touch", on ? "set On" : "set Off", "release"}};
}

// The printed calls grouped by the solos they are on; any other call under "other".
CGestures ByParameter(const std::vector<std::string>& calls)
{
    CGestures gestures;
    for (const std::string& call : calls)
    {
        bool known = false;
        for (const char* solo : kSolos)
            for (const std::string kind : {"touch", "set", "release"})
            {
                const std::string prefix = kind + " " + solo;
                if (known || call.compare(0, prefix.size(), prefix) != 0)
                    continue;
                if (call.size() == prefix.size())
                    gestures[solo].push_back(kind);
                else if (call[prefix.size()] == ' ')
                    gestures[solo].push_back(kind + call.substr(prefix.size()));
                else
                    continue;
                known = true;
            }
        if (!known)
            gestures["other"].push_back(call);
    }
    return gestures;
}

// A user's step: a click on a band's Solo (1 to 3) or on Exclusive Solo, or a key of the history.
enum EAction
{
    eSolo1 = 1,
    eSolo2,
    eSolo3,
    eExclusive,
    eUndo,
    eRedo,
};

// The step, what the host hears of it, and what the screen shows after it: "E" or "-" for Exclusive
// Solo, then 1 or 0 for the Solo of bands 1 to 3 ("E010").
struct SStep
{
    EAction action;
    CGestures heard;
    const char* shown;
};

class HostEditorUndo : public CHostEditorTest
{
protected:
    static std::string Pictures() { return std::string(TESSEL_TEST_OUTPUT) + "/EditorUndo"; }

    // The editor of the bundle, the window holding the keyboard (a window manager's part); the
    // places of the first three bands' Solo and of the switch found on the screen.
    void Start(const std::string& name, const SVariant& variant)
    {
        session = name;
        std::error_code ignored;
        fs::create_directories(Pictures(), ignored);
        ASSERT_TRUE(LoadStrip(variant.bundle, "button_solo.png", 2, solo));
        ASSERT_TRUE(LoadStrip(variant.bundle, "button_exclusive_solo.png", 2, exclusive));
        ASSERT_TRUE(LoadStrip(variant.bundle, variant.knobStrip, 121, knob));
        ASSERT_TRUE(LoadStrip(variant.bundle, "action_undo.png", 1, undo));
        ASSERT_TRUE(LoadStrip(variant.bundle, "action_redo.png", 1, redo));
        host = std::make_unique<CRunningHost>(input, scratch, name, variant.bundle);
        ASSERT_TRUE(host->WaitForWindow()) << host->Output();
        ASSERT_TRUE(input.GetGeometry(host->window, left, top, width, height));
        input.Focus(host->window);

        // Band 1's Solo is the leftmost; those of bands 2 and 3 follow it on its row.
        ASSERT_TRUE(WaitFor([&] { return Capture() && Locate(picture, solo, 0, soloX[0], soloY); })) << "band 1's Solo";
        for (int b = 1; b < 3; ++b)
            ASSERT_TRUE(FindNextOnRow(solo, 0, soloX[b - 1], soloY, soloX[b])) << "band " << b + 1 << "'s Solo";
        ASSERT_TRUE(Locate(picture, exclusive, 0, exclusiveX, exclusiveY)) << "the Exclusive Solo switch";
        // Band 1's first gain knob, and the next one of its kind on its row: band 1's second
        // channel's in Dual, band 2's in the others.
        ASSERT_TRUE(Locate(picture, knob, GainFrame(0.0), knobX[0], knobY)) << "band 1's gain knob";
        ASSERT_TRUE(FindNextOnRow(knob, GainFrame(0.0), knobX[0], knobY, knobX[1])) << "a second gain knob";
        gains[0] = variant.gain;
        gains[1] = variant.gain;
        const size_t channel = gains[1].find(" Ch1");
        if (channel != std::string::npos)
            gains[1][channel + 3] = '2';
        else
            gains[1][1] = '2';
        Look("start", "-000");
    }

    bool Capture() { return input.Capture(left, top, width, height, picture); }

    // The left of the next place right of the one at x where the picture shows the frame, on the
    // same row.
    bool FindNextOnRow(const SStrip& strip, int frame, int x, int y, int& next) const
    {
        for (next = x + strip.image.width; next + strip.image.width <= picture.width; ++next)
            if (IsDrawnAt(picture, strip, frame, next, y))
                return true;
        return false;
    }

    // In two moves, as a hand makes several (GNUstep takes the first move after a tooltip came up
    // to put the tooltip away).
    void PointAt(int x, int y)
    {
        input.MoveTo(left + x + 1, top + y);
        input.MoveTo(left + x, top + y);
        input.Sync();
    }

    void Click(const SStrip& strip, int x, int y)
    {
        PointAt(x + strip.image.width / 2, y + strip.FrameHeight() / 2);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
    }

    void Act(EAction action)
    {
        switch (action)
        {
        case eSolo1:
        case eSolo2:
        case eSolo3:
            Click(solo, soloX[action - eSolo1], soloY);
            break;
        case eExclusive:
            Click(exclusive, exclusiveX, exclusiveY);
            break;
        case eUndo:
        case eRedo:
            EXPECT_TRUE(input.Key("z", action == eUndo ? XTest::eControl : XTest::eControl | XTest::eShift));
            input.Sync();
            break;
        }
    }

    // The calls the host printed since the last ones expected, once there are as many as expected:
    // exactly those. Calls a step should not have sent show here, or at the next step that sends
    // something (the X server delivers input in order).
    void ExpectHeard(const CGestures& expected, const std::string& what)
    {
        size_t count = 0;
        for (const auto& gestures : expected)
            count += gestures.second.size();
        std::vector<std::string> calls;
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<std::string> all = PrintedCalls(host->Output());
            calls.assign(all.begin() + std::min(seen, all.size()), all.end());
            return calls.size() >= count;
        })) << what << ": " << host->Output();
        EXPECT_EQ(expected, ByParameter(calls)) << what;
        seen += calls.size();
    }

    // A press on a gain knob and its release, which change nothing: the host hears the touch and
    // the release alone. After a step that sends nothing, whatever that step sent shows here as
    // calls too many (the X server delivers input in order). Two knobs take turns, so that two
    // presses in a row make no double click, which opens the value dialog.
    void ExpectNothingHeardBefore(const std::string& what)
    {
        const int k = probes++ % 2;
        Click(knob, knobX[k], knobY);
        ExpectHeard({{"other", {"touch " + gains[k], "release " + gains[k]}}}, what + ": then a press on " + gains[k]);
    }

    // Whether the picture shows the solos and the switch in their states.
    bool Shows(const std::string& state) const
    {
        for (int b = 0; b < 3; ++b)
            if (!IsDrawnAt(picture, solo, state[static_cast<size_t>(b) + 1] == '1' ? 1 : 0, soloX[b], soloY))
                return false;
        return IsDrawnAt(picture, exclusive, state[0] == 'E' ? 1 : 0, exclusiveX, exclusiveY);
    }

    // The editor once it shows the state, kept as a picture; the pointer rests on the background
    // meanwhile, so that no tooltip lies over what is read.
    void Look(const std::string& what, const std::string& state)
    {
        SCOPED_TRACE(what);
        PointAt(kBackgroundX, kBackgroundY);
        EXPECT_TRUE(WaitFor([&] { return Capture() && Shows(state); })) << "the editor does not show " << state;
        EXPECT_TRUE(XTest::WritePNG(picture, Pictures() + "/" + session + "-" + std::to_string(step++) + "-" + what + ".png"));
    }

    void Play(const std::vector<SStep>& steps)
    {
        static const char* const names[] = {"", "solo-1", "solo-2", "solo-3", "exclusive", "undo", "redo"};
        for (const SStep& s : steps)
        {
            const std::string what = names[s.action];
            Act(s.action);
            ExpectHeard(s.heard, what);
            Look(what, s.shown);
            if (s.heard.empty())
                ExpectNothingHeardBefore(what);
        }
    }

    // Chooses the first factory preset, "Neutral", in the menu a right click on the editor's
    // background opens; returns once the menu is off the screen.
    void ChooseNeutral()
    {
        const auto windowOver = [&](const std::vector<unsigned long>& below, SPlace& place) {
            return WaitFor([&] {
                       const unsigned long window = input.TopmostShownWindow();
                       return std::find(below.begin(), below.end(), window) == below.end() && Find(window, place);
                   })
                   && WaitUntilDrawn(input, place.window);
        };
        PointAt(kBackgroundX, kBackgroundY);
        input.Press(XTest::eRightButton);
        input.Release(XTest::eRightButton);
        input.Sync();
        SPlace menu;
        ASSERT_TRUE(windowOver({host->window}, menu)) << "no menu";
        // Resting on the first item, "Factory Presets", opens the presets beside it.
        input.MoveTo(menu.left + 20, menu.top + 10);
        input.Sync();
        SPlace presets;
        ASSERT_TRUE(windowOver({host->window, menu.window}, presets)) << "no factory presets";
        input.MoveTo(presets.left + 20, presets.top + 10);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
        EXPECT_TRUE(WaitFor([&] { return !input.IsShown(menu.window) && !input.IsShown(presets.window); }))
            << "the menu stays on the screen";
    }

    void Close()
    {
        const SRun run = host->CloseAndWait();
        EXPECT_EQ(0, run.status) << run.err;
    }

    std::unique_ptr<CRunningHost> host;
    std::string session;
    // The gains of the two knobs, as the host names them ("B1 Gain").
    std::string gains[2];
    int probes = 0;
    SStrip solo;
    SStrip exclusive;
    SStrip knob;
    SStrip undo;
    SStrip redo;
    SImage picture;
    int knobX[2] = {};
    int knobY = 0;
    int soloX[3] = {};
    int soloY = 0;
    int exclusiveX = 0;
    int exclusiveY = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    size_t seen = 0;
    int step = 0;
};

const CGestures kNothing;

class HostEditorUndoOfEachVariant : public HostEditorUndo, public ::testing::WithParamInterface<SVariant>
{
};

// Each solo of the exclusive group is one step with the solo it released: Control-Z brings back the
// band soloed before, one at a time, down to none, then takes Exclusive Solo back;
// Shift-Control-Z replays the steps in order. Each step sends the host the gestures of the solos
// it changes, nothing for the others; one with nothing to take back sends nothing.
TEST_P(HostEditorUndoOfEachVariant, EachSoloOfTheExclusiveGroupIsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(Start(std::string(GetParam().name) + "-exclusive", GetParam()));
    Play({
        {eExclusive, kNothing, "E000"},
        {eSolo1, {Switched("B1 Solo", true)}, "E100"},
        {eSolo2, {Switched("B1 Solo", false), Switched("B2 Solo", true)}, "E010"},
        {eSolo3, {Switched("B2 Solo", false), Switched("B3 Solo", true)}, "E001"},
        {eUndo, {Switched("B2 Solo", true), Switched("B3 Solo", false)}, "E010"},
        {eUndo, {Switched("B1 Solo", true), Switched("B2 Solo", false)}, "E100"},
        {eUndo, {Switched("B1 Solo", false)}, "E000"},
        {eUndo, kNothing, "-000"},
        {eUndo, kNothing, "-000"},
        {eRedo, kNothing, "E000"},
        {eRedo, {Switched("B1 Solo", true)}, "E100"},
        {eRedo, {Switched("B1 Solo", false), Switched("B2 Solo", true)}, "E010"},
        {eRedo, {Switched("B2 Solo", false), Switched("B3 Solo", true)}, "E001"},
        {eRedo, kNothing, "E001"},
        {eSolo1, {Switched("B1 Solo", true), Switched("B3 Solo", false)}, "E100"},
    });
    Close();
}

INSTANTIATE_TEST_SUITE_P(Variants, HostEditorUndoOfEachVariant, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<SVariant>& info) { return std::string(info.param.name); });

// Exclusive Solo switched off between two solos is a step of its own: Control-Z takes back the
// last solo, then the switch (the solo it left stays), then the solo before it; Shift-Control-Z
// replays them.
TEST_F(HostEditorUndo, TheExclusiveSoloSwitchIsAStepOfItsOwnBetweenTheSolos)
{
    ASSERT_NO_FATAL_FAILURE(Start("switch", kVariants[0]));
    Play({
        {eExclusive, kNothing, "E000"},
        {eSolo1, {Switched("B1 Solo", true)}, "E100"},
        {eSolo2, {Switched("B1 Solo", false), Switched("B2 Solo", true)}, "E010"},
        {eExclusive, kNothing, "-010"},
        {eSolo3, {Switched("B3 Solo", true)}, "-011"},
        {eUndo, {Switched("B3 Solo", false)}, "-010"},
        {eUndo, kNothing, "E010"},
        {eUndo, {Switched("B1 Solo", true), Switched("B2 Solo", false)}, "E100"},
        {eUndo, {Switched("B1 Solo", false)}, "E000"},
        {eUndo, kNothing, "-000"},
        {eRedo, kNothing, "E000"},
        {eRedo, {Switched("B1 Solo", true)}, "E100"},
        {eRedo, {Switched("B1 Solo", false), Switched("B2 Solo", true)}, "E010"},
        {eRedo, kNothing, "-010"},
        {eRedo, {Switched("B3 Solo", true)}, "-011"},
    });
    Close();
}

// "Neutral" (the first factory preset) on a fresh editor sets nothing: it adds no step, so Undo
// and Redo stay as they were, unavailable (drawn as such), and do nothing.
TEST_F(HostEditorUndo, AFactoryPresetThatChangesNothingOnAFreshEditorAddsNoStep)
{
    ASSERT_NO_FATAL_FAILURE(Start("neutral-fresh", kVariants[0]));
    int x = 0;
    int y = 0;
    EXPECT_FALSE(Locate(picture, undo, 0, x, y) || Locate(picture, redo, 0, x, y)) << "Undo or Redo available at the start";
    ChooseNeutral();
    ExpectNothingHeardBefore("neutral");
    Look("neutral", "-000");
    EXPECT_FALSE(Locate(picture, undo, 0, x, y) || Locate(picture, redo, 0, x, y)) << "Undo or Redo available after Neutral";
    Play({
        {eUndo, kNothing, "-000"},
        {eRedo, kNothing, "-000"},
        {eSolo1, {Switched("B1 Solo", true)}, "-100"},
    });
    // The step the solo made is drawn as available.
    EXPECT_TRUE(WaitFor([&] { return Capture() && Locate(picture, undo, 0, x, y); })) << "no Undo after the solo";
    Close();
}

// A solo undone, then "Neutral", which sets nothing more: the solo can still be redone. With the
// solo back, "Neutral" changes something, and that is a step.
TEST_F(HostEditorUndo, AFactoryPresetThatChangesNothingKeepsTheStepsToRedo)
{
    ASSERT_NO_FATAL_FAILURE(Start("neutral-redo", kVariants[0]));
    Play({
        {eSolo1, {Switched("B1 Solo", true)}, "-100"},
        {eUndo, {Switched("B1 Solo", false)}, "-000"},
    });
    ChooseNeutral();
    ExpectNothingHeardBefore("neutral");
    Play({{eRedo, {Switched("B1 Solo", true)}, "-100"}});
    ChooseNeutral();
    ExpectHeard({Switched("B1 Solo", false)}, "neutral with a solo");
    Look("neutral-with-a-solo", "-000");
    Play({{eUndo, {Switched("B1 Solo", true)}, "-100"}});
    Close();
}

} // namespace

} // namespace EditorUndoTests
