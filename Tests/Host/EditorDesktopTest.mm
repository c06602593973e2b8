// The editors on a desktop: tessel-host editor on a display of the test's own with a window
// manager (openbox) running, driven through XTest there. For each deliverable: the editor's
// window is titled with the bundle's name, in the same form for the three; the host shows no
// other window beside it (no GNUstep application icon); a value dialog opens over it and closes; and
// GNUstep writes no warning to the standard error stream on the way (no view made with a negative
// size: the window manager's frames used to leave the hidden windows less than nothing inside).
// Editors opened one after the other, each by a run of its own, open apart (none over another),
// with a window manager and without.

#include "EditorSession.h"

#include "Host/EditorPlacement.h"
#include "Support/CocoaTestEnvironment.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace EditorDesktopTests {

namespace {

using namespace HostTest;

// Whether a line is one of GNUstep's log: "2026-12-16 16:52:59.326 tessel-host-7245[7245:7245] ...".
bool IsGNUstepLogLine(const std::string& line)
{
    const std::string stamp = "dddd-dd-dd dd:dd:dd.ddd ";
    if (line.size() <= stamp.size())
        return false;
    for (size_t i = 0; i < stamp.size(); ++i)
        if (stamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != stamp[i])
            return false;
    const size_t open = line.find('[', stamp.size());
    const size_t colon = line.find(':', open);
    const size_t close = line.find("] ", colon);
    return open != std::string::npos && colon != std::string::npos && close != std::string::npos
           && line.find(' ', stamp.size()) > open;
}

std::vector<std::string> GNUstepLogLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (IsGNUstepLogLine(line))
            lines.push_back(line);
    return lines;
}

class HostEditorDesktopTest : public CHostEditorTest
{
protected:
    // Two editors of the Mono bundle and one of the Dual bundle, each run in a program of its own,
    // opened one after the other on the display the user's input goes to: each window opens where
    // it sits over none of the others (the top lefts, as the X server has them, differ), all of it
    // on the screen.
    void ExpectEditorsOpenApart(XTest::CXTestInput& user, const std::vector<std::string>& environment, bool managed)
    {
        const struct
        {
            const char* name;
            const char* bundle;
        } editors[] = {
            {"first", TESSEL_MONO_BUNDLE},
            {"second", TESSEL_MONO_BUNDLE},
            {"dual", TESSEL_DUAL_BUNDLE},
        };
        int screenWidth = 0;
        int screenHeight = 0;
        user.GetScreenSize(screenWidth, screenHeight);
        ASSERT_GT(screenWidth, 0);
        std::vector<std::unique_ptr<CRunningHost>> hosts;
        std::vector<SPlace> places;
        for (const auto& editor : editors)
        {
            SCOPED_TRACE(editor.name);
            hosts.emplace_back(new CRunningHost(user, scratch, editor.name, editor.bundle, environment));
            CRunningHost& host = *hosts.back();
            // Its own window, shown, placed (framed, under a window manager) and drawn (its menu
            // button shows).
            SPlace place;
            int closeX = 0;
            int closeY = 0;
            ASSERT_TRUE(WaitFor([&] {
                const std::vector<unsigned long> shown = user.ShownWindowsOf(host.ProcessName());
                place.window = shown.size() == 1 ? shown.front() : 0;
                return place.window != 0 && host.Output().find("until its window is closed") != std::string::npos
                       && (!managed || user.FindCloseButton(place.window, closeX, closeY));
            })) << host.Output() << host.Errors();
            host.window = place.window;
            SStrip menuButton;
            int x = 0;
            int y = 0;
            ASSERT_TRUE(LoadStrip(editor.bundle, "action_menu.png", 1, menuButton));
            ASSERT_TRUE(host.WaitForStrip(menuButton, 0, x, y)) << "the editor is not drawn";
            ASSERT_TRUE(user.GetGeometry(place.window, place.left, place.top, place.width, place.height));
            EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.left + place.width <= screenWidth
                        && place.top + place.height <= screenHeight)
                << "the window, " << place.width << " by " << place.height << " at " << place.left << ", " << place.top
                << ", is not all on the screen of " << screenWidth << " by " << screenHeight;
            // A step of the cascade at least, across or down, from each one open already.
            for (const SPlace& other : places)
                EXPECT_TRUE(std::abs(place.left - other.left) >= TesselHost::kCascadeStep
                            || std::abs(place.top - other.top) >= TesselHost::kCascadeStep)
                    << "the window opens at " << place.left << ", " << place.top << ", over the one at " << other.left
                    << ", " << other.top;
            places.push_back(place);
        }
        for (size_t i = 0; i < hosts.size(); ++i)
        {
            user.RequestClose(places[i].window);
            EXPECT_EQ(0, hosts[i]->process.Wait().status);
        }
    }
};

TEST_F(HostEditorDesktopTest, OnABareDisplayEditorsOpenOneBesideTheOther)
{
    ExpectEditorsOpenApart(input, {}, false);
}

TEST_F(HostEditorDesktopTest, UnderAWindowManagerEditorsOpenOneBesideTheOther)
{
    CocoaTest::CWindowManagerDisplay desktop;
    ASSERT_FALSE(desktop.Name().empty()) << desktop.Problem();
    XTest::CXTestInput user(desktop.Name().c_str());
    ASSERT_TRUE(user.IsAvailable());
    ExpectEditorsOpenApart(user, {"DISPLAY=" + desktop.Name()}, true);
}

