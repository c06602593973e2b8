// The OS X helpers: coordinate tables, real windows and views under the private display, colours,
// cursors and strings.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/PlatformOperations.h"

#import <GNUstepGUI/GSDisplayServer.h>

namespace OSXGUIUtilsCocoaTests {

namespace {

using namespace Zelvo::GUI;
using namespace Zelvo::GUI::OSXGUIUtils;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;

class OSXGUIUtils : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CocoaTest::StartApplication()) << "no display"; }

    static NSView* MakeView(double height, bool flipped = false)
    {
        Class cls = flipped ? GetFlippedViewClass([NSView class]) : [NSView class];
        return [[[cls alloc] initWithFrame:NSMakeRect(0, 0, 500, height)] autorelease];
    }

    static NSWindow* MakeWindow(NSRect frame)
    {
        NSWindow* window = [[NSWindow alloc] initWithContentRect:frame
                                                       styleMask:NSBorderlessWindowMask
                                                         backing:NSBackingStoreBuffered
                                                           defer:NO];
        [window setReleasedWhenClosed:NO];
        return [window autorelease];
    }

    Zelvo::System::CAutoreleasePool pool;
};

void ExpectRect(NSRect actual, double x, double y, double width, double height)
{
    EXPECT_EQ(x, actual.origin.x);
    EXPECT_EQ(y, actual.origin.y);
    EXPECT_EQ(width, actual.size.width);
    EXPECT_EQ(height, actual.size.height);
}

TEST_F(OSXGUIUtils, RectanglesToAndFromViews)
{
    const struct
    {
        double viewHeight;
        bool flipped;
        C2DRectangle rect;
        NSRect cocoa;
    } cases[] = {
        {400, false, C2DRectangle(10, 20, 50, 30), NSMakeRect(10, 350, 50, 30)}, // 399 - 20 - 29
        {400, true, C2DRectangle(10, 20, 50, 30), NSMakeRect(10, 20, 50, 30)},
        {0, false, C2DRectangle(0, 0, 10, 0), NSMakeRect(0, 0, 10, 0)},          // top row 0, not -1
        {100, false, C2DRectangle(0, 0, 100, 100), NSMakeRect(0, 0, 100, 100)},
        {100, false, C2DRectangle(5, 99, 1, 1), NSMakeRect(5, 0, 1, 1)},
    };
    for (const auto& c : cases)
    {
        NSView* view = MakeView(c.viewHeight, c.flipped);
        ExpectRect(RectToView(view, c.rect), c.cocoa.origin.x, c.cocoa.origin.y, c.cocoa.size.width, c.cocoa.size.height);
        const C2DRectangle back = RectFromView(view, c.cocoa);
        EXPECT_EQ(c.rect.y, back.y) << c.viewHeight;
        EXPECT_EQ(c.rect.height, back.height);
    }
    ExpectRect(RectToView(nullptr, C2DRectangle(1, 2, 3, 4)), 1, 2, 3, 4);
    const C2DRectangle rounded = RectFromView(nullptr, NSMakeRect(1.9, -2.9, 3.5, 4.4));
    EXPECT_EQ(1, rounded.x);
    EXPECT_EQ(-2, rounded.y);
    EXPECT_EQ(4, rounded.width);
    EXPECT_EQ(4, rounded.height);
}

TEST_F(OSXGUIUtils, PointsFromUnflippedAndFlippedViews)
{
    const struct
    {
        bool flipped;
        NSPoint cocoa;
        C2DPoint expected;
    } cases[] = {
        {false, NSMakePoint(3, 0), C2DPoint(3, 99)},
        {false, NSMakePoint(3.7, 99.5), C2DPoint(3, 0)}, // trunc(99 - 99.5)
        {false, NSMakePoint(0, 50), C2DPoint(0, 49)},
        {true, NSMakePoint(3.7, 99.5), C2DPoint(3, 99)},
    };
    for (const auto& c : cases)
    {
        const C2DPoint point = PointFromView(MakeView(100, c.flipped), c.cocoa);
        EXPECT_EQ(c.expected.x, point.x);
        EXPECT_EQ(c.expected.y, point.y) << c.cocoa.y;
    }
    const NSPoint there = PointToView(MakeView(100), C2DPoint(7, 0));
    EXPECT_EQ(99.0, there.y);
    EXPECT_EQ(10.0, PointToViewIfUnflipped(MakeView(100, true), C2DPoint(7, 10)).y);
    EXPECT_EQ(0.0, PointToView(MakeView(0), C2DPoint(0, 0)).y);
}

