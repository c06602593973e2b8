// Where the editor's dialogs open, as a user meets them: tessel-host editor in processes of their
// own, real input through the X server (XTest), the windows' places read from the server.
//   - Two editors open one beside the other (the second a cascade step down and right of the
//     first), each with its Global Settings dialog open: each dialog opens centred over its own
//     editor, so that the two do not open at one place where the second hides the first; on a bare
//     display and under a window manager (openbox on a display of the test's own).
//   - The value dialog of the first crossover's knob (Freq 1-2, near the editor's left edge) opens
//     within the editor's window and the screen.
// The pictures go to EditorDialogPlaces/<test>-<step>.png in the build folder.

#include "EditorSession.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace EditorDialogPlacesTests {

namespace {

using namespace HostTest;
using XTest::SImage;

const char* const kPictureFolder = "EditorDialogPlaces";

// The first crossover's knob, from the editor's top left (the same in the three editors).
const int kFreqKnobX = 88;
const int kFreqKnobY = 368;

std::string Described(const SPlace& place)
{
    return std::to_string(place.width) + " x " + std::to_string(place.height) + " at " + std::to_string(place.left) + ", "
           + std::to_string(place.top);
}

// Whether the window lies all within the other.
bool IsWithin(const SPlace& inner, const SPlace& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width
           && inner.top + inner.height <= outer.top + outer.height;
}

// tessel-host editors on the program's display, or on one of the test's own that openbox manages.
class HostEditorDialogPlaces : public CHostEditorTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        CHostEditorTest::SetUp();
        if (::testing::Test::HasFatalFailure() || !GetParam())
            return;
        managedDisplay.reset(new CocoaTest::CWindowManagerDisplay);
        ASSERT_FALSE(managedDisplay->Name().empty()) << managedDisplay->Problem();
        managedInput.reset(new XTest::CXTestInput(managedDisplay->Name().c_str()));
        ASSERT_TRUE(managedInput->IsAvailable());
        ASSERT_FALSE(managedInput->RepeatsKeys()) << "key repeat is on under the window manager";
    }

    XTest::CXTestInput& X() { return managedInput != nullptr ? *managedInput : input; }
    std::vector<std::string> Environment() const
    {
        return managedDisplay != nullptr ? std::vector<std::string>{"DISPLAY=" + managedDisplay->Name()} : std::vector<std::string>{};
    }

    // An editor run until closed, its window shown, placed and drawn; where it is.
    std::unique_ptr<CRunningHost> Open(const std::string& name, SPlace& editor)
    {
        std::unique_ptr<CRunningHost> host(new CRunningHost(X(), scratch, name, TESSEL_MONO_BUNDLE, Environment()));
        EXPECT_TRUE(host->WaitForWindow()) << host->Output() << host->Errors();
        EXPECT_TRUE(WaitUntilPlaced(host->window) && Find(host->window, editor)) << "the window is not placed";
        return host;
    }

    bool Find(unsigned long window, SPlace& place)
    {
        place.window = window;
        return window != 0 && X().GetGeometry(window, place.left, place.top, place.width, place.height);
    }

    // A window manager shows a window, then frames and places it: the window is where it stays once
    // its frame has its buttons.
    bool WaitUntilPlaced(unsigned long window)
    {
        int x = 0;
        int y = 0;
        return !GetParam() || WaitFor([&] { return X().FindCloseButton(window, x, y); });
    }

    // The host's shown window of that title, placed and drawn.
    bool WaitForWindowOf(const CRunningHost& host, const std::string& title, SPlace& place)
    {
        unsigned long found = 0;
        SImage drawn;
        return WaitFor([&] {
                   for (unsigned long window : X().ShownWindowsOf(host.ProcessName()))
                       if (X().GetTitle(window) == title)
                           return (found = window) != 0;
                   return false;
               })
               && WaitUntilPlaced(found) && Find(found, place) && WaitUntilDrawn(X(), place, drawn) && Find(found, place);
    }

    void Click(int rootX, int rootY, XTest::EButton button = XTest::eLeftButton)
    {
        X().MoveTo(rootX, rootY);
        X().Press(button);
        X().Release(button);
        X().Sync();
    }

    // The editor's menu opened by a right click on its background, and the row chosen.
    ::testing::AssertionResult ChooseFromMenu(const SPlace& editor, int row)
    {
        const unsigned long below = X().TopmostShownWindow();
        Click(editor.left + kBackgroundX, editor.top + kBackgroundY, XTest::eRightButton);
        SPlace menu;
        if (!WaitFor([&] {
                const unsigned long top = X().TopmostShownWindow();
                return top != below && Find(top, menu) && menu.height >= kMenuRows * 10 && menu.height % kMenuRows == 0;
            }) || !WaitUntilDrawn(X(), menu.window))
        {
            Picture("no-menu");
            return ::testing::AssertionFailure() << "no menu";
        }
        const int height = menu.height / kMenuRows;
        // Onto the item first, then the click: a menu follows the pointer.
        X().MoveTo(menu.left + 20, menu.top + row * height + height / 2);
        Click(menu.left + 20, menu.top + row * height + height / 2);
        return ::testing::AssertionSuccess();
    }

    // E with the pointer resting on the first crossover's knob: its value dialog, drawn.
    ::testing::AssertionResult OpenFreqDialog(const CRunningHost& host, const SPlace& editor, SPlace& dialog)
    {
        X().Focus(editor.window);
        for (int move = 1; move >= 0; --move)
            X().MoveTo(editor.left + kFreqKnobX + move, editor.top + kFreqKnobY);
        if (!X().Key("e"))
            return ::testing::AssertionFailure() << "no key E";
        X().Sync();
        if (!WaitForWindowOf(host, "Freq 1-2", dialog))
        {
            Picture("no-value-dialog");
            return ::testing::AssertionFailure() << "no value dialog\n" << host.Output() << host.Errors();
        }
        return ::testing::AssertionSuccess();
    }

    // The screen, for a person to look at.
    void Picture(const std::string& step)
    {
        int width = 0;
        int height = 0;
        X().GetScreenSize(width, height);
        SImage screen;
        if (!X().Capture(0, 0, width, height, screen))
            return;
        const std::string folder = std::string(TESSEL_TEST_OUTPUT) + "/" + kPictureFolder;
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        XTest::WritePNG(screen, folder + "/" + name + "-" + step + ".png");
    }

    // Ends the host with its window's close (what it has open ends as a cancel): status 0.
    void Close(CRunningHost& host)
    {
        X().RequestClose(host.window);
        X().Sync();
        const CDeadline deadline(host.process.Id(), kMinuteMs / 1000.0);
        const SRun run = host.process.Wait();
        EXPECT_EQ(0, run.status) << run.err;
    }

