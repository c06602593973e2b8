// The windows the editor opens, as the screen shows them: tessel-host editor on the Mono bundle
// runs in a process of its own, the user's input comes through the X server (XTest) and every
// picture is read from the server, so the program draws by itself whatever the screen shows.
// Each change a click or a key makes must show (the test waits for it as long as only a hang
// would take; how soon it shows is the editor benchmark's figure, tools/bench.sh --editor).
//   - Both settings dialogs, opened from the menu button: a click on each tab shows that tab
//     selected and its page (each page unlike the others, and alike each time it is shown again);
//     a click on a check box shows it flipped.
//   - The Load Preset panel opens in the user's presets folder: a click on a preset file shows it
//     selected and Ok enabled; Ok loads it (the host hears of its values). A path typed in its name
//     field: in full, a preset's enables Ok and Return loads it, a folder's opens the folder with
//     the field emptied, and a path to nothing leaves the panel open.
//   - A preset file of the Dual bundle, chosen in the Load Preset panel, is refused: the "Load
//     Preset Error" box says why, the host hears of no value, and Control-Z then takes back the
//     edit made before (the refusal added no undo step).
//   - The About box shows its text; the value dialog (the E key on a knob) shows what is typed
//     into it, and Return sets the value, also once GNUstep's pasteboard server has ended.
// The pictures go to EditorDialogs/<test>-<step>.png in the build folder.

#include "EditorSession.h"
#include "Support/CocoaTestSupport.h"

#import <AppKit/AppKit.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace EditorDialogsTests {

namespace {

using namespace HostTest;
using XTest::SImage;

const char* const kPictureFolder = "EditorDialogs";

// The editor's menu, top to bottom ("-" a separator); each row is as high as the others.
const char* const kMenuRows[] = {"Factory Presets", "-", "Set Preset Skin...", "Use Global Skin", "-", "Undo",
                                 "Redo", "-", "Load Preset...", "Save Preset...", "Preset Settings...",
                                 "Global Settings...", "-", "Check for Updates", "Get More Skins", "-",
                                 "Legal Information", "About"};
// The least height of a menu row (a line of text): a tooltip is lower than a menu of that many.
const int kMenuRowMinHeight = 10;
const char* const kPages[] = {"General", "MIDI Input", "MIDI Output", "Automation Output"};
// Where the settings dialog puts its tabs and pages: the tab widget at the window's margin, the
// pages inside it below the tabs.
const int kDialogMargin = 4;
const int kTabWidgetWidth = 680;
const int kTabWidgetHeight = 540;
const int kPageLeft = kDialogMargin + 5;
const int kPageTop = kDialogMargin + 24;
const int kPageWidth = 665;
const int kPageHeight = 510;

bool SameColour(const unsigned char* a, const unsigned char* b, int tolerance = 3)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

bool IsLight(const unsigned char* pixel)
{
    return pixel[0] >= 235 && pixel[1] >= 235 && pixel[2] >= 235;
}

bool IsDark(const unsigned char* pixel)
{
    return pixel[0] < 80 && pixel[1] < 80 && pixel[2] < 80;
}

// The rectangle of the picture (or "" when it lies outside).
SImage Crop(const SImage& picture, int left, int top, int width, int height)
{
    SImage part;
    if (left < 0 || top < 0 || left + width > picture.width || top + height > picture.height)
        return part;
    part.width = width;
    part.height = height;
    part.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::copy(picture.At(left, top + y), picture.At(left, top + y) + width * 4, &part.rgba[static_cast<size_t>(y) * width * 4]);
    return part;
}

bool Alike(const SImage& a, const SImage& b)
{
    return a.width == b.width && a.height == b.height && AreAlike(a, b, 0, 0, a.width, a.height);
}

int CountPixels(const SImage& picture, int left, int top, int width, int height, bool (*kind)(const unsigned char*))
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, picture.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, picture.width); ++x)
            count += kind(picture.At(x, y));
    return count;
}

// A check of a picture: more dark pixels (text) than the minimum.
std::function<bool(const SImage&)> WithText(int minimum)
{
    return [minimum](const SImage& shown) { return CountPixels(shown, 0, 0, shown.width, shown.height, IsDark) > minimum; };
}

// An image of GNUstep's as RGBA (a strip of one frame, to be found on the screen as the bundle's
// strips are).
bool ImageOf(NSString* name, SStrip& strip)
{
    NSImage* image = [NSImage imageNamed:name];
    NSData* data = [image TIFFRepresentation];
    NSBitmapImageRep* bitmap = data != nil ? [NSBitmapImageRep imageRepWithData:data] : nil;
    if (bitmap == nil || [bitmap bitsPerSample] != 8 || [bitmap isPlanar] || [bitmap samplesPerPixel] != 4)
        return false;
    strip.frames = 1;
    strip.image.width = static_cast<int>([bitmap pixelsWide]);
    strip.image.height = static_cast<int>([bitmap pixelsHigh]);
    strip.image.rgba.assign([bitmap bitmapData], [bitmap bitmapData] + strip.image.width * strip.image.height * 4);
    // As drawn on a page: over white, every pixel of it compared.
    for (size_t i = 0; i < strip.image.rgba.size(); i += 4)
    {
        unsigned char* pixel = &strip.image.rgba[i];
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<unsigned char>((pixel[c] * pixel[3] + 255 * (255 - pixel[3]) + 127) / 255);
        pixel[3] = 255;
    }
    return true;
}

