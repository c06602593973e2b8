// The Objective-C class behind NativeWidgetsTestSupport.h, compiled once into its folder's
// program of Cocoa tests.

#include "GUI/OSX/NativeWidgetsTestSupport.h"

@implementation ZelvoRecordingView
- (BOOL)acceptsFirstMouse:(NSEvent*)event
{
    (void)event;
    return YES; // the test window is never key
}
- (void)keyDown:(NSEvent*)event
{
    (void)event;
    ++keyDowns;
}
- (void)mouseDown:(NSEvent*)event
{
    (void)event;
    ++mouseDowns;
}
@end