TEST_F(HostEditorDesktopTest, UnderAWindowManagerEachEditorIsOneWindowTitledAlikeAndNothingIsLogged)
{
    CocoaTest::CWindowManagerDisplay desktop;
    ASSERT_FALSE(desktop.Name().empty()) << desktop.Problem();
    XTest::CXTestInput user(desktop.Name().c_str());
    ASSERT_TRUE(user.IsAvailable());

    const struct
    {
        const char* name;
        const char* bundle;
        const char* title;
    } editors[] = {
        {"mono", TESSEL_MONO_BUNDLE, "TesselMixerMono"},
        {"dual", TESSEL_DUAL_BUNDLE, "TesselMixerDual"},
        {"stereo", TESSEL_STEREO_BUNDLE, "TesselMixerStereo"},
    };
    // The first crossover's knob: the same place in the three editors.
    const int knobX = 88;
    const int knobY = 368;
    for (const auto& editor : editors)
    {
        SCOPED_TRACE(editor.title);
        // Away from where the window opens, so that no tooltip shows.
        user.MoveTo(1270, 1010);
        CRunningHost host(user, scratch, editor.name, editor.bundle, {"DISPLAY=" + desktop.Name()});
        ASSERT_TRUE(host.WaitForWindow()) << host.Output() << host.Errors();
        EXPECT_EQ(editor.title, user.GetTitle(host.window));
        EXPECT_EQ(std::vector<unsigned long>{host.window}, user.ShownWindowsOf(host.ProcessName()))
            << "the host shows a window beside the editor";

        // The window has the keyboard (the window manager gives it the window clicked), the pointer
        // rests on the knob, E opens its value dialog, Escape closes it.
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(user.GetGeometry(host.window, left, top, width, height));
        user.Focus(host.window);
        for (int move = 1; move >= 0; --move)
            user.MoveTo(left + knobX + move, top + knobY);
        ASSERT_TRUE(user.Key("e"));
        user.Sync();
        unsigned long dialog = 0;
        ASSERT_TRUE(WaitFor([&] { return (dialog = user.FindWindow("Freq 1-2")) != 0 && user.IsShown(dialog); })
                    && WaitUntilDrawn(user, dialog))
            << "no value dialog\n" << host.Output() << host.Errors();
        // Over the editor whose knob it edits, though the knob is near the editor's left edge.
        int dialogLeft = 0;
        int dialogTop = 0;
        int dialogWidth = 0;
        int dialogHeight = 0;
        ASSERT_TRUE(user.GetGeometry(dialog, dialogLeft, dialogTop, dialogWidth, dialogHeight));
        EXPECT_TRUE(dialogLeft >= left && dialogTop >= top && dialogLeft + dialogWidth <= left + width
                    && dialogTop + dialogHeight <= top + height)
            << "the dialog at " << dialogLeft << ", " << dialogTop << " reaches past the editor at " << left << ", " << top;
        user.Focus(dialog);
        user.Key("Escape");
        user.Sync();
        EXPECT_TRUE(WaitFor([&] { return !user.IsShown(dialog); })) << "the dialog stays";

        user.RequestClose(host.window);
        const SRun run = host.process.Wait();
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_EQ(std::vector<std::string>{}, GNUstepLogLines(run.err)) << run.err;
    }
}

// Where the cascade puts a new editor window of 964 by 676 pixels on a screen of 1280 by 1024,
// from the place every run starts at, among the windows open.
TEST(EditorCascadeTest, ANewWindowTakesTheFirstPlaceOfTheCascadeThatNoWindowSitsAt)
{
    using TesselHost::SScreenPoint;
    const SScreenPoint start = {80, 268};
    const int step = TesselHost::kCascadeStep;
    const struct
    {
        const char* what;
        std::vector<SScreenPoint> taken;
        SScreenPoint expected;
    } cases[] = {
        {"none open", {}, start},
        {"one at the start", {start}, {80 + step, 268 + step}},
        {"one moved a little off the start", {{84, 265}}, {80 + step, 268 + step}},
        {"two down the cascade", {start, {80 + step, 268 + step}}, {80 + 2 * step, 268 + 2 * step}},
        {"one a step down only", {{80 + step, 268 + step}}, start},
        {"one elsewhere", {{600, 100}}, start},
        // The fifth place would reach past the bottom: the cascade goes on a step below the top.
        {"four down to the bottom",
         {start, {80 + step, 268 + step}, {80 + 2 * step, 268 + 2 * step}, {80 + 3 * step, 268 + 3 * step}},
         {80 + 4 * step, step}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        const SScreenPoint place = TesselHost::CascadePlace(start, 964, 676, 1280, 1024, test.taken);
        EXPECT_EQ(test.expected.x, place.x);
        EXPECT_EQ(test.expected.y, place.y);
    }

    // A window as large as the screen has nowhere else to go: every place is taken, and the cascade
    // settles for its start.
    std::vector<SScreenPoint> everywhere;
    for (int x = 0; x < 1280; x += step)
        for (int y = 0; y < 1024; y += step)
            everywhere.push_back({x, y});
    const SScreenPoint place = TesselHost::CascadePlace({0, 0}, 1280, 1024, 1280, 1024, everywhere);
    EXPECT_EQ(0, place.x);
    EXPECT_EQ(0, place.y);
}

} // namespace

} // namespace EditorDesktopTests