// The rectangle of each tab of a tab view of the settings dialog's size with those labels (from the
// tab view's top left), as GNUstep lays them out: the same font and layout as the program's.
std::vector<NSRect> TabRectangles(const std::vector<std::string>& labels)
{
    NSTabView* tabs = [[NSTabView alloc] initWithFrame:NSMakeRect(0, 0, kTabWidgetWidth, kTabWidgetHeight)];
    for (const std::string& label : labels)
    {
        NSTabViewItem* item = [[NSTabViewItem alloc] initWithIdentifier:nil];
        [item setLabel:[NSString stringWithUTF8String:label.c_str()]];
        [tabs addTabViewItem:item];
        [item release];
    }
    // GNUstep places the tabs as it draws them in a window on the screen (off its visible part).
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(-4000, -4000, kTabWidgetWidth, kTabWidgetHeight)
                                                   styleMask:NSBorderlessWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    [window setReleasedWhenClosed:NO];
    [[window contentView] addSubview:tabs];
    [window orderFront:nil];
    [window display];
    std::vector<NSRect> rectangles(labels.size(), NSZeroRect);
    const NSRect bounds = [tabs bounds];
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < kTabWidgetWidth; ++x)
        {
            const double fromTop = [tabs isFlipped] ? NSMinY(bounds) + y + 0.5 : NSMaxY(bounds) - y - 0.5;
            NSTabViewItem* item = [tabs tabViewItemAtPoint:NSMakePoint(NSMinX(bounds) + x + 0.5, fromTop)];
            const NSInteger index = item != nil ? [tabs indexOfTabViewItem:item] : NSNotFound;
            if (index == NSNotFound)
                continue;
            rectangles[index] = NSUnionRect(rectangles[index], NSMakeRect(x, y, 1, 1));
        }
    [window close];
    [tabs release];
    [window release];
    return rectangles;
}

