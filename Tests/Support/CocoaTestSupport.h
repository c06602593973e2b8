#pragma once

// Helpers for Objective-C++ Cocoa tests (*CocoaTest.mm): running the run loop until a condition
// holds, synthetic NSEvents, capturing views and windows to PNG, and stopping modal runs. Its
// Objective-C classes are implemented in CocoaTestSupport.mm, which every Cocoa test program links.
//
// A modal run (an alert, a panel) runs its own loop in the modal-panel mode, where default-mode
// timers do not fire; a test arms a CModalStopper before it starts one, and the stopper's watchdog
// ends the run (and fails the test) when it has not finished in time.

#include "Support/CocoaTestEnvironment.h"
#include "Support/ObjCCallback.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"
#include "Zelvo/System/ThreadInvoker.h"

#import <AppKit/AppKit.h>
#import <AppKit/NSMenuView.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CocoaTest {

// Generous: a busy CI machine may be slow, and nothing waits for the whole time unless it fails.
const double DefaultTimeoutSeconds = 60.0;

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// The shared application, made when the program has a display, and active as a host application
// is (see CocoaTestMain.mm).
inline bool StartApplication()
{
    if (!HasDisplay())
        return false;
#if defined(__SANITIZE_THREAD__)
    // While GNUstep starts, its own threads hand memory to each other through synchronisation
    // ThreadSanitizer cannot see (the library is not instrumented); none of those accesses is ours.
    __tsan_ignore_thread_begin();
    const bool started = Zelvo::GUI::OSXGUIUtils::LoadApplicationFramework();
    __tsan_ignore_thread_end();
#else
    const bool started = Zelvo::GUI::OSXGUIUtils::LoadApplicationFramework();
#endif
    if (started && ![NSApp isActive])
        [NSApp activateIgnoringOtherApps:YES];
    return started;
}

// Runs the current run loop in mode until condition answers true; false when it did not within
// the timeout.
inline bool RunUntil(const std::function<bool()>& condition, double timeoutSeconds = DefaultTimeoutSeconds,
                     NSString* mode = NSDefaultRunLoopMode)
{
    Zelvo::System::CAutoreleasePool outer;
    NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:timeoutSeconds];
    while (!condition())
    {
        if ([limit timeIntervalSinceNow] <= 0)
            return false;
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        [[NSRunLoop currentRunLoop] runMode:mode beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.02]];
        [pool release];
    }
    return true;
}

// A command posted through an invoker, and whether it has run. An invoker runs its posts in order,
// and the posts a thread makes to itself wait in one queue whatever invoker made them: once the
// marker ran, everything posted before it the same way has run too (work a test cannot watch for,
// such as a notification that must come only once). The invoker owns the posted command, so a
// marker that never runs leaves nothing behind.
class CPostMarker
{
public:
    explicit CPostMarker(Zelvo::System::IThreadInvoker& invoker) : ran(std::make_shared<std::atomic<bool>>(false))
    {
        posted = invoker.InvokeAsync(new CMarker(ran), true);
    }

    bool Posted() const { return posted; }
    bool Ran() const { return *ran; }

private:
    struct CMarker : public Zelvo::Core::ICommand
    {
        explicit CMarker(std::shared_ptr<std::atomic<bool>> ran) : ran(std::move(ran)) {}
        void Execute() override { *ran = true; }
        std::shared_ptr<std::atomic<bool>> ran;
    };

    std::shared_ptr<std::atomic<bool>> ran;
    bool posted = false;
};

// Runs the run loop until everything posted through the invoker so far has run.
inline bool RunUntilInvokerCaughtUp(Zelvo::System::IThreadInvoker& invoker, double timeoutSeconds = DefaultTimeoutSeconds)
{
    const CPostMarker marker(invoker);
    return marker.Posted() && RunUntil([&marker] { return marker.Ran(); }, timeoutSeconds);
}

