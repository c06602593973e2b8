// The native controls on real views in a real window, driven by synthetic events: push buttons and
// the default button, check boxes, drop-down lists, text edit boxes, tabs, the scrollable pane and
// tooltips (the areas the views really hold). A window holding one of each is checked on its
// pixels and captured to "NativeControls.png" in the build folder for a person to look at.

#include "GUI/GUITestSupport.h"
#include "GUI/LightWidgetTestSupport.h"
#include "GUI/OSX/NativeControlsTestSupport.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/GUI/OSX/NativeFont.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/ScrollablePane.h"
#include "Zelvo/GUI/OSX/TabWidget.h"
#include "Zelvo/GUI/OSX/TextEditBox.h"
#include "Zelvo/GUI/OSX/Tooltip.h"
#include "Zelvo/Graphics/Font.h"

#include <functional>

namespace NativeControlsCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using namespace NativeControlsTest;
using namespace Zelvo::GUI::Widgets;
using GUITest::CCounter;

class NativeControls : public CWindowFixture
{
protected:
    // A click of the left button at a point of the content. Cocoa controls track the mouse in a
    // loop of their own until the release, so the release waits in the queue first.
    void ClickAt(int x, int y)
    {
        [NSApp postEvent:Mouse(NSLeftMouseUp, x, y) atStart:NO];
        Send(Mouse(NSLeftMouseDown, x, y));
        // Whatever the control did not take stays out of the next test.
        while (NSEvent* left = [NSApp nextEventMatchingMask:NSAnyEventMask
                                                  untilDate:[NSDate distantPast]
                                                     inMode:NSDefaultRunLoopMode
                                                    dequeue:YES])
            (void)left;
    }
};

TEST_F(NativeControls, AClickFiresTheButtonsClickEvent)
{
    CButton& button = Place(new CButton, C2DRectangle(10, 10, 80, 25));
    button.SetText("Ok");
    CCounter clicks(button.GetClickedEvent());
    [static_cast<NSButton*>(button.GetNativeHandle()) performClick:nil];
    EXPECT_EQ(1, clicks.count);
    button.Click();
    EXPECT_EQ(2, clicks.count);
    EXPECT_STREQ("Ok", [[static_cast<NSButton*>(button.GetNativeHandle()) title] UTF8String]);
}

TEST_F(NativeControls, TheDefaultButtonStaysUntilItselfIsUnset)
{
    CButton& first = Place(new CButton, C2DRectangle(10, 10, 80, 25));
    CButton& second = Place(new CButton, C2DRectangle(100, 10, 80, 25));
    CCounter firstClicks(first.GetClickedEvent());
    CCounter secondClicks(second.GetClickedEvent());
    first.SetDefault(true);
    second.SetDefault(true);
    first.SetDefault(false);
    NSButton* secondButton = static_cast<NSButton*>(second.GetNativeHandle());
    EXPECT_EQ([secondButton cell], [window defaultButtonCell]);

    // The test window is never key: Return goes straight to the window's key equivalents.
    EXPECT_EQ(YES, [window performKeyEquivalent:CocoaTest::KeyEvent(NSKeyDown, @"\r", @"\r")]);
    EXPECT_EQ(0, firstClicks.count);
    EXPECT_EQ(1, secondClicks.count);

    second.SetDefault(false);
    EXPECT_EQ(nil, [window defaultButtonCell]);
}

TEST_F(NativeControls, ACheckBoxCallsItsHandlerBeforeItsListeners)
{
    CLog log;
    CRecordingCheckBox& box = Place(new CRecordingCheckBox(log), C2DRectangle(10, 10, 120, 20));
    box.SetText("Bypass");
    CLogger listener(box.GetClickedEvent(), log, "listener");
    [static_cast<NSButton*>(box.GetNativeHandle()) performClick:nil];
    EXPECT_EQ((CLog{"handler checked", "listener"}), log);
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false);
    EXPECT_FALSE(box.IsChecked());
}

