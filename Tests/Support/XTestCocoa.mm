#include "Support/XTestCocoa.h"

#import <AppKit/AppKit.h>
#import <GNUstepGUI/GSDisplayServer.h>
#include <X11/Xlib.h>
#include <objc/runtime.h>

#include <algorithm>

// The timer's target: each tick makes an attempt until one succeeds or the time is up.
@interface XTestAttemptTarget : NSObject
{
@public
    TestSupport::IObjCCallback<bool()>* attempt;
    NSDate* limit;
}
- (void)tick:(NSTimer*)timer;
@end

@implementation XTestAttemptTarget
- (void)tick:(NSTimer*)timer
{
    if ((*attempt)() || [limit timeIntervalSinceNow] <= 0)
        [timer invalidate];
}
@end

namespace XTest {

namespace {

const double HandlingTimeoutSeconds = 60.0;
const double AttemptIntervalSeconds = 0.01;

// The application's own connection to the X server.
Display* ApplicationDisplay()
{
    return static_cast<Display*>([GSCurrentServer() serverDevice]);
}

// Sends the next queued event, if any; the event sent, nil for none.
NSEvent* SendQueuedEvent()
{
    NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                        untilDate:[NSDate distantPast]
                                           inMode:NSDefaultRunLoopMode
                                          dequeue:YES];
    if (event != nil)
        [NSApp sendEvent:event];
    return event;
}

} // namespace

bool ViewToRoot(NSView* view, int x, int y, int& rootX, int& rootY)
{
    NSWindow* window = [view window];
    if (window == nil)
        return false;
    const NSRect bounds = [view bounds];
    const NSPoint inView = NSMakePoint(NSMinX(bounds) + x + 0.5,
                                       [view isFlipped] ? NSMinY(bounds) + y + 0.5 : NSMaxY(bounds) - y - 0.5);
    const NSPoint onScreen = [window convertBaseToScreen:[view convertPoint:inView toView:nil]];
    NSScreen* screen = [window screen] != nil ? [window screen] : [NSScreen mainScreen];
    rootX = static_cast<int>(onScreen.x);
    rootY = static_cast<int>(NSMaxY([screen frame]) - onScreen.y);
    return true;
}

bool MiddleToRoot(NSView* view, NSRect rectangle, int& rootX, int& rootY)
{
    const NSRect bounds = [view bounds];
    const double x = NSMidX(rectangle) - NSMinX(bounds);
    const double y = [view isFlipped] ? NSMidY(rectangle) - NSMinY(bounds) : NSMaxY(bounds) - NSMidY(rectangle);
    return ViewToRoot(view, static_cast<int>(x), static_cast<int>(y), rootX, rootY);
}

bool IsMapped(const CXTestInput& input, NSWindow* window)
{
    if (window == nil || [window windowNumber] <= 0)
        return false;
    void* device = [GSCurrentServer() windowDevice:static_cast<int>([window windowNumber])];
    return device != nullptr && input.IsShown(reinterpret_cast<unsigned long>(device));
}

namespace {

enum EHandling
{
    eAllHandled,
    eStopped,
    eNotHandled, // still busy after the time limit, or asked from inside a loop of the application
};

// Sends the events made of what was injected, one at a time, until one for which stopAt answers
// true has been sent, or none is left.
EHandling SendInjectedEvents(CXTestInput& input, const std::function<bool(NSEvent*)>& stopAt)
{
    // Inside a loop of the application (a step given while it tracks a menu or runs a modal
    // window) that loop handles the input: events taken here would be handled, and their windows
    // drawn, by the test instead.
    if ([[NSRunLoop currentRunLoop] currentMode] != nil)
        return eNotHandled;
    input.Sync();
    Display* application = ApplicationDisplay();
    if (application == nullptr)
        return eNotHandled;
    // Every event the server made of the input has come on the application's connection.
    XSync(application, False);
    NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:HandlingTimeoutSeconds];
    for (;;)
    {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        NSEvent* sent = SendQueuedEvent();
        const bool stop = sent != nil && stopAt(sent);
        // Events read from the connection but not yet made into the application's events.
        const bool pending = sent == nil && XPending(application) > 0;
        if (pending)
            [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.01]];
        [pool release];
        if (stop)
            return eStopped;
        if (sent == nil && !pending)
            return eAllHandled;
        if ([limit timeIntervalSinceNow] <= 0)
            return eNotHandled;
    }
}

} // namespace

bool HandleInjectedInput(CXTestInput& input, const std::function<void()>& afterEachEvent)
{
    return SendInjectedEvents(input, [&](NSEvent*) {
               if (afterEachEvent)
                   afterEachEvent();
               return false;
           })
           == eAllHandled;
}

bool HandleInjectedInputThrough(CXTestInput& input, const std::function<bool(NSEvent*)>& last)
{
    return SendInjectedEvents(input, last) == eStopped;
}

bool IsWaiting(unsigned long long eventMask)
{
    Display* application = ApplicationDisplay();
    if (application == nullptr)
        return false;
    // Read from the connection, but not yet made into the application's events: the loop will.
    XSync(application, False);
    if (XEventsQueued(application, QueuedAlready) > 0)
        return true;
    // The events made and not yet handled, looked at without running the application's loop.
    static const Ivar queueVariable = class_getInstanceVariable([GSDisplayServer class], "event_queue");
    NSArray* queue = queueVariable != nullptr ? object_getIvar(GSCurrentServer(), queueVariable) : nil;
    for (NSUInteger i = 0; i < [queue count]; ++i)
        if ((NSEventMaskFromType([static_cast<NSEvent*>([queue objectAtIndex:i]) type]) & eventMask) != 0)
            return true;
    return false;
}