inline NSEvent* KeyEvent(NSEventType type, NSString* characters, NSString* unmodified, NSUInteger flags = 0)
{
    return [NSEvent keyEventWithType:type
                            location:NSMakePoint(0, 0)
                       modifierFlags:flags
                           timestamp:0
                        windowNumber:0
                             context:nil
                          characters:characters
         charactersIgnoringModifiers:unmodified
                           isARepeat:NO
                             keyCode:0];
}

inline NSString* Characters(unichar c)
{
    return [NSString stringWithCharacters:&c length:1];
}

inline NSEvent* FlagsEvent(NSUInteger flags)
{
    return KeyEvent(NSFlagsChanged, @"", @"", flags);
}

inline NSEvent* MouseEvent(NSEventType type, NSPoint locationInWindow, NSInteger windowNumber = 0)
{
    return [NSEvent mouseEventWithType:type
                              location:locationInWindow
                         modifierFlags:0
                             timestamp:0
                          windowNumber:windowNumber
                               context:nil
                           eventNumber:0
                            clickCount:1
                              pressure:1.0f];
}

inline NSEvent* WheelEvent(double deltaY)
{
    return [NSEvent mouseEventWithType:NSScrollWheel
                              location:NSMakePoint(0, 0)
                         modifierFlags:0
                             timestamp:0
                          windowNumber:0
                               context:nil
                           eventNumber:0
                            clickCount:0
                              pressure:0.0f
                          buttonNumber:0
                                deltaX:0.0
                                deltaY:deltaY
                                deltaZ:0.0];
}

// A window (titled unless said) shown on screen that closing does not release; the caller closes
// and releases it.
inline NSWindow* OpenTestWindow(NSRect frame, NSUInteger styleMask = NSTitledWindowMask)
{
    NSWindow* window = [[NSWindow alloc] initWithContentRect:frame
                                                   styleMask:styleMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    [window setReleasedWhenClosed:NO];
    [window orderFront:nil];
    return window;
}

// The view's pixels as drawn now.
inline NSBitmapImageRep* CaptureView(NSView* view)
{
    const NSRect bounds = [view bounds];
    NSBitmapImageRep* bitmap = [view bitmapImageRepForCachingDisplayInRect:bounds];
    [view cacheDisplayInRect:bounds toBitmapImageRep:bitmap];
    return bitmap;
}

// The images one below the other, on white, written as PNG; false when it could not be written.
inline bool WriteStackedPNG(const std::vector<NSBitmapImageRep*>& images, const std::string& path)
{
    NSInteger width = 0;
    NSInteger height = 0;
    for (NSBitmapImageRep* image : images)
    {
        width = std::max(width, [image pixelsWide]);
        height += [image pixelsHigh];
    }
    if (width == 0 || height == 0)
        return false;
    NSBitmapImageRep* stacked = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                                                        pixelsWide:width
                                                                        pixelsHigh:height
                                                                     bitsPerSample:8
                                                                   samplesPerPixel:4
                                                                          hasAlpha:YES
                                                                          isPlanar:NO
                                                                    colorSpaceName:NSDeviceRGBColorSpace
                                                                       bytesPerRow:0
                                                                      bitsPerPixel:0];
    NSColor* white = [NSColor colorWithDeviceRed:1.0 green:1.0 blue:1.0 alpha:1.0];
    for (NSInteger y = 0; y < height; ++y)
        for (NSInteger x = 0; x < width; ++x)
            [stacked setColor:white atX:x y:y];
    NSInteger top = 0;
    for (NSBitmapImageRep* image : images)
    {
        for (NSInteger y = 0; y < [image pixelsHigh]; ++y)
        {
            // Each pixel read is an autoreleased colour: a pool per row keeps a large picture fast.
            const Zelvo::System::CAutoreleasePool rowColors;
            for (NSInteger x = 0; x < [image pixelsWide]; ++x)
                [stacked setColor:[image colorAtX:x y:y] atX:x y:top + y];
        }
        top += [image pixelsHigh];
    }
    NSData* png = [stacked representationUsingType:NSPNGFileType properties:[NSDictionary dictionary]];
    const bool written = [png writeToFile:[NSString stringWithUTF8String:path.c_str()] atomically:YES];
    [stacked release];
    return written;
}

