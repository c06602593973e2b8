// The settings dialogs in a user's hands: real mouse and keyboard input through the X server
// (XTest) on a display of the program's own. The Mono bundle's editor is opened in this process as
// a host opens it; its menu (a right click on the editor's background) opens "Preset Settings..."
// and "Global Settings...", and everything inside the dialog is the user's input. In each dialog:
//   - every page is reached by a click on its tab; after each click the window is read from the
//     screen, written to EditorSettings/<Dialog>-<index>-<page>.png in the build folder, and checked:
//     the tab row shows above the page, and wherever the page's content does not reach, the page
//     shows its own background (neither the window's grey behind it nor the tab view's frame);
//   - a controller number typed on the MIDI Input page (and, in the preset's dialog, "Use global
//     setting" cleared) is dropped by Cancel and kept by Ok: the dialog opens again on the page it
//     was closed on and shows what was confirmed (EditorSettings/<Dialog>-confirmed.png). The
//     first opening of each dialog shows its first page: each remembers its own.

#include "EditorSession.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace EditorSettingsTests {

namespace {

using namespace HostTest;
using XTest::SImage;

const char* const kPages[] = {"General", "MIDI Input", "MIDI Output", "Automation Output"};
const int kMIDIInputPage = 1;

// Pixels of the window's content, from its top left.
struct SArea
{
    int left = 0;
    int top = 0;
    int right = 0; // past the last column
    int bottom = 0;

    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    SArea Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
};

SArea AreaOf(NSView* view, NSRect rectangle)
{
    const NSRect inWindow = [view convertRect:rectangle toView:nil];
    const double height = NSHeight([[[view window] contentView] frame]);
    SArea area;
    area.left = static_cast<int>(std::lround(NSMinX(inWindow)));
    area.right = static_cast<int>(std::lround(NSMaxX(inWindow)));
    area.top = static_cast<int>(std::lround(height - NSMaxY(inWindow)));
    area.bottom = static_cast<int>(std::lround(height - NSMinY(inWindow)));
    return area;
}

SArea AreaOf(NSView* view)
{
    return AreaOf(view, [view bounds]);
}

bool IsShownView(NSView* view)
{
    return view != nil && [view window] != nil && ![view isHiddenOrHasHiddenAncestor] && NSWidth([view frame]) > 0
           && NSHeight([view frame]) > 0;
}

// The views of the class below root, top to bottom, then left to right.
std::vector<NSView*> ViewsOf(NSView* root, Class cls)
{
    std::vector<NSView*> found;
    const std::function<void(NSView*)> collect = [&](NSView* view) {
        if ([view isKindOfClass:cls] && IsShownView(view))
            found.push_back(view);
        NSArray* subviews = [view subviews];
        for (NSUInteger i = 0; i < [subviews count]; ++i)
            collect([subviews objectAtIndex:i]);
    };
    collect(root);
    std::stable_sort(found.begin(), found.end(), [](NSView* a, NSView* b) {
        const SArea first = AreaOf(a);
        const SArea second = AreaOf(b);
        return first.top != second.top ? first.top < second.top : first.left < second.left;
    });
    return found;
}

bool SameColour(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > 3)
            return false;
    return true;
}

std::string Without(std::string text, char c)
{
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
    return text;
}

// The settings dialog on the screen and the user at it: each gesture is handled by the
// application before the next one starts.
class CDialogUser
{
public:
    CDialogUser(XTest::CXTestInput& input, NSWindow* window)
        : input(input), window(window), title([[window title] UTF8String]), xWindow(input.FindWindow(title))
    {
    }

    const std::string& Title() const { return title; }
    bool IsShown() const { return input.IsShown(xWindow); }