class HostEditorDialogs : public CHostEditorTest
{
protected:
    // environment: "NAME=VALUE" entries for the run.
    void Start(const std::vector<std::string>& environment = {})
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        host.reset(new CRunningHost(input, scratch, name, TESSEL_MONO_BUNDLE, environment));
        ASSERT_TRUE(host->WaitForWindow()) << host->Output();
        ASSERT_TRUE(Find(host->window, editor));
        SStrip button;
        ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "action_menu.png", 1, button));
        ASSERT_TRUE(host->WaitForStrip(button, 0, menuButtonX, menuButtonY)) << "no menu button";
    }

    // The program closes as the window manager closes it, and ends well.
    void Finish()
    {
        input.RequestClose(host->window);
        input.Sync();
        // A frozen editor is ended (and fails) rather than holding up the test.
        const CDeadline deadline(host->process.Id(), kMinuteMs / 1000.0);
        const SRun run = host->process.Wait();
        EXPECT_EQ(0, run.status) << run.err;
        last = run;
    }

    // The window whose name begins with the title, once the screen shows it.
    bool WaitForWindow(const std::string& title, SPlace& place)
    {
        return WaitFor([&] {
            const unsigned long window = input.FindWindow(title);
            return input.IsShown(window) && Find(window, place);
        });
    }

    // The program gave the window the keyboard (as it does for the window it makes key): keys
    // typed now reach it.
    bool WaitForKeyboard(const SPlace& place)
    {
        return WaitFor([&] { return input.FocusedWindow() == place.window; });
    }
    // A key struck once the window has the keyboard; false when it never gets it.
    bool KeyTo(const SPlace& place, const std::string& key, int modifiers = XTest::eNoModifier)
    {
        if (!WaitForKeyboard(place) || !input.Key(key, modifiers))
            return false;
        input.Sync();
        return true;
    }
    // The key closes the window.
    void CloseWithKey(const SPlace& place, const std::string& key)
    {
        ASSERT_TRUE(KeyTo(place, key)) << "the window does not take the keyboard";
        EXPECT_TRUE(WaitFor([&] { return !input.IsShown(place.window); })) << key << " left the window open";
    }

    bool Look(const SPlace& place, SImage& picture) const
    {
        return input.Capture(place.left, place.top, place.width, place.height, picture);
    }

    // Reads the window until the picture passes the check (a minute at most).
    bool LookUntil(const SPlace& place, SImage& picture, const std::function<bool(const SImage&)>& check) const
    {
        return WaitFor([&] { return Look(place, picture) && check(picture); });
    }

    void Click(int rootX, int rootY)
    {
        input.MoveTo(rootX, rootY);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
    }

    // Reads the window until more than a caret's blink has changed since the picture before,
    // and it is drawn so (the same twice): the picture then.
    bool LookUntilChanged(const SPlace& place, const SImage& before, SImage& picture) const
    {
        const SArea whole = {0, 0, place.width, place.height};
        return WaitForPicture(input, place, picture, [&](const SImage& now) { return ChangedBeyondACaret(now, before, whole); });
    }

    void Save(const SImage& picture, const std::string& step) const
    {
        const std::string folder = std::string(TESSEL_TEST_OUTPUT) + "/" + kPictureFolder;
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_TRUE(XTest::WritePNG(picture, folder + "/" + test + "-" + step + ".png"));
    }

    // Opens the editor's menu with its button and clicks the item once the menu shows.
    void ChooseFromMenu(const std::string& item)
    {
        Click(menuButtonX, menuButtonY);
        // The menu is the window on top with a row for each item, all as high. A tooltip the
        // pointer left on its way to the button (a knob's, where the pointer rested) may still be
        // on top until the program has seen the pointer go: it is not the menu.
        const int rows = static_cast<int>(std::size(kMenuRows));
        const auto isMenu = [&](const SPlace& place) {
            return place.height >= rows * kMenuRowMinHeight && place.height % rows == 0;
        };
        SPlace menu;
        ASSERT_TRUE(WaitFor([&] {
            const unsigned long top = input.TopmostShownWindow();
            return top != host->window && Find(top, menu) && isMenu(menu);
        })) << "no menu (on top: " << menu.width << "x" << menu.height << ")";
        ASSERT_TRUE(WaitUntilDrawn(input, menu.window)) << "the menu is not drawn";
        ASSERT_TRUE(Find(menu.window, menu) && isMenu(menu)) << "the menu changed its size: " << menu.height << " pixels high";
        // Nothing of the program over the menu or beside it: a tooltip is put away as the menu opens.
        for (const unsigned long window : input.ShownWindowsOf(host->ProcessName()))
            EXPECT_TRUE(window == host->window || window == menu.window) << "a window shown with the menu: " << window;
        const int rowHeight = menu.height / rows;
        int row = 0;
        while (row < rows && item != kMenuRows[row])
            ++row;
        ASSERT_LT(row, rows) << item;
        // Onto the item first, then the click: a menu follows the pointer.
        input.MoveTo(menu.left + menu.width / 2, menu.top + row * rowHeight + rowHeight / 2);
        input.Sync();
        Click(menu.left + menu.width / 2, menu.top + row * rowHeight + rowHeight / 2);
        ASSERT_TRUE(WaitFor([&] { return !input.IsShown(menu.window); })) << "the menu stays";
    }

    // The E key with the pointer on band 1's gain knob at 0 dB: the value dialog, titled with the
    // parameter, as it shows once opened.
    void OpenFirstGainDialog(SPlace& dialog, SImage& opened)
    {
        SStrip knob;
        ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "knob_gain.png", 121, knob));
        int knobX = 0;
        int knobY = 0;
        ASSERT_TRUE(host->WaitForStrip(knob, GainFrame(0.0), knobX, knobY));
        // The editor takes the keys once the user clicked it (its background, where a click does
        // nothing).
        Click(editor.left + 4, editor.top + 300);
        input.MoveTo(knobX, knobY);
        ASSERT_TRUE(KeyTo(editor, "e")) << "the editor does not take the keyboard";
        ASSERT_TRUE(WaitForWindow("B1 Gain", dialog)) << "no value dialog";
        ASSERT_TRUE(LookUntil(dialog, opened, WithText(10))) << "the value dialog shows nothing";
    }

    // When the pasteboard server ends in TypeOverTheValueAsThePasteboardServerEnds.
    enum EServerEnd
    {
        eEndedBeforeTheSelection, // before the value is selected again with the mouse
        eEndedWhileAsked          // stopped first, and killed while the selection waits for its answer
    };

    // The value dialog's text typed over after the pasteboard server (of the test's own) ended: "dB"
    // of "+0.0 dB" double-clicked while the server runs (the editor connects to it), the whole value
    // selected by a drag, "7" and Return set 7 dB, and the editor closes without a line of GNUstep's.
    void TypeOverTheValueAsThePasteboardServerEnds(EServerEnd end)
    {
        CocoaTest::CPrivateGNUstepServers servers;
        ASSERT_TRUE(servers.Started()) << "GNUstep's servers did not start";
        Start({servers.Environment()});
        SPlace dialog;
        SImage shown;
        ASSERT_NO_FATAL_FAILURE(OpenFirstGainDialog(dialog, shown));
        const std::string pictures = end == eEndedWhileAsked ? "pasteboard-asked-" : "pasteboard-";
        // What the box shows selected, on its middle row: pixels of the selection's background
        // (GNUstep's light grey, 170 of 255; the text's anti-aliased ink over white is other greys)
        // between two columns, the box's border left out. The value opens selected whole; after
        // the double click only "dB" is; after the drag the whole value again.
        const int unitX = 44;
        const auto selectedColumns = [](const SImage& picture, int from, int to) {
            int count = 0;
            for (int x = std::max(from, 2); x < std::min(to, picture.width - 2); ++x)
            {
                const unsigned char* p = picture.At(x, picture.height / 2);
                count += p[0] == 170 && p[1] == 170 && p[2] == 170 ? 1 : 0;
            }
            return count;
        };
        const auto unitAlone = [&](const SImage& picture) {
            return selectedColumns(picture, 0, unitX - 8) < 2 && selectedColumns(picture, unitX - 6, unitX + 10) >= 3;
        };
        const auto wholeValue = [&](const SImage& picture) {
            return selectedColumns(picture, 0, unitX - 8) >= 6 && selectedColumns(picture, unitX - 6, unitX + 10) >= 3;
        };
        // A double click that comes as the dialog takes the keyboard may be taken for the click that
        // activates it: the user clicks again.
        bool unitSelected = false;
        for (int attempt = 0; attempt < 3 && !unitSelected; ++attempt)
        {
            Click(dialog.left + unitX, dialog.top + dialog.height / 2);
            Click(dialog.left + unitX, dialog.top + dialog.height / 2);
            unitSelected = LookUntil(dialog, shown, unitAlone);
        }
        ASSERT_TRUE(unitSelected) << "the double click does not select the unit";
        Save(shown, pictures + "unit-selected");
        if (end == eEndedBeforeTheSelection)
            ASSERT_TRUE(servers.EndPasteboardServer());
        else
            ASSERT_TRUE(servers.StopPasteboardServer());

        // From the right end of the box to its left end, the button held until the selection shows
        // (GNUstep follows a drag by the clock); as the button is released the selection is handed
        // to the server.
        input.MoveTo(dialog.left + dialog.width - 4, dialog.top + dialog.height / 2);
        input.Press(XTest::eLeftButton);
        for (int step = 1; step <= 4; ++step)
            input.MoveTo(dialog.left + dialog.width - 4 - (dialog.width - 6) * step / 4, dialog.top + dialog.height / 2);
        input.Sync();
        const bool selected = LookUntil(dialog, shown, wholeValue);
        input.Release(XTest::eLeftButton);
        input.Sync();
        ASSERT_TRUE(selected) << "the drag selects nothing:\n" << host->Errors();
        Save(shown, pictures + "all-selected");
        if (end == eEndedWhileAsked)
        {
            ASSERT_TRUE(WaitFor([&] { return servers.PasteboardServerHasRequest(); })) << "nothing asked of the server";
            ASSERT_TRUE(servers.EndPasteboardServer());
        }

        const SImage before = shown;
        ASSERT_TRUE(KeyTo(dialog, "7")) << "the value dialog does not take the keyboard:\n" << host->Errors();
        ASSERT_TRUE(LookUntilChanged(dialog, before, shown)) << "the typed value not shown:\n" << host->Errors();
        Save(shown, pictures + "typed");
        CloseWithKey(dialog, "Return");
        EXPECT_TRUE(host->WaitForOutput("set P5 \"B1 Gain\"")) << host->Output() << host->Errors();
        const std::string logName = host->ProcessName() + "[";
        Finish();
        EXPECT_NE(std::string::npos, last.out.find("Now P5 \"B1 Gain\" = 7 ")) << last.out;
        EXPECT_EQ(std::string::npos, last.err.find(logName)) << "GNUstep's lines:\n" << last.err;
    }

    std::unique_ptr<CRunningHost> host;
    SPlace editor;
    int menuButtonX = 0; // root coordinates
    int menuButtonY = 0;
    SRun last;
};

