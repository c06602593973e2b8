// The native controls in a user's hands: real mouse and keyboard input through the X server
// (XTest) on the program's own display, in sessions of several gestures on the same control. A push
// button, a check box, a drop-down list and the tabs of a tab widget are clicked with the mouse; a
// scrollable pane is scrolled with the wheel and its scroller's arrow; text moves between two edit
// boxes with Command-X, -C and -V through the pasteboard server; GNUstep shows a tooltip where the
// pointer rests; real open and save panels are answered by clicks and typing; a pop-up menu of the
// toolkit is used with the mouse and Escape. After each step the state is checked and the screen's
// pixels too; the pictures go to RealInput/<test>-<step>.png in the build folder.
//
// A modal panel or a menu the mouse is tracking holds the run loop until it closes: input for it
// comes from work posted to the main thread, which runs in their run-loop modes (CHand), step after
// step, each once the screen shows what the step needs.

#include "GUI/GUITestSupport.h"
#include "GUI/LightWidgetTestSupport.h"
#include "GUI/OSX/NativeControlsTestSupport.h"
#include "Host/Application.h"
#include "Support/XTestCocoa.h"
#include "Support/XTestHand.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/GUI/OSX/Menu.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/ScrollablePane.h"
#include "Zelvo/GUI/OSX/TabWidget.h"
#include "Zelvo/GUI/OSX/TextEditBox.h"
#include "Zelvo/GUI/OSX/Tooltip.h"

#import <GNUstepGUI/GSDisplayServer.h>

#include <algorithm>
#include <deque>
#include <cmath>
#include <filesystem>
#include <utility>
#include <memory>
#include <fstream>
#include <objc/runtime.h>

namespace RealInputCocoaTests {

namespace {

using namespace NativeControlsTest;
using namespace Zelvo::GUI::Dialogs;
using GUITest::CCounter;
using XTest::CHand;
using XTest::Join;
using XTest::SImage;

const char* const kPictureFolder = "RealInput";

// The first view of the tree (depth first) that the test accepts.
NSView* FindView(NSView* view, const std::function<bool(NSView*)>& accept)
{
    if (view == nil || accept(view))
        return view;
    NSArray* subviews = [view subviews];
    for (NSUInteger i = 0; i < [subviews count]; ++i)
        if (NSView* found = FindView([subviews objectAtIndex:i], accept))
            return found;
    return nil;
}

// A part of a picture.
SImage Crop(const SImage& image, const C2DRectangle& area)
{
    SImage part;
    part.width = static_cast<int>(area.width);
    part.height = static_cast<int>(area.height);
    for (int y = 0; y < part.height; ++y)
    {
        const unsigned char* row = image.At(static_cast<int>(area.x), static_cast<int>(area.y) + y);
        part.rgba.insert(part.rgba.end(), row, row + part.width * 4);
    }
    return part;
}

bool operator==(const SImage& a, const SImage& b)
{
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

// Pixels dark enough to be text (black on a light field), the caret being a few of them.
int DarkPixels(const SImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const unsigned char* p = image.At(x, y);
            dark += p[0] < 80 && p[1] < 80 && p[2] < 80 ? 1 : 0;
        }
    return dark;
}

class NativeControlsByHand : public CWindowFixture
{
protected:
    static constexpr const char* Title = "Native controls by hand";

    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        TesselHost::FinishLaunching();
        ASSERT_TRUE(input.IsAvailable()) << "no XTest on the display";
        styleMask = NSTitledWindowMask;
        CWindowFixture::SetUp();
        [window setTitle:[NSString stringWithUTF8String:Title]];
        [window makeKeyAndOrderFront:nil];
        ASSERT_TRUE(CocoaTest::RunUntil([this] { return XTest::IsMapped(input, window) && [window isKeyWindow]; }));
        std::filesystem::create_directories(kPictureFolder);
        // The pointer starts off the window, so that reaching a control enters it.
        input.MoveTo(0, 0);
        ASSERT_TRUE(Handled());
    }

    void TearDown() override
    {
        input.MoveTo(0, 0);
        Handled();
        CWindowFixture::TearDown();
    }

    bool Handled() { return XTest::HandleInjectedInput(input); }

    void MoveOnto(NSView* view, NSRect rectangle)
    {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(XTest::MiddleToRoot(view, rectangle, x, y));
        input.MoveTo(x, y);
    }
    // A click on a control: the press, then the release once the press was taken, and the
    // release taken. A Cocoa control takes a press into a loop of its own that follows the mouse
    // until the release: the release comes while that loop runs, as a user's does. A step knows
    // its event was taken when it no longer waits in the application's queue, whatever the
    // application made of it since (a cursor update when a text field starts editing).
    // whileHeld runs between the press and the release (a drag off the control).
    std::vector<CHand::SStep> ClickSteps(const char* name, std::function<bool()> ready, std::function<NSView*()> view,
                                         std::function<NSRect()> where, std::function<void()> whileHeld = [] {})
    {
        return {
            {name, std::move(ready),
             [=] {
                 MoveOnto(view(), where());
                 input.Press(XTest::eLeftButton);
                 input.Sync();
             }},
            {name, [] { return !XTest::IsWaiting(NSLeftMouseDownMask); },
             [=] {
                 whileHeld();
                 input.Release(XTest::eLeftButton);
                 input.Sync();
             }},
            {name, [] { return !XTest::IsWaiting(NSLeftMouseUpMask); }, [] {}},
        };
    }
    // Runs the steps from a hand while handling the input they inject.
    void Perform(std::vector<CHand::SStep> steps)
    {
        CHand hand(std::move(steps));
        ASSERT_TRUE(CocoaTest::RunUntil([&] {
            const bool handled = Handled();
            return handled && hand.Finished();
        })) << "waited for " << hand.Waiting();
        ASSERT_TRUE(hand.Done()) << "waited for " << hand.Waiting();
    }
    void Click(NSView* view, NSRect where)
    {
        Perform(ClickSteps("a click", [] { return true; }, [=] { return view; }, [=] { return where; }));
    }
    void Click(NSView* view) { Click(view, [view bounds]); }
    // A key with modifiers, handled.
    void Key(const char* name, int modifiers = XTest::eNoModifier)
    {
        ASSERT_TRUE(input.Key(name, modifiers)) << name;
        ASSERT_TRUE(Handled());
    }

    // The window's content as the screen shows it now, also written for a person to look at.
    SImage Picture(const std::string& step)
    {
        SImage image;
        EXPECT_TRUE(XTest::CaptureContent(input, window, image));
        Save(image, step);
        return image;
    }
    // The window's content once the screen shows what the check expects (or after a minute): the
    // window draws in its own time, the application's loop running meanwhile.
    SImage PictureOnceShown(const std::string& step, const std::function<bool(const SImage&)>& check)
    {
        SImage image;
        CocoaTest::RunUntil([&] { return XTest::CaptureContent(input, window, image) && check(image); });
        Save(image, step);
        return image;
    }
    // The window's content once it has drawn what it was asked to, by itself.
    SImage PictureOnceDrawn(const std::string& step)
    {
        EXPECT_TRUE(DrawnByItself());
        return Picture(step);
    }
    bool DrawnByItself()
    {
        return CocoaTest::RunUntil([&] { return ![window viewsNeedDisplay]; });
    }
    // Any window's pixels on the screen now.
    SImage Picture(NSWindow* shown, const std::string& step)
    {
        input.Sync();
        SImage image;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        void* device = [GSCurrentServer() windowDevice:static_cast<int>([shown windowNumber])];
        EXPECT_TRUE(input.GetGeometry(reinterpret_cast<unsigned long>(device), x, y, width, height));
        EXPECT_TRUE(input.Capture(x, y, width, height, image));
        Save(image, step);
        return image;
    }
    void Save(const SImage& image, const std::string& step)
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_TRUE(XTest::WritePNG(image, std::string(kPictureFolder) + "/" + test + "-" + step + ".png"));
    }

