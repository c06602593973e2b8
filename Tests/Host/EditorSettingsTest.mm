// The settings dialogs in a user's hands: real mouse and keyboard input through the X server
// (XTest) on a display of the program's own. The Mono bundle's editor is opened in this process as
// a host opens it; its menu button opens the menu (through work posted to the main thread, as in a
// host) and the menu "Preset Settings..." and "Global Settings...". Everything inside the dialog is
// the user's input, given from steps while the dialog runs modally (XTest::CHand), and every
// picture is read from the X server as the editor drew it: the test draws nothing for it, and
// waits for what a click shows (as long as only a hang would take). In each dialog:
//   - every page is reached by a click on its tab; after each click the window is read from the
//     screen, written to EditorSettings/<Dialog>-<index>-<page>.png in the build folder, and checked:
//     the tab row shows above the page, the page is not the one shown before (and alike each time
//     it shows), and wherever the page's content does not reach, the page shows its own background
//     (neither the window's grey behind it nor the tab view's frame);
//   - a controller number typed on the MIDI Input page (and, in the preset's dialog, "Use global
//     setting" cleared, which shows at once) is dropped by Cancel and kept by Ok: the dialog opens
//     again on the page it was closed on and shows what was confirmed
//     (EditorSettings/<Dialog>-confirmed.png). The first opening of each dialog shows its first
//     page: each remembers its own.

#include "EditorSession.h"
#include "Support/XTestHand.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace EditorSettingsTests {

namespace {

using namespace HostTest;
using XTest::CHand;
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

// The settings dialog on the screen and the user at it. The user's input is only injected: the
// dialog's own modal run takes it, while the test's steps wait for what it should show.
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
        Acted();
    }

    void Key(const std::string& name)
    {
        ASSERT_TRUE(input.Key(name)) << name;
        Acted();
    }

    // The window as the screen shows it now, read where the server put the window: one centred
    // on a half pixel lies where the server rounded it to, not where Cocoa's frame says.
    bool Look(SImage& picture) const
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        return input.GetGeometry(xWindow, left, top, width, height) && input.Capture(left, top, width, height, picture);
    }

    // For a step's condition: whether the screen shows what the last input should show (check
    // passes on the picture). The step then looks at that picture; a step that never comes ends the
    // dialog and fails the test (CHand).
    bool Shows(SImage& picture, const std::function<bool(const SImage&)>& check) const
    {
        return Look(picture) && check(picture);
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
    void Close() { input.RequestClose(xWindow); }

private:
    // Press and release go together: a native control follows the button in a loop of its own
    // from the press on, until the release.
    void Click(int rootX, int rootY)
    {
        input.MoveTo(rootX, rootY);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        Acted();
    }
    void Acted() { input.Sync(); }

    XTest::CXTestInput& input;
    NSWindow* window;
    std::string title;
    unsigned long xWindow;
};

// What is wrong with the page shown on the picture of the window, "" for nothing: the tab row
// above it shows the tabs' labels, and every pixel of the page outside its content and its
// scrollers is the page's own background, the colour its content is drawn on.
std::string PageProblem(const SImage& picture, CDialogUser& dialog)
{
    NSScrollView* page = dialog.Page();
    if (page == nil)
        return "no page shown";
    const SArea pageArea = AreaOf(page);
    const SArea tabsArea = AreaOf(dialog.Tabs());
    if (pageArea.left < tabsArea.left || pageArea.right > std::min(tabsArea.right, picture.width)
        || pageArea.bottom > std::min(tabsArea.bottom, picture.height))
        return "the page lies outside the tab view";

    int tabX = 0;
    int tabY = 0;
    if (!dialog.FindTab(dialog.SelectedPage(), tabX, tabY))
        return "no tab for the page";
    if (tabsArea.top + tabY >= pageArea.top)
        return "the page covers its tab";
    int labelPixels = 0;
    for (int y = tabsArea.top; y < pageArea.top; ++y)
        for (int x = tabsArea.left; x < tabsArea.right; ++x)
            labelPixels += picture.At(x, y)[0] < 64;
    if (labelPixels <= 200)
        return "no tab labels above the page";

    NSClipView* clip = [page contentView];
    NSView* document = [page documentView];
    if (document == nil)
        return "the page has no content";
    const SArea documentArea = AreaOf(document, [document visibleRect]);
    // The page's background: the content's own, beside its first row.
    const unsigned char* background = picture.At(documentArea.left + 2, documentArea.top + 2);
    if (SameColour(background, picture.At(1, picture.height - 1)))
        return "the page is the window's grey";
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
            if (!SameColour(picture.At(x, y), background) && stray++ == 0)
            {
                firstX = x;
                firstY = y;
            }
        }
    if (stray == 0)
        return "";
    return std::to_string(stray) + " pixels of the page that are not its background, the first at " + std::to_string(firstX)
           + ", " + std::to_string(firstY) + " (the clip view at " + std::to_string(AreaOf(clip).left) + ", "
           + std::to_string(AreaOf(clip).top) + ")";
}