// The check boxes of GNUstep, as the pages draw them.
struct SCheckBoxes
{
    SStrip off;
    SStrip on;
};

TEST_F(HostEditorDialogs, EachSettingsDialogShowsTheTabClickedAndACheckBoxFlipped)
{
    ASSERT_TRUE(CocoaTest::StartApplication());
    SCheckBoxes boxes;
    ASSERT_TRUE(ImageOf(@"NSSwitch", boxes.off));
    ASSERT_TRUE(ImageOf(@"NSHighlightedSwitch", boxes.on));
    const std::vector<NSRect> tabs = TabRectangles({std::begin(kPages), std::end(kPages)});
    for (const NSRect& tab : tabs)
        ASSERT_GT(NSWidth(tab), 20) << "a tab GNUstep does not place";
    Start();

    const struct
    {
        const char* item;
        const char* title;
        const char* name;
        int checkBoxPage; // the page of the first check box clicked
        bool checkBoxOn;  // as it shows before the click
    } dialogs[] = {
        // A new preset follows the global skin; the global mapping of every parameter is off.
        {"Preset Settings...", "Halvard's Tessel Mixer (Mono) Current Preset Settings", "preset", 0, true},
        {"Global Settings...", "Halvard's Tessel Mixer (Mono) Global Settings", "global", 1, false},
    };
    for (const auto& d : dialogs)
    {
        SCOPED_TRACE(d.name);
        ChooseFromMenu(d.item);
        SPlace dialog;
        ASSERT_TRUE(WaitForWindow(d.title, dialog)) << "no dialog";
        EXPECT_EQ(kTabWidgetWidth + 2 * kDialogMargin, dialog.width) << "not the layout the test knows";
        // GNUstep draws a light line along the bottom of the tabs, where the page begins, but
        // under the selected tab, which opens into its page.
        const auto tabShows = [&](int index, const SImage& picture) {
            const auto lightBelow = [&](int tabIndex, int y) {
                const NSRect tab = tabs[tabIndex];
                const int left = kDialogMargin + static_cast<int>(NSMinX(tab) + NSWidth(tab) / 4);
                const int width = static_cast<int>(NSWidth(tab) / 2);
                return CountPixels(picture, left, y, width, 1, IsLight) == width;
            };
            const int bottom = kDialogMargin + static_cast<int>(NSMaxY(tabs[index]));
            for (int y = bottom - 4; y <= bottom + 4; ++y)
            {
                bool others = true;
                for (int other = 0; other < static_cast<int>(tabs.size()); ++other)
                    others = others && (other == index || lightBelow(other, y));
                if (others && !lightBelow(index, y))
                    return true;
            }
            return false;
        };
        SImage picture;
        const bool firstShown = LookUntil(dialog, picture, [&](const SImage& shown) { return tabShows(0, shown); });
        Save(picture, std::string(d.name) + "-opened");
        ASSERT_TRUE(firstShown) << "the first opening shows the first tab";

        // The last tab first, so that each click changes the page; then the MIDI Input tab again.
        std::vector<SImage> pages(std::size(kPages));
        for (int index : {3, 2, 1, 0, 1})
        {
            SCOPED_TRACE(kPages[index]);
            const NSRect tab = tabs[index];
            Click(dialog.left + kDialogMargin + static_cast<int>(NSMidX(tab)),
                  dialog.top + kDialogMargin + static_cast<int>(NSMidY(tab)));
            const bool shown = LookUntil(dialog, picture, [&](const SImage& shownPicture) {
                if (!tabShows(index, shownPicture))
                    return false;
                const SImage page = Crop(shownPicture, kPageLeft, kPageTop, kPageWidth, kPageHeight);
                // Shown again: as it was the first time.
                return pages[index].width == 0 || Alike(page, pages[index]);
            });
            Save(picture, std::string(d.name) + "-" + std::to_string(index));
            EXPECT_TRUE(shown) << "not shown after the click";
            const SImage page = Crop(picture, kPageLeft, kPageTop, kPageWidth, kPageHeight);
            for (size_t other = 0; other < pages.size(); ++other)
            {
                if (static_cast<int>(other) != index && pages[other].width > 0)
                {
                    EXPECT_FALSE(Alike(page, pages[other])) << "the page of " << kPages[other] << " still shows";
                }
            }
            pages[index] = page;
        }

        // The first check box of its page, clicked, shows flipped.
        const NSRect tab = tabs[d.checkBoxPage];
        Click(dialog.left + kDialogMargin + static_cast<int>(NSMidX(tab)), dialog.top + kDialogMargin + static_cast<int>(NSMidY(tab)));
        ASSERT_TRUE(LookUntil(dialog, picture, [&](const SImage& shown) { return tabShows(d.checkBoxPage, shown); }));
        const SStrip& before = d.checkBoxOn ? boxes.on : boxes.off;
        const SStrip& after = d.checkBoxOn ? boxes.off : boxes.on;
        int boxX = 0;
        int boxY = 0;
        const SImage page = Crop(picture, kPageLeft, kPageTop, kPageWidth, kPageHeight);
        ASSERT_TRUE(Locate(page, before, 0, boxX, boxY)) << "no check box " << (d.checkBoxOn ? "on" : "off");
        // Locate gives the leftmost; the first row's box is the topmost of the leftmost column.
        Click(dialog.left + kPageLeft + boxX + before.image.width / 2, dialog.top + kPageTop + boxY + before.image.height / 2);
        EXPECT_TRUE(LookUntil(dialog, picture, [&](const SImage& shown) {
            return IsDrawnAt(Crop(shown, kPageLeft, kPageTop, kPageWidth, kPageHeight), after, 0, boxX, boxY);
        })) << "the check box not flipped";
        Save(picture, std::string(d.name) + "-check-box");

        // Escape closes the dialog with nothing kept.
        CloseWithKey(dialog, "Escape");
    }
    Finish();
}