    // Edit boxes.
    CTextEditBox& Box(const C2DRectangle& area, const char* text)
    {
        CTextEditBox& box = Place(new CTextEditBox, area);
        box.GetTextValue()->SetValue(text);
        return box;
    }
    static std::string Pasteboard()
    {
        NSString* text = [[NSPasteboard generalPasteboard] stringForType:NSStringPboardType];
        return text != nil ? [text UTF8String] : "(none)";
    }

    // Tooltips.
    // GNUstep's tooltip: a borderless panel of its own, shown over the pointer.
    NSWindow* ShownTooltip() const
    {
        NSArray* windows = [NSApp windows];
        for (NSUInteger i = 0; i < [windows count]; ++i)
        {
            NSWindow* candidate = [windows objectAtIndex:i];
            if (candidate != window && [candidate isKindOfClass:[NSPanel class]] && [candidate styleMask] == NSBorderlessWindowMask
                && [candidate isVisible] && XTest::IsMapped(input, candidate))
                return candidate;
        }
        return nil;
    }

    // File panels.
    // A folder of presets and another file.
    std::string PresetsFolder()
    {
        const std::string folder = CocoaTest::Root() + "/Presets/";
        std::filesystem::create_directories(folder);
        for (const char* name : {"bright.preset", "dark.preset", "notes.txt"})
            std::ofstream(folder + name) << "<preset/>\n";
        return folder;
    }

    // The first view of the modal panel the test accepts.
    static NSView* InPanel(const std::function<bool(NSView*)>& accept)
    {
        NSWindow* panel = [NSApp modalWindow];
        return panel != nil ? FindView([panel contentView], accept) : nil;
    }
    template <class View>
    static View* FirstInPanel()
    {
        return static_cast<View*>(InPanel([](NSView* view) { return [view isKindOfClass:[View class]] == YES; }));
    }
    // The panel's OK button: its default button (Return presses it).
    static NSView* OkButton() { return [[[NSApp modalWindow] defaultButtonCell] controlView]; }
    // The modal panel has drawn what it was asked to, by itself.
    static bool DrawnModal() { return ![[NSApp modalWindow] viewsNeedDisplay]; }
    bool Shown(const char* title) const { return [NSApp modalWindow] != nil && input.IsShown(input.FindWindow(title)); }

    // The browser's cell that shows the name in its last column, with its matrix; false when
    // there is none (yet).
    static bool FindFile(const char* name, NSMatrix*& matrix, NSRect& frame)
    {
        NSBrowser* browser = FirstInPanel<NSBrowser>();
        matrix = browser != nil ? [browser matrixInColumn:[browser lastColumn]] : nil;
        for (NSInteger row = 0; matrix != nil && row < [matrix numberOfRows]; ++row)
            if ([[[matrix cellAtRow:row column:0] stringValue] isEqualToString:[NSString stringWithUTF8String:name]])
            {
                frame = [matrix cellFrameAtRow:row column:0];
                return true;
            }
        return false;
    }

    // The text being typed in the modal panel.
    static std::string Typed()
    {
        id responder = [[NSApp modalWindow] firstResponder];
        return [responder isKindOfClass:[NSTextView class]] ? [[static_cast<NSTextView*>(responder) string] UTF8String] : "";
    }

    XTest::CXTestInput input;
};

// A key the test holds a moment too long on a busy machine must not type twice.
TEST_F(NativeControlsByHand, TheTestDisplayRepeatsNoKey)
{
    EXPECT_FALSE(input.RepeatsKeys());
}

TEST_F(NativeControlsByHand, AButtonRunsItsActionOnEachClickAndIsDrawnPressedWhileHeld)
{
    const C2DRectangle area(20, 20, 80, 25);
    CButton& button = Place(new CButton, area);
    button.SetText("Ok");
    NSView* view = static_cast<NSView*>(button.GetNativeHandle());
    CCounter clicks(button.GetClickedEvent());
    const SImage released = Crop(PictureOnceDrawn("0-shown"), area);
    const auto showsReleased = [&](const SImage& picture) { return released == Crop(picture, area); };

    // Two clicks a few pixels apart are two clicks, not a double click.
    const NSRect places[] = {NSMakeRect(10, 5, 10, 15), NSMakeRect(50, 5, 10, 15)};
    for (int click = 1; click <= 2; ++click)
    {
        Click(view, places[click - 1]);
        EXPECT_EQ(click, clicks.count);
        EXPECT_TRUE(showsReleased(PictureOnceShown(std::to_string(click) + "-clicked", showsReleased))) << "drawn released again";
    }

    // While the mouse is held on it, the button is drawn pressed: the release waits until the
    // screen shows it so (the button's own loop runs meanwhile).
    SImage pressed;
    std::vector<CHand::SStep> held = ClickSteps("the press held", [] { return true; }, [=] { return view; },
                                                [=] { return NSMakeRect(30, 5, 10, 15); });
    held[1].ready = [&] {
        SImage picture;
        return !XTest::IsWaiting(NSLeftMouseDownMask) && XTest::CaptureContent(input, window, picture)
               && !((pressed = Crop(picture, area)) == released);
    };
    Perform(held);
    Save(pressed, "3-pressed");
    EXPECT_EQ(3, clicks.count);
    EXPECT_FALSE(released == pressed) << "drawn pressed while held";
    EXPECT_TRUE(showsReleased(PictureOnceShown("4-released", showsReleased)));

    // Two clicks at once on one spot, a double click to Cocoa, are two clicks.
    Perform({{"the double click", [] { return true; },
              [&] {
                  MoveOnto(view, NSMakeRect(30, 5, 10, 15));
                  for (int click = 0; click < 2; ++click)
                  {
                      input.Press(XTest::eLeftButton);
                      input.Release(XTest::eLeftButton);
                  }
                  input.Sync();
              }},
             {"the double click taken", [] { return !XTest::IsWaiting(NSLeftMouseDownMask | NSLeftMouseUpMask); }, [] {}}});
    EXPECT_EQ(5, clicks.count);
    EXPECT_TRUE(showsReleased(PictureOnceShown("5-double-clicked", showsReleased)));
}

TEST_F(NativeControlsByHand, ACheckBoxTurnsOnThenOffWhereverItIsClicked)
{
    const C2DRectangle area(20, 20, 120, 20);
    CLog log;
    CRecordingCheckBox& box = Place(new CRecordingCheckBox(log), area);
    box.SetText("Bypass");
    CLogger listener(box.GetClickedEvent(), log, "listener");
    NSView* view = static_cast<NSView*>(box.GetNativeHandle());
    const SImage off = Crop(PictureOnceDrawn("0-off"), area);

    const struct
    {
        const char* step;
        NSRect where; // the box, then the caption
        bool checked;
    } clicks[] = {
        {"1-box", NSMakeRect(2, 2, 12, 16), true},
        {"2-caption", NSMakeRect(40, 2, 40, 16), false},
    };
    for (const auto& click : clicks)
    {
        log.clear();
        Click(view, click.where);
        EXPECT_EQ(click.checked, box.IsChecked()) << click.step;
        EXPECT_EQ((CLog{click.checked ? "handler checked" : "handler unchecked", "listener"}), log) << click.step;
        const auto showsState = [&](const SImage& picture) { return click.checked != (off == Crop(picture, area)); };
        EXPECT_TRUE(showsState(PictureOnceShown(click.step, showsState))) << click.step << ": the mark drawn as the state says";
    }
}

