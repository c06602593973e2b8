// The global settings of one user edited in two editors of one bundle at once: two runs of
// tessel-host editor on the Mono bundle, in processes of their own that share the user's GNUstep
// folders, with real mouse and keyboard input through the X server (XTest) on the program's
// display, every picture read from the server as the hosts drew it.
//   - Editor A opens, then editor B. In B, Global Settings: B1 Gain mapped to controller 33 and
//     switched on, Ok: the settings file holds it. B closes.
//   - In A, Global Settings shows the mapping as B saved it, and its Ok (without a change of its
//     own) leaves it in the file.
//   - In A again, the refresh rate set to 25 while the file cannot be written: Ok brings up a
//     "Global Settings Error" box that says why, over the dialog, which stays open with the 25 in
//     it; once the file can be written, Ok saves the 25 beside B's mapping.
//   - Ok while another program saves: the editor answers while the save waits, then the box; and
//     when the other save ends within the wait, the dialog saves and closes with no box.
//   - GNUstep's pasteboard server ends while the global or the preset's settings dialog is open:
//     a box selected with the mouse again and typed over, Ok keeps it, and the editor goes on.
// The pictures go to EditorGlobalSettings/<step>.png in the build folder.

#include "EditorSession.h"
#include "Support/LockHolder.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace EditorGlobalSettingsTests {

namespace {

using namespace HostTest;
using XTest::SImage;
using Support::CLockHolder;

const char* const kPictureFolder = "EditorGlobalSettings";
const char* const kErrorBoxTitle = "Global Settings Error";

// The Mono global settings dialog, from its top left: the General page's refresh rate box, and on
// the MIDI Input page the controller number box and the "Enable MIDI" switch of a row, and where a
// row's boxes and switch begin and end.
const int kRefreshRateX = 203;
const int kRefreshRateY = 93;
const int kNumberX = 236;
const int kEnableX = 287;
const int kRowLeft = 164;
const int kRowRight = 300;
const int kRowHalfHeight = 11;

// "B1 Gain", with controller number 5 by default.
const int kB1GainRow = 5;

const SArea kB1GainArea = {kRowLeft, SettingsRowY(kB1GainRow) - kRowHalfHeight, kRowRight - kRowLeft,
                           2 * kRowHalfHeight + 1};
// The preset's dialog's MIDI Input page: "Use global setting" above the table (on at first, the
// table greyed), which lies that much lower.
const int kUseGlobalX = 44;
const int kUseGlobalY = 35;
const int kPresetTableShift = 33;
const SArea kPresetB1GainArea = {kB1GainArea.left, kB1GainArea.top + kPresetTableShift, kB1GainArea.width, kB1GainArea.height};
const SArea kRefreshRateArea = {kRefreshRateX - 20, kRefreshRateY - kRowHalfHeight, 40, 2 * kRowHalfHeight + 1};

// An input mapping saved in a global settings file, as "number on" or "number off".
std::string SavedInputMapping(const std::string& file, int index)
{
    const std::string item = ElementText(ElementText(file, "inputCCSettings"), "item" + std::to_string(index));
    return ElementText(item, "number") + (ElementText(item, "enabled") == "1" ? " on" : " off");
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Whether the process holds the file open: a save that waits for another program's holds its lock
// file open.
bool HoldsOpen(pid_t process, const std::string& path)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error))
    {
        std::error_code unread;
        if (fs::read_symlink(entry.path(), unread) == fs::path(path))
            return true;
    }
    return false;
}

class HostEditorGlobalSettings : public CHostEditorTest
{
protected:
    // The user's GNUstep folders, which both editors share.
    std::vector<std::string> UserFolders() const
    {
        const std::string config = scratch / "GNUstep.conf";
        std::ofstream(config) << "GNUSTEP_USER_DIR_LIBRARY=" << (scratch / "Library") << "\n"
                              << "GNUSTEP_USER_DEFAULTS_DIR=" << (scratch / "Defaults") << "\n";
        return {"GNUSTEP_CONFIG_FILE=" + config};
    }
    std::string SettingsFile() const { return scratch / "Library/Preferences/Halvard Audio/TesselMixerMono/global.pref"; }