TEST_F(NativeControls, PushLikeAndCheckBoxStylesSwitchBothWays)
{
    CLog log;
    CRecordingCheckBox& box = Place(new CRecordingCheckBox(log), C2DRectangle(10, 10, 120, 25));
    NSButton* button = static_cast<NSButton*>(box.GetNativeHandle());
    NSImage* switchImage = [button image];
    EXPECT_NE(nil, switchImage) << "a check box shows the switch image";

    EXPECT_FALSE([button isBordered]);
    box.SetPushLike(true);
    EXPECT_EQ(nil, [button image]);
    EXPECT_TRUE([button isBordered]);
    EXPECT_EQ(1, static_cast<int>([button bezelStyle]));
    box.SetChecked(true);
    EXPECT_TRUE(box.IsChecked()) << "an on/off button keeps its state";

    box.SetPushLike(false);
    EXPECT_NE(nil, [button image]);
    EXPECT_FALSE([button isBordered]);

    // Created push-like: the stored style applies at creation.
    CRecordingCheckBox* pushLike = new CRecordingCheckBox(log);
    pushLike->SetPushLike(true);
    Place(pushLike, C2DRectangle(10, 40, 120, 25));
    EXPECT_EQ(nil, [static_cast<NSButton*>(pushLike->GetNativeHandle()) image]);
}

TEST_F(NativeControls, ChoosingAnItemReportsOneSequenceAndSelectItemNone)
{
    CRecordingList& list = Place(new CRecordingList, C2DRectangle(10, 10, 120, 25));
    for (const char* item : {"Low", "Mid", "High"})
        list.AddItem(item);
    EXPECT_EQ(3, list.GetItemCount());
    NSPopUpButton* button = static_cast<NSPopUpButton*>(list.GetNativeHandle());

    [[button menu] performActionForItemAtIndex:2];
    EXPECT_EQ((CLog{"begin", "select 2", "end"}), list.log);
    EXPECT_EQ(2, static_cast<int>([button indexOfSelectedItem]));
    EXPECT_STREQ("High", [[button titleOfSelectedItem] UTF8String]);

    list.log.clear();
    list.SelectItem(1);
    EXPECT_TRUE(list.log.empty());
    EXPECT_EQ(1, static_cast<int>([button indexOfSelectedItem]));

    Zelvo::Graphics::CFont font;
    font.SetHeight(16);
    list.SetFont(font);
    EXPECT_DOUBLE_EQ(12.0, [[button font] pointSize]);
}

TEST(NativeControlsWithoutView, SettersStoreAndQueriesAnswerNeutrally)
{
    ASSERT_TRUE(CocoaTest::StartApplication());
    Zelvo::System::CAutoreleasePool pool;
    CRecordingList list;
    EXPECT_EQ(0, list.AddItem("x"));
    EXPECT_EQ(0, list.GetItemCount());
    CLog log;
    CRecordingCheckBox box(log);
    box.SetChecked(true);
    EXPECT_FALSE(box.IsChecked());
    CButton button;
    button.SetText("Later");
    button.SetDefault(true);
    button.Click();
    EXPECT_STREQ("Later", button.GetText());
}

class TextEditBox : public NativeControls
{
protected:
    void SetUp() override
    {
        NativeControls::SetUp();
        box = &Place(new CTextEditBox, C2DRectangle(10, 10, 150, 23));
        value = box->GetTextValue();
    }

    NSTextField* Field() const { return static_cast<NSTextField*>(box->GetNativeHandle()); }
    NSTextView* Editor() const
    {
        return Zelvo::GUI::CastObjCObject([window fieldEditor:NO forObject:Field()], [NSTextView class]);
    }

    void BeginEditing() { ASSERT_TRUE([window makeFirstResponder:Field()]); }
    void Type(NSString* text)
    {
        Send(CocoaTest::KeyEvent(NSKeyDown, text, text));
        Send(CocoaTest::KeyEvent(NSKeyUp, text, text));
    }
    void EndEditing() { [window makeFirstResponder:nil]; }

