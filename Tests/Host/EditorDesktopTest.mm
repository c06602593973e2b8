// The editors on a desktop: tessel-host editor on a display of the test's own with a window
// manager (openbox) running, driven through XTest there. For each deliverable: the editor's
// window is titled with the bundle's name, in the same form for the three; the host shows no
// other window beside it (no GNUstep application icon); a value dialog opens and closes; and
// GNUstep writes no warning to the standard error stream on the way (no view made with a negative
// size: the window manager's frames used to leave the hidden windows less than nothing inside).

#include "EditorSession.h"

#include "Support/CocoaTestEnvironment.h"

#include <cctype>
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
};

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

} // namespace

} // namespace EditorDesktopTests
