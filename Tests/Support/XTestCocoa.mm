#include "Support/XTestCocoa.h"

#import <AppKit/AppKit.h>
#import <GNUstepGUI/GSDisplayServer.h>
#include <X11/Xlib.h>

// A test program's arguments are no documents.
@interface ZelvoTestApplicationDelegate : NSObject
- (BOOL)application:(NSApplication*)application openFile:(NSString*)file;
- (BOOL)applicationShouldOpenUntitledFile:(NSApplication*)application;
@end

@implementation ZelvoTestApplicationDelegate
- (BOOL)application:(NSApplication*)application openFile:(NSString*)file
{
    (void)application;
    (void)file;
    return YES;
}
- (BOOL)applicationShouldOpenUntitledFile:(NSApplication*)application
{
    (void)application;
    return NO;
}
@end

namespace XTest {

namespace {

const double HandlingTimeoutSeconds = 60.0;

// The application's own connection to the X server.
Display* ApplicationDisplay()
{
    return static_cast<Display*>([GSCurrentServer() serverDevice]);
}

// Sends the next queued event, if any.
bool SendQueuedEvent()
{
    NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                        untilDate:[NSDate distantPast]
                                           inMode:NSDefaultRunLoopMode
                                          dequeue:YES];
    if (event == nil)
        return false;
    [NSApp sendEvent:event];
    return true;
}

} // namespace

void FinishLaunching()
{
    static ZelvoTestApplicationDelegate* delegate = nil;
    if (delegate != nil)
        return;
    [NSApplication sharedApplication];
    delegate = [[ZelvoTestApplicationDelegate alloc] init];
    [NSApp setDelegate:delegate];
    [NSApp finishLaunching];
}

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

bool HandleInjectedInput(CXTestInput& input, const std::function<void()>& afterEachEvent)
{
    input.Sync();
    Display* application = ApplicationDisplay();
    if (application == nullptr)
        return false;
    XSync(application, False);
    NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:HandlingTimeoutSeconds];
    for (;;)
    {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        const bool sent = SendQueuedEvent();
        if (sent && afterEachEvent)
            afterEachEvent();
        // Events read from the connection but not yet made into the application's events.
        const bool pending = !sent && XPending(application) > 0;
        if (pending)
            [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.01]];
        [pool release];
        if (!sent && !pending)
            break;
        if ([limit timeIntervalSinceNow] <= 0)
            return false;
    }
    // The work the events posted for later (a deferred close, a menu's action).
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate distantPast]];
    while (SendQueuedEvent())
        if (afterEachEvent)
            afterEachEvent();
    [pool release];
    // What the application asked of the server meanwhile (windows shown, named, drawn) is done.
    XSync(application, False);
    return true;
}

bool CaptureContent(CXTestInput& input, NSWindow* window, SImage& image)
{
    NSView* content = [window contentView];
    [window displayIfNeeded];
    [window flushWindow];
    if (Display* application = ApplicationDisplay())
        XSync(application, False);
    int left = 0;
    int top = 0;
    const NSRect bounds = [content bounds];
    if (!ViewToRoot(content, 0, 0, left, top))
        return false;
    return input.Capture(left, top, static_cast<int>(NSWidth(bounds)), static_cast<int>(NSHeight(bounds)), image);
}

} // namespace XTest