// The second press may come within the double-click time of the first, at the same spot: Cocoa
// then counts it as the second click of a double click, which must open the menu all the same
// (the button's session gives a double click every time).
TEST_F(NativeControlsByHand, ADropDownListReportsEachItemChosenWithTheMouse)
{
    const C2DRectangle area(20, 20, 120, 25);
    CRecordingList& list = Place(new CRecordingList, area);
    for (const char* item : {"Low", "Mid", "High"})
        list.AddItem(item);
    NSPopUpButton* button = static_cast<NSPopUpButton*>(list.GetNativeHandle());
    SImage previous = Crop(PictureOnceDrawn("0-shown"), area);

    for (int item : {2, 0})
    {
        list.log.clear();
        NSMenuView* menuView = [[button menu] menuRepresentation];
        // Pressed on the list, dragged onto the item in the menu that opens, released there.
        Perform({
            {"the press on the list", [] { return true; },
             [&] {
                 MoveOnto(button, [button bounds]);
                 input.Press(XTest::eLeftButton);
                 input.Sync();
             }},
            {"the menu shown", [&] { return XTest::IsDrawn(input, [menuView window]); },
             [&] {
                 MoveOnto(menuView, [menuView rectOfItemAtIndex:item]);
                 input.Sync();
             }},
            {"the item under the pointer", [&] { return [menuView highlightedItemIndex] == item; },
             [&] {
                 Picture([menuView window], std::to_string(item) + "-menu");
                 input.Release(XTest::eLeftButton);
                 input.Sync();
             }},
            {"the menu closed", [&] { return !XTest::IsMapped(input, [menuView window]); }, [] {}},
        });
        ASSERT_TRUE(CocoaTest::RunUntil([&] { return !XTest::IsMapped(input, [menuView window]); })) << "the menu closes";

        EXPECT_EQ((CLog{"begin", "select " + std::to_string(item), "end"}), list.log);
        EXPECT_EQ(item, static_cast<int>([button indexOfSelectedItem]));
        const auto showsChoice = [&](const SImage& picture) { return !(previous == Crop(picture, area)); };
        const SImage shown = Crop(PictureOnceShown(std::to_string(item) + "-chosen", showsChoice), area);
        EXPECT_FALSE(previous == shown) << "the button shows the item chosen";
        previous = shown;
    }
}

// A list's menu stays open while the user holds the button pressed on it (or after a quick click,
// as GNUstep times it): code that must not wait for the user (a host's call) ends it as a
// dismissal, even with the pointer resting on another item, and the release that comes after
// chooses nothing either; while such code waits, a press does not open it.
TEST_F(NativeControlsByHand, ADropDownListsMenuEndsAsADismissalAndDoesNotOpenWhileLoopsAreRefused)
{
    CRecordingList& list = Place(new CRecordingList, C2DRectangle(20, 20, 120, 25));
    for (const char* item : {"Low", "Mid", "High"})
        list.AddItem(item);
    list.SelectItem(1);
    NSPopUpButton* button = static_cast<NSPopUpButton*>(list.GetNativeHandle());
    NSMenuView* menuView = [[button menu] menuRepresentation];
    PictureOnceDrawn("0-shown");
    const auto press = [&] {
        MoveOnto(button, [button bounds]);
        input.Press(XTest::eLeftButton);
        input.Sync();
    };
    const auto release = [&] {
        input.Release(XTest::eLeftButton);
        input.Sync();
    };

    bool inLoop = false;
    SImage open;
    Perform({
        {"the press on the list", [] { return true; }, press},
        {"the menu shown", [&] { return XTest::IsDrawn(input, [menuView window]); },
         [&] {
             inLoop = Zelvo::GUI::IsInNestedLoop();
             MoveOnto(menuView, [menuView rectOfItemAtIndex:2]);
             input.Sync();
         }},
        {"the item under the pointer shown",
         [&] {
             return XTest::CaptureContent(input, [menuView window], open)
                    && XTest::HighlightedMenuItems(open, [button menu]) == std::vector<int>{2};
         },
         [&] {
             Save(open, "1-open");
             Zelvo::GUI::EndAllNestedLoops();
         }},
        {"the menu closed", [&] { return !XTest::IsMapped(input, [menuView window]); }, release},
        {"the release taken", [] { return !XTest::IsWaiting(NSLeftMouseUpMask); }, [] {}},
    });
    EXPECT_TRUE(inLoop) << "the open menu is a loop of the toolkit";
    EXPECT_FALSE(Zelvo::GUI::IsInNestedLoop());
    EXPECT_EQ(CLog(), list.log) << "an ended menu chose an item";
    EXPECT_EQ(1, static_cast<int>([button indexOfSelectedItem]));
    EXPECT_STREQ("Mid", [[button titleOfSelectedItem] UTF8String]);

    // Refused: the click comes and goes, and no menu comes up.
    bool openedWhileRefused = false;
    {
        const Zelvo::GUI::CNestedLoopsRefusal refusal;
        Perform({
            {"the press while refused", [] { return true; }, press},
            {"the press taken", [] { return !XTest::IsWaiting(NSLeftMouseDownMask); },
             [&] {
                 openedWhileRefused = Zelvo::GUI::IsInNestedLoop() || [[menuView window] isVisible];
                 if (openedWhileRefused)
                     Zelvo::GUI::EndAllNestedLoops();
                 release();
             }},
            {"the release taken", [] { return !XTest::IsWaiting(NSLeftMouseUpMask); }, [] {}},
        });
    }
    EXPECT_FALSE(openedWhileRefused);
    EXPECT_FALSE(XTest::IsMapped(input, [menuView window]));
    EXPECT_EQ(CLog(), list.log);
    EXPECT_EQ(1, static_cast<int>([button indexOfSelectedItem]));
}

// How many pixels of the picture's area have the colour.
int PixelsOf(const SImage& image, const C2DRectangle& area, const CColor& color)
{
    int count = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x)
        {
            const unsigned char* p = image.At(x, y);
            count += p[0] == color.r && p[1] == color.g && p[2] == color.b ? 1 : 0;
        }
    return count;
}

// The tab view's part (in its own coordinates) that shows the tab of the item, once laid out.
NSRect TabOf(NSTabView* view, int index)
{
    NSTabViewItem* item = [view tabViewItemAtIndex:index];
    const NSRect bounds = [view bounds];
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (int y = 0; y < static_cast<int>(NSHeight(bounds)); ++y)
        for (int x = 0; x < static_cast<int>(NSWidth(bounds)); ++x)
            if ([view tabViewItemAtPoint:NSMakePoint(x + 0.5, y + 0.5)] == item)
            {
                left = std::min(left, double(x));
                right = std::max(right, double(x + 1));
                top = std::min(top, double(y));
                bottom = std::max(bottom, double(y + 1));
            }
    return right > left ? NSMakeRect(left, top, right - left, bottom - top) : NSZeroRect;
}

// A widget that carries its own drawing, so that the drawing lasts as long as the widget, and
// leaves its input to the native view's own handling.
template <class Drawing>
class CDrawnWidget : public CTestWidget
{
public:
    template <class... Arguments>
    explicit CDrawnWidget(Arguments&&... arguments) : drawing(std::forward<Arguments>(arguments)...)
    {
        graphics = &drawing;
        ownTargets = false;
    }

    Drawing drawing;
};

TEST_F(NativeControlsByHand, ClickingEachTabShowsItsPage)
{
    const C2DRectangle area(20, 20, 280, 150);
    CTabWidget& tabs = Place(new CTabWidget, area);
    NSTabView* view = static_cast<NSTabView*>(tabs.GetNativeHandle());
    const CColor colors[] = {CColor(200, 40, 40), CColor(40, 160, 40), CColor(40, 40, 200)};
    std::vector<std::unique_ptr<CTestWidget>> pages;
    for (const char* label : {"General", "MIDI Input", "MIDI Output"})
    {
        pages.emplace_back(new CDrawnWidget<CPatchDrawer>(C2DRectangle(0, 0, 1000, 1000), colors[pages.size()]));
        tabs.AddPage(*pages.back(), label);
    }
    ASSERT_TRUE(DrawnByItself()); // GNUstep lays the tabs out as it draws them
    const auto shownPage = [&](const SImage& picture) {
        int shown = -1;
        for (int page = 0; page < 3; ++page)
            if (PixelsOf(picture, area, colors[page]) > area.width * area.height / 3)
            {
                EXPECT_EQ(-1, shown) << "two pages at once";
                shown = page;
            }
        return shown;
    };
    EXPECT_EQ(0, shownPage(PictureOnceShown("0-shown", [&](const SImage& picture) { return shownPage(picture) == 0; })))
        << "the first page";

    // Each tab clicked shows its page; a second click on the tab shown keeps it.
    const struct
    {
        const char* step;
        int tab;
    } clicks[] = {{"1-third", 2}, {"2-first", 0}, {"3-second", 1}, {"4-second-again", 1}, {"5-third", 2}};
    for (const auto& click : clicks)
    {
        const NSRect tab = TabOf(view, click.tab);
        ASSERT_GT(NSWidth(tab), 4.0) << click.step << ": the tab is on the view";
        Click(view, tab);
        EXPECT_EQ(click.tab, static_cast<int>([view indexOfTabViewItem:[view selectedTabViewItem]])) << click.step;
        const auto showsTab = [&](const SImage& picture) { return shownPage(picture) == click.tab; };
        EXPECT_EQ(click.tab, shownPage(PictureOnceShown(click.step, showsTab))) << click.step;
    }
    // The last choice reached the widget when it was made: without a tab left it still knows it.
    tabs.RemoveAllPages();
    EXPECT_EQ(2, tabs.GetSelectedIndex());
}