// The pixels of a view's rectangle on the picture of its window.
SImage PartOf(const SImage& picture, const SArea& area)
{
    SImage part;
    if (area.left < 0 || area.top < 0 || area.right > picture.width || area.bottom > picture.height || area.right <= area.left
        || area.bottom <= area.top)
        return part;
    part.width = area.right - area.left;
    part.height = area.bottom - area.top;
    for (int y = area.top; y < area.bottom; ++y)
        part.rgba.insert(part.rgba.end(), picture.At(area.left, y), picture.At(area.left, y) + part.width * 4);
    return part;
}

bool Alike(const SImage& a, const SImage& b)
{
    return a.width > 0 && a.width == b.width && a.height == b.height && AreAlike(a, b, 0, 0, a.width, a.height);
}

// Whether the text field is being edited: the window's field editor works for it.
bool IsEdited(NSTextField* field)
{
    id responder = [[field window] firstResponder];
    return [responder isKindOfClass:[NSTextView class]] && [static_cast<NSTextView*>(responder) delegate] == field;
}

std::string EditedText(NSTextField* field)
{
    id responder = [[field window] firstResponder];
    return IsEdited(field) ? [[static_cast<NSTextView*>(responder) string] UTF8String] : "";
}

class EditorSettingsTest : public TInProcessEditorTest<::testing::Test>
{
protected:
    void SetUp() override
    {
        TInProcessEditorTest::SetUp();
        std::error_code ignored;
        fs::create_directories(pictures, ignored);
        std::string error;
        ASSERT_TRUE(editor.Open(TESSEL_MONO_BUNDLE, error)) << error;
        user.reset(new CUser(input, editor));
        ASSERT_TRUE(user->Handled());
        SStrip button;
        ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "action_menu.png", 1, button));
        SImage picture;
        ASSERT_TRUE(user->Until([&] {
            return XTest::CaptureContent(input, editor.Window(), picture) && Locate(picture, button, 0, menuButtonX, menuButtonY);
        })) << "no menu button";
        menuButtonX += button.image.width / 2;
        menuButtonY += button.FrameHeight() / 2;
    }

    // Opens a settings dialog as a user does, with the editor's menu button and a click on the
    // item, and plays the steps in it while it runs modally; the last step closes it. The steps
    // find the dialog in dialog. False when a step did not come.
    bool InSettingsDialog(const std::string& item, std::vector<CHand::SStep> inDialog)
    {
        std::unique_ptr<CDialogUser> opened;
        std::vector<CHand::SStep> steps = {
            {"the menu shown", [&] { return IsMenuDrawn(input); },
             [&] {
                 EXPECT_TRUE(ClickShownMenuItem(input, [&](NSMenuItem* shown) { return item == [[shown title] UTF8String]; }))
                     << "no \"" << item << "\" in the editor's menu";
             }},
            // Drawn, its page below its tabs, before anything is clicked in it.
            {"the dialog shown",
             [&] {
                 if ([NSApp modalWindow] == nil || !XTest::IsMapped(input, [NSApp modalWindow]))
                     return false;
                 opened.reset(new CDialogUser(input, [NSApp modalWindow]));
                 return opened->Shows(picture, [&](const SImage& drawn) { return PageProblem(drawn, *opened).empty(); });
             },
             [&] { dialog = std::move(opened); }},
        };
        steps = XTest::Join(steps, inDialog);
        steps.push_back({"the dialog closed", [] { return [NSApp modalWindow] == nil; }, [] {}});
        CHand hand(std::move(steps));
        user->Click(menuButtonX, menuButtonY);
        const bool finished = user->Until([&] { return hand.Finished(); });
        EXPECT_TRUE(hand.Done()) << "waited for " << hand.Waiting();
        if (!hand.Done() && picture.width > 0)
            XTest::WritePNG(picture, pictures + "/waited-for-" + Without(hand.Waiting(), ' ') + ".png");
        if (dialog != nullptr && dialog->IsShown())
        {
            ADD_FAILURE() << "the steps left the dialog open";
            dialog->Close();
        }
        dialog.reset();
        return finished && hand.Done();
    }

    // Clicks each tab in turn, from the last to the first so that each click changes the page,
    // then the MIDI Input tab; each page is looked at once the screen shows it after its click.
    std::vector<CHand::SStep> VisitEveryPage(const std::string& name)
    {
        const int order[] = {3, 2, 1, 0, kMIDIInputPage};
        std::vector<CHand::SStep> steps = {{"the first tab clicked", [] { return true; }, [this] { dialog->ClickTab(kPages[3]); }}};
        for (size_t i = 0; i < std::size(order); ++i)
        {
            const int index = order[i];
            const int next = i + 1 < std::size(order) ? order[i + 1] : -1;
            steps.push_back({kPages[index],
                             [=] {
                                 return dialog->SelectedPage() == kPages[index]
                                        && dialog->Shows(picture, [&](const SImage& shown) { return PageShows(shown, index); });
                             },
                             [=] {
                                 const std::string page = kPages[index];
                                 SCOPED_TRACE(name + ": " + page);
                                 const std::string file = name + "-" + std::to_string(index) + "-" + Without(page, ' ') + ".png";
                                 EXPECT_TRUE(XTest::WritePNG(picture, pictures + "/" + file));
                                 EXPECT_EQ("", PageProblem(picture, *dialog));
                                 shownPages[index] = PartOf(picture, AreaOf(dialog->Page()));
                                 shownLast = index;
                                 if (next >= 0)
                                     dialog->ClickTab(kPages[next]);
                             }});
        }
        return steps;
    }

    // The screen shows the page: it looks right, it is not the page shown before, and it is the
    // same as the last time it showed.
    bool PageShows(const SImage& shown, int index)
    {
        if (!PageProblem(shown, *dialog).empty())
            return false;
        const SImage page = PartOf(shown, AreaOf(dialog->Page()));
        if (shownLast >= 0 && shownLast != index && Alike(page, shownPages[shownLast]))
            return false;
        return shownPages[index].width == 0 || Alike(page, shownPages[index]);
    }

    // The use-global switch clicked, once it shows cleared: the number box greyed out no more.
    std::vector<CHand::SStep> ClearUseGlobal()
    {
        return {{"the use-global switch clicked", [] { return true; },
                 [this] {
                     NSButton* useGlobal = dialog->UseGlobalSwitch();
                     ASSERT_NE(nil, useGlobal);
                     EXPECT_EQ(NSOnState, [useGlobal state]);
                     EXPECT_FALSE([dialog->FirstNumberBox() isEnabled]);
                     ASSERT_TRUE(dialog->Look(picture));
                     switchShown = PartOf(picture, AreaOf(useGlobal));
                     dialog->Click(useGlobal);
                 }},
                {"the switch shown cleared",
                 [this] {
                     return [dialog->UseGlobalSwitch() state] == NSOffState
                            && dialog->Shows(picture, [&](const SImage& shown) {
                                   return !Alike(PartOf(shown, AreaOf(dialog->UseGlobalSwitch())), switchShown);
                               });
                 },
                 [this] { EXPECT_TRUE([dialog->FirstNumberBox() isEnabled]); }}};
    }

    // The number typed over the one in the first number box, as a user selects it with a double
    // click, then Return or not; the step after sees the box hold it.
    std::vector<CHand::SStep> TypeNumber(const std::string& number, bool pressReturn)
    {
        return {{"the number box double-clicked", [] { return true; },
                 [this] {
                     ASSERT_NE(nil, dialog->FirstNumberBox());
                     ASSERT_TRUE([dialog->FirstNumberBox() isEnabled]);
                     dialog->DoubleClick(dialog->FirstNumberBox());
                 }},
                {"the number box edited", [this] { return IsEdited(dialog->FirstNumberBox()); },
                 [=] {
                     dialog->TakeKeyboard();
                     dialog->Type(number);
                     if (pressReturn)
                         dialog->Key("Return");
                 }},
                {"the number typed",
                 [=] {
                     return pressReturn ? std::string([[dialog->FirstNumberBox() stringValue] UTF8String]) == number
                                        : EditedText(dialog->FirstNumberBox()) == number;
                 },
                 [] {}}};
    }

    CHostedEditor editor;
    std::unique_ptr<CUser> user;
    int menuButtonX = 0;
    int menuButtonY = 0;
    std::unique_ptr<CDialogUser> dialog;
    SImage picture;
    std::vector<SImage> shownPages = std::vector<SImage>(std::size(kPages));
    int shownLast = -1;
    SImage switchShown;
    const std::string pictures = std::string(TESSEL_TEST_OUTPUT) + "/EditorSettings";
};