    CTextEditBox* box = nullptr;
    Zelvo::DataModel::TICaptureValue<const char*>* value = nullptr;
};

TEST_F(TextEditBox, TypingWritesTheValueAsTheModeSays)
{
    const struct
    {
        bool changeOnType;
        CLog expected;
    } cases[] = {
        {false, {"begin", "12", "end"}},
        {true, {"begin", "1", "12", "12", "end"}},
    };
    for (const auto& c : cases)
    {
        value->SetValue("");
        box->SetChangeOnType(c.changeOnType);
        CLog log;
        CLogger begin(value->GetBeginCaptureEvent(), log, "begin");
        CLogger end(value->GetEndCaptureEvent(), log, "end");
        CCallCommand written([&] { log.push_back(value->GetValue()); });
        value->GetValueChangedEvent().AddListener(&written);
        BeginEditing();
        Type(@"1");
        Type(@"2");
        EndEditing();
        value->GetValueChangedEvent().RemoveListener(&written);
        EXPECT_EQ(c.expected, log) << "change on type " << c.changeOnType;
        EXPECT_STREQ("12", [[Field() stringValue] UTF8String]);
    }
}

TEST_F(TextEditBox, TheFieldFollowsTheValueWithoutMovingTheCaret)
{
    value->SetValue("gain");
    EXPECT_STREQ("gain", [[Field() stringValue] UTF8String]);
    BeginEditing();
    [Editor() setSelectedRange:NSMakeRange(2, 0)];
    value->SetValue("gain");
    EXPECT_EQ(2u, [Editor() selectedRange].location);
    value->SetValue("level");
    EXPECT_STREQ("level", [[Field() stringValue] UTF8String]);

    // Bytes that are not UTF-8 show as an empty field.
    EndEditing();
    value->SetValue("\xff\xfe");
    EXPECT_STREQ("", [[Field() stringValue] UTF8String]);
}

TEST_F(TextEditBox, ReleasingReturnFiresTheReturnKeyEvent)
{
    CCounter returns(box->GetReturnKeyEvent());
    BeginEditing();
    [Field() keyDown:CocoaTest::KeyEvent(NSKeyDown, @"\r", @"\r")];
    EXPECT_EQ(0, returns.count);
    [Field() keyUp:CocoaTest::KeyEvent(NSKeyUp, @"\r", @"\r")];
    EXPECT_EQ(1, returns.count);
    [Field() keyUp:CocoaTest::KeyEvent(NSKeyUp, @"a", @"a")];
    EXPECT_EQ(1, returns.count);
}

TEST_F(TextEditBox, EscapeWhileEditingFiresTheEscapeKeyEventAndKeepsTheText)
{
    value->SetValue("band");
    CCounter escapes(box->GetEscapeKeyEvent());
    BeginEditing();
    Send(CocoaTest::KeyEvent(NSKeyDown, @"\e", @"\e"));
    EXPECT_EQ(1, escapes.count);
    EXPECT_STREQ("band", [[Editor() string] UTF8String]);
    Type(@"s");
    EXPECT_EQ(1, escapes.count);
}

TEST_F(TextEditBox, CommandAloneSelectsAllAndOtherModifiersGoToTheField)
{
    value->SetValue("threshold");
    BeginEditing();
    ASSERT_TRUE(box->HasFocus());
    const struct
    {
        NSUInteger flags;
        NSString* key;
        bool handled;
    } cases[] = {
        {NSCommandKeyMask | NSShiftKeyMask, @"v", false},
        {NSControlKeyMask, @"v", false},
        {NSCommandKeyMask | NSAlphaShiftKeyMask, @"v", false},
        {NSCommandKeyMask, @"q", false},
        {NSCommandKeyMask, @"a", true},
    };
    for (const auto& c : cases)
    {
        [Editor() setSelectedRange:NSMakeRange(9, 0)];
        NSEvent* event = CocoaTest::KeyEvent(NSKeyDown, c.key, c.key, c.flags);
        EXPECT_EQ(c.handled, [Field() performKeyEquivalent:event] == YES) << [c.key UTF8String] << " " << c.flags;
        EXPECT_EQ(c.handled ? 0u : 9u, [Editor() selectedRange].location);
        EXPECT_EQ(c.handled ? 9u : 0u, [Editor() selectedRange].length);
    }
}