// Paints each row of pixels in a colour of its own: the colour of the pane's top row tells how far
// the content is scrolled. Row y has red y mod 256, green 32 below row 256 and 96 from there on.
class CRowsDrawer : public Zelvo::Graphics::C2DGraphicsBase
{
public:
    // The content's view clips what lies beyond its height.
    void Draw(Zelvo::Graphics::IDrawSurface& surface, const Zelvo::Graphics::ISimple2DRegion*) override
    {
        for (int y = 0; y < 512; ++y)
        {
            surface.SetFillColor(RowColor(y));
            surface.FillRectangle(C2DRectangle(0, y, 1000, 1));
        }
    }
    bool HitTest(const C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }
    static CColor RowColor(int y) { return CColor(static_cast<unsigned char>(y & 0xFF), y < 256 ? 32 : 96, 128); }
    // The row a pixel shows, -1 for none.
    static int RowOf(const unsigned char* p)
    {
        return p[2] == 128 && (p[1] == 32 || p[1] == 96) ? p[0] + (p[1] == 96 ? 256 : 0) : -1;
    }
};

TEST_F(NativeControlsByHand, APaneScrollsByWheelAndArrowAndShowsItsScrollerOnlyWhileNeeded)
{
    const C2DRectangle area(20, 20, 200, 120);
    CScrollablePane& pane = Place(new CScrollablePane, area);
    pane.SetHasVerticalScroller(true);
    // What the content does not take (the wheel) goes on to the pane.
    auto* content = new CDrawnWidget<CRowsDrawer>;
    content->SetSize(C2DPoint(150, 80));
    ASSERT_TRUE(content->CreateInNativeView(pane));
    pane.SetContent(content, 1);
    NSScrollView* scroll = static_cast<NSScrollView*>(pane.GetNativeHandle());

    // The row shown at the top of the pane, in a column a little right of the middle.
    const auto topRow = [&](const SImage& picture) {
        return CRowsDrawer::RowOf(picture.At(area.x + area.width / 2 + 20, area.y + 2)) - 2;
    };
    // GNUstep puts the vertical scroller at the pane's left edge: there the content's rows show
    // only while there is no scroller.
    const auto scrollerShown = [&](const SImage& picture) {
        int rowsAtTheEdge = 0;
        for (int y = area.y; y < area.y + 60; ++y)
            rowsAtTheEdge += CRowsDrawer::RowOf(picture.At(area.x + 4, y)) >= 0 ? 1 : 0;
        return rowsAtTheEdge == 0;
    };
    const auto wheel = [&](XTest::EButton direction) {
        Perform({{"the wheel turned", [] { return true; },
                  [&] {
                      NSClipView* clip = [scroll contentView];
                      MoveOnto(clip, [clip bounds]);
                      input.Press(direction);
                      input.Release(direction);
                      input.Sync();
                  }},
                 {"the wheel taken", [] { return !XTest::IsWaiting(NSScrollWheelMask); }, [] {}}});
    };
    const auto arrowClick = [&] {
        NSScroller* scroller = [scroll verticalScroller];
        Perform({{"the click on the arrow", [] { return true; },
                  [&] {
                      // Pressed and released at once: the scroller's loop finds the release waiting
                      // and steps once, however busy the machine.
                      MoveOnto(scroller, [scroller rectForPart:NSScrollerIncrementLine]);
                      input.Press(XTest::eLeftButton);
                      input.Release(XTest::eLeftButton);
                      input.Sync();
                  }},
                 {"the click taken", [] { return !XTest::IsWaiting(NSLeftMouseDownMask | NSLeftMouseUpMask); }, [] {}}});
    };
    const auto wheelDown = static_cast<XTest::EButton>(5);
    const auto wheelUp = static_cast<XTest::EButton>(4);

    const struct
    {
        const char* step;
        std::function<void()> act;
        int top;
        bool scroller;
    } steps[] = {
        {"0-short", [] {}, 0, false},
        {"1-wheel-over-short", [&] { wheel(wheelDown); }, 0, false},
        {"2-tall", [&] { content->SetSize(C2DPoint(150, 400)); }, 0, true},
        {"3-wheel", [&] { wheel(wheelDown); }, 1, true},
        {"4-wheel-by-20", [&] {
             pane.SetVerticalLineScroll(20);
             wheel(wheelDown);
         }, 21, true},
        {"5-arrow", arrowClick, 41, true},
        {"6-arrow-again", arrowClick, 61, true},
        {"7-wheel-up", [&] { wheel(wheelUp); }, 41, true},
        {"8-short-again", [&] { content->SetSize(C2DPoint(150, 80)); }, 0, false},
    };
    for (const auto& step : steps)
    {
        step.act();
        const SImage picture = PictureOnceShown(step.step, [&](const SImage& shown) {
            return topRow(shown) == step.top && scrollerShown(shown) == step.scroller;
        });
        EXPECT_EQ(step.top, topRow(picture)) << step.step;
        EXPECT_EQ(step.scroller, scrollerShown(picture)) << step.step;
    }
}

// A pop-up menu's item: an action that notes, when it runs, whether a menu was still on the
// screen or tracked.
class CMenuItemAction : public Zelvo::DataModel::Objects::CAction
{
public:
    CMenuItemAction(const char* name, std::function<bool()> menuShown)
        : CAction(new CCallCommand([menuShown = std::move(menuShown), this] {
                      ++runs;
                      runWithMenuUp = runWithMenuUp || menuShown() || Zelvo::GUI::CPopupMenu::IsAnyTracking();
                  }),
                  1)
    {
        GetActionInfo().SetName(name);
    }

    int runs = 0;
    bool runWithMenuUp = false;
};