    // Waits until the run's own editor window (another run's may lie at the same place) is on the
    // screen, the program takes input and the editor is drawn.
    bool WaitForEditor(CRunningHost& host)
    {
        SStrip menuButton;
        int x = 0;
        int y = 0;
        return WaitFor([&] {
                   for (const unsigned long window : input.ShownWindowsOf(host.ProcessName()))
                       if (input.GetTitle(window).rfind("TesselMixer", 0) == 0)
                           host.window = window;
                   return host.window != 0 && host.Output().find("until its window is closed") != std::string::npos;
               })
               && LoadStrip(host.bundle, "action_menu.png", 1, menuButton) && host.WaitForStrip(menuButton, 0, x, y);
    }

    void Click(int rootX, int rootY, XTest::EButton button = XTest::eLeftButton)
    {
        input.MoveTo(rootX, rootY);
        input.Press(button);
        input.Release(button);
        input.Sync();
    }

    // Waits until the window shows what is asked; a wait that fails keeps the last picture, as
    // failed-<what>.png, beside the pictures of the steps.
    bool WaitForPicture(const SPlace& window, SImage& picture, const std::function<bool(const SImage&)>& shows,
                        const std::string& what) const
    {
        if (HostTest::WaitForPicture(input, window, picture, shows))
            return true;
        Picture(picture, "failed-" + what);
        return false;
    }

    // Clicks at x, y of the window and waits until the area shows more than a caret's blink.
    ::testing::AssertionResult ClickChanges(const SPlace& window, int x, int y, const SArea& area, SImage& shown)
    {
        const SImage before = shown;
        Click(window.left + x, window.top + y);
        const std::string what = "click-" + std::to_string(x) + "-" + std::to_string(y);
        if (!WaitForPicture(window, shown, [&](const SImage& now) { return ChangedBeyondACaret(now, before, area); }, what))
            return ::testing::AssertionFailure() << "the click at " << x << ", " << y << " shows nothing new";
        return ::testing::AssertionSuccess();
    }

    // The text typed over the number in the box at x, y (a double click selects it), key by key,
    // each once the area shows more than the caret's blink: the key's glyph. The area shows the
    // whole text then.
    ::testing::AssertionResult TypeOver(const SPlace& window, int x, int y, const std::string& text, const SArea& area,
                                        SImage& shown)
    {
        Click(window.left + x, window.top + y);
        Click(window.left + x, window.top + y);
        return TypeKeys(window, text, area, shown);
    }

    ::testing::AssertionResult TypeKeys(const SPlace& window, const std::string& text, const SArea& area, SImage& shown)
    {
        input.Focus(window.window);
        for (const char key : text)
        {
            const SImage before = shown;
            if (!input.Type(std::string(1, key)))
                return ::testing::AssertionFailure() << "cannot type " << key;
            input.Sync();
            if (!WaitForPicture(window, shown, [&](const SImage& now) { return ChangedBeyondACaret(now, before, area); },
                                "typing-" + text))
                return ::testing::AssertionFailure() << "the box does not show " << text;
        }
        return ::testing::AssertionSuccess();
    }

    // The text of the box at y selected as a hand selects it, by a drag with the button held from
    // fromX to toX (nothing of a double click in it): the button is released once the area shows
    // the selection (GNUstep follows a drag by the clock, a tenth of a second at a time).
    ::testing::AssertionResult SelectByDrag(const SPlace& window, int fromX, int toX, int y, const SArea& area,
                                            SImage& shown)
    {
        const SImage before = shown;
        input.MoveTo(window.left + fromX, window.top + y);
        input.Press(XTest::eLeftButton);
        for (int step = 1; step <= 4; ++step)
            input.MoveTo(window.left + fromX + (toX - fromX) * step / 4, window.top + y);
        input.Sync();
        const bool selected = WaitForPicture(
            window, shown, [&](const SImage& now) { return ChangedBeyondACaret(now, before, area); },
            "selected-" + std::to_string(fromX));
        input.Release(XTest::eLeftButton);
        input.Sync();
        if (!selected)
            return ::testing::AssertionFailure() << "the drag selects nothing";
        return ::testing::AssertionSuccess();
    }

    // "Global Settings..." from the menu a right click on the editor's background opens: the
    // dialog, drawn.
    ::testing::AssertionResult OpenGlobalSettings(CRunningHost& host, SPlace& dialog, SImage& shown)
    {
        return OpenFromMenu(host, eGlobalSettingsRow, kGlobalSettingsTitle, dialog, shown);
    }