// The user's presets folder, where the Load Preset panel opens.
std::string PresetsFolder()
{
    return CocoaTest::Library() + "/Preferences/Halvard Audio/TesselMixerMono/Presets";
}

TEST_F(HostEditorDialogs, TheLoadPresetPanelShowsAFileClickedSelectedAndOkLoadsIt)
{
    // Three bands.
    ASSERT_TRUE(WriteFactoryPreset(1, PresetsFolder() + "/Three Bands.preset"));
    Start();
    ChooseFromMenu("Load Preset...");
    SPlace panel;
    ASSERT_TRUE(WaitForWindow("Load Preset", panel)) << "no panel";
    // The browser shows the folder the panel opened in selected in its first column, and the
    // folder's files on the same rows of the second: the first file's row is the selected one's.
    // The window is on the screen before the panel has drawn into it.
    const int firstColumn = panel.width / 4;
    const int rowHeight = 10; // at least: a line of text
    int row = -1;
    const auto findSelectedFolder = [&](const SImage& shown) {
        row = -1;
        for (int y = 0, run = 0; y < panel.height / 2 && row < 0; ++y)
        {
            run = IsLight(shown.At(firstColumn, y)) ? run + 1 : 0;
            if (run == rowHeight)
                row = y - rowHeight / 2;
        }
        return row >= 0;
    };
    SImage before;
    const bool drawn = LookUntil(panel, before, findSelectedFolder);
    Save(before, "opened");
    ASSERT_TRUE(drawn) << "no folder selected in the panel";
    const int secondColumn = panel.width * 3 / 4;
    EXPECT_FALSE(IsLight(before.At(secondColumn, row))) << "a file selected at opening";
    Click(panel.left + panel.width * 2 / 3, panel.top + row);
    SImage selected;
    EXPECT_TRUE(LookUntil(panel, selected, [&](const SImage& shown) { return IsLight(shown.At(secondColumn, row)); }))
        << "the file not shown selected";
    Save(selected, "file-selected");

    // The OK button, at the bottom right, is drawn anew as it is enabled; the only other change at
    // the bottom is the file's name in the name field, left of the buttons.
    int okLeft = panel.width;
    int okRight = 0;
    int okTop = panel.height;
    int okBottom = 0;
    for (int y = panel.height - 60; y < panel.height; ++y)
        for (int x = panel.width * 3 / 4; x < panel.width; ++x)
            if (!SameColour(before.At(x, y), selected.At(x, y)))
            {
                okLeft = std::min(okLeft, x);
                okRight = std::max(okRight, x);
                okTop = std::min(okTop, y);
                okBottom = std::max(okBottom, y);
            }
    ASSERT_LT(okLeft, okRight) << "Ok not shown enabled";
    Click(panel.left + (okLeft + okRight) / 2, panel.top + (okTop + okBottom) / 2);
    EXPECT_TRUE(host->WaitForOutput("set P1 \"Bands\"")) << host->Output();
    EXPECT_TRUE(WaitFor([&] { return !input.IsShown(panel.window); })) << "the panel stays";
    Finish();
    EXPECT_NE(std::string::npos, last.out.find("Now P1 \"Bands\" = 3")) << last.out;
    EXPECT_EQ(std::string::npos, last.err.find("Could not load")) << last.err;
}

