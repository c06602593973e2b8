// tessel-host editor with gestures played for it while nobody watches the display: the menus the
// gestures open (the editor's menu, by a right click on the background; the "Bands" value menu,
// by a click on its field) are dismissed with nothing chosen and noted on the error stream, and
// the command goes on to the next gesture (a drag on band 1's gain knob) and ends. The picture of
// the run is kept as UnattendedMenus.png in the build folder.

#include "EditorSession.h"

#include <sstream>
#include <string>
#include <vector>

namespace EditorUnattendedTests {

namespace {

using namespace HostTest;
using XTest::SImage;

// However busy the machine, a run that has not ended by then hangs on something nobody answers.
const double kRunDeadlineSeconds = 120.0;

// The text from the first line that starts with from up to the next that starts with to (or the
// end): what the host printed for one gesture.
std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const std::string lines = "\n" + text;
    const size_t begin = lines.find("\n" + from);
    if (begin == std::string::npos)
        return std::string();
    const size_t end = lines.find("\n" + to, begin + 1);
    return lines.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
}

std::vector<std::string> Lines(const std::string& text, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind(start, 0) == 0)
            lines.push_back(line.substr(start.size()));
    return lines;
}

class EditorUnattended : public TInProcessEditorTest<::testing::Test>
{
protected:
    void SetUp() override
    {
        TInProcessEditorTest::SetUp();
        ASSERT_TRUE(CocoaTest::StartGNUstepServers()) << "GNUstep's servers did not start";
    }

    CScratchFolder scratch;
};

TEST_F(EditorUnattended, MenusTheGesturesOpenAreDismissedAndTheNextGestureStillReachesTheEditor)
{
    // Where the Mono editor draws the Bands field and band 1's gain knob: its picture on the
    // screen, opened in this process.
    SStrip field;
    SStrip knob;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "menu_field.png", 1, field));
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob));
    SImage before;
    int fieldX = 0;
    int fieldY = 0;
    int knobX = 0;
    int knobY = 0;
    {
        CHostedEditor editor;
        std::string error;
        ASSERT_TRUE(editor.Open(TESSEL_MONO_BUNDLE, error)) << error;
        CUser user(input, editor);
        ASSERT_TRUE(user.Handled());
        user.MoveTo(2, 2);
        ASSERT_TRUE(user.UntilShows(knob, GainFrame(0.0), before, knobX, knobY)) << "band 1's gain knob";
    }
    ASSERT_TRUE(LocateBandsField(before, field, fieldX, fieldY)) << "the Bands field";
    const std::string click = std::to_string(fieldX + field.image.width / 2) + "," + std::to_string(fieldY + field.FrameHeight() / 2);
    const std::string knobCentre = std::to_string(knobX + knob.image.width / 2) + "," + std::to_string(knobY + knob.FrameHeight() / 2);

    // One run: the right click, the click, then 10 pixels up on the knob, +5 dB.
    const std::string png = scratch / "unattended.png";
    CHostProcess process({"editor", TESSEL_MONO_BUNDLE, "--right-click", std::to_string(kBackgroundX) + "," + std::to_string(kBackgroundY),
                          "--click", click, "--drag", knobCentre + ",0,-10", "--screenshot", png},
                         scratch);
    const CDeadline deadline(process.Id(), kRunDeadlineSeconds);
    const SRun run = process.Wait();
    ASSERT_EQ(0, run.status) << "out:\n" << run.out << "err:\n" << run.err;

    // Each menu noted once, with its first item titles: a dismissal opened no other.
    const std::vector<std::string> notes = Lines(run.err, "tessel-host: note: dismissed ");
    ASSERT_EQ(2u, notes.size()) << run.err;
    EXPECT_EQ("the menu \"Factory Presets\", \"Set Preset Skin...\", \"Use Global Skin\", ... with nothing chosen", notes[0]);
    EXPECT_EQ("the menu \"1\", \"2\", \"3\", ... with nothing chosen", notes[1]);
    EXPECT_EQ(std::string::npos, run.err.find("answered")) << run.err;

    // Nothing chosen: neither the editor's menu nor the value menu, which changed nothing, made a
    // call.
    const std::string rightClick = Between(run.out, "Right-click at ", "Click at ");
    EXPECT_EQ("Right-click at " + std::to_string(kBackgroundX) + "," + std::to_string(kBackgroundY)
                  + "\nThe host received no automation calls.",
              rightClick)
        << run.out;
    const std::string bandsClick = Between(run.out, "Click at ", "Drag from ");
    EXPECT_EQ(std::vector<std::string>{}, Lines(bandsClick, "  ")) << run.out;

    // The drag after the menus is one gesture on the knob.
    const std::string drag = Between(run.out, "Drag from ", "Wrote the editor");
    EXPECT_EQ(0u, drag.find("Drag from " + knobCentre + " by 0,-10\n")) << run.out;
    const std::vector<std::string> calls = Lines(drag, "  ");
    ASSERT_GE(calls.size(), 3u) << run.out;
    EXPECT_EQ("touch P5 \"B1 Gain\"", calls.front());
    EXPECT_EQ("release P5 \"B1 Gain\"", calls.back());
    for (size_t i = 1; i + 1 < calls.size(); ++i)
        EXPECT_EQ(0u, calls[i].find("set P5 \"B1 Gain\" to ")) << calls[i];
    EXPECT_NE(std::string::npos, drag.find("Now P5 \"B1 Gain\" = 5 ")) << run.out;

    // The picture: the knob at +5 dB; the Bands field as it was, neither pressed nor changed.
    SImage after;
    ASSERT_TRUE(XTest::ReadPNG(png, after));
    std::error_code ignored;
    fs::copy_file(png, std::string(TESSEL_TEST_OUTPUT) + "/UnattendedMenus.png", fs::copy_options::overwrite_existing, ignored);
    EXPECT_TRUE(IsDrawnAt(after, knob, GainFrame(5.0), knobX, knobY)) << "the knob";
    EXPECT_TRUE(AreAlike(before, after, fieldX - 16, fieldY - 16, field.image.width + 32, field.FrameHeight() + 32)) << "the Bands field";
}

} // namespace

} // namespace EditorUnattendedTests
