#include "Host/UnattendedMenus.h"

#include "Host/Session.h"
#include "Host/Texts.h"

#import <AppKit/AppKit.h>
#import <AppKit/NSMenuView.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace TesselHost {

struct CUnattendedMenus::SWatch
{
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false; // under the mutex
    bool finished = false; // under the mutex
    // A look is posted and has not run yet: the thread posts no other, however long the main
    // thread is busy.
    std::atomic<bool> lookPosted{false};
};

} // namespace TesselHost

namespace {

using SWatch = TesselHost::CUnattendedMenus::SWatch;

// How often the main thread is asked to look for a menu: a menu is dismissed within this time
// (and the tracking loop notices its closed window within a tenth of a second).
const std::chrono::milliseconds kLookInterval(50);
// The item titles a note shows, and the bytes of each.
const int kShownItems = 3;
const size_t kShownTitleLength = 40;

// The menu a window's content draws: the content itself or one of its subviews below the menu's
// title.
NSMenu* MenuDrawnIn(NSView* content)
{
    if (content == nil)
        return nil;
    NSArray* views = [[NSArray arrayWithObject:content] arrayByAddingObjectsFromArray:[content subviews]];
    for (NSUInteger i = 0; i < [views count]; ++i)
    {
        id view = [views objectAtIndex:i];
        if ([view isKindOfClass:[NSMenuView class]])
            return [static_cast<NSMenuView*>(view) menu];
    }
    return nil;
}

// A pop-up menu on the screen: a shown menu that is neither a sub-menu (those close with the menu
// they belong to, the main menu's included) nor the application's main menu.
NSMenu* ShownPopupMenu()
{
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* window = [windows objectAtIndex:i];
        NSMenu* menu = [window isVisible] ? MenuDrawnIn([window contentView]) : nil;
        if (menu != nil && [menu supermenu] == nil && menu != [NSApp mainMenu])
            return menu;
    }
    return nil;
}

// Without the spaces around it (the value menus' titles end in one), and at most
// kShownTitleLength bytes, cut between two characters.
std::string Shortened(const char* title)
{
    std::string text = title != nullptr ? title : "";
    const char* const spaces = " \t";
    text.erase(0, text.find_first_not_of(spaces));
    text.erase(text.find_last_not_of(spaces) + 1);
    if (text.size() <= kShownTitleLength)
        return text;
    size_t end = kShownTitleLength;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

// the menu "Factory Presets", "Set Preset Skin...", "Use Global Skin", ...
std::string Describe(NSMenu* menu)
{
    std::string titles;
    int shown = 0;
    for (NSInteger i = 0; i < [menu numberOfItems]; ++i)
    {
        NSMenuItem* item = [menu itemAtIndex:i];
        if ([item isSeparatorItem])
            continue;
        if (shown == kShownItems)
        {
            titles += ", ...";
            break;
        }
        titles += (shown++ > 0 ? ", " : "") + TesselHost::Quote(Shortened([[item title] UTF8String]).c_str());
    }
    return titles.empty() ? "a menu without items" : "the menu " + titles;
}

} // namespace

@interface TesselHostMenuDismisser : NSObject
{
@public
    // The host object's, until it stops the dismisser. A look posted last may still be queued then
    // (it retains the dismisser): it finds the dismisser stopped and does nothing.
    SWatch* watch;
    BOOL stopped; // main thread only
}
- (void)watchFromThread:(id)unused;
- (void)look;
@end

@implementation TesselHostMenuDismisser
// The watching thread: a look posted every interval until the host's object goes.
- (void)watchFromThread:(id)unused
{
    (void)unused;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSArray* modes = [NSArray arrayWithObjects:NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode, nil];
    SWatch* const shared = watch;
    std::unique_lock<std::mutex> lock(shared->mutex);
    while (!shared->changed.wait_for(lock, kLookInterval, [shared] { return shared->stopping; }))
    {
        if (shared->lookPosted.exchange(true))
            continue;
        lock.unlock();
        NSAutoreleasePool* postPool = [[NSAutoreleasePool alloc] init];
        [self performSelectorOnMainThread:@selector(look) withObject:nil waitUntilDone:NO modes:modes];
        [postPool release];
        lock.lock();
    }
    shared->finished = true;
    shared->changed.notify_all();
    lock.unlock();
    [pool release];
}

// On the main thread, wherever its run loop turns: inside a menu's tracking loop too.
- (void)look
{
    if (stopped)
        return;
    watch->lookPosted.store(false);
    NSMenu* menu = ShownPopupMenu();
    if (menu == nil)
        return;
    TesselHost::ReportNote("dismissed " + Describe(menu) + " with nothing chosen");
    // The tracking loop ends, choosing nothing, once it sees its window closed.
    [menu close];
}
@end

namespace TesselHost {

CUnattendedMenus::CUnattendedMenus() : watch(new SWatch)
{
    TesselHostMenuDismisser* target = [[TesselHostMenuDismisser alloc] init];
    target->watch = watch.get();
    // The thread retains its target until it has ended.
    [NSThread detachNewThreadSelector:@selector(watchFromThread:) toTarget:target withObject:nil];
    dismisser = target;
}

CUnattendedMenus::~CUnattendedMenus()
{
    TesselHostMenuDismisser* target = static_cast<TesselHostMenuDismisser*>(dismisser);
    // Before the thread is told to stop: what the dismisser holds is then done with on this
    // thread before the watching thread may release it last.
    target->stopped = YES;
    std::unique_lock<std::mutex> lock(watch->mutex);
    watch->stopping = true;
    watch->changed.notify_all();
    watch->changed.wait(lock, [this] { return watch->finished; });
    lock.unlock();
    [target release];
}

} // namespace TesselHost