// A session on one pop-up menu: it opens with nothing highlighted, the highlight follows the
// pointer over the enabled items, resting on an item opens its sub-menu, a click on that item or
// on a disabled one keeps everything open, a click in the sub-menu runs that item once the menus
// are off the screen; opened under the pointer, a click on an item opens its sub-menu; each
// opening after that ends with a click on an item, Escape, or a click beside the menu.
TEST_F(NativeControlsByHand, APopupMenuFollowsThePointerAndRunsTheItemClicked)
{
    using Zelvo::GUI::CMenu;
    using Zelvo::GUI::CPopupMenu;
    NSMenu* native = nil;
    NSMenu* subNative = nil;
    const auto anyShown = [&] { return XTest::IsMapped(input, [native window]) || XTest::IsMapped(input, [subNative window]); };
    CMenuItemAction copy("Copy", anyShown);
    CMenuItemAction off("Off", anyShown);
    CMenuItemAction deep("Deep", anyShown);
    CMenuItemAction paste("Paste", anyShown);
    off.SetEnabled(false);
    CMenu more("More");
    more.AddActionItem(&deep, 0);
    more.AddTextItem("Deeper");
    CPopupMenu menu;
    menu.AddActionItem(&copy, 0);
    menu.AddSeparator();
    menu.AddActionItem(&off, 0);
    menu.AddSubMenu(&more, 0);
    menu.AddActionItem(&paste, 0);
    native = static_cast<NSMenu*>(menu.GetNativeMenu());
    subNative = static_cast<NSMenu*>(more.GetNativeMenu());
    NSMenuView* view = [native menuRepresentation];
    NSMenuView* subView = [subNative menuRepresentation];
    const C2DPoint at(content->GetScreenPosition().x + 30, content->GetScreenPosition().y + 30);
    const auto pointAt = [&](NSMenuView* shown, int index) {
        MoveOnto(shown, [shown rectOfItemAtIndex:index]);
        input.Sync();
    };
    const auto click = [&] {
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
    };
    const auto highlighted = [&](NSMenu* shown, const std::string& step) {
        SImage picture;
        EXPECT_TRUE(XTest::CaptureContent(input, [shown window], picture));
        Save(picture, step);
        return XTest::HighlightedMenuItems(picture, shown);
    };
    const auto expectUnchosen = [&] {
        for (CMenuItemAction* action : {&copy, &off, &paste})
            EXPECT_EQ(0, action->runs) << action->GetInfo().GetName();
    };

    {
        CHand hand({
            {"the menu shown", [&] { return XTest::IsDrawn(input, [native window]); },
             [&] {
                 EXPECT_EQ(-1, [view highlightedItemIndex]);
                 EXPECT_EQ(std::vector<int>(), highlighted(native, "1-open"));
                 int left = 0;
                 int top = 0;
                 int width = 0;
                 int height = 0;
                 void* device = [GSCurrentServer() windowDevice:static_cast<int>([[native window] windowNumber])];
                 EXPECT_TRUE(input.GetGeometry(reinterpret_cast<unsigned long>(device), left, top, width, height));
                 int x = 0;
                 int y = 0;
                 ASSERT_TRUE(XTest::ViewToRoot([window contentView], 30, 30, x, y));
                 EXPECT_EQ(x, left) << "the menu's left edge at the point";
                 EXPECT_EQ(y, top) << "the menu's top edge at the point";
                 pointAt(view, 0);
             }},
            {"Copy highlighted", [&] { return [view highlightedItemIndex] == 0; },
             [&] {
                 EXPECT_EQ(std::vector<int>{0}, highlighted(native, "2-copy"));
                 pointAt(view, 2);
             }},
            {"nothing highlighted on the disabled item", [&] { return !XTest::IsWaiting(NSMouseMovedMask) && [view highlightedItemIndex] == -1; },
             [&] { pointAt(view, 3); }},
            {"More's sub-menu shown on resting", [&] { return XTest::IsDrawn(input, [subNative window]) && [view highlightedItemIndex] == 3; },
             [&] {
                 EXPECT_EQ(std::vector<int>{3}, highlighted(native, "3-more"));
                 EXPECT_EQ(std::vector<int>(), highlighted(subNative, "3-more-sub"));
                 click();
             }},
            {"the click on More taken", [] { return !XTest::IsWaiting(NSLeftMouseUpMask); },
             [&] {
                 EXPECT_TRUE(XTest::IsMapped(input, [subNative window])) << "the click on More closed its sub-menu";
                 pointAt(view, 2);
                 click();
             }},
            {"the click on Off taken", [] { return !XTest::IsWaiting(NSLeftMouseUpMask); },
             [&] {
                 EXPECT_TRUE(XTest::IsMapped(input, [native window])) << "the click on a disabled item closed the menu";
                 EXPECT_TRUE(XTest::IsMapped(input, [subNative window])) << "leaving for a disabled item closed the sub-menu";
                 pointAt(subView, 0);
             }},
            {"Deep highlighted", [&] { return [subView highlightedItemIndex] == 0; },
             [&] {
                 EXPECT_EQ(std::vector<int>{0}, highlighted(subNative, "4-deep"));
                 EXPECT_EQ(std::vector<int>{3}, highlighted(native, "4-more-stays")) << "More stays highlighted";
                 click();
             }},
        });
        EXPECT_EQ(-1, menu.TrackPopup(*content, at)) << "an item of a sub-menu is not the pop-up's";
        EXPECT_TRUE(hand.Done()) << "waited for " << hand.Waiting();
    }
    EXPECT_EQ(1, deep.runs);
    EXPECT_FALSE(deep.runWithMenuUp) << "Deep ran with the menu still up";
    expectUnchosen();
    EXPECT_FALSE(anyShown());

    // Opened under the resting pointer, with More under it: nothing is highlighted until the
    // pointer moves, and a click on More opens its sub-menu.
    {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(XTest::ViewToRoot([window contentView], 200, 150, x, y));
        input.MoveTo(x, y);
        ASSERT_TRUE(Handled());
        const NSRect more = [view convertRect:[view rectOfItemAtIndex:3] toView:nil];
        const double height = NSHeight([[native window] frame]);
        const C2DPoint under(x - static_cast<int>(NSMidX(more)), y - static_cast<int>(height - NSMidY(more)));
        CHand hand({
            {"the menu shown under the pointer", [&] { return XTest::IsDrawn(input, [native window]); },
             [&] {
                 EXPECT_EQ(-1, [view highlightedItemIndex]) << "highlighted without a move";
                 click();
             }},
            {"More's sub-menu shown on the click", [&] { return XTest::IsDrawn(input, [subNative window]) && [view highlightedItemIndex] == 3; },
             [&] {
                 EXPECT_EQ(std::vector<int>{3}, highlighted(native, "5-more-clicked"));
                 input.Key("Escape");
                 input.Sync();
             }},
        });
        EXPECT_EQ(-1, menu.TrackPopup(*content, under));
        EXPECT_TRUE(hand.Done()) << "waited for " << hand.Waiting();
        expectUnchosen();
        EXPECT_EQ(1, deep.runs);
        EXPECT_FALSE(anyShown());
    }

    const struct
    {
        const char* name;
        std::function<void()> act;
        int chosen;
    } endings[] = {
        {"6-paste-clicked",
         [&] {
             pointAt(view, 4);
             click();
         },
         4},
        {"7-escape",
         [&] {
             input.Key("Escape");
             input.Sync();
         },
         -1},
        {"8-beside-clicked",
         [&] {
             int x = 0;
             int y = 0;
             ASSERT_TRUE(XTest::ViewToRoot([window contentView], kWindowWidth - 20, kWindowHeight - 20, x, y));
             input.MoveTo(x, y);
             click();
         },
         -1},
        // Outside every window of the application: the menu holds the pointer while it is up.
        {"9-desktop-clicked",
         [&] {
             input.MoveTo(1270, 1010);
             click();
         },
         -1},
    };
    for (const auto& ending : endings)
    {
        SCOPED_TRACE(ending.name);
        paste.runs = 0;
        CHand hand({{"the menu shown", [&] { return XTest::IsDrawn(input, [native window]); },
                     [&] {
                         EXPECT_EQ(std::vector<int>(), highlighted(native, ending.name)) << "highlighted at opening";
                         ending.act();
                     }}});
        EXPECT_EQ(ending.chosen, menu.TrackPopup(*content, at));
        EXPECT_TRUE(hand.Done()) << "waited for " << hand.Waiting();
        EXPECT_EQ(ending.chosen == 4 ? 1 : 0, paste.runs);
        EXPECT_FALSE(paste.runWithMenuUp);
        EXPECT_FALSE(anyShown());
        input.MoveTo(0, 0);
        ASSERT_TRUE(Handled());
    }
    EXPECT_EQ(1, deep.runs);
}

