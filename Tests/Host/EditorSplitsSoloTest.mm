// The crossover splits and the bands' solos in a user's hands: real mouse input through the X
// server (XTest) on each deliverable's editor, opened in this process as a host opens it, on a
// display of the program's own. One session per deliverable:
//   - splits: a crossover knob stops only at the splits in use. With four bands 3|4 goes past the
//     veiled 4|5; with two bands 1|2 goes past the veiled 2|3. When "Bands" then brings 2|3 into
//     use below 1|2, both headings read "out of order" in amber, and 2|3 dragged up moves up (no
//     jump) and puts the splits back in order, which clears them;
//   - solos: two bands soloed, then Exclusive Solo ("S1" in the top bar) keeps the lower one; with
//     it on, soloing a third band releases the one soloed; Undo and Redo step back and forth. Each
//     step reaches the host as exactly the gestures of the solos that change, nothing for those
//     that do not.
// The pictures go to EditorSplitsSolo/<Variant>-<step>.png in the build folder.

#include "EditorSession.h"

#include <map>
#include <string>
#include <vector>

namespace EditorSplitsSoloTests {

namespace {

using namespace HostTest;
using XTest::SImage;

// The calls the host received, as the kinds of calls per parameter ("touch", "set", "release").
typedef std::map<std::string, std::vector<std::string>> CGestures;

CGestures ByParameter(const std::vector<TesselHost::SAutomationCall>& calls)
{
    CGestures gestures;
    for (const TesselHost::SAutomationCall& call : calls)
        gestures[call.identifier].push_back(call.kind == TesselHost::SAutomationCall::Touch     ? "touch"
                                            : call.kind == TesselHost::SAutomationCall::Release ? "release"
                                                                                                 : "set");
    return gestures;
}

const std::vector<std::string> kOneGesture = {"touch", "set", "release"};

// Whether the rectangle holds the amber text of a heading that reads "out of order" (#F0A030,
// small and smoothed over the dark panel: pixels of its hue, bright enough not to be veiled).
bool ShowsAmber(const SImage& picture, int left, int top, int width, int height)
{
    int amber = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, picture.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, picture.width); ++x)
        {
            const int red = picture.At(x, y)[0];
            const int green = picture.At(x, y)[1];
            const int blue = picture.At(x, y)[2];
            amber += red >= 90 && red - blue >= 50 && red > green && green >= blue;
        }
    return amber >= 20;
}

class EditorSplitsSoloTest : public CEditorVariantTest
{
};