TEST_F(OSXGUIUtils, ARealWindowKeepsItsTopEdgeWhenResized)
{
    NSWindow* window = MakeWindow(NSMakeRect(50, 100, 400, 300));
    ASSERT_EQ(100.0, [window frame].origin.y);
    SetWindowSize(window, C2DPoint(400, 200));
    EXPECT_EQ(200.0, [window frame].origin.y);
    EXPECT_EQ(200.0, [window frame].size.height);
    EXPECT_EQ(400, GetWindowSize(window).x);
    EXPECT_EQ(200, GetWindowSize(window).y);

    MoveWindowBy(window, C2DPoint(10, 20)); // down on screen is lower in Cocoa
    EXPECT_EQ(60.0, [window frame].origin.x);
    EXPECT_EQ(180.0, [window frame].origin.y);

    SetWindowTitle(window, nullptr);
    EXPECT_STREQ("", GetWindowTitle(window).GetString());
    SetWindowTitle(window, "Tessel Mixer");
    EXPECT_STREQ("Tessel Mixer", GetWindowTitle(window).GetString());
    SetWindowAlpha(window, 0.5f);
    EXPECT_FALSE(IsWindowFullyOpaque(window));
    SetWindowAlpha(window, 1.0f);
    EXPECT_TRUE(IsWindowFullyOpaque(window));

    ShowWindow(window, true);
    EXPECT_TRUE(IsWindowVisible(window));
    ShowWindow(window, false);
    EXPECT_FALSE(IsWindowVisible(window));
    CloseWindow(window);
}

TEST_F(OSXGUIUtils, ScreenPositionsRoundTrip)
{
    NSWindow* window = MakeWindow(NSMakeRect(120, 300, 200, 100));
    void* screen = GetMainScreen();
    ASSERT_NE(nullptr, screen);
    const C2DPoint topLeft = GetWindowScreenPosition(window);
    const double screenHeight = [static_cast<NSScreen*>(screen) frame].size.height;
    EXPECT_EQ(120, topLeft.x);
    EXPECT_EQ(static_cast<int>(screenHeight - 1 - (300 + 99)), topLeft.y);

    SetWindowPosition(window, C2DPoint(30, 40));
    EXPECT_EQ(30, GetWindowScreenPosition(window).x);
    EXPECT_EQ(40, GetWindowScreenPosition(window).y);
    C2DPoint point(35, 47);
    ScreenToWindow(window, point);
    EXPECT_EQ(5, point.x);
    EXPECT_EQ(7, point.y);
    WindowToScreen(window, point);
    EXPECT_EQ(35, point.x);
    EXPECT_EQ(47, point.y);

    NSView* child = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 20, 10)] autorelease];
    [[window contentView] addSubview:child];
    SetViewPosition(child, C2DPoint(15, 25));
    EXPECT_EQ(15, GetViewPosition(child).x);
    EXPECT_EQ(25, GetViewPosition(child).y);
    EXPECT_EQ(45, GetViewScreenPosition(child).x);
    EXPECT_EQ(65, GetViewScreenPosition(child).y);
    C2DPoint inChild(46, 67);
    ScreenToView(child, inChild);
    EXPECT_EQ(1, inChild.x);
    EXPECT_EQ(2, inChild.y);
    const C2DRectangle content = GetWindowContentRect(window);
    EXPECT_EQ(200, content.width);
    EXPECT_EQ(100, content.height);
}