TEST_F(NativeControlsByHand, CommandXCAndVMoveTextBetweenBoxesThroughThePasteboard)
{
    const C2DRectangle sourceArea(20, 20, 150, 23);
    const C2DRectangle targetArea(20, 60, 150, 23);
    CTextEditBox& source = Box(sourceArea, "threshold");
    CTextEditBox& target = Box(targetArea, "ratio");
    const struct
    {
        const char* step;
        CTextEditBox* box;
        std::vector<const char*> keys; // with Command, after a click in the box
        const char* typed;
        const char* sourceText;
        const char* targetText;
        const char* pasteboard;
    } steps[] = {
        {"1-copy", &source, {"a", "c"}, "", "threshold", "ratio", "threshold"},
        {"2-paste-over", &target, {"a", "v"}, "2", "threshold", "threshold2", "threshold"},
        {"3-cut", &target, {"a", "x"}, "", "threshold", "", "threshold2"},
        {"4-paste-into-the-other", &source, {"a", "v"}, "", "threshold2", "", "threshold2"},
    };
    for (const auto& step : steps)
    {
        Click(static_cast<NSView*>(step.box->GetNativeHandle()));
        ASSERT_TRUE(step.box->HasFocus()) << step.step;
        for (const char* key : step.keys)
            Key(key, XTest::eCommand);
        ASSERT_TRUE(input.Type(step.typed));
        ASSERT_TRUE(Handled());
        EXPECT_STREQ(step.sourceText, source.GetTextValue()->GetValue()) << step.step;
        EXPECT_STREQ(step.targetText, target.GetTextValue()->GetValue()) << step.step;
        EXPECT_EQ(step.pasteboard, Pasteboard()) << step.step;
        const std::pair<C2DRectangle, const char*> boxes[] = {{sourceArea, step.sourceText}, {targetArea, step.targetText}};
        // Inside the border: the text, or at most the caret of an empty box.
        const auto darkIn = [](const SImage& picture, const C2DRectangle& area) {
            return DarkPixels(Crop(picture, C2DRectangle(area.x + 3, area.y + 3, area.width - 6, area.height - 6)));
        };
        const auto drawn = [&](const SImage& picture, const std::pair<C2DRectangle, const char*>& box) {
            return *box.second == '\0' ? darkIn(picture, box.first) < 25 : darkIn(picture, box.first) > 35;
        };
        const SImage picture = PictureOnceShown(step.step, [&](const SImage& shown) {
            return std::all_of(std::begin(boxes), std::end(boxes), [&](const auto& box) { return drawn(shown, box); });
        });
        for (const auto& box : boxes)
            EXPECT_TRUE(drawn(picture, box)) << step.step << ": \"" << box.second << "\" drawn, " << darkIn(picture, box.first)
                                             << " dark pixels";
    }
}

// The text GNUstep's tooltip view draws, nil when it keeps none.
NSString* TooltipText(NSWindow* tooltip)
{
    id view = [tooltip contentView];
    Ivar text = class_getInstanceVariable([view class], "_text");
    id drawn = text != nullptr ? object_getIvar(view, text) : nil;
    return [drawn isKindOfClass:[NSAttributedString class]] ? [static_cast<NSAttributedString*>(drawn) string] : nil;
}

TEST_F(NativeControlsByHand, RestingOnAWidgetShowsItsCurrentTextEachTime)
{
    CPatchDrawer patch(C2DRectangle(0, 0, 100, 60), CColor(0, 0, 200));
    CTestWidget& widget = AddWidget(C2DRectangle(40, 40, 100, 60));
    widget.graphics = &patch;
    CTooltip tooltip;
    ASSERT_TRUE(tooltip.CreateInNativeView(widget));
    int previousWidth = 0;
    const struct
    {
        const char* step;
        const char* text;
    } rests[] = {{"1-gain", "Gain"}, {"2-changed-meanwhile", "Gain of band 1: 3 dB"}};
    for (const auto& rest : rests)
    {
        tooltip.SetText(rest.text); // while no tooltip is shown
        MoveOnto(widget.View(), [widget.View() bounds]);
        ASSERT_TRUE(Handled());
        NSWindow* shown = nil;
        ASSERT_TRUE(CocoaTest::RunUntil([&] { return (shown = ShownTooltip()) != nil; })) << rest.step;
        EXPECT_STREQ(rest.text, [TooltipText(shown) UTF8String]) << rest.step;
        // The panel is drawn after it is mapped.
        SImage picture;
        EXPECT_TRUE(CocoaTest::RunUntil([&] {
            picture = Picture(shown, rest.step);
            return DarkPixels(picture) > 20;
        })) << rest.step << ": the text drawn";
        EXPECT_LT(previousWidth, picture.width) << rest.step << ": a longer text, a wider tooltip";
        previousWidth = picture.width;

        input.MoveTo(0, 0);
        ASSERT_TRUE(Handled());
        ASSERT_TRUE(CocoaTest::RunUntil([&] { return ShownTooltip() == nil; })) << rest.step << ": leaving hides it";
    }
}

// Two readouts often read alike ("+0.0 dB"): the tooltip shown is the one of the widget under the
// pointer, and follows only that widget's text.
TEST_F(NativeControlsByHand, AShownTooltipFollowsOnlyItsOwnWidgetWhenAnotherReadsTheSame)
{
    CPatchDrawer patch(C2DRectangle(0, 0, 100, 60), CColor(0, 0, 200));
    CTestWidget& first = AddWidget(C2DRectangle(20, 40, 100, 60));
    CTestWidget& second = AddWidget(C2DRectangle(180, 40, 100, 60));
    first.graphics = &patch;
    second.graphics = &patch;
    CTooltip firstTooltip;
    CTooltip secondTooltip;
    ASSERT_TRUE(firstTooltip.CreateInNativeView(first));
    ASSERT_TRUE(secondTooltip.CreateInNativeView(second));
    firstTooltip.SetText("+0.0 dB");
    secondTooltip.SetText("+0.0 dB");

    // The first widget's tooltip shown and gone, then the second's shown.
    MoveOnto(first.View(), [first.View() bounds]);
    ASSERT_TRUE(Handled());
    ASSERT_TRUE(CocoaTest::RunUntil([&] { return ShownTooltip() != nil; })) << "the first tooltip";
    input.MoveTo(0, 0);
    ASSERT_TRUE(Handled());
    ASSERT_TRUE(CocoaTest::RunUntil([&] { return ShownTooltip() == nil; }));
    MoveOnto(second.View(), [second.View() bounds]);
    ASSERT_TRUE(Handled());
    NSWindow* shown = nil;
    ASSERT_TRUE(CocoaTest::RunUntil([&] { return (shown = ShownTooltip()) != nil; })) << "the second tooltip";
    // Which widget the panel lies nearer, across the screen.
    const auto nearSecond = [&] {
        const auto middle = [](NSView* view) {
            const NSRect inWindow = [view convertRect:[view bounds] toView:nil];
            return NSMidX(inWindow) + NSMinX([[view window] frame]);
        };
        const CGFloat x = NSMidX([shown frame]);
        return std::abs(x - middle(second.View())) < std::abs(x - middle(first.View()));
    };
    ASSERT_TRUE(nearSecond());

    firstTooltip.SetText("+1.0 dB");
    ASSERT_TRUE(Handled());
    EXPECT_STREQ("+0.0 dB", [TooltipText(shown) UTF8String]) << "the other widget's change is not shown";
    EXPECT_TRUE(nearSecond()) << "nor does it move the tooltip to the other widget";
    secondTooltip.SetText("+2.0 dB");
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return [@"+2.0 dB" isEqualToString:TooltipText(shown)]; }))
        << "the widget's own change is shown: " << [TooltipText(shown) UTF8String];
    Picture(shown, "3-own-change");
    input.MoveTo(0, 0);
    ASSERT_TRUE(Handled());
}