// The name field of a file panel: the white box across the bottom of the picture, the most rows
// in a row where most of the width is white (single white lines are the light edges of the
// browser and the buttons); inside its border.
bool FindNameField(const SImage& panel, SPlace& field)
{
    int top = -1;
    int bottom = -1;
    for (int y = panel.height * 2 / 3, runTop = -1; y < panel.height; ++y)
    {
        if (CountPixels(panel, 0, y, panel.width, 1, IsLight) <= panel.width / 2)
        {
            runTop = -1;
            continue;
        }
        runTop = runTop < 0 ? y : runTop;
        if (y - runTop > bottom - top)
        {
            top = runTop;
            bottom = y;
        }
    }
    if (top < 0)
        return false;
    const int middle = (top + bottom) / 2;
    int left = 0;
    while (left < panel.width && !IsLight(panel.At(left, middle)))
        ++left;
    int right = panel.width - 1;
    while (right > left && !IsLight(panel.At(right, middle)))
        --right;
    field.left = left + 1;
    field.top = top + 1;
    field.width = right - left - 1;
    field.height = bottom - top - 1;
    return field.width > 100 && field.height > 8;
}

// Whether a line of the host's output holds both texts.
bool HasLine(const std::string& output, const std::string& first, const std::string& second)
{
    for (size_t begin = 0; begin < output.size();)
    {
        const size_t end = std::min(output.find('\n', begin), output.size());
        const std::string line = output.substr(begin, end - begin);
        if (line.find(first) != std::string::npos && line.find(second) != std::string::npos)
            return true;
        begin = end + 1;
    }
    return false;
}