TEST_F(OSXGUIUtils, ViewsMoveResizeAndChangeParents)
{
    NSWindow* window = MakeWindow(NSMakeRect(0, 0, 300, 200));
    NSView* content = [window contentView];
    EXPECT_EQ(nullptr, GetParentView(content));
    EXPECT_EQ(0, GetViewPosition(content).x);

    NSView* host = [[[NSView alloc] initWithFrame:NSMakeRect(0, 100, 100, 100)] autorelease];
    NSView* inner = [[[NSView alloc] initWithFrame:NSMakeRect(0, 90, 10, 10)] autorelease]; // top-left
    [content addSubview:host];
    [host addSubview:inner];
    EXPECT_EQ(content, GetParentView(host));
    EXPECT_EQ(1, GetChildViewCount(host));
    EXPECT_EQ(inner, GetChildView(host, 0));
    EXPECT_EQ(nullptr, GetChildView(host, 1));

    // A foreign view keeps its Cocoa origin; its subviews stay at its top.
    SetNativeViewSize(host, C2DPoint(120, 150));
    ExpectRect([host frame], 0, 100, 120, 150);
    EXPECT_EQ(0, GetViewPosition(inner).y);
    EXPECT_EQ(140.0, [inner frame].origin.y);

    // The content view resizes its window.
    SetNativeViewSize(content, C2DPoint(320, 210));
    EXPECT_EQ(320, GetWindowSize(window).x);
    EXPECT_EQ(210, GetWindowSize(window).y);

    MoveViewBy(inner, C2DPoint(5, 5));
    EXPECT_EQ(5, GetViewPosition(inner).x);
    EXPECT_EQ(5, GetViewPosition(inner).y);

    SetViewParent(inner, content);
    EXPECT_EQ(content, [inner superview]);
    EXPECT_EQ(5, GetViewPosition(inner).y); // same position in the new parent
    SetViewParent(inner, nullptr);
    EXPECT_EQ(nil, [inner superview]);

    SetViewVisible(host, false);
    EXPECT_FALSE(IsViewVisible(host));
    SetViewVisible(host, true);
    EXPECT_TRUE(IsViewVisible(host));
    EXPECT_TRUE(ViewHitTest(host, C2DPoint(5, 5)));
    EXPECT_EQ(120, GetViewClientRect(host).width);
}

TEST_F(OSXGUIUtils, HandlesOfTheWrongKindDoNothing)
{
    NSView* view = MakeView(10);
    EXPECT_EQ(0, GetWindowSize(view).x);
    SetWindowSize(view, C2DPoint(5, 5));
    EXPECT_EQ(500, GetNativeViewSize(view).x);
    EXPECT_EQ(0, GetNativeViewSize(nullptr).x);
    EXPECT_EQ(0, GetViewClientRect(nullptr).width);
    EXPECT_FALSE(IsWindowVisible(view));
    EXPECT_EQ(nullptr, GetWidgetFromView(nullptr));
    EXPECT_EQ(0u, ColorToRGB(view));
    EXPECT_STREQ("", GetWindowTitle(nullptr).GetString());
}

TEST_F(OSXGUIUtils, ColoursAreReadAsRGBWithRedInTheLowByte)
{
    const struct
    {
        NSColor* color;
        unsigned int rgb;
    } cases[] = {
        {[NSColor colorWithCalibratedRed:1 green:0 blue:0 alpha:1], 0x0000FFu},
        {[NSColor colorWithCalibratedRed:0 green:1 blue:0 alpha:1], 0x00FF00u},
        {[NSColor colorWithDeviceRed:0 green:0 blue:1 alpha:1], 0xFF0000u},
        {[NSColor colorWithCalibratedRed:0.5 green:0.25 blue:1 alpha:1], 0xFF3F7Fu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rgb, ColorToRGB(c.color));
    for (const auto& rgb : {std::array<unsigned char, 3>{255, 0, 0}, {12, 200, 99}, {0, 0, 0}})
    {
        NSColor* color = static_cast<NSColor*>(ColorFromRGB(rgb[0], rgb[1], rgb[2]));
        EXPECT_EQ(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16), static_cast<int>(ColorToRGB(color)));
        [color release];
    }
    EXPECT_EQ(0u, GetSystemTextColor(7));
    EXPECT_NE(GetSystemTextColor(0), GetSystemTextColor(1));
}