// The menu drawn in the view's tree, or nil.
inline NSMenu* MenuDrawnBy(NSView* view)
{
    if ([view isKindOfClass:[NSMenuView class]])
        return [view menu]; // a menu view answers the menu it draws
    NSArray* subviews = [view subviews];
    for (NSUInteger i = 0; i < [subviews count]; ++i)
        if (NSMenu* menu = MenuDrawnBy([subviews objectAtIndex:i]))
            return menu;
    return nil;
}

// The menu on screen (whose first item has the title, when one is given), or nil: a test that
// answers a real menu waits for it to be shown.
inline NSMenu* ShownMenu(NSString* firstItemTitle = nil)
{
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* candidate = [windows objectAtIndex:i];
        NSMenu* menu = [candidate isVisible] ? MenuDrawnBy([candidate contentView]) : nil;
        if (menu != nil && (firstItemTitle == nil || ([menu numberOfItems] > 0 && [[[menu itemAtIndex:0] title] isEqualToString:firstItemTitle])))
            return menu;
    }
    return nil;
}

// Whether the menu is on screen.
inline bool IsShown(NSMenu* menu)
{
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* candidate = [windows objectAtIndex:i];
        if ([candidate isVisible] && MenuDrawnBy([candidate contentView]) == menu)
            return true;
    }
    return false;
}

// Ends the tracking of a menu that is showing, as a click beside it does.
inline void EndTracking(NSMenu* menu)
{
    if ([menu respondsToSelector:@selector(cancelTracking)])
        [menu performSelector:@selector(cancelTracking)];
    else
        [menu close]; // GNUstep's way
}

// Every text shown by text fields in the view's tree.
inline void CollectTexts(NSView* view, std::vector<std::string>& texts)
{
    if ([view isKindOfClass:[NSTextField class]])
    {
        const char* text = [[static_cast<NSTextField*>(view) stringValue] UTF8String];
        texts.push_back(text != nullptr ? text : "");
    }
    NSArray* subviews = [view subviews];
    for (NSUInteger i = 0; i < [subviews count]; ++i)
        CollectTexts([subviews objectAtIndex:i], texts);
}

} // namespace CocoaTest

// Fires in the modal-panel mode (and the default mode): each time a modal window is up, hands it
// to the check, then stops the modal run. The watchdog ends a modal run that no check stopped and
// records that it had to.
@interface ZelvoTestModalStopper : NSObject
{
@public
    TestSupport::IObjCCallback<void(NSWindow*)>* check;
    int stopped;
    bool watchdogFired;
    NSTimer* timer;
    NSTimer* watchdog;
}
- (void)tick:(NSTimer*)sender;
- (void)bark:(NSTimer*)sender;
@end

namespace CocoaTest {

class CModalStopper
{
public:
    explicit CModalStopper(std::function<void(NSWindow*)> onModal, double watchdogSeconds = DefaultTimeoutSeconds)
        : check(std::move(onModal))
    {
        Zelvo::System::CAutoreleasePool pool;
        stopper = [[ZelvoTestModalStopper alloc] init];
        stopper->check = check.IsEmpty() ? nullptr : &check;
        stopper->timer = Arm(0.2, true, @selector(tick:));
        stopper->watchdog = Arm(watchdogSeconds, true, @selector(bark:));
    }
    ~CModalStopper()
    {
        [stopper->timer invalidate];
        [stopper->watchdog invalidate];
        [stopper->timer release];
        [stopper->watchdog release];
        [stopper release];
    }
    CModalStopper(const CModalStopper&) = delete;
    CModalStopper& operator=(const CModalStopper&) = delete;