private:
    std::unique_ptr<CocoaTest::CWindowManagerDisplay> managedDisplay;
    std::unique_ptr<XTest::CXTestInput> managedInput;
};

TEST_P(HostEditorDialogPlaces, EachGlobalSettingsDialogOpensCentredOverItsOwnEditor)
{
    SPlace editors[2];
    std::unique_ptr<CRunningHost> hosts[2];
    hosts[0] = Open("first", editors[0]);
    ASSERT_FALSE(HasFailure());
    hosts[1] = Open("second", editors[1]);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(editors[0].left != editors[1].left || editors[0].top != editors[1].top) << "the editors open at one place";

    // The second, on top, first: a window manager raises the editor clicked, which then covers
    // where the other is clicked.
    SPlace dialogs[2];
    for (int i = 1; i >= 0; --i)
    {
        SCOPED_TRACE(i == 0 ? "first" : "second");
        ASSERT_TRUE(ChooseFromMenu(editors[i], eGlobalSettingsRow));
        ASSERT_TRUE(WaitForWindowOf(*hosts[i], kGlobalSettingsTitle, dialogs[i])) << hosts[i]->Output() << hosts[i]->Errors();
        EXPECT_TRUE(IsWithin(dialogs[i], editors[i])) << "the dialog, " << Described(dialogs[i]) << ", is not over its editor, " << Described(editors[i]);
        // Centred: as far from the editor's left as from its right, from its top as from its bottom
        // (less a title bar's difference, which a window manager may draw otherwise on a dialog).
        const int across = (dialogs[i].left - editors[i].left) - (editors[i].left + editors[i].width - dialogs[i].left - dialogs[i].width);
        const int down = (dialogs[i].top - editors[i].top) - (editors[i].top + editors[i].height - dialogs[i].top - dialogs[i].height);
        EXPECT_LE(std::abs(across), 2) << "the dialog, " << Described(dialogs[i]) << ", is not centred across its editor, " << Described(editors[i]);
        EXPECT_LE(std::abs(down), 24) << "the dialog, " << Described(dialogs[i]) << ", is not centred down its editor, " << Described(editors[i]);
    }
    Picture("both-open");
    // Each where its own editor puts it: the second moved as its editor is.
    EXPECT_EQ(editors[1].left - editors[0].left, dialogs[1].left - dialogs[0].left) << Described(dialogs[0]) << " and " << Described(dialogs[1]);
    EXPECT_EQ(editors[1].top - editors[0].top, dialogs[1].top - dialogs[0].top) << Described(dialogs[0]) << " and " << Described(dialogs[1]);

    for (std::unique_ptr<CRunningHost>& host : hosts)
        Close(*host);
}

// Where the editor opens. (Placed by the rule that keeps it within the editor and the screen, at
// the screen's edge too: the placement's own table, headless.)
TEST_P(HostEditorDialogPlaces, TheValueDialogOpensWithinTheEditorAndTheScreen)
{
    SPlace editor;
    std::unique_ptr<CRunningHost> host = Open("value", editor);
    ASSERT_FALSE(HasFailure());
    int screenWidth = 0;
    int screenHeight = 0;
    X().GetScreenSize(screenWidth, screenHeight);
    const SPlace screen = {0, 0, 0, screenWidth, screenHeight};

    SPlace dialog;
    ASSERT_TRUE(OpenFreqDialog(*host, editor, dialog));
    Picture("left-" + std::to_string(editor.left));
    EXPECT_TRUE(IsWithin(dialog, editor)) << "the dialog, " << Described(dialog) << ", is not within the editor, " << Described(editor);
    EXPECT_TRUE(IsWithin(dialog, screen)) << "the dialog, " << Described(dialog) << ", is not within the screen";
    X().Focus(dialog.window);
    X().Key("Escape");
    X().Sync();
    ASSERT_TRUE(WaitFor([&] { return !X().IsShown(dialog.window); })) << "the dialog stays";
    Close(*host);
}

INSTANTIATE_TEST_SUITE_P(Displays, HostEditorDialogPlaces, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderOpenbox" : "BareX"; });

} // namespace

} // namespace EditorDialogPlacesTests