// The portable front-end, through the platform set the layer registered at load.
TEST_F(OSXGUIUtils, TheFrontEndAnswersWithCocoasColoursMouseAndViews)
{
    for (int index : {0, 1, 2, 7})
        EXPECT_EQ(GetSystemTextColor(index) & 0xFFFFFFu, GetSystemColor(index)) << index;
    EXPECT_EQ(0xFFFFFFu, GetSystemColor(eTextBackgroundColor));

    // The pointer put at a pixel of the private display, given in Cocoa's bottom-up screen points.
    const double screenHeight = [[[NSScreen screens] objectAtIndex:0] frame].size.height;
    [GSCurrentServer() setMouseLocation:NSMakePoint(120, screenHeight - 1 - 80) onScreen:0];
    const C2DPoint mouse = Zelvo::GUI::GetMouseScreenPosition();
    EXPECT_EQ(120, mouse.x);
    EXPECT_EQ(80, mouse.y);

    NSWindow* window = MakeWindow(NSMakeRect(30, screenHeight - 40 - 100, 200, 100));
    NSView* child = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 20, 10)] autorelease];
    [[window contentView] addSubview:child];
    SetViewPosition(child, C2DPoint(15, 25));
    C2DPoint point = GetViewScreenPosition(child);
    point.x += 3;
    point.y += 4;
    ScreenToClient(child, point);
    EXPECT_EQ(3, point.x);
    EXPECT_EQ(4, point.y);
    C2DPoint unchanged(7, 8);
    ScreenToClient(MakeView(10), unchanged); // no window
    EXPECT_EQ(7, unchanged.x);
    EXPECT_EQ(8, unchanged.y);
}

TEST_F(OSXGUIUtils, CursorIdsMapToStandardCursors)
{
    EXPECT_EQ([NSCursor arrowCursor], GetSystemCursor(11));
    for (int id : {0, 3, 8, 9, 11, 14, 99, -1})
        EXPECT_EQ([NSCursor arrowCursor], GetSystemCursor(id)) << id;
    EXPECT_EQ([NSCursor pointingHandCursor], GetSystemCursor(1));
    EXPECT_EQ([NSCursor IBeamCursor], GetSystemCursor(12));
    EXPECT_EQ([NSCursor resizeLeftRightCursor], GetSystemCursor(6));
    EXPECT_EQ(nullptr, CreateCursorFromFile("cursor.cur"));

    // Through the registered platform set, as the portable cursor reaches it.
    void* cursor = GetGUIPlatformOperations().CreateStandardCursor(eIBeamCursor);
    EXPECT_EQ([NSCursor IBeamCursor], cursor);
    GetGUIPlatformOperations().SetCurrentCursor(cursor);
    EXPECT_EQ(cursor, GetGUIPlatformOperations().GetCurrentCursor());
    GetGUIPlatformOperations().ReleaseCursor(cursor);
}

TEST_F(OSXGUIUtils, StringsComeFromUTF8)
{
    NSString* empty = static_cast<NSString*>(CreateNSString(nullptr));
    NSString* text = static_cast<NSString*>(CreateNSString("Gr\xC3\xBC\xC3\x9F"));
    NSString* broken = static_cast<NSString*>(CreateNSString("\xFF\xFE"));
    EXPECT_EQ(0u, [empty length]);
    EXPECT_EQ(4u, [text length]);
    EXPECT_EQ(0u, [broken length]);
    [empty release];
    [text release];
    [broken release];
}

TEST_F(OSXGUIUtils, ActionAndMenuTargetsCallTheirCommands)
{
    struct CCounter
    {
        void Count() { ++count; }
        void Select(int index) { selected = index; }
        int count = 0;
        int selected = -1;
    } counter;
    Zelvo::Core::TCommand<CCounter> action(&counter, &CCounter::Count);
    Zelvo::Core::TArgCommand<CCounter, int> select(&counter, &CCounter::Select);

    id target = static_cast<id>(CreateActionTarget(&action));
    [target performSelector:@selector(onAction:) withObject:nil];
    EXPECT_EQ(1, counter.count);
    ReleaseTarget(target);

    NSMenu* menu = [[[NSMenu alloc] initWithTitle:@"menu"] autorelease];
    [menu addItemWithTitle:@"first" action:static_cast<SEL>(nullptr) keyEquivalent:@""];
    NSMenuItem* second = [menu addItemWithTitle:@"second" action:static_cast<SEL>(nullptr) keyEquivalent:@""];
    id menuTarget = static_cast<id>(CreateMenuItemTarget(&select, menu));
    [menuTarget performSelector:@selector(menuItemSelected:) withObject:second];
    EXPECT_EQ(1, counter.selected);
    SetMenuItemTargetMenu(menuTarget, nullptr); // no menu: the command is not called
    [menuTarget performSelector:@selector(menuItemSelected:) withObject:second];
    EXPECT_EQ(1, counter.selected);
    ReleaseTarget(menuTarget);
}

} // namespace

} // namespace OSXGUIUtilsCocoaTests