    // The item of that row of the menu a right click on the editor's background opens: the
    // window of that title, drawn.
    ::testing::AssertionResult OpenFromMenu(CRunningHost& host, int item, const char* title, SPlace& dialog, SImage& shown)
    {
        SPlace editor;
        if (!Find(host.window, editor))
            return ::testing::AssertionFailure() << "the editor is gone";
        const unsigned long below = input.TopmostShownWindow();
        Click(editor.left + kBackgroundX, editor.top + kBackgroundY, XTest::eRightButton);
        SPlace menu;
        if (!WaitFor([&] {
                const unsigned long top = input.TopmostShownWindow();
                return top != below && Find(top, menu) && menu.height >= kMenuRows * 10 && menu.height % kMenuRows == 0;
            })
            || !HostTest::WaitUntilDrawn(input, menu.window))
            return ::testing::AssertionFailure() << "no menu";
        const int row = menu.height / kMenuRows;
        Click(menu.left + 20, menu.top + item * row + row / 2);
        if (!WaitFor([&] { return Find(input.FindWindow(title), dialog) && input.IsShown(dialog.window); }))
            return ::testing::AssertionFailure() << "no " << title;
        if (!HostTest::WaitUntilDrawn(input, dialog, shown))
            return ::testing::AssertionFailure() << "the dialog is not drawn";
        return ::testing::AssertionSuccess();
    }

    // The MIDI Input page, once it shows B1 Gain's row.
    ::testing::AssertionResult ShowMIDIInput(const SPlace& dialog, SImage& shown)
    {
        return ClickChanges(dialog, kMIDIInputTabX, kTabY, kB1GainArea, shown);
    }

    // Once the run's editor is up: its Global Settings open with 25 typed as the refresh rate.
    ::testing::AssertionResult RateTypedInGlobalSettings(CRunningHost& host, SPlace& dialog, SImage& shown)
    {
        if (!WaitForEditor(host))
            return ::testing::AssertionFailure() << "no editor:\n" << host.Output() << host.Errors();
        const ::testing::AssertionResult opened = OpenGlobalSettings(host, dialog, shown);
        if (!opened)
            return opened;
        return TypeOver(dialog, kRefreshRateX, kRefreshRateY, "25", kRefreshRateArea, shown);
    }

    void Ok(const SPlace& dialog) { Click(dialog.left + dialog.width - kOkFromRight, dialog.top + dialog.height - kOkFromBottom); }

    void Picture(const SImage& picture, const std::string& step) const
    {
        const std::string folder = std::string(TESSEL_TEST_OUTPUT) + "/" + kPictureFolder;
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        EXPECT_TRUE(XTest::WritePNG(picture, folder + "/" + step + ".png"));
    }

    // Ends the run with its window's close: status 0.
    void Close(CRunningHost& host)
    {
        input.RequestClose(host.window);
        input.Sync();
        const CDeadline deadline(host.process.Id(), kMinuteMs / 1000.0);
        const SRun run = host.process.Wait();
        EXPECT_EQ(0, run.status) << run.err;
    }
};