    NSTabView* Tabs() const
    {
        const std::vector<NSView*> tabs = ViewsOf([window contentView], [NSTabView class]);
        return tabs.size() == 1 ? static_cast<NSTabView*>(tabs.front()) : nil;
    }
    std::string SelectedPage() const
    {
        NSTabViewItem* item = [Tabs() selectedTabViewItem];
        return item != nil ? [[item label] UTF8String] : std::string();
    }
    // The page shown: the scroll view that the selected tab shows.
    NSScrollView* Page() const
    {
        NSView* view = [[Tabs() selectedTabViewItem] view];
        return [view isKindOfClass:[NSScrollView class]] ? static_cast<NSScrollView*>(view) : nil;
    }
    // On a MIDI page: the first parameter's controller number box, right of its channel box and
    // below the master channel box (the edit boxes of the page are nothing else); nil for none.
    NSTextField* FirstNumberBox() const
    {
        const std::vector<NSView*> boxes = ViewsOf([Page() documentView], [NSTextField class]);
        return boxes.size() >= 3 ? static_cast<NSTextField*>(boxes[2]) : nil;
    }
    // On a MIDI page: "Use global setting", the check box above the table; nil for none.
    NSButton* UseGlobalSwitch() const
    {
        const std::vector<NSView*> boxes = ViewsOf([Page() documentView], [NSTextField class]);
        const std::vector<NSView*> buttons = ViewsOf([Page() documentView], [NSButton class]);
        if (boxes.empty() || buttons.empty() || AreaOf(buttons.front()).bottom > AreaOf(boxes.front()).top)
            return nil;
        return static_cast<NSButton*>(buttons.front());
    }

    // Where a user finds the tab of that label on the screen: a point of the tab view (from its top
    // left) where the tab view answers with that tab.
    bool FindTab(const std::string& label, int& x, int& y) const
    {
        NSTabView* tabs = Tabs();
        const NSRect bounds = [tabs bounds];
        for (y = 2; y < 40; ++y)
            for (x = 2; x < NSWidth(bounds); ++x)
            {
                const double fromTop = [tabs isFlipped] ? NSMinY(bounds) + y + 0.5 : NSMaxY(bounds) - y - 0.5;
                const NSPoint point = NSMakePoint(NSMinX(bounds) + x + 0.5, fromTop);
                NSTabViewItem* item = [tabs tabViewItemAtPoint:point];
                // Inside the tab, clear of its slanted edges.
                if (item != nil && label == [[item label] UTF8String])
                {
                    x += 6;
                    y += 4;
                    return true;
                }
            }
        return false;
    }

    void ClickTab(const std::string& label)
    {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(FindTab(label, x, y)) << "no tab " << label;
        int rootX = 0;
        int rootY = 0;
        ASSERT_TRUE(XTest::ViewToRoot(Tabs(), x, y, rootX, rootY));
        Click(rootX, rootY);
    }

    void Click(NSView* view)
    {
        int rootX = 0;
        int rootY = 0;
        ASSERT_TRUE(XTest::MiddleToRoot(view, [view bounds], rootX, rootY));
        Click(rootX, rootY);
    }

    void DoubleClick(NSView* view)
    {
        int rootX = 0;
        int rootY = 0;
        ASSERT_TRUE(XTest::MiddleToRoot(view, [view bounds], rootX, rootY));
        for (int i = 0; i < 2; ++i)
            Click(rootX, rootY);
    }

    // The window has the keyboard, as a window manager gives it to the window a user works in.
    void TakeKeyboard() { input.Focus(xWindow); }

    void Type(const std::string& text)
    {
        ASSERT_TRUE(input.Type(text)) << text;
        ASSERT_TRUE(XTest::HandleInjectedInput(input));
    }

    void Key(const std::string& name)
    {
        ASSERT_TRUE(input.Key(name)) << name;
        ASSERT_TRUE(XTest::HandleInjectedInput(input));
    }