TEST_F(HostEditorDialogs, APathTypedInTheLoadPresetPanelLoadsItsPresetOrOpensItsFolder)
{
    const std::string presets = PresetsFolder();
    ASSERT_TRUE(WriteFactoryPreset(1, presets + "/Three Bands.preset"));
    ASSERT_TRUE(WriteFactoryPreset(3, presets + "/More/Five Bands.preset"));
    Start();
    ChooseFromMenu("Load Preset...");
    SPlace panel;
    ASSERT_TRUE(WaitForWindow("Load Preset", panel)) << "no panel";
    ASSERT_TRUE(WaitForKeyboard(panel)) << "the panel does not take the keyboard";
    SImage opened;
    SPlace field;
    const bool found = WaitFor([&] { return Look(panel, opened) && FindNameField(opened, field); });
    Save(opened, "opened");
    ASSERT_TRUE(found) << "no name field";
    const auto text = [&](const SImage& picture) { return CountPixels(picture, field.left, field.top, field.width, field.height, IsDark); };
    // Empty but for the caret; with a path, its letters.
    const auto empty = [&](const SImage& picture) { return text(picture) < 25; };
    const auto holdsText = [&](const SImage& picture) { return text(picture) > 60; };
    ASSERT_TRUE(empty(opened)) << "the field is not empty at opening: " << text(opened) << " dark pixels";
    // Ok and Cancel, below the field.
    const int buttonsTop = field.top + field.height + 4;
    const auto okAlike = [&](const SImage& a, const SImage& b) {
        return AreAlike(a, b, panel.width / 2, buttonsTop, panel.width / 2, panel.height - buttonsTop);
    };
    const auto type = [&](size_t erase, const std::string& typed) {
        for (size_t i = 0; i < erase; ++i)
            ASSERT_TRUE(input.Key("BackSpace"));
        ASSERT_TRUE(input.Type(typed));
        input.Sync();
    };
    SImage picture;

    // A path to nothing leaves Ok disabled, and Return the panel open: the next steps are taken
    // in it.
    const std::string nothing = presets + "/Gone.preset";
    type(0, nothing);
    EXPECT_TRUE(LookUntil(panel, picture, holdsText)) << "the path typed not shown";
    Save(picture, "nothing-typed");
    EXPECT_TRUE(okAlike(picture, opened)) << "Ok shown enabled for a path to nothing";
    ASSERT_TRUE(KeyTo(panel, "Return"));

    // Over it, the full path of a folder: Return opens the folder and empties the field.
    const SImage nothingTyped = picture;
    type(nothing.size(), presets + "/More");
    EXPECT_TRUE(LookUntil(panel, picture, [&](const SImage& shown) {
        return holdsText(shown) && !AreAlike(shown, nothingTyped, field.left, field.top, field.width, field.height);
    })) << "the folder's path not shown";
    Save(picture, "folder-typed");
    ASSERT_TRUE(KeyTo(panel, "Return"));
    EXPECT_TRUE(LookUntil(panel, picture, empty)) << "the field not shown emptied after Return";
    Save(picture, "folder-opened");
    ASSERT_TRUE(input.IsShown(panel.window)) << "the panel closed";

    // A name in the folder it opened: Return loads that preset (five bands).
    type(0, "Five Bands.preset");
    ASSERT_TRUE(KeyTo(panel, "Return"));
    EXPECT_TRUE(WaitFor([&] { return HasLine(host->Output(), "set P1 \"Bands\"", "(\"5\")"); })) << host->Output();
    EXPECT_TRUE(WaitFor([&] { return !input.IsShown(panel.window); })) << "the panel stays";

    // The panel again, in that folder: the full path of the other preset (typed over the name
    // of the last one, should the panel propose it) enables Ok, and Return loads it (three bands).
    ChooseFromMenu("Load Preset...");
    ASSERT_TRUE(WaitForWindow("Load Preset", panel)) << "no panel the second time";
    ASSERT_TRUE(WaitForKeyboard(panel)) << "the panel does not take the keyboard the second time";
    SImage reopened;
    ASSERT_TRUE(WaitFor([&] { return Look(panel, reopened) && FindNameField(reopened, field); }));
    Save(reopened, "reopened");
    const std::string preset = presets + "/Three Bands.preset";
    type(std::string("Five Bands.preset").size(), preset);
    EXPECT_TRUE(LookUntil(panel, picture, [&](const SImage& shown) { return holdsText(shown) && !okAlike(shown, opened); }))
        << "Ok not shown enabled for a preset's full path";
    Save(picture, "preset-typed");
    ASSERT_TRUE(KeyTo(panel, "Return"));
    EXPECT_TRUE(WaitFor([&] { return HasLine(host->Output(), "set P1 \"Bands\"", "(\"3\")"); })) << host->Output();
    EXPECT_TRUE(WaitFor([&] { return !input.IsShown(panel.window); })) << "the panel stays";
    Finish();
    EXPECT_NE(std::string::npos, last.out.find("Now P1 \"Bands\" = 3")) << last.out;
    EXPECT_EQ(std::string::npos, last.err.find("Could not load")) << last.err;
}