bool IsDrawn(CXTestInput& input, NSWindow* window)
{
    SImage picture;
    return IsMapped(input, window) && CaptureContent(input, window, picture) && LooksDrawn(picture);
}

bool CaptureContent(CXTestInput& input, NSWindow* window, SImage& image)
{
    NSView* content = [window contentView];
    int left = 0;
    int top = 0;
    const NSRect bounds = [content bounds];
    if (!ViewToRoot(content, 0, 0, left, top))
        return false;
    return input.Capture(left, top, static_cast<int>(NSWidth(bounds)), static_cast<int>(NSHeight(bounds)), image);
}

NSMenu* ShownMenu()
{
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* window = [windows objectAtIndex:i];
        if (![window isVisible])
            continue;
        // The menu's view is the window's content, or a view in it below the menu's title.
        NSView* content = [window contentView];
        NSArray* views = [[NSArray arrayWithObject:content] arrayByAddingObjectsFromArray:[content subviews]];
        for (NSUInteger j = 0; j < [views count]; ++j)
            if ([[views objectAtIndex:j] isKindOfClass:[NSMenuView class]])
                return [static_cast<NSMenuView*>([views objectAtIndex:j]) menu];
    }
    return nil;
}

bool MenuItemToRoot(NSMenu* menu, int index, int& rootX, int& rootY)
{
    NSMenuView* view = [menu menuRepresentation];
    if (view == nil || ![[view window] isVisible] || index < 0 || index >= [menu numberOfItems])
        return false;
    const NSRect item = [view rectOfItemAtIndex:index];
    const NSRect bounds = [view bounds];
    const int x = static_cast<int>(NSMidX(item) - NSMinX(bounds));
    const int y = static_cast<int>([view isFlipped] ? NSMidY(item) - NSMinY(bounds) : NSMaxY(bounds) - NSMidY(item));
    return ViewToRoot(view, x, y, rootX, rootY);
}

bool CMenuItemClick::Step(NSMenu* menu, NSString* title)
{
    int index = -1;
    for (NSInteger i = 0; menu != nil && i < [menu numberOfItems] && index < 0; ++i)
        if ([[[menu itemAtIndex:i] title] isEqualToString:title])
            index = static_cast<int>(i);
    int x = 0;
    int y = 0;
    if (index < 0 || !IsDrawn(input, [[menu menuRepresentation] window]) || !MenuItemToRoot(menu, index, x, y))
        return false;
    switch (step++)
    {
    case 0:
        input.MoveTo(x, y);
        break;
    case 1:
        input.Press(eLeftButton);
        break;
    default:
        input.Release(eLeftButton);
        step = 0;
        input.Sync();
        return true;
    }
    input.Sync();
    return false;
}

namespace {

// Whether the rows of the picture from top to bottom, inside the item's border, show an item
// highlighted: mostly white.
bool IsHighlightedItem(const SImage& picture, int top, int bottom)
{
    const int white = 235;
    const int margin = 2; // the item's border
    int pixels = 0;
    int bright = 0;
    for (int y = std::max(top + margin, 0); y < std::min(bottom - margin, picture.height); ++y)
        for (int x = margin; x < picture.width - margin; ++x)
        {
            const unsigned char* pixel = picture.At(x, y);
            ++pixels;
            bright += pixel[0] >= white && pixel[1] >= white && pixel[2] >= white;
        }
    return pixels > 0 && bright * 2 > pixels;
}

} // namespace

std::vector<int> HighlightedMenuItems(const SImage& picture, NSMenu* menu)
{
    std::vector<int> highlighted;
    NSMenuView* view = [menu menuRepresentation];
    for (NSInteger index = 0; index < [menu numberOfItems]; ++index)
    {
        if ([[menu itemAtIndex:index] isSeparatorItem])
            continue;
        const NSRect item = [view convertRect:[view rectOfItemAtIndex:index] toView:nil];
        if (IsHighlightedItem(picture, picture.height - static_cast<int>(NSMaxY(item)), picture.height - static_cast<int>(NSMinY(item))))
            highlighted.push_back(static_cast<int>(index));
    }
    return highlighted;
}

std::vector<int> HighlightedMenuRows(const SImage& picture, int rows)
{
    std::vector<int> highlighted;
    const int height = rows > 0 ? picture.height / rows : 0;
    for (int row = 0; height > 0 && row < rows; ++row)
        if (IsHighlightedItem(picture, row * height, (row + 1) * height))
            highlighted.push_back(row);
    return highlighted;
}

bool CAttemptWhileBusy::operator()()
{
    if (!succeeded)
        succeeded = attempt();
    return succeeded;
}

CAttemptWhileBusy::CAttemptWhileBusy(std::function<bool()> attempt) : attempt(std::move(attempt))
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    target = [[XTestAttemptTarget alloc] init];
    target->attempt = this;
    target->limit = [[NSDate alloc] initWithTimeIntervalSinceNow:HandlingTimeoutSeconds];
    timer = [[NSTimer alloc] initWithFireDate:[NSDate dateWithTimeIntervalSinceNow:AttemptIntervalSeconds]
                                     interval:AttemptIntervalSeconds
                                       target:target
                                     selector:@selector(tick:)
                                     userInfo:nil
                                      repeats:YES];
    for (NSString* mode : {NSDefaultRunLoopMode, NSEventTrackingRunLoopMode, NSModalPanelRunLoopMode})
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:mode];
    [pool release];
}

CAttemptWhileBusy::~CAttemptWhileBusy()
{
    [timer invalidate];
    [timer release];
    [target->limit release];
    [target release];
}

} // namespace XTest