    // The window as the screen shows it, once drawn. Read where the server put the window: one
    // centred on a half pixel lies where the server rounded it to, not where Cocoa's frame says.
    bool Look(SImage& picture)
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        return XTest::CaptureContent(input, window, picture) && input.GetGeometry(xWindow, left, top, width, height)
               && input.Capture(left, top, width, height, picture);
    }

    // Ok or Cancel, below the pages.
    void ClickButton(const std::string& text)
    {
        NSArray* views = [[window contentView] subviews];
        for (NSUInteger i = 0; i < [views count]; ++i)
        {
            NSView* view = [views objectAtIndex:i];
            if ([view isKindOfClass:[NSButton class]] && text == [[static_cast<NSButton*>(view) title] UTF8String])
            {
                Click(view);
                return;
            }
        }
        ADD_FAILURE() << "no button " << text;
    }

    // What a window manager does when the user closes the window.
    void Close()
    {
        input.RequestClose(xWindow);
        XTest::HandleInjectedInput(input);
    }

private:
    // Press and release go together: a native control follows the button in a loop of its own
    // from the press on, until the release.
    void Click(int rootX, int rootY)
    {
        input.MoveTo(rootX, rootY);
        ASSERT_TRUE(XTest::HandleInjectedInput(input));
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        ASSERT_TRUE(XTest::HandleInjectedInput(input));
    }

    XTest::CXTestInput& input;
    NSWindow* window;
    std::string title;
    unsigned long xWindow;
};

// Opens the editor's menu as a user does and chooses the item: a right click on the editor's
// background, then a click on the item where the menu shows it. The user's click on the item is
// made from a timer while the application tracks the menu, and returns once what the item opened
// has closed again.
void ChooseFromEditorMenu(XTest::CXTestInput& input, CUser& user, const std::string& item)
{
    XTest::CAttemptWhileBusy choose([&] {
        return ClickShownMenuItem(input, [&](NSMenuItem* shown) { return item == [[shown title] UTF8String]; });
    });
    // The strip of background left of the crossover and band panels: the menu opens there, clear of
    // the dialog in the middle of the screen.
    user.Click(4, 400, XTest::eRightButton);
    EXPECT_TRUE(choose.Succeeded()) << "no \"" << item << "\" in the editor's menu";
}

// Opens a settings dialog from the editor's menu and runs the steps in it while it runs modally;
// the steps end by closing it. A dialog that the steps leave open is closed as a window manager
// closes it, so that its modal run ends. False when no dialog appeared.
bool InSettingsDialog(XTest::CXTestInput& input, CUser& user, const std::string& item,
                      const std::function<void(CDialogUser&)>& steps)
{
    bool started = false;
    XTest::CAttemptWhileBusy inDialog([&] {
        // The timer fires again in the loops the steps run: the first time the dialog is on the
        // screen is the one.
        NSWindow* window = [NSApp modalWindow];
        if (started || window == nil || !XTest::IsMapped(input, window))
            return false;
        started = true;
        CDialogUser dialog(input, window);
        steps(dialog);
        if (dialog.IsShown())
        {
            ADD_FAILURE() << "the steps left the dialog open";
            dialog.Close();
        }
        return true;
    });
    ChooseFromEditorMenu(input, user, item);
    return started;
}

