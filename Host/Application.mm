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