TEST_F(HostEditorDialogs, APresetOfAnotherBundleIsRefusedWithItsReasonAndSetsNothing)
{
    // What the Dual editor saves: Dual's values in Dual's order, 92 of them.
    const std::string path = PresetsFolder() + "/Dual Mono Bass.preset";
    ASSERT_TRUE(WriteFactoryPreset(1, path, TESSEL_DUAL_BUNDLE));
    Start();
    // One edit first, one undo step: band 1's gain to 7 dB through its value dialog.
    SPlace dialog;
    SImage picture;
    ASSERT_NO_FATAL_FAILURE(OpenFirstGainDialog(dialog, picture));
    ASSERT_TRUE(KeyTo(dialog, "7"));
    CloseWithKey(dialog, "Return");
    ASSERT_TRUE(WaitFor([&] { return host->Output().find("release P5") != std::string::npos; })) << host->Output();
    const size_t edited = host->Output().size();
    // The pointer rested on the knob all along: its tooltip comes up once the dialog has gone, and
    // is on top as the user goes to the menu button.
    SPlace tooltip;
    ASSERT_TRUE(WaitFor([&] {
        const unsigned long top = input.TopmostShownWindow();
        return top != host->window && Find(top, tooltip) && tooltip.height < 60;
    })) << "no tooltip on the knob";

    ChooseFromMenu("Load Preset...");
    SPlace panel;
    ASSERT_TRUE(WaitForWindow("Load Preset", panel)) << "no panel";
    ASSERT_TRUE(WaitForKeyboard(panel)) << "the panel does not take the keyboard";
    ASSERT_TRUE(input.Type(path));
    ASSERT_TRUE(KeyTo(panel, "Return"));
    SPlace box;
    ASSERT_TRUE(WaitForWindow("Load Preset Error", box)) << "no box";
    EXPECT_TRUE(LookUntil(box, picture, WithText(500))) << "the box shows no text";
    Save(picture, "refused");
    EXPECT_FALSE(input.IsShown(panel.window)) << "the panel stays";
    // The box's text, as the host's error stream has it too: the reason alone, for the preset is
    // sound.
    const std::string said = "Could not load preset file.\n\n\"" + path
                             + "\": it was saved by Halvard's Tessel Mixer (Dual), and this is Halvard's Tessel Mixer (Mono).";
    EXPECT_TRUE(WaitFor([&] { return host->Errors().find(said) != std::string::npos; })) << host->Errors();
    CloseWithKey(box, "Return");

    // Control-Z takes back the edit before the preset: the preset added no step of its own.
    ASSERT_TRUE(KeyTo(editor, "z", XTest::eControl)) << "the editor does not take the keyboard again";
    EXPECT_TRUE(WaitFor([&] { return HasLine(host->Output().substr(edited), "set P5 \"B1 Gain\"", "to 0.5 (\"+0.0\")"); }))
        << host->Output().substr(edited);
    Finish();
    const std::string heard = last.out.substr(edited);
    const size_t undone = heard.find("set P5 \"B1 Gain\"");
    EXPECT_EQ(std::string::npos, heard.substr(0, undone).find("set ")) << "the preset set a value: " << heard;
    EXPECT_NE(std::string::npos, last.out.find("Now P5 \"B1 Gain\" = 0 ")) << last.out;
    EXPECT_EQ(std::string::npos, last.out.find("Now P1 ")) << last.out;
}

TEST_F(HostEditorDialogs, TheAboutBoxAndTheValueDialogShowWhatTheyHold)
{
    Start();
    ChooseFromMenu("About");
    // An alert of no title of its own, over the editor.
    SPlace about;
    ASSERT_TRUE(WaitFor([&] {
        const unsigned long top = input.TopmostShownWindow();
        return top != host->window && Find(top, about);
    }));
    SImage picture;
    // Its title, the product's name and version, the maker, the skin, the copyright: lines of text.
    EXPECT_TRUE(LookUntil(about, picture, WithText(1000))) << "the About box shows no text";
    Save(picture, "about");
    CloseWithKey(about, "Return");

    SPlace dialog;
    SImage opened;
    ASSERT_NO_FATAL_FAILURE(OpenFirstGainDialog(dialog, opened));
    Save(opened, "value-opened");
    // The value is selected as the dialog opens: what is typed replaces it.
    ASSERT_TRUE(KeyTo(dialog, "7")) << "the value dialog does not take the keyboard";
    EXPECT_TRUE(LookUntil(dialog, picture, [&](const SImage& shown) { return !Alike(shown, opened); }))
        << "the typed value not shown";
    Save(picture, "value-typed");
    CloseWithKey(dialog, "Return");
    EXPECT_TRUE(host->WaitForOutput("set P5 \"B1 Gain\"")) << host->Output();
    Finish();
    EXPECT_NE(std::string::npos, last.out.find("Now P5 \"B1 Gain\" = 7 ")) << last.out;
}

// GNUstep's pasteboard server, which the editor has talked to (a text selected with the mouse goes
// to it), ends while the value dialog is open: the editor goes on without it. The value selected
// with the mouse again and typed over, Return sets it, and the editor closes as ever, without a line
// of GNUstep's on its standard error stream.
TEST_F(HostEditorDialogs, TheValueDialogGoesOnWhenThePasteboardServerEnds)
{
    TypeOverTheValueAsThePasteboardServerEnds(eEndedBeforeTheSelection);
}

// The pasteboard server ends while the editor awaits its answer: the value dialog's text, selected
// with the mouse, is being handed to it. The editor goes on (the selection is simply not handed
// over), as above.
TEST_F(HostEditorDialogs, TheValueDialogGoesOnWhenThePasteboardServerEndsWhileItIsAsked)
{
    TypeOverTheValueAsThePasteboardServerEnds(eEndedWhileAsked);
}

} // namespace

} // namespace EditorDialogsTests