TEST_F(HostEditorGlobalSettings, TwoEditorsOfOneBundleEachSaveOnlyWhatTheirUserChanged)
{
    const std::vector<std::string> environment = UserFolders();
    const std::string settings = SettingsFile();
    CRunningHost a(input, scratch, "a", TESSEL_MONO_BUNDLE, environment);
    ASSERT_TRUE(WaitForEditor(a)) << a.Output() << a.Errors();
    CRunningHost b(input, scratch, "b", TESSEL_MONO_BUNDLE, environment);
    ASSERT_TRUE(WaitForEditor(b)) << b.Output() << b.Errors();
    ASSERT_NE(a.window, b.window);

    // In B: B1 Gain on controller 33, switched on; Ok saves it.
    SPlace dialog;
    SImage shown;
    ASSERT_TRUE(OpenGlobalSettings(b, dialog, shown));
    ASSERT_TRUE(ShowMIDIInput(dialog, shown));
    ASSERT_TRUE(TypeOver(dialog, kNumberX, SettingsRowY(kB1GainRow), "33", kB1GainArea, shown));
    ASSERT_TRUE(ClickChanges(dialog, kEnableX, SettingsRowY(kB1GainRow), kB1GainArea, shown));
    Picture(shown, "1-b-mapped");
    const SImage mapped = shown;
    Ok(dialog);
    ASSERT_TRUE(WaitFor([&] { return !input.IsShown(dialog.window); })) << "B's dialog stays";
    EXPECT_EQ("33 on", SavedInputMapping(ReadText(settings), kB1GainRow)) << ReadText(settings);
    Close(b);

    // In A, opened before B saved: the dialog shows B's mapping (as B's showed it, but for the
    // caret), and Ok keeps it.
    ASSERT_TRUE(OpenGlobalSettings(a, dialog, shown));
    const SImage before = shown;
    Click(dialog.left + kMIDIInputTabX, dialog.top + kTabY);
    EXPECT_TRUE(WaitForPicture(
        dialog, shown,
        [&](const SImage& now) { return ChangedBeyondACaret(now, before, kB1GainArea) && MostlyAlike(now, mapped, kB1GainArea); },
        "a-shows-b"))
        << "A does not show B's mapping";
    Picture(shown, "2-a-shows-b");
    Ok(dialog);
    ASSERT_TRUE(WaitFor([&] { return !input.IsShown(dialog.window); })) << "A's dialog stays";
    EXPECT_EQ("33 on", SavedInputMapping(ReadText(settings), kB1GainRow)) << "A wrote its own copy back";

    // In A again, the refresh rate set to 25 while the file is read-only: Ok says why it cannot
    // save, each time, and the dialog stays with the 25 in it.
    ASSERT_EQ(0, chmod(settings.c_str(), 0444));
    ASSERT_TRUE(OpenGlobalSettings(a, dialog, shown));
    ASSERT_TRUE(ClickChanges(dialog, kGeneralTabX, kTabY, kRefreshRateArea, shown)) << "not the General page";
    ASSERT_TRUE(TypeOver(dialog, kRefreshRateX, kRefreshRateY, "25", kRefreshRateArea, shown));
    const SImage typed = shown;
    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        Ok(dialog);
        SPlace box;
        ASSERT_TRUE(WaitFor([&] { return Find(input.FindWindow(kErrorBoxTitle), box) && input.IsShown(box.window); }))
            << "no box:\n" << a.Errors();
        SImage boxShown;
        ASSERT_TRUE(HostTest::WaitUntilDrawn(input, box, boxShown));
        Picture(boxShown, "3-a-box-" + std::to_string(attempt));
        input.Focus(box.window);
        ASSERT_TRUE(input.Key("Return"));
        input.Sync();
        ASSERT_TRUE(WaitFor([&] { return !input.IsShown(box.window); })) << "the box stays";
        ASSERT_TRUE(input.IsShown(dialog.window)) << "the dialog closed";
        ASSERT_TRUE(WaitForPicture(
            dialog, shown, [&](const SImage& now) { return MostlyAlike(now, typed, kRefreshRateArea); },
            "a-kept-" + std::to_string(attempt)))
            << "the dialog lost the 25";
        Picture(shown, "4-a-kept-" + std::to_string(attempt));
    }
    const std::string told = "[error box] Global Settings Error\nCould not save the global settings.\n\n\"" + settings
                             + "\": the file is not writable for you, so it is not replaced.\n";
    const std::string errors = a.Errors();
    EXPECT_NE(std::string::npos, errors.find(told + told)) << errors;
    EXPECT_EQ(std::string::npos, ReadText(settings).find("<outputRefreshRate>25<")) << "saved anyway";

    // Writable again: Ok saves the 25 beside B's mapping.
    ASSERT_EQ(0, chmod(settings.c_str(), 0644));
    Ok(dialog);
    ASSERT_TRUE(WaitFor([&] { return !input.IsShown(dialog.window); })) << "the dialog stays";
    const std::string saved = ReadText(settings);
    EXPECT_NE(std::string::npos, saved.find("<outputRefreshRate>25</outputRefreshRate>")) << saved;
    EXPECT_EQ("33 on", SavedInputMapping(saved, kB1GainRow)) << saved;
    Close(a);
}