    int GetStoppedCount() const { return stopper->stopped; }
    bool WatchdogFired() const { return stopper->watchdogFired; }

private:
    NSTimer* Arm(double seconds, bool repeats, SEL selector)
    {
        NSTimer* timer = [[NSTimer alloc] initWithFireDate:[NSDate dateWithTimeIntervalSinceNow:seconds]
                                                  interval:seconds
                                                    target:stopper
                                                  selector:selector
                                                  userInfo:nil
                                                   repeats:(repeats ? YES : NO)];
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSModalPanelRunLoopMode];
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSDefaultRunLoopMode];
        return timer;
    }

    TestSupport::CObjCCallback<void(NSWindow*)> check;
    ZelvoTestModalStopper* stopper;
};

} // namespace CocoaTest

// Runs an action from a timer that fires in every run-loop mode a test waits in (default, modal
// panel, menu tracking), so that it reaches a modal run or a tracked menu started after it: once,
// or again at each interval until the action answers that it is done.
@interface ZelvoTestTimedAction : NSObject
{
@public
    TestSupport::IObjCCallback<bool()>* action;
    bool fired;
}
- (void)fire:(NSTimer*)sender;
@end

namespace CocoaTest {

class CTimedAction
{
public:
    // Runs the action once, after the given time.
    CTimedAction(std::function<void()> run, double seconds)
        : CTimedAction([run = std::move(run)] { run(); return true; }, seconds, seconds, false)
    {
    }
    // Tries the attempt after the first time and then at each interval until it answers true
    // (something a test waits for, such as a menu being shown, without guessing how long it takes).
    CTimedAction(std::function<bool()> attempt, double firstSeconds, double intervalSeconds)
        : CTimedAction(std::move(attempt), firstSeconds, intervalSeconds, true)
    {
    }
    ~CTimedAction()
    {
        [timer invalidate];
        [timer release];
        [target release];
    }
    CTimedAction(const CTimedAction&) = delete;
    CTimedAction& operator=(const CTimedAction&) = delete;

    // Whether the action ran (once) or the attempt succeeded.
    bool Fired() const { return target->fired; }

private:
    CTimedAction(std::function<bool()> attempt, double firstSeconds, double intervalSeconds, bool repeats)
        : action(std::move(attempt))
    {
        Zelvo::System::CAutoreleasePool pool;
        target = [[ZelvoTestTimedAction alloc] init];
        target->action = &action;
        timer = [[NSTimer alloc] initWithFireDate:[NSDate dateWithTimeIntervalSinceNow:firstSeconds]
                                         interval:intervalSeconds
                                           target:target
                                         selector:@selector(fire:)
                                         userInfo:nil
                                          repeats:(repeats ? YES : NO)];
        for (NSString* mode : {NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode})
            [[NSRunLoop currentRunLoop] addTimer:timer forMode:mode];
    }

    TestSupport::CObjCCallback<bool()> action;
    ZelvoTestTimedAction* target;
    NSTimer* timer;
};

// Runs the run loop in the mode until a timer of the period has fired the number of times, and
// answers whether it did within the deadline. A timer fires at most once each time the run loop
// runs, however late it is, as every timer of the program does: the program's own timers of that
// period have had as many turns (those of a longer period proportionally fewer), whether the
// machine was idle or too busy to run the loop on time. For work that follows the program's
// timers without a sign a test can wait for (a picture, or something that must not happen).
inline bool RunTicks(int ticks, double periodSeconds = 0.01, NSString* mode = NSDefaultRunLoopMode)
{
    int fired = 0;
    CTimedAction ticker([&] { return ++fired >= ticks; }, periodSeconds, periodSeconds);
    return RunUntil([&ticker] { return ticker.Fired(); }, DefaultTimeoutSeconds, mode);
}

} // namespace CocoaTest
