#include "Host/SessionStops.h"

#include "Host/OutputFile.h"

#import <AppKit/AppKit.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

@interface TesselHostEditorWindow : NSWindow
{
    TesselHost::CSessionStops* stops;
}
- (void)setStops:(TesselHost::CSessionStops*)owner;
@end

@implementation TesselHostEditorWindow
- (void)setStops:(TesselHost::CSessionStops*)owner
{
    stops = owner;
}
// The close button, however it is pressed; GNUstep sends it the window manager's request too.
- (void)performClose:(id)sender
{
    if (stops != nullptr)
        stops->OnCloseAsked();
    [super performClose:sender];
}
@end

@interface TesselHostStopObserver : NSObject
{
    TesselHost::CSessionStops* stops;
}
- (id)initWithStops:(TesselHost::CSessionStops*)owner;
- (void)woken:(NSNotification*)notification;
@end

@implementation TesselHostStopObserver
- (id)initWithStops:(TesselHost::CSessionStops*)owner
{
    if ((self = [super init]) != nil)
        stops = owner;
    return self;
}
- (void)woken:(NSNotification*)notification
{
    (void)notification;
    stops->OnWoken();
}
@end

namespace TesselHost {

namespace {

// The modes of the application's loops: the session's own, a modal window's, panel's or alert's,
// and a menu's tracking.
NSArray* AllLoopModes()
{
    return [NSArray arrayWithObjects:NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode, nil];
}

} // namespace

volatile sig_atomic_t CSessionStops::received = 0;
volatile sig_atomic_t CSessionStops::endsAtOnce = 0;
int CSessionStops::wakeWrite = -1;

CSessionStops::CSessionStops(IStopListener& listener) : listener(listener)
{
    received = 0;
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        wakeRead = ends[0];
        wakeWrite = ends[1];
        TesselHostStopObserver* watcher = [[TesselHostStopObserver alloc] initWithStops:this];
        NSFileHandle* handle = [[NSFileHandle alloc] initWithFileDescriptor:wakeRead closeOnDealloc:NO];
        [[NSNotificationCenter defaultCenter] addObserver:watcher
                                                 selector:@selector(woken:)
                                                     name:NSFileHandleDataAvailableNotification
                                                   object:handle];
        [handle waitForDataInBackgroundAndNotifyForModes:AllLoopModes()];
        observer = watcher;
        wakeHandle = handle;
    }
    for (size_t i = 0; i < std::size(signals); ++i)
    {
        struct sigaction action = {};
        action.sa_handler = Record;
        sigemptyset(&action.sa_mask);
        sigaction(signals[i], &action, &previous[i]);
    }
}

CSessionStops::~CSessionStops()
{
    for (size_t i = 0; i < std::size(signals); ++i)
        sigaction(signals[i], &previous[i], nullptr);
    if (observer != nullptr)
    {
        [[NSNotificationCenter defaultCenter] removeObserver:static_cast<id>(observer)];
        [static_cast<id>(observer) release];
        [static_cast<id>(wakeHandle) release];
    }
    const int writeEnd = wakeWrite;
    wakeWrite = -1;
    if (writeEnd >= 0)
        close(writeEnd);
    [static_cast<TesselHostEditorWindow*>(window) setStops:nullptr];
    [static_cast<id>(window) release];
    if (wakeRead >= 0)
        close(wakeRead);
}

NSWindow* CSessionStops::MakeWindow(NSRect content)
{
    const NSUInteger style = NSTitledWindowMask | NSClosableWindowMask;
    TesselHostEditorWindow* window = [[TesselHostEditorWindow alloc] initWithContentRect:content
                                                                               styleMask:style
                                                                                 backing:NSBackingStoreBuffered
                                                                                   defer:NO];
    [window setReleasedWhenClosed:NO];
    [window setStops:this];
    // Kept until this object goes, when it stops reporting to it.
    [static_cast<id>(this->window) release];
    this->window = [window retain];
    return window;
}

void CSessionStops::OnCloseAsked()
{
    if (closeAsked)
        return;
    closeAsked = true;
    listener.OnStopAsked();
}

void CSessionStops::OnWoken()
{
    char drained[16];
    while (read(wakeRead, drained, sizeof drained) > 0)
        ;
    [static_cast<NSFileHandle*>(wakeHandle) waitForDataInBackgroundAndNotifyForModes:AllLoopModes()];
    if (received == 0 || signalTold)
        return;
    signalTold = true;
    listener.OnStopAsked();
}

void CSessionStops::EndAsSignalled()
{
    const int signal = received;
    if (signal == 0)
        return;
    std::fflush(stdout);
    // The output being written (the screenshot's) is not closed on this way out.
    RemovePendingOutput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void CSessionStops::Record(int signal)
{
    const int saved = errno;
    if (endsAtOnce != 0)
    {
        // Nothing would hear the note before the wait ends, if it ends: the signal ends the process
        // as it would have once this handler returns.
        RemovePendingOutput();
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(signal, &standard, nullptr);
        raise(signal);
        errno = saved;
        return;
    }
    received = signal;
    if (wakeWrite >= 0)
    {
        const char wake = 0;
        (void)!write(wakeWrite, &wake, 1);
    }
    // The next signal of this kind ends the process at once.
    struct sigaction now = {};
    now.sa_handler = EndAtOnce;
    now.sa_flags = SA_RESETHAND;
    sigemptyset(&now.sa_mask);
    sigaction(signal, &now, nullptr);
    errno = saved;
}

void CSessionStops::EndAtOnce(int signal)
{
    // The output's own handler is not installed while the session's are: its temporary file goes
    // here. The handler ran once: the signal now ends the process as it would have.
    RemovePendingOutput();
    raise(signal);
}

} // namespace TesselHost