// Ok while another program is saving the global settings: the save waits for it, a few seconds,
// and the editor goes on drawing and answering meanwhile (its dialog turns to another page at a
// click), with Ok dimmed (a second press starts no second save). Then the box says why nothing
// was saved, over the dialog, which stays with what was typed; once the other save is done, Ok
// saves.
TEST_F(HostEditorGlobalSettings, OkWaitsForAnotherProgramsSaveWithoutHoldingUpTheEditor)
{
    const std::string settings = SettingsFile();
    fs::create_directories(fs::path(settings).parent_path());
    CRunningHost a(input, scratch, "a", TESSEL_MONO_BUNDLE, UserFolders());
    SPlace dialog;
    SImage shown;
    ASSERT_TRUE(RateTypedInGlobalSettings(a, dialog, shown));
    CLockHolder other(settings + ".lock");
    ASSERT_TRUE(other.IsHolding());
    Ok(dialog);
    Ok(dialog);

    // The click on another page's tab is answered while the save waits: the page shows before any
    // box.
    const SImage before = shown;
    Click(dialog.left + kMIDIInputTabX, dialog.top + kTabY);
    SPlace box;
    const auto boxShown = [&] { return Find(input.FindWindow(kErrorBoxTitle), box) && input.IsShown(box.window); };
    bool turned = false;
    ASSERT_TRUE(WaitFor([&] {
        turned = input.Capture(dialog.left, dialog.top, dialog.width, dialog.height, shown)
                 && !Alike(shown, before, kB1GainArea);
        return turned || boxShown();
    }));
    Picture(shown, "5-waiting-turned");
    EXPECT_TRUE(turned && !boxShown()) << "the editor did not answer while the save waited";
    EXPECT_FALSE(fs::exists(settings)) << "saved while another program saves";

    // The wait ends: the box says why, and the dialog stays.
    ASSERT_TRUE(WaitFor(boxShown)) << "no box:\n" << a.Errors();
    SImage boxPicture;
    ASSERT_TRUE(HostTest::WaitUntilDrawn(input, box, boxPicture));
    Picture(boxPicture, "6-busy-box");
    input.Focus(box.window);
    ASSERT_TRUE(input.Key("Return"));
    input.Sync();
    ASSERT_TRUE(WaitFor([&] { return !input.IsShown(box.window); })) << "the box stays";
    ASSERT_TRUE(input.IsShown(dialog.window)) << "the dialog closed";
    const std::string told = "[error box] Global Settings Error\nCould not save the global settings.\n\n\"" + settings
                             + "\": another program is saving the global settings.\n";
    EXPECT_EQ(1u, Count(a.Errors(), told)) << a.Errors();
    EXPECT_FALSE(fs::exists(settings)) << "saved anyway";

    // The other save done: Ok saves what was typed.
    other.Release();
    Ok(dialog);
    ASSERT_TRUE(WaitFor([&] { return !input.IsShown(dialog.window); })) << "the dialog stays:\n" << a.Errors();
    EXPECT_NE(std::string::npos, ReadText(settings).find("<outputRefreshRate>25</outputRefreshRate>"))
        << ReadText(settings);
    EXPECT_EQ(1u, Count(a.Errors(), told)) << a.Errors();
    Close(a);
}

// The common way of such a wait: the other program's save ends while Ok waits for it. The dialog
// then saves what was typed and closes, without a box.
TEST_F(HostEditorGlobalSettings, OkSavesAndClosesOnceAnotherProgramsSaveEndsWhileItWaits)
{
    const std::string settings = SettingsFile();
    const std::string lockFile = settings + ".lock";
    fs::create_directories(fs::path(settings).parent_path());
    CRunningHost a(input, scratch, "a", TESSEL_MONO_BUNDLE, UserFolders());
    SPlace dialog;
    SImage shown;
    ASSERT_TRUE(RateTypedInGlobalSettings(a, dialog, shown));
    CLockHolder other(lockFile);
    ASSERT_TRUE(other.IsHolding());
    Ok(dialog);
    ASSERT_TRUE(WaitFor([&] { return HoldsOpen(a.process.Id(), lockFile); })) << "the save did not wait:\n" << a.Errors();
    EXPECT_FALSE(fs::exists(settings)) << "saved while another program saves";

    other.Release();
    ASSERT_TRUE(WaitFor([&] { return !input.IsShown(dialog.window); })) << "the dialog stays:\n" << a.Errors();
    EXPECT_NE(std::string::npos, ReadText(settings).find("<outputRefreshRate>25</outputRefreshRate>"))
        << ReadText(settings);
    EXPECT_EQ(std::string::npos, a.Errors().find(kErrorBoxTitle)) << a.Errors();
    Close(a);
}