TEST_P(EditorSplitsSoloTest, ASessionOfSplitsAndSolos)
{
    const SVariant& variant = GetParam();
    CHostedEditor editor;
    std::string error;
    ASSERT_TRUE(editor.Open(variant.bundle, error)) << error;
    CUser user(input, editor);
    ASSERT_TRUE(user.Handled());

    const std::string pictures = std::string(TESSEL_TEST_OUTPUT) + "/EditorSplitsSolo";
    std::error_code ignored;
    fs::create_directories(pictures, ignored);
    SImage picture;
    int step = 0;
    // The window as the screen shows it once the condition holds on it (a minute at most): the
    // editor draws a step in its own time, later on a busy machine. The pointer leaves the
    // controls first, so that no tooltip covers a neighbour.
    const auto look = [&](const std::string& what, const std::function<bool()>& shows) {
        SCOPED_TRACE(what);
        user.MoveTo(2, 2);
        EXPECT_TRUE(user.Until([&] { return XTest::CaptureContent(input, editor.Window(), picture) && shows(); }))
            << "the editor does not show it";
        EXPECT_TRUE(XTest::WritePNG(picture, pictures + "/" + variant.name + "-" + std::to_string(step++) + "-" + what + ".png"));
    };
    const auto always = [] { return true; };

    // --- Splits ----------------------------------------------------------------------------------
    SStrip knob;
    ASSERT_TRUE(LoadStrip(variant.bundle, "knob_small.png", 121, knob));
    std::string splits[4];
    for (int k = 1; k <= 4; ++k)
    {
        splits[k - 1] = editor.Identifier("Freq " + std::to_string(k) + "-" + std::to_string(k + 1));
        ASSERT_FALSE(splits[k - 1].empty()) << "split " << k;
    }
    const std::string bands = editor.Identifier("Bands");
    ASSERT_FALSE(bands.empty());
    ASSERT_EQ(4.0, editor.Value(bands));
    // The knobs of 1|2, 2|3 and 3|4, in use with four bands; each heading is above its knob and
    // the value to the knob's right.
    int knobX[3];
    int knobY[3];
    look("start", [&] { return Locate(picture, knob, SplitFrame(editor.Value(splits[0])), knobX[0], knobY[0]); });
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(Locate(picture, knob, SplitFrame(editor.Value(splits[k])), knobX[k], knobY[k])) << "the knob of split " << k + 1;
    const int centre = knob.image.width / 2;
    const auto heading = [&](int k) {
        return ShowsAmber(picture, knobX[k] - 10, knobY[k] - 24, 120, 24);
    };
    EXPECT_FALSE(heading(0) || heading(1) || heading(2)) << "a heading reads out of order at the start";

    // Four bands: 3|4, the last split in use, goes past the veiled 4|5.
    const double veiledHz = editor.Value(splits[3]);
    editor.TakeCalls();
    user.Drag(knobX[2] + centre, knobY[2] + centre, 0, -200);
    ExpectOneGesture(Kinds(editor.TakeCalls(), splits[2]), true);
    EXPECT_GT(editor.Value(splits[2]), veiledHz) << "3|4 stopped at the veiled 4|5";
    EXPECT_EQ(veiledHz, editor.Value(splits[3])) << "4|5 moved";
    look("four-bands-past-veiled", [&] { return IsDrawnAt(picture, knob, SplitFrame(editor.Value(splits[2])), knobX[2], knobY[2]); });
    EXPECT_FALSE(heading(2)) << "3|4 reads out of order above a veiled split";

    // Two bands: 1|2 goes past the veiled 2|3.
    editor.SetByHost(bands, 2.0);
    const double secondHz = editor.Value(splits[1]);
    // Veiled: the knob of 2|3 no longer shows plainly.
    look("two-bands", [&] { return !IsDrawnAt(picture, knob, SplitFrame(secondHz), knobX[1], knobY[1]); });
    editor.TakeCalls();
    user.Drag(knobX[0] + centre, knobY[0] + centre, 0, -120);
    ExpectOneGesture(Kinds(editor.TakeCalls(), splits[0]), true);
    const double firstHz = editor.Value(splits[0]);
    EXPECT_GT(firstHz, secondHz) << "1|2 stopped at the veiled 2|3";
    EXPECT_LT(firstHz, 22000.0);
    EXPECT_EQ(secondHz, editor.Value(splits[1])) << "2|3 moved";
    look("two-bands-past-veiled", [&] { return IsDrawnAt(picture, knob, SplitFrame(firstHz), knobX[0], knobY[0]); });
    EXPECT_FALSE(heading(0)) << "1|2 reads out of order above a veiled split";

    // Three bands: 2|3 comes into use below 1|2, and both headings say so.
    editor.SetByHost(bands, 3.0);
    look("three-bands-out-of-order", [&] {
        return IsDrawnAt(picture, knob, SplitFrame(secondHz), knobX[1], knobY[1]) && heading(0) && heading(1);
    });
    EXPECT_TRUE(heading(0)) << "1|2 does not read out of order";
    EXPECT_TRUE(heading(1)) << "2|3 does not read out of order";

    // 2|3 dragged up a little moves up a little, no jump; dragged further it passes 1|2 into
    // order (nothing in use above it holds it), which clears both headings.
    editor.TakeCalls();
    user.Drag(knobX[1] + centre, knobY[1] + centre, 0, -10);
    ExpectOneGesture(Kinds(editor.TakeCalls(), splits[1]), true);
    const double nudgedHz = editor.Value(splits[1]);
    EXPECT_GT(nudgedHz, secondHz);
    EXPECT_LT(nudgedHz, firstHz) << "2|3 jumped";
    EXPECT_EQ(firstHz, editor.Value(splits[0])) << "1|2 moved";
    user.Drag(knobX[1] + centre, knobY[1] + centre + 6, 0, -120);
    ExpectOneGesture(Kinds(editor.TakeCalls(), splits[1]), true);
    EXPECT_GT(editor.Value(splits[1]), firstHz);
    look("three-bands-in-order", [&] { return !heading(0) && !heading(1); });
    EXPECT_FALSE(heading(0));
    EXPECT_FALSE(heading(1));

    // --- Solos -----------------------------------------------------------------------------------
    SStrip solo;
    SStrip exclusive;
    SStrip undo;
    SStrip redo;
    ASSERT_TRUE(LoadStrip(variant.bundle, "button_solo.png", 2, solo));
    ASSERT_TRUE(LoadStrip(variant.bundle, "button_exclusive_solo.png", 2, exclusive));
    ASSERT_TRUE(LoadStrip(variant.bundle, "action_undo.png", 1, undo));
    ASSERT_TRUE(LoadStrip(variant.bundle, "action_redo.png", 1, redo));
    std::string solos[3];
    for (int b = 0; b < 3; ++b)
    {
        solos[b] = editor.Identifier("B" + std::to_string(b + 1) + " Solo");
        ASSERT_FALSE(solos[b].empty());
    }
    editor.SetByHost(bands, 4.0);
    look("solos-start", always);
    // Band 1's Solo is the leftmost; those of bands 2 and 3 follow it on its row.
    int soloX[3];
    int soloY = 0;
    ASSERT_TRUE(Locate(picture, solo, 0, soloX[0], soloY)) << "band 1's Solo";
    for (int b = 1; b < 3; ++b)
    {
        soloX[b] = soloX[b - 1] + solo.image.width;
        while (soloX[b] + solo.image.width <= picture.width && !IsDrawnAt(picture, solo, 0, soloX[b], soloY))
            ++soloX[b];
        ASSERT_TRUE(IsDrawnAt(picture, solo, 0, soloX[b], soloY)) << "band " << b + 1 << "'s Solo";
    }
    int exclusiveX = 0;
    int exclusiveY = 0;
    ASSERT_TRUE(Locate(picture, exclusive, 0, exclusiveX, exclusiveY)) << "the Exclusive Solo switch";
    const auto click = [&](const SStrip& strip, int x, int y) {
        user.Click(x + strip.image.width / 2, y + strip.FrameHeight() / 2);
    };
    const auto soloed = [&](const std::string& state) {
        for (int b = 0; b < 3; ++b)
            if (editor.Value(solos[b]) != (state[static_cast<size_t>(b)] == '1' ? 1.0 : 0.0))
                return false;
        return true;
    };
    // The screen shows the solos and the switch in their states.
    const auto drawn = [&](const std::string& state, bool exclusiveOn) {
        for (int b = 0; b < 3; ++b)
            if (!IsDrawnAt(picture, solo, state[static_cast<size_t>(b)] == '1' ? 1 : 0, soloX[b], soloY))
                return false;
        return IsDrawnAt(picture, exclusive, exclusiveOn ? 1 : 0, exclusiveX, exclusiveY);
    };
    // A step, until the host holds the solos in the state; then the gestures it received.
    // The host grants what the model asks for from its own thread as it comes, as it does the
    // editor's requests.
    const auto settle = [&](const std::string& what, const std::string& state, bool exclusiveOn) {
        EXPECT_TRUE(user.Until([&] {
            editor.Grant();
            return soloed(state);
        }))
            << what << ": the solos are " << editor.Value(solos[0]) << editor.Value(solos[1]) << editor.Value(solos[2])
            << ", not " << state;
        look(what, [&] { return drawn(state, exclusiveOn); });
        EXPECT_TRUE(drawn(state, exclusiveOn)) << what;
        return ByParameter(editor.TakeCalls());
    };

    editor.TakeCalls();
    click(solo, soloX[0], soloY);
    EXPECT_EQ((CGestures{{solos[0], kOneGesture}}), settle("solo-1", "100", false));
    click(solo, soloX[1], soloY);
    EXPECT_EQ((CGestures{{solos[1], kOneGesture}}), settle("solo-2", "110", false));

    // Exclusive Solo keeps the lowest band soloed and releases the other: one gesture, on band
    // 2's Solo; nothing for the solos that were off.
    click(exclusive, exclusiveX, exclusiveY);
    EXPECT_EQ((CGestures{{solos[1], kOneGesture}}), settle("exclusive-on", "100", true));

    // With it on, soloing band 3 releases band 1: a gesture on each, nothing else.
    click(solo, soloX[2], soloY);
    EXPECT_EQ((CGestures{{solos[0], kOneGesture}, {solos[2], kOneGesture}}), settle("solo-3", "001", true));

    // Undo and Redo: each sends the gestures of the solos it changes, and the model's group,
    // which sees them change, sends none for the solos that stay off.
    look("undo-shown", always);
    int undoX = 0;
    int undoY = 0;
    int redoX = 0;
    int redoY = 0;
    ASSERT_TRUE(Locate(picture, undo, 0, undoX, undoY)) << "Undo";
    click(undo, undoX, undoY);
    EXPECT_EQ((CGestures{{solos[0], kOneGesture}, {solos[2], kOneGesture}}), settle("undo-solo-3", "100", true));
    look("redo-shown", always);
    ASSERT_TRUE(Locate(picture, redo, 0, redoX, redoY)) << "Redo";
    click(redo, redoX, redoY);
    EXPECT_EQ((CGestures{{solos[0], kOneGesture}, {solos[2], kOneGesture}}), settle("redo-solo-3", "001", true));
    click(undo, undoX, undoY);
    EXPECT_EQ((CGestures{{solos[0], kOneGesture}, {solos[2], kOneGesture}}), settle("undo-solo-3-again", "100", true));
    // Undoing Exclusive Solo gives band 2 its solo back.
    click(undo, undoX, undoY);
    EXPECT_EQ((CGestures{{solos[1], kOneGesture}}), settle("undo-exclusive", "110", false));
    click(redo, redoX, redoY);
    EXPECT_EQ((CGestures{{solos[1], kOneGesture}}), settle("redo-exclusive", "100", true));

    // Last, a solo whose release by the model the host sees: the model has handled every change
    // before it by then, so a gesture it made for nothing would be among these calls.
    click(solo, soloX[1], soloY);
    EXPECT_EQ((CGestures{{solos[0], kOneGesture}, {solos[1], kOneGesture}}), settle("solo-2-exclusive", "010", true));
}

INSTANTIATE_TEST_SUITE_P(Variants, EditorSplitsSoloTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<SVariant>& info) { return std::string(info.param.name); });

} // namespace

} // namespace EditorSplitsSoloTests