TEST_F(EditorSettingsTest, EachDialogShowsEveryPageByItsTabAndKeepsAMappingOnlyAfterOk)
{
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
        shownPages = std::vector<SImage>(std::size(kPages));
        shownLast = -1;
        std::string shownFirst;
        std::string original;
        // Every page by its tab; on the MIDI Input page the first parameter's controller number is
        // typed over and confirmed with Return, then Cancel drops it.
        std::vector<CHand::SStep> steps = {{"the first page", [] { return true; },
                                            [&] {
                                                EXPECT_EQ(d.title, dialog->Title());
                                                shownFirst = dialog->SelectedPage();
                                            }}};
        steps = XTest::Join(steps, VisitEveryPage(d.name));
        steps.push_back({"the MIDI page's rows", [] { return true; },
                         [&] {
                             ASSERT_EQ(d.useGlobalSwitch, dialog->UseGlobalSwitch() != nil);
                             ASSERT_NE(nil, dialog->FirstNumberBox());
                             original = [[dialog->FirstNumberBox() stringValue] UTF8String];
                         }});
        // A new preset follows the global mapping: the table is greyed out until the switch is
        // cleared.
        if (d.useGlobalSwitch)
            steps = XTest::Join(steps, ClearUseGlobal());
        steps = XTest::Join(steps, TypeNumber("99", true));
        steps.push_back({"Cancel", [] { return true; }, [&] { dialog->ClickButton("Cancel"); }});
        ASSERT_TRUE(InSettingsDialog(d.item, steps));
        EXPECT_EQ("General", shownFirst) << "the first opening shows the first page";

        // Cancel kept nothing: the dialog opens on the page it was closed on, as it was; this time
        // Ok confirms a new number, straight after typing it (no Return).
        steps = {{"as it was", [] { return true; },
                  [&] {
                      EXPECT_EQ("MIDI Input", dialog->SelectedPage()) << "not the page the dialog was closed on";
                      ASSERT_NE(nil, dialog->FirstNumberBox());
                      EXPECT_EQ(original, [[dialog->FirstNumberBox() stringValue] UTF8String]) << "Cancel kept the typed number";
                      if (NSButton* useGlobal = dialog->UseGlobalSwitch())
                      {
                          EXPECT_EQ(NSOnState, [useGlobal state]) << "Cancel kept the cleared switch";
                      }
                  }}};
        if (d.useGlobalSwitch)
            steps = XTest::Join(steps, ClearUseGlobal());
        steps = XTest::Join(steps, TypeNumber(d.confirmed, false));
        steps.push_back({"Ok", [] { return true; }, [&] { dialog->ClickButton("Ok"); }});
        ASSERT_TRUE(InSettingsDialog(d.item, steps));

        // Ok kept both.
        steps = {{"as confirmed",
                  [&] {
                      return dialog->Shows(picture, [&](const SImage& shown) { return PageProblem(shown, *dialog).empty(); });
                  },
                  [&] {
                      EXPECT_TRUE(XTest::WritePNG(picture, pictures + "/" + d.name + "-confirmed.png"));
                      EXPECT_EQ("MIDI Input", dialog->SelectedPage());
                      EXPECT_EQ("", PageProblem(picture, *dialog));
                      ASSERT_NE(nil, dialog->FirstNumberBox());
                      EXPECT_EQ(d.confirmed, std::string([[dialog->FirstNumberBox() stringValue] UTF8String]))
                          << "Ok dropped the typed number";
                      if (NSButton* useGlobal = dialog->UseGlobalSwitch())
                      {
                          EXPECT_EQ(NSOffState, [useGlobal state]) << "Ok dropped the cleared switch";
                      }
                      dialog->ClickButton("Cancel");
                  }}};
        ASSERT_TRUE(InSettingsDialog(d.item, steps));
    }
}

} // namespace

} // namespace EditorSettingsTests