// GNUstep's pasteboard server, which the editor has talked to (a text selected with the mouse goes
// to it), ends while a settings dialog is open (another program of the user's ended it, or it
// died): the editor goes on without it. The box typed over, selected with the mouse again and
// typed over again, Ok keeps what was typed last (the global dialog saves it; the preset's shows
// it when opened again), and the editor closes as ever, without a line of GNUstep's on its
// standard error stream.
TEST_F(HostEditorGlobalSettings, TheEditorGoesOnWhenThePasteboardServerEnds)
{
    const struct
    {
        int item;
        const char* title;
        int tabX; // the page of the box
        bool useGlobal; // "Use global setting" turned off first
        int boxX;
        int boxY;
        SArea area;
        const char* saved; // what the settings file holds after Ok, for the global dialog
    } dialogs[] = {
        {eGlobalSettingsRow, kGlobalSettingsTitle, kGeneralTabX, false, kRefreshRateX, kRefreshRateY, kRefreshRateArea,
         "<outputRefreshRate>40</outputRefreshRate>"},
        {ePresetSettingsRow, kPresetSettingsTitle, kMIDIInputTabX, true, kNumberX, SettingsRowY(kB1GainRow) + kPresetTableShift,
         kPresetB1GainArea, nullptr},
    };
    // From the right end of either box to its left end.
    const int halfABox = 12;
    for (const auto& d : dialogs)
    {
        SCOPED_TRACE(d.title);
        CocoaTest::CPrivateGNUstepServers servers;
        ASSERT_TRUE(servers.Started()) << "GNUstep's servers did not start";
        std::vector<std::string> environment = UserFolders();
        environment.push_back(servers.Environment());
        CRunningHost a(input, scratch, "pasteboard-" + std::to_string(d.item), TESSEL_MONO_BUNDLE, environment);
        ASSERT_TRUE(WaitForEditor(a)) << a.Output() << a.Errors();

        SPlace dialog;
        SImage shown;
        ASSERT_TRUE(OpenFromMenu(a, d.item, d.title, dialog, shown));
        if (d.tabX != kGeneralTabX)
        {
            ASSERT_TRUE(ClickChanges(dialog, d.tabX, kTabY, d.area, shown)) << "not the page";
        }
        if (d.useGlobal)
        {
            ASSERT_TRUE(ClickChanges(dialog, kUseGlobalX, kUseGlobalY, d.area, shown)) << "the table stays greyed";
        }
        ASSERT_TRUE(TypeOver(dialog, d.boxX, d.boxY, "25", d.area, shown)) << a.Errors();
        ASSERT_TRUE(servers.EndPasteboardServer());
        ASSERT_TRUE(SelectByDrag(dialog, d.boxX + halfABox, d.boxX - halfABox, d.boxY, d.area, shown)) << a.Errors();
        ASSERT_TRUE(TypeKeys(dialog, "40", d.area, shown)) << a.Errors();
        const SImage typed = shown;
        Ok(dialog);
        ASSERT_TRUE(WaitFor([&] { return !input.IsShown(dialog.window); })) << "the dialog stays:\n" << a.Errors();
        if (d.saved != nullptr)
            EXPECT_NE(std::string::npos, ReadText(SettingsFile()).find(d.saved)) << ReadText(SettingsFile());
        else
        {
            ASSERT_TRUE(OpenFromMenu(a, d.item, d.title, dialog, shown)) << a.Errors();
            EXPECT_TRUE(WaitForPicture(dialog, shown, [&](const SImage& now) { return MostlyAlike(now, typed, d.area); },
                                       "kept-40"))
                << "not kept";
            input.Focus(dialog.window);
            ASSERT_TRUE(input.Key("Escape"));
            input.Sync();
            ASSERT_TRUE(WaitFor([&] { return !input.IsShown(dialog.window); })) << "the dialog stays";
        }
        const std::string logName = a.ProcessName() + "[";
        Close(a);
        EXPECT_EQ(std::string::npos, a.Errors().find(logName)) << "GNUstep's lines:\n" << a.Errors();
    }
}

} // namespace

} // namespace EditorGlobalSettingsTests