// GNUstep hands the pointer's moves inside a tooltip area to its tooltip machinery, not to the view
// under the pointer: the light widgets still hear of them. Two boxes with tooltips that take the
// keys while the pointer is over them, side by side: rested on one until its tooltip shows, the
// pointer reaches the other by a jump, then comes back by a glide of one-pixel steps, and the box
// under it has the keys and shows its tooltip each time; a click on the box puts its tooltip away.
TEST_F(NativeControlsByHand, TheLightWidgetUnderThePointerHasTheKeysAcrossTooltipAreas)
{
    auto* root = new LightWidgetTest::CBoxWidget(C2DRectangle(0, 0, 300, 100), CColor(128, 128, 128));
    auto* left = new LightWidgetTest::CBoxWidget(C2DRectangle(30, 30, 60, 40), CColor(200, 0, 0));
    auto* right = new LightWidgetTest::CBoxWidget(C2DRectangle(150, 30, 60, 40), CColor(0, 0, 200));
    root->AddChild(left, true);
    root->AddChild(right, true);
    left->SetAutoFocus(true);
    right->SetAutoFocus(true);
    CLightWidgetAdapter& host = Place(new CLightWidgetAdapter(root, true), C2DRectangle(20, 20, 300, 100));
    NSView* view = static_cast<NSView*>(host.GetNativeHandle());
    CTooltip leftTip;
    CTooltip rightTip;
    leftTip.SetText("Left box");
    rightTip.SetText("Right box");
    ASSERT_TRUE(leftTip.Create(*left));
    ASSERT_TRUE(rightTip.Create(*right));

    const auto moveTo = [&](int x, int y) {
        int rootX = 0;
        int rootY = 0;
        ASSERT_TRUE(XTest::ViewToRoot(view, x, y, rootX, rootY));
        input.MoveTo(rootX, rootY);
        ASSERT_TRUE(Handled());
    };
    // The box has the keys and its tooltip shows, above or below it.
    const auto reached = [&](LightWidgetTest::CBoxWidget& box, const char* text) {
        NSWindow* shown = ShownTooltip();
        if (!box.HasFocus() || shown == nil || ![TooltipText(shown) isEqualToString:[NSString stringWithUTF8String:text]])
            return false;
        const C2DPoint origin = box.GetPositionInNativeView();
        NSRect onScreen = [view convertRect:Zelvo::GUI::OSXGUIUtils::RectToView(view, C2DRectangle(origin, box.GetSize())) toView:nil];
        onScreen.origin = [[view window] convertBaseToScreen:onScreen.origin];
        return NSMidX([shown frame]) > NSMinX(onScreen) && NSMidX([shown frame]) < NSMaxX(onScreen);
    };

    moveTo(60, 50);
    ASSERT_TRUE(CocoaTest::RunUntil([&] { return reached(*left, "Left box"); })) << "resting on the left box";
    Picture("across-tooltips-1-left");
    moveTo(180, 50);
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return reached(*right, "Right box"); })) << "a jump to the right box";
    Picture("across-tooltips-2-jumped-right");
    for (int x = 179; x >= 60; --x)
        moveTo(x, 50);
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return reached(*left, "Left box"); })) << "a glide back to the left box";
    Picture("across-tooltips-3-glided-left");
    EXPECT_FALSE(right->HasFocus());

    // A click on the box puts its tooltip away: the user works with the control.
    input.Press(XTest::eLeftButton);
    ASSERT_TRUE(Handled());
    input.Release(XTest::eLeftButton);
    ASSERT_TRUE(Handled());
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return ShownTooltip() == nil; })) << "the tooltip stays after a click";
}

TEST_F(NativeControlsByHand, AnOpenPanelGivesTheFileClickedAndASavePanelTheNameTyped)
{
    const std::string folder = PresetsFolder();
    {
        CFileOpenDialog open;
        open.SetTitle("Load Preset");
        open.AddFileType("Presets Files (*.preset)", "preset");
        open.SetInitialPath(folder.c_str());
        NSMatrix* files = nil;
        NSRect bright = NSZeroRect;
        NSRect notes = NSZeroRect;
        bool notesListed = true;
        const auto always = [] { return true; };
        CHand hand(Join(Join({{"the open panel listing the presets",
                               [&] { return Shown("Load Preset") && FindFile("bright.preset", files, bright) && DrawnModal(); },
                               [&] {
                                   notesListed = FindFile("notes.txt", files, notes);
                                   Picture([NSApp modalWindow], "1-open-panel");
                               }}},
                             ClickSteps("the click on the preset", always, [&] { return files; }, [&] { return bright; })),
                        Join({{"the preset chosen",
                               [] {
                                   return [[[FirstInPanel<NSBrowser>() selectedCell] stringValue] isEqualToString:@"bright.preset"] == YES
                                          && DrawnModal();
                               },
                               [&] { Picture([NSApp modalWindow], "2-preset-chosen"); }}},
                             ClickSteps("the click on OK", always, &OkButton, [] { return [OkButton() bounds]; }))));
        char* path = nullptr;
        EXPECT_TRUE(open.DoModal(nullptr, &path));
        // The release that closed the panel is taken after the modal run.
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return hand.Finished(); }) && hand.Done()) << "waited for " << hand.Waiting();
        Zelvo::Core::CCharString chosen;
        chosen.Attach(path);
        EXPECT_STREQ((folder + "bright.preset").c_str(), chosen.GetString());
        EXPECT_FALSE(notesListed) << "only presets are offered";
    }

    CFileSaveDialog save;
    save.SetTitle("Save Preset As");
    save.AddFileType("Presets Files (*.preset)", "preset");
    save.SetDefaultExtension("preset");
    save.SetInitialPath(folder.c_str());
    const auto always = [] { return true; };
    // The field part of the form's cell, right of its title.
    const auto nameField = [] {
        const NSRect cell = [FirstInPanel<NSForm>() cellFrameAtRow:0 column:0];
        return NSMakeRect(NSMaxX(cell) - 40, NSMinY(cell), 30, NSHeight(cell));
    };
    CHand hand(Join(Join({{"the save panel", [&] { return Shown("Save Preset As") && FirstInPanel<NSForm>() != nil; }, [] {}}},
                         ClickSteps("the click on the name", always, &FirstInPanel<NSForm>, nameField)),
                    Join({{"the name field edited", [] { return [[[NSApp modalWindow] firstResponder] isKindOfClass:[NSTextView class]] == YES; },
                           [&] {
                               input.Type("warm");
                               input.Sync();
                           }},
                          {"the name typed", [] { return Typed() == "warm" && DrawnModal(); }, [&] { Picture([NSApp modalWindow], "3-name-typed"); }}},
                         ClickSteps("the click on OK", always, &OkButton, [] { return [OkButton() bounds]; }))));
    char* path = nullptr;
    EXPECT_TRUE(save.DoModal(nullptr, &path));
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return hand.Finished(); }) && hand.Done()) << "waited for " << hand.Waiting();
    Zelvo::Core::CCharString chosen;
    chosen.Attach(path);
    EXPECT_STREQ((folder + "warm.preset").c_str(), chosen.GetString());
}

