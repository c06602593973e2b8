#include "Host/Application.h"

#import <AppKit/AppKit.h>

@interface TesselHostApplicationDelegate : NSObject
- (BOOL)application:(NSApplication*)application openFile:(NSString*)file;
- (BOOL)applicationShouldOpenUntitledFile:(NSApplication*)application;
@end

@implementation TesselHostApplicationDelegate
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

namespace TesselHost {

void FinishLaunching()
{
    // Kept for the life of the process: the application holds its delegate unretained.
    static TesselHostApplicationDelegate* delegate = nil;
    if (delegate != nil)
        return;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    // Runs of the host side by side are independent programs and never talk to each other. GNUstep
    // registers a launching application for services under its process name and, finding the name
    // taken, asks the copy that holds it over distributed objects whether it is alive, waiting for
    // the answer; a copy busy in a modal loop (an alert, a file dialog) can leave it waiting for
    // ever, and a copy that is asked while it runs a nested loop inside a file dialog can stop in
    // accept() on the stale event. A name of each process's own (the host offers no services) asks
    // nobody.
    NSProcessInfo* process = [NSProcessInfo processInfo];
    [process setProcessName:[NSString stringWithFormat:@"%@-%d", [process processName], [process processIdentifier]]];
    [NSApplication sharedApplication];
    delegate = [[TesselHostApplicationDelegate alloc] init];
    [NSApp setDelegate:delegate];
    [NSApp finishLaunching];
    // The host is the active application while its user works in the editor. (GNUstep orders an
    // inactive application's windows relative to a window that does not exist when the display
    // has no window manager: an X error.)
    [NSApp activateIgnoringOtherApps:YES];
    [pool release];
}

} // namespace TesselHost
