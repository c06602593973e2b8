// The Objective-C classes behind CocoaTestSupport.h, compiled once into every program of
// Cocoa tests.

#include "Support/CocoaTestSupport.h"

@implementation ZelvoTestModalStopper
- (void)stopModal
{
    Zelvo::GUI::OSXGUIUtils::StopModalRun();
}
- (void)tick:(NSTimer*)sender
{
    (void)sender;
    NSWindow* modal = [NSApp modalWindow];
    if (modal == nil || ![modal isVisible])
        return;
    if (stopped > 0)
    {
        [self stopModal]; // the run has not seen the request yet
        return;
    }
    if (check != nullptr)
        (*check)(modal);
    ++stopped;
    [self stopModal];
}
- (void)bark:(NSTimer*)sender
{
    (void)sender;
    if ([NSApp modalWindow] == nil)
        return;
    watchdogFired = true;
    [self stopModal];
}
@end

@implementation ZelvoTestTimedAction
- (void)fire:(NSTimer*)sender
{
    if (fired || !(*action)())
        return;
    fired = true;
    [sender invalidate];
}
@end