// The page shown looks right on the picture of the window: the tab row above it shows the tabs'
// labels, and every pixel of the page outside its content and its scrollers is the page's own
// background, the colour its content is drawn on.
void ExpectPageLooksRight(const SImage& picture, CDialogUser& dialog)
{
    NSScrollView* page = dialog.Page();
    ASSERT_NE(nil, page) << "no page shown";
    const SArea pageArea = AreaOf(page);
    const SArea tabsArea = AreaOf(dialog.Tabs());
    ASSERT_GE(pageArea.left, tabsArea.left);
    ASSERT_LE(pageArea.right, std::min(tabsArea.right, picture.width));
    ASSERT_LE(pageArea.bottom, std::min(tabsArea.bottom, picture.height));

    int tabX = 0;
    int tabY = 0;
    ASSERT_TRUE(dialog.FindTab(dialog.SelectedPage(), tabX, tabY));
    EXPECT_LT(tabsArea.top + tabY, pageArea.top) << "the page covers its tab";
    int labelPixels = 0;
    for (int y = tabsArea.top; y < pageArea.top; ++y)
        for (int x = tabsArea.left; x < tabsArea.right; ++x)
            labelPixels += picture.At(x, y)[0] < 64;
    EXPECT_GT(labelPixels, 200) << "no tab labels above the page";

    NSClipView* clip = [page contentView];
    NSView* document = [page documentView];
    ASSERT_NE(nil, document);
    const SArea documentArea = AreaOf(document, [document visibleRect]);
    // The page's background: the content's own, beside its first row.
    const unsigned char* background = picture.At(documentArea.left + 2, documentArea.top + 2);
    EXPECT_FALSE(SameColour(background, picture.At(1, picture.height - 1))) << "the page is the window's grey";
    std::vector<SArea> scrollers;
    NSView* const pageScrollers[] = {[page verticalScroller], [page horizontalScroller]};
    for (NSView* scroller : pageScrollers)
        if (IsShownView(scroller) && [scroller superview] == page)
            scrollers.push_back(AreaOf(scroller).Grown(1)); // with the line that parts it from the page
    int stray = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = pageArea.top; y < pageArea.bottom; ++y)
        for (int x = pageArea.left; x < pageArea.right; ++x)
        {
            if (documentArea.Contains(x, y))
                continue;
            if (std::any_of(scrollers.begin(), scrollers.end(), [&](const SArea& s) { return s.Contains(x, y); }))
                continue;
            if (!SameColour(picture.At(x, y), background))
            {
                if (stray++ == 0)
                {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    EXPECT_EQ(0, stray) << "pixels of the page that are not its background, the first at " << firstX << ", " << firstY
                        << " (the clip view at " << AreaOf(clip).left << ", " << AreaOf(clip).top << ")";
}

class EditorSettingsTest : public TInProcessEditorTest<::testing::Test>
{
protected:
    void SetUp() override
    {
        TInProcessEditorTest::SetUp();
        std::error_code ignored;
        fs::create_directories(pictures, ignored);
    }

    // Clicks each tab in turn, from the last to the first so that each click changes the page,
    // then the MIDI Input tab; each page is looked at after its click.
    void VisitEveryPage(CDialogUser& dialog, const std::string& name)
    {
        SImage picture;
        for (int index : {3, 2, 1, 0, kMIDIInputPage})
        {
            const std::string page = kPages[index];
            SCOPED_TRACE(name + ": " + page);
            dialog.ClickTab(page);
            EXPECT_EQ(page, dialog.SelectedPage());
            ASSERT_TRUE(dialog.Look(picture));
            const std::string file = name + "-" + std::to_string(index) + "-" + Without(page, ' ') + ".png";
            EXPECT_TRUE(XTest::WritePNG(picture, pictures + "/" + file));
            ExpectPageLooksRight(picture, dialog);
        }
    }

    // Types over the number in the edit box, as a user selects it with a double click, and
    // presses Return after it or not.
    static void TypeNumber(CDialogUser& dialog, NSTextField* box, const std::string& number, bool pressReturn)
    {
        dialog.DoubleClick(box);
        dialog.TakeKeyboard();
        dialog.Type(number);
        if (pressReturn)
        {
            dialog.Key("Return");
            EXPECT_EQ(number, std::string([[box stringValue] UTF8String]));
        }
    }

    const std::string pictures = std::string(TESSEL_TEST_OUTPUT) + "/EditorSettings";
};

TEST_F(EditorSettingsTest, EachDialogShowsEveryPageByItsTabAndKeepsAMappingOnlyAfterOk)
{
    CHostedEditor editor;
    std::string error;
    ASSERT_TRUE(editor.Open(TESSEL_MONO_BUNDLE, error)) << error;
    CUser user(input, editor);
    ASSERT_TRUE(user.Handled());

    const struct
    {
        const char* item;
        const char* name;
        const char* title;
        bool useGlobalSwitch; // the preset's pages offer "Use global setting", greying their table while on
        const char* confirmed; // the controller number of the first parameter that Ok keeps
    } dialogs[] = {
        {"Preset Settings...", "Preset", "Halvard's Tessel Mixer (Mono) Current Preset Settings", true, "21"},
        {"Global Settings...", "Global", "Halvard's Tessel Mixer (Mono) Global Settings", false, "42"},
    };
    for (const auto& d : dialogs)
    {
        SCOPED_TRACE(d.name);
        std::string shownFirst;
        std::string original;
        // Every page by its tab; on the MIDI Input page the first parameter's controller number is
        // typed over and confirmed with Return, then Cancel drops it.
        ASSERT_TRUE(InSettingsDialog(input, user, d.item, [&](CDialogUser& dialog) {
            EXPECT_EQ(d.title, dialog.Title());
            shownFirst = dialog.SelectedPage();
            VisitEveryPage(dialog, d.name);
            NSTextField* number = dialog.FirstNumberBox();
            ASSERT_NE(nil, number);
            NSButton* useGlobal = dialog.UseGlobalSwitch();
            ASSERT_EQ(d.useGlobalSwitch, useGlobal != nil);
            if (useGlobal != nil)
            {
                // A new preset follows the global mapping: the table is greyed out until the
                // switch is cleared.
                EXPECT_EQ(NSOnState, [useGlobal state]);
                EXPECT_FALSE([number isEnabled]);
                dialog.Click(useGlobal);
                EXPECT_EQ(NSOffState, [useGlobal state]);
            }
            ASSERT_TRUE([number isEnabled]);
            original = [[number stringValue] UTF8String];
            TypeNumber(dialog, number, "99", true);
            dialog.ClickButton("Cancel");
        }));
        EXPECT_EQ("General", shownFirst) << "the first opening shows the first page";

        // Cancel kept nothing: the dialog opens on the page it was closed on, as it was; this time
        // Ok confirms a new number, straight after typing it (no Return).
        ASSERT_TRUE(InSettingsDialog(input, user, d.item, [&](CDialogUser& dialog) {
            EXPECT_EQ("MIDI Input", dialog.SelectedPage()) << "not the page the dialog was closed on";
            NSTextField* number = dialog.FirstNumberBox();
            ASSERT_NE(nil, number);
            EXPECT_EQ(original, [[number stringValue] UTF8String]) << "Cancel kept the typed number";
            if (NSButton* useGlobal = dialog.UseGlobalSwitch())
            {
                EXPECT_EQ(NSOnState, [useGlobal state]) << "Cancel kept the cleared switch";
                dialog.Click(useGlobal);
            }
            TypeNumber(dialog, number, d.confirmed, false);
            dialog.ClickButton("Ok");
        }));

        // Ok kept both.
        ASSERT_TRUE(InSettingsDialog(input, user, d.item, [&](CDialogUser& dialog) {
            SImage picture;
            ASSERT_TRUE(dialog.Look(picture));
            EXPECT_TRUE(XTest::WritePNG(picture, pictures + "/" + d.name + "-confirmed.png"));
            EXPECT_EQ("MIDI Input", dialog.SelectedPage());
            ExpectPageLooksRight(picture, dialog);
            NSTextField* number = dialog.FirstNumberBox();
            ASSERT_NE(nil, number);
            EXPECT_EQ(d.confirmed, std::string([[number stringValue] UTF8String])) << "Ok dropped the typed number";
            if (NSButton* useGlobal = dialog.UseGlobalSwitch())
            {
                EXPECT_EQ(NSOffState, [useGlobal state]) << "Ok dropped the cleared switch";
            }
            dialog.ClickButton("Cancel");
        }));
    }
}

} // namespace

} // namespace EditorSettingsTests