TEST_F(TextEditBox, LookSettersReachTheField)
{
    box->SetTextColor(CColor(255, 0, 0));
    box->SetBackgroundColor(CColor(0, 0, 255));
    box->SetBordered(false);
    NSColor* text = [[Field() textColor] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    NSColor* background = [[Field() backgroundColor] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    EXPECT_DOUBLE_EQ(1.0, [text redComponent]);
    EXPECT_DOUBLE_EQ(1.0, [background blueComponent]);
    EXPECT_FALSE([Field() isBordered]);

    // A face Cocoa does not know gives the system font of the size.
    Zelvo::Graphics::CFont font;
    font.SetFace("No Such Face");
    font.SetHeight(20);
    box->SetFont(font);
    EXPECT_DOUBLE_EQ(15.0, [[Field() font] pointSize]);
    EXPECT_NE(nullptr, Zelvo::GUI::OSXGUIUtils::GetNSFont(&font));
}

// A test widget that reports its destruction.
class CDoomedWidget : public CTestWidget
{
public:
    explicit CDoomedWidget(bool* destroyed) : destroyed(destroyed) {}
    ~CDoomedWidget() override { *destroyed = true; }
    bool* destroyed;
};

TEST_F(NativeControls, TabsShowTheFirstPageAndFollowTheSelection)
{
    auto* tabs = new CTabWidget;
    tabs->SetSelectedIndex(2);
    Place(tabs, C2DRectangle(10, 10, 300, 150));
    NSTabView* view = static_cast<NSTabView*>(tabs->GetNativeHandle());
    std::vector<std::unique_ptr<CTestWidget>> pages;
    for (const char* label : {"General", "MIDI Input", "MIDI Output"})
    {
        pages.emplace_back(new CTestWidget);
        tabs->AddPage(*pages.back(), label);
        EXPECT_EQ(0, static_cast<int>([view indexOfTabViewItem:[view selectedTabViewItem]])) << label;
    }
    EXPECT_EQ(0, tabs->GetSelectedIndex()) << "an index stored before the tabs existed falls back";
    // The page shown lies in the tab view's content area, below the tab row.
    const C2DRectangle content = Zelvo::GUI::OSXGUIUtils::RectFromView(view, [view contentRect]);
    EXPECT_GT(content.y, 0);
    EXPECT_EQ(C2DPoint(content.x, content.y), pages[0]->GetPosition());
    EXPECT_EQ(C2DPoint(content.width, content.height), pages[0]->GetSize());

    tabs->SetSelectedIndex(2);
    EXPECT_EQ(2, static_cast<int>([view indexOfTabViewItem:[view selectedTabViewItem]]));
    tabs->SetSelectedIndex(0);

    // A click on the third tab: find it along the tab strip (laid out when drawn).
    Display();
    NSPoint third = NSZeroPoint;
    bool found = false;
    for (int y = 0; y < 30 && !found; ++y)
        for (int x = 0; x < 300 && !found; ++x)
        {
            const NSPoint p = [view convertPoint:At(10 + x, 10 + y) fromView:nil];
            if ([view tabViewItemAtPoint:p] == [view tabViewItemAtIndex:2])
            {
                third = NSMakePoint(10 + x + 2, 10 + y + 2);
                found = true;
            }
        }
    ASSERT_TRUE(found);
    ClickAt(static_cast<int>(third.x), static_cast<int>(third.y));
    EXPECT_EQ(2, tabs->GetSelectedIndex());

    tabs->RemoveAllPages();
    EXPECT_EQ(0, static_cast<int>([view numberOfTabViewItems]));
    EXPECT_EQ(nil, [view selectedTabViewItem]);
    EXPECT_EQ(2, tabs->GetSelectedIndex());
}

TEST_F(NativeControls, TallContentStartsAtTheTopAndScrollsByTheLineStep)
{
    CScrollablePane& pane = Place(new CScrollablePane, C2DRectangle(10, 10, 200, 100));
    pane.SetHasVerticalScroller(true);
    bool firstDestroyed = false;
    auto* first = new CDoomedWidget(&firstDestroyed);
    CPatchDrawer stripe(C2DRectangle(0, 0, 180, 10), CColor(200, 0, 0));
    first->graphics = &stripe;
    first->SetSize(C2DPoint(180, 400));
    ASSERT_TRUE(first->CreateInNativeView(pane));
    pane.SetContent(first, 1);
    NSScrollView* scroll = static_cast<NSScrollView*>(pane.GetNativeHandle());
    EXPECT_DOUBLE_EQ(0.0, [[scroll contentView] bounds].origin.y);
    EXPECT_TRUE([[scroll contentView] isFlipped]);
    Display();
    NSBitmapImageRep* capture = CocoaTest::CaptureView(scroll);
    EXPECT_EQ(CColor(200, 0, 0), PixelAt(capture, 20, 3)) << "the top edge shows";

    const struct
    {
        int lineScroll;
        double expected;
    } steps[] = {{1, 1.0}, {20, 21.0}};
    for (const auto& step : steps)
    {
        pane.SetVerticalLineScroll(step.lineScroll);
        [scroll scrollWheel:CocoaTest::WheelEvent(-1.0)];
        EXPECT_DOUBLE_EQ(step.expected, [[scroll contentView] bounds].origin.y) << step.lineScroll;
    }

    // Replacing owned content destroys it; content given unowned stays alive.
    bool secondDestroyed = false;
    auto* second = new CDoomedWidget(&secondDestroyed);
    ASSERT_TRUE(second->CreateInNativeView(pane));
    pane.SetContent(second, 0);
    EXPECT_TRUE(firstDestroyed);
    EXPECT_EQ([scroll documentView], second->GetNativeHandle());
    pane.SetContent(nullptr, 0);
    EXPECT_FALSE(secondDestroyed);
    EXPECT_EQ(nil, [scroll documentView]);
    delete second;
}

std::string Text(const C2DRectangle& r)
{
    return std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " + std::to_string(r.height);
}

class Tooltips : public NativeControls
{
protected:
    // What the system gets from the tooltip's owner at a point of the view (toolkit coordinates).
    std::string Ask(CTooltipBase& tooltip, int x, int y)
    {
        id view = static_cast<id>(tooltip.GetAreaView());
        const NSPoint point = Zelvo::GUI::OSXGUIUtils::PointToView(view, C2DPoint(x, y));
        const std::string name = std::string(Zelvo::GUI::GetObjCClassPrefix().GetString()) + "CTooltipBase_COSXTooltipOwner";
        Class cls = Zelvo::GUI::GetObjCClass(name.c_str());
        id owner = Zelvo::GUI::CreateObjCInstance(cls);
        NSString* text = [owner view:view stringForToolTip:tooltip.GetTag() point:point userData:&tooltip];
        [owner release];
        return text != nil ? [text UTF8String] : "(none)";
    }
};

TEST_F(Tooltips, TheOwnerAnswersTheCurrentTextWhereTheWidgetIsHit)
{
    CPatchDrawer patch(C2DRectangle(0, 0, 40, 20), CColor(0, 0, 200));
    CTestWidget& widget = AddWidget(C2DRectangle(10, 10, 100, 60));
    widget.graphics = &patch;
    CTooltip tooltip;
    tooltip.SetText("Gain");
    ASSERT_TRUE(tooltip.CreateInNativeView(widget));
    EXPECT_NE(-1, tooltip.GetTag());
    EXPECT_EQ("Gain", Ask(tooltip, 5, 5));
    EXPECT_EQ("(none)", Ask(tooltip, 80, 50)) << "a transparent part";
    tooltip.SetText("Gain 3 dB");
    EXPECT_EQ("Gain 3 dB", Ask(tooltip, 5, 5));
    tooltip.SetText("\xc3\x28");
    EXPECT_EQ("(none)", Ask(tooltip, 5, 5)) << "text that is not UTF-8";

    // The view holds one area, the widget's, whose owner answers the tooltip's text.
    tooltip.SetText("Gain 3 dB");
    const auto held = [](CTestWidget& covered) { return HeldTooltipAreas(covered.View()); };
    ASSERT_EQ(1u, held(widget).size());
    EXPECT_EQ(tooltip.GetTag(), held(widget)[0].tag);
    EXPECT_EQ("0, 0, 100, 60", Text(held(widget)[0].rect));
    EXPECT_EQ(static_cast<void*>(static_cast<CTooltipBase*>(&tooltip)), held(widget)[0].userData);
    NSString* answer = [held(widget)[0].owner view:widget.View()
                                  stringForToolTip:held(widget)[0].tag
                                             point:Zelvo::GUI::OSXGUIUtils::PointToView(widget.View(), C2DPoint(5, 5))
                                          userData:held(widget)[0].userData];
    EXPECT_STREQ("Gain 3 dB", answer != nil ? [answer UTF8String] : "(none)");

    // A resize replaces the area by one of the new size.
    const long tag = tooltip.GetTag();
    widget.SetSize(C2DPoint(120, 80));
    EXPECT_NE(tag, tooltip.GetTag());
    ASSERT_EQ(1u, held(widget).size());
    EXPECT_EQ(tooltip.GetTag(), held(widget)[0].tag);
    EXPECT_EQ("0, 0, 120, 80", Text(held(widget)[0].rect));

    // Covering a second widget takes the area off the first: its resizes no longer touch the tooltip.
    CTestWidget& other = AddWidget(C2DRectangle(150, 10, 50, 50));
    ASSERT_TRUE(tooltip.CreateInNativeView(other));
    EXPECT_EQ(other.GetNativeHandle(), tooltip.GetAreaView());
    EXPECT_TRUE(held(widget).empty());
    const long otherTag = tooltip.GetTag();
    widget.SetSize(C2DPoint(60, 60));
    EXPECT_EQ(otherTag, tooltip.GetTag());
    EXPECT_TRUE(held(widget).empty());
    ASSERT_EQ(1u, held(other).size());
    EXPECT_EQ(otherTag, held(other)[0].tag);
    EXPECT_EQ("0, 0, 50, 50", Text(held(other)[0].rect));
}

TEST_F(Tooltips, ALightWidgetShowsItsTextOnlyOverItself)
{
    auto* root = new LightWidgetTest::CBoxWidget(C2DRectangle(0, 0, 200, 120), CColor(128, 128, 128));
    auto* box = new LightWidgetTest::CBoxWidget(C2DRectangle(10, 10, 60, 40), CColor(220, 0, 0));
    root->AddChild(box, true);
    CLightWidgetAdapter& host = Place(new CLightWidgetAdapter(root, true), C2DRectangle(20, 20, 200, 120));
    LightWidgetTest::CBoxWidget lonely(C2DRectangle(0, 0, 10, 10), CColor(0, 0, 0));
    CTooltip tooltip;
    tooltip.SetText("Band 1");
    ASSERT_TRUE(tooltip.Create(*box));
    EXPECT_EQ(host.GetNativeHandle(), tooltip.GetAreaView());
    NSView* hostView = static_cast<NSView*>(host.GetNativeHandle());
    ASSERT_EQ(1u, HeldTooltipAreas(hostView).size());
    EXPECT_EQ("10, 10, 60, 40", Text(HeldTooltipAreas(hostView)[0].rect)) << "the light widget's place in its host";
    EXPECT_EQ(tooltip.GetTag(), HeldTooltipAreas(hostView)[0].tag);
    EXPECT_EQ("Band 1", Ask(tooltip, 15, 15));
    EXPECT_EQ("(none)", Ask(tooltip, 100, 100)) << "outside the light widget";

    // Resized, the light widget gets an area of its new size in place of the old one.
    box->SetSize(C2DPoint(80, 30));
    ASSERT_EQ(1u, HeldTooltipAreas(hostView).size());
    EXPECT_EQ("10, 10, 80, 30", Text(HeldTooltipAreas(hostView)[0].rect));

    // Without a host there is no area, and the host's goes.
    EXPECT_FALSE(tooltip.Create(lonely));
    EXPECT_EQ(-1, tooltip.GetTag());
    EXPECT_TRUE(HeldTooltipAreas(hostView).empty());
}

// A skin takes its light widgets out of their host before it destroys their tooltips: the area
// still leaves the view it was added to, whose system tooltips would otherwise call the tooltip's
// released owner when the view goes.
TEST_F(Tooltips, AnAreaLeavesItsViewAfterItsLightWidgetLeftTheHost)
{
    auto* root = new LightWidgetTest::CBoxWidget(C2DRectangle(0, 0, 200, 120), CColor(128, 128, 128));
    LightWidgetTest::CBoxWidget box(C2DRectangle(10, 10, 60, 40), CColor(220, 0, 0));
    root->AddChild(&box, false);
    CLightWidgetAdapter& host = Place(new CLightWidgetAdapter(root, true), C2DRectangle(20, 20, 200, 120));
    {
        CTooltip tooltip;
        tooltip.SetText("Band 1");
        ASSERT_TRUE(tooltip.Create(box));
        ASSERT_NE(-1, tooltip.GetTag());
        EXPECT_FALSE(root->RemoveChild(&box)) << "not owned";
        EXPECT_EQ(nullptr, box.GetHost());
    }
    Display();
    host.DestroyNative();
    EXPECT_EQ(nullptr, host.GetNativeHandle());
}

TEST_F(Tooltips, AWindowWithoutContentAnswersFalse)
{
    GUITest::CTestWindow window;
    CTooltip tooltip;
    EXPECT_FALSE(tooltip.CreateInWindow(window));
    EXPECT_EQ(-1, tooltip.GetTag());
}

// How many pixels of an area of the capture the test accepts.
int CountPixels(NSBitmapImageRep* capture, const C2DRectangle& area, const std::function<bool(const CColor&)>& accept)
{
    int count = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
    {
        const Zelvo::System::CAutoreleasePool rowColors;
        for (int x = area.x; x < area.GetRight(); ++x)
            count += accept(PixelAt(capture, x, y)) ? 1 : 0;
    }
    return count;
}

bool IsDark(const CColor& c)
{
    return c.r < 80 && c.g < 80 && c.b < 80;
}

TEST_F(NativeControls, AWindowOfEveryControlIsCapturedForAPerson)
{
    const C2DRectangle okArea(10, 10, 80, 25), checkArea(100, 12, 100, 20), listArea(210, 10, 100, 25),
        editArea(10, 45, 140, 23), tabsArea(160, 45, 150, 70), paneArea(10, 80, 140, 110);
    CButton& ok = Place(new CButton, okArea);
    ok.SetText("Ok");
    CLog log;
    CRecordingCheckBox& check = Place(new CRecordingCheckBox(log), checkArea);
    check.SetText("Bypass");
    check.SetChecked(true);
    CRecordingList& list = Place(new CRecordingList, listArea);
    list.AddItem("Linear");
    list.AddItem("Log");
    CTextEditBox& edit = Place(new CTextEditBox, editArea);
    edit.GetTextValue()->SetValue("Preset 1");
    CTabWidget& tabs = Place(new CTabWidget, tabsArea);
    CTestWidget general, midi;
    tabs.AddPage(general, "General");
    tabs.AddPage(midi, "MIDI");
    CScrollablePane& pane = Place(new CScrollablePane, paneArea);
    pane.SetHasVerticalScroller(true);
    auto* page = new CTestWidget;
    const CColor blue(40, 120, 200);
    CPatchDrawer stripe(C2DRectangle(0, 0, 120, 300), blue);
    page->graphics = &stripe;
    page->SetSize(C2DPoint(120, 300));
    ASSERT_TRUE(page->CreateInNativeView(pane));
    pane.SetContent(page, 1);
    Display();
    NSBitmapImageRep* capture = CocoaTest::CaptureView([window contentView]);
    ASSERT_TRUE(CocoaTest::WriteStackedPNG({capture}, "NativeControls.png"));

    // Each control is drawn inside its own area, and nothing outside the controls.
    const CColor background = PixelAt(capture, 250, 160);
    const auto isBackground = [&](const CColor& c) { return c == background; };
    const C2DRectangle areas[] = {okArea, checkArea, listArea, editArea, tabsArea, paneArea};
    for (int y = 0; y < kWindowHeight; ++y)
    {
        const Zelvo::System::CAutoreleasePool rowColors;
        for (int x = 0; x < kWindowWidth; ++x)
        {
            bool inside = false;
            for (const C2DRectangle& area : areas)
                inside = inside || (x >= area.x - 1 && x <= area.GetRight() && y >= area.y - 1 && y <= area.GetBottom());
            if (!inside)
            {
                ASSERT_TRUE(isBackground(PixelAt(capture, x, y))) << "drawn at " << x << ", " << y;
            }
        }
    }
    const auto notBackground = [&](const C2DRectangle& area) {
        return CountPixels(capture, area, [&](const CColor& c) { return !isBackground(c); });
    };
    const auto dark = [&](const C2DRectangle& area) { return CountPixels(capture, area, IsDark); };
    // Inside, each shows what makes it that control: bezels and frames, the field, the texts (dark
    // on light), the pane's content beside its scroller.
    EXPECT_LT(150, notBackground(okArea)) << "the button's bezel";
    EXPECT_LT(20, dark(C2DRectangle(30, 14, 40, 17))) << "\"Ok\"";
    EXPECT_LT(10, notBackground(C2DRectangle(100, 12, 18, 20))) << "the check box's box";
    EXPECT_LT(30, dark(C2DRectangle(118, 12, 82, 20))) << "\"Bypass\"";
    EXPECT_LT(20, dark(C2DRectangle(214, 14, 70, 17))) << "\"Linear\"";
    const C2DRectangle field(13, 48, 134, 17);
    EXPECT_LT(field.width * field.height * 4 / 5, CountPixels(capture, field, [](const CColor& c) { return c == CColor(255, 255, 255); }))
        << "the edit box's field";
    EXPECT_LT(20, dark(field)) << "\"Preset 1\"";
    EXPECT_LT(40, dark(C2DRectangle(160, 45, 150, 20))) << "the tabs' labels";
    EXPECT_LT(100, notBackground(C2DRectangle(160, 65, 150, 50))) << "the page's frame";
    const auto isBlue = [&](const CColor& c) { return c == blue; };
    EXPECT_LT(100 * 100, CountPixels(capture, paneArea, isBlue)) << "the pane's content";
    const C2DRectangle scroller(10, 80, 16, 110);
    EXPECT_EQ(0, CountPixels(capture, scroller, isBlue));
    EXPECT_LT(scroller.width * scroller.height / 2, notBackground(scroller)) << "the pane's scroller";
}

} // namespace

} // namespace NativeControlsCocoaTests