// A path typed in a panel's name field, then Return. Named in full, a file the open panel lists
// is shown selected with Ok enabled as it is typed, and Return chooses it; a folder (also "~", the
// home folder, or one named from the folder shown) opens in the panel with the field emptied; a path to nothing, or to a file the panel does not offer, leaves the panel
// open with Ok disabled. A save panel takes a new name in full, and stays open when the user
// declines its offer to make the folder a path needs. Each case is typed over the last.
TEST_F(NativeControlsByHand, APathTypedInTheNameFieldChoosesItsFileOrOpensItsFolder)
{
    const std::string folder = PresetsFolder();
    const std::string presets = folder.substr(0, folder.size() - 1);
    std::filesystem::create_directories(folder + "Sub");
    const std::string missing = CocoaTest::Root() + "/Gone";
    const std::string home = CFileDialog::GetHomeFolder().GetString();

    enum EOutcome
    {
        eStays,       // Ok disabled, the field as typed
        eOpensFolder, // the panel shows the folder, the field empty
        eDeclined,    // the panel offers to make the missing folder; Escape declines
        eChosen,      // the panel closes with the path
    };
    struct SCase
    {
        const char* name;
        std::string typed;
        EOutcome outcome;
        std::string shown; // the folder the panel shows afterwards
    };
    const std::vector<SCase> openCases = {
        {"a file that is not there", folder + "gone.preset", eStays, presets},
        {"a file the panel does not offer", folder + "notes.txt", eStays, presets},
        {"the home folder", "~", eOpensFolder, home},
        {"a folder", folder + "Sub", eOpensFolder, presets + "/Sub"},
        {"the folder above, named from the one shown", "../", eOpensFolder, presets},
        {"a preset", folder + "bright.preset", eChosen, ""},
    };
    const std::vector<SCase> saveCases = {
        {"a name in a folder that is not there", missing + "/new", eDeclined, ""},
        {"a folder", presets, eOpensFolder, presets},
        {"a folder in the folder shown", "Sub", eOpensFolder, presets + "/Sub"},
        {"the home folder", "~", eOpensFolder, home},
        {"a new name", folder + "warm", eChosen, ""},
    };

    const auto panel = [] { return static_cast<NSSavePanel*>([NSApp modalWindow]); };
    const auto nameCell = [] { return static_cast<NSFormCell*>([FirstInPanel<NSForm>() cellAtIndex:0]); };
    // The text part of the name field, right of its title, inside the border.
    const auto nameText = [=] {
        const NSRect cell = [FirstInPanel<NSForm>() cellFrameAtRow:0 column:0];
        const CGFloat title = [nameCell() titleWidth];
        return NSMakeRect(NSMinX(cell) + title + 4, NSMinY(cell) + 3, NSWidth(cell) - title - 8, NSHeight(cell) - 6);
    };
    const auto capture = [&](NSView* view, NSRect area, SImage& picture) {
        int x = 0;
        int y = 0;
        return view != nil && XTest::MiddleToRoot(view, area, x, y)
               && input.Capture(x - static_cast<int>(NSWidth(area)) / 2, y - static_cast<int>(NSHeight(area)) / 2,
                                static_cast<int>(NSWidth(area)), static_cast<int>(NSHeight(area)), picture);
    };
    const auto lightShare = [](const SImage& picture) {
        int light = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                light += picture.At(x, y)[0] >= 235 && picture.At(x, y)[1] >= 235 && picture.At(x, y)[2] >= 235;
        return picture.width * picture.height > 0 ? static_cast<double>(light) / (picture.width * picture.height) : 0.0;
    };
    // The folder the browser lists in its last column.
    const auto shownFolder = [] {
        NSBrowser* browser = FirstInPanel<NSBrowser>();
        return std::string([[[browser pathToColumn:[browser lastColumn]] stringByStandardizingPath] UTF8String]);
    };
    const auto okEnabled = [] { return [static_cast<NSControl*>(OkButton()) isEnabled] == YES; };
    // The modal window is the panel, not an alert over it (of the same title).
    const auto isPanel = [] { return [[NSApp modalWindow] isKindOfClass:[NSSavePanel class]] == YES; };

    // The steps of one case: typed over what the field holds, Return, and what the panel shows.
    std::deque<std::string> stepNames;
    const auto stepName = [&](const SCase& c, const char* step) {
        stepNames.push_back(std::string(c.name) + ": " + step);
        return stepNames.back().c_str();
    };
    SImage okDisabled; // the Ok button as drawn disabled
    std::string lastTyped;
    const auto caseSteps = [&](const char* title, const SCase& c) {
        std::vector<CHand::SStep> steps = {
            {stepName(c, "typing"),
             [=] { return Shown(title) && [[[NSApp modalWindow] firstResponder] isKindOfClass:[NSTextView class]] == YES; },
             [&, c, title] {
                 // Over what the field holds (the caret at its end), as a user would.
                 for (size_t i = Typed().size(); i > 0; --i)
                     ASSERT_TRUE(input.Key("BackSpace"));
                 ASSERT_TRUE(input.Type(c.typed)) << c.name;
                 input.Sync();
             }},
            {stepName(c, "typed"),
             [&, c, title] {
                 lastTyped = Typed();
                 if (lastTyped != c.typed || !DrawnModal())
                     return false;
                 if (c.outcome != eChosen || [panel() isKindOfClass:[NSOpenPanel class]] == NO)
                     return true;
                 // Shown selected, Ok enabled.
                 NSMatrix* files = nil;
                 NSRect file = NSZeroRect;
                 SImage cell;
                 SImage ok;
                 return FindFile(std::filesystem::path(c.typed).filename().c_str(), files, file) && capture(files, file, cell)
                        && lightShare(cell) > 0.5 && capture(OkButton(), [OkButton() bounds], ok) && !(ok == okDisabled);
             },
             [&, c, title] {
                 Picture(panel(), std::string(title) + "-" + c.name + "-typed");
                 if (c.outcome == eStays)
                 {
                     EXPECT_FALSE(okEnabled()) << c.name;
                     if (okDisabled.width == 0)
                         capture(OkButton(), [OkButton() bounds], okDisabled);
                 }
                 ASSERT_TRUE(input.Key("Return"));
                 input.Sync();
             }},
        };
        if (c.outcome == eDeclined)
            steps.push_back({stepName(c, "the offer to make the folder"), [=] { return [NSApp modalWindow] != nil && !isPanel() && DrawnModal(); },
                             [&, c, title] {
                                 Picture([NSApp modalWindow], std::string(title) + "-" + c.name + "-offer");
                                 ASSERT_TRUE(input.Key("Escape"));
                                 input.Sync();
                             }});
        if (c.outcome == eChosen)
            return steps;
        // GNUstep shows Ok pressed for a moment before it acts: a folder opened is listed in the
        // browser's last column, with the field emptied.
        const auto handled = [=] {
            return !XTest::IsWaiting(NSKeyDownMask) && Shown(title) && isPanel() && DrawnModal()
                   && (c.outcome != eOpensFolder || ([[panel() nameFieldStringValue] length] == 0 && shownFolder() == c.shown));
        };
        steps.push_back({stepName(c, "Return taken"), handled, [&, c, title] {
                             SImage field;
                             EXPECT_TRUE(capture(FirstInPanel<NSForm>(), nameText(), field));
                             Picture(panel(), std::string(title) + "-" + c.name + "-after-return");
                             if (c.outcome == eOpensFolder)
                             {
                                 EXPECT_EQ("", std::string([[panel() nameFieldStringValue] UTF8String])) << c.name;
                                 EXPECT_LT(DarkPixels(field), 25) << c.name << ": the field is not shown emptied";
                                 return;
                             }
                             EXPECT_EQ(c.typed, std::string([[panel() nameFieldStringValue] UTF8String])) << c.name;
                             // After the offer to make a folder GNUstep may leave the field
                             // scrolled to its last character: its text is what counts there.
                             if (c.outcome != eDeclined)
                             {
                                 EXPECT_GT(DarkPixels(field), 35) << c.name << ": the field does not show the path";
                             }
                             if (c.outcome == eStays)
                             {
                                 EXPECT_FALSE(okEnabled()) << c.name;
                                 EXPECT_EQ(c.shown, shownFolder()) << c.name;
                             }
                         }});
        return steps;
    };
    const auto session = [&](CFileDialog& dialog, const char* title, const std::vector<SCase>& cases) {
        std::vector<CHand::SStep> steps;
        for (const SCase& c : cases)
            steps = Join(steps, caseSteps(title, c));
        CHand hand(steps);
        char* path = nullptr;
        const bool chosen = dialog.DoModal(nullptr, &path);
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return hand.Finished(); }) && hand.Done())
            << title << " waited for " << hand.Waiting() << " (the field holds \"" << lastTyped << "\")";
        Zelvo::Core::CCharString taken;
        taken.Attach(path);
        EXPECT_TRUE(chosen) << title;
        return std::string(taken.GetString() != nullptr ? taken.GetString() : "");
    };

    {
        CFileOpenDialog open;
        open.SetTitle("Load Preset");
        open.AddFileType("Presets Files (*.preset)", "preset");
        open.SetInitialFolder(presets.c_str());
        EXPECT_EQ(folder + "bright.preset", session(open, "Load Preset", openCases));
    }
    CFileSaveDialog save;
    save.SetTitle("Save Preset As");
    save.AddFileType("Presets Files (*.preset)", "preset");
    save.SetDefaultExtension("preset");
    save.SetInitialFolder(CocoaTest::Root().c_str());
    EXPECT_EQ(folder + "warm.preset", session(save, "Save Preset As", saveCases));
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a folder made though the user declined";
}

} // namespace

} // namespace RealInputCocoaTests
