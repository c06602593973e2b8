#include "Host/Application.h"

#include "Host/PasteboardServer.h"
#include "Host/WindowManager.h"
#include "Zelvo/GUI/OSX/SignalHandlingKept.h"

#import <AppKit/AppKit.h>
#import <GNUstepGUI/GSDisplayServer.h>
#include <X11/Xlib.h>
#include <objc/runtime.h>

#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <optional>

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

// The host's user defaults: GNUstep's, kept in memory for the run (FinishLaunching).
@interface TesselHostUserDefaults : NSUserDefaults
- (BOOL)synchronize;
@end

@implementation TesselHostUserDefaults
// Nothing is written, nor read again: what the run recorded stays for the run.
- (BOOL)synchronize
{
    return YES;
}
@end

namespace TesselHost {

namespace {

const char* const kFrameOffsetNote = "Failed to determine offsets for style ";

// The log's output function before the notes were left out; null for GNUstep's own.
NSLog_printf_handler* passedOn = nullptr;

// Every line of the log but the back end's frame offset notes goes on: to the output function in
// place before, or as GNUstep writes it, to the log's file descriptor.
void LeaveOutFrameOffsetNotes(NSString* message)
{
    const char* text = [message UTF8String];
    if (text == nullptr || std::strstr(text, kFrameOffsetNote) != nullptr)
        return;
    if (passedOn != nullptr)
    {
        passedOn(message);
        return;
    }
    for (size_t written = 0, length = std::strlen(text); written < length;)
    {
        const ssize_t count = write(_NSLogDescriptor, text + written, length - written);
        if (count <= 0)
            break;
        written += static_cast<size_t>(count);
    }
}

// The X11 back end makes the application's events of what arrives on the display connection when
// its socket has data to read. Whoever waits for a reply to a request reads the socket in full, and
// the events that came before the reply then wait in a queue with the socket having nothing left to
// say: in Xlib's own queue when Xlib waited (a drawing that syncs with the server, a query of the
// pointer or of the input focus), in XCB's below it when a library that talks to the server through
// XCB itself waited (Mesa's OpenGL does, for the editor's views). Xlib counts only its own queue
// and takes XCB's in only when asked to read. The back end takes Xlib's queue in as the run loop is
// about to wait, but the loop does not count that as input and goes on waiting, until the server
// sends something more, which may be never, while the events lie unseen: the release of a click
// that came so leaves the button it pressed held (an alert's OK, a dialog's Browse...) and the
// window open until the pointer moves again; the window manager's request to close the editor, sent
// while a modal alert waits for its answer, is never heard. So whenever the main thread's run loop
// is about to wait while either queue holds events, they are made the application's events, and the
// wait ends at once as if they had come from the socket.
Display* heldEventsDisplay = nullptr;

typedef BOOL (*TPollUntil)(id, SEL, int, NSArray*);
TPollUntil runLoopPollUntil = nullptr;

BOOL PollTakingInHeldEvents(id self, SEL selector, int milliseconds, NSArray* contexts)
{
    // Reading moves what XCB holds into Xlib's queue; it never blocks.
    if (milliseconds == 0 || ![NSThread isMainThread] || XEventsQueued(heldEventsDisplay, QueuedAfterReading) == 0)
        return runLoopPollUntil(self, selector, milliseconds, contexts);
    id<RunLoopEvents> server = static_cast<id>(GSCurrentServer());
    void* connection = reinterpret_cast<void*>(static_cast<intptr_t>(ConnectionNumber(heldEventsDisplay)));
    NSString* mode = [[NSRunLoop currentRunLoop] currentMode];
    [server receivedEvent:connection type:ET_RDESC extra:connection forMode:mode != nil ? mode : static_cast<NSString*>(NSDefaultRunLoopMode)];
    runLoopPollUntil(self, selector, 0, contexts);
    return YES;
}

// Once per process, when the run loop's class for a mode's waiting and the X11 back end are there;
// elsewhere nothing changes.
void TakeInHeldEventsBeforeWaiting()
{
    GSDisplayServer* server = GSCurrentServer();
    Class xServer = NSClassFromString(@"XGServer");
    Class context = NSClassFromString(@"GSRunLoopCtxt");
    Method method = context != Nil ? class_getInstanceMethod(context, @selector(pollUntil:within:)) : nullptr;
    if (runLoopPollUntil != nullptr || method == nullptr || server == nil || xServer == Nil || ![server isKindOfClass:xServer]
        || ![server respondsToSelector:@selector(receivedEvent:type:extra:forMode:)] || [server serverDevice] == nullptr)
        return;
    heldEventsDisplay = static_cast<Display*>([server serverDevice]);
    runLoopPollUntil = reinterpret_cast<TPollUntil>(reinterpret_cast<void (*)()>(method_getImplementation(method)));
    method_setImplementation(method, reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&PollTakingInHeldEvents)));
}

// GNUstep keeps a list of the user's running applications in a file of its temporary folder, which
// every GNUstep program updates under a lock as it launches, becomes active or inactive and ends
// (what its workspace's notification centre is told of these). A program that finds the lock held
// by another one for half a second logs "Unable to obtain lock ..." and goes on: a line of
// GNUstep's on the host's standard error stream when other GNUstep programs start at the same
// time. The host stands for a host application, which is not ours to list, and the editor of a
// plug-in is no application of its own: nothing of the host's launch, activation or end is
// recorded there, nor told the user's other programs through the workspace.
typedef void (*TPostNotification)(id, SEL, NSNotification*);
TPostNotification workspacePost = nullptr;

void PostLeavingOutTheApplicationsList(id self, SEL selector, NSNotification* notification)
{
    NSString* name = [notification name];
    for (NSString* listed : {NSWorkspaceDidLaunchApplicationNotification, NSWorkspaceDidTerminateApplicationNotification,
                             NSApplicationDidBecomeActiveNotification, NSApplicationDidResignActiveNotification})
        if ([name isEqualToString:listed])
            return;
    workspacePost(self, selector, notification);
}

// Once per process, when GNUstep's workspace centre is there; elsewhere nothing changes.
void LeaveOutOfTheApplicationsList()
{
    Class center = NSClassFromString(@"_GSWorkspaceCenter");
    Method method = center != Nil ? class_getInstanceMethod(center, @selector(postNotification:)) : nullptr;
    // Its own method only: the one it inherits serves every notification centre.
    if (workspacePost != nullptr || method == nullptr
        || method == class_getInstanceMethod(class_getSuperclass(center), @selector(postNotification:)))
        return;
    workspacePost = reinterpret_cast<TPostNotification>(reinterpret_cast<void (*)()>(method_getImplementation(method)));
    method_setImplementation(method, reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&PostLeavingOutTheApplicationsList)));
}

} // namespace

CFrameOffsetNotesLeftOut::CFrameOffsetNotesLeftOut()
{
    passedOn = _NSLog_printf_handler;
    _NSLog_printf_handler = &LeaveOutFrameOffsetNotes;
}

CFrameOffsetNotesLeftOut::~CFrameOffsetNotesLeftOut()
{
    _NSLog_printf_handler = passedOn;
    passedOn = nullptr;
}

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
    // GNUstep gives a launched application an icon window of its own, which stays on the screen
    // while the application runs. The host stands for a host application whose icon is not ours to
    // show, and the plug-in's editor has none: no icon window, unless the user's defaults ask for it.
    NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
    [defaults registerDefaults:[NSDictionary dictionaryWithObject:@"YES" forKey:@"GSSuppressAppIcon"]];
    // GNUstep keeps an application's own defaults in a file named after its process, and its file
    // panels record there the folder they last showed: with the name above, each run would leave
    // a file of its own in the user's Defaults folder, for ever. GNUstep also writes that file by
    // setting the process's umask to 0 for an instant, in which a file another thread makes gets
    // every permission it asks for. The host keeps no preferences, and the plug-in's panels open
    // where the plug-in says, never where GNUstep recorded: the host's defaults are read as GNUstep
    // reads them, and what the run changes stays in memory.
    if ([defaults class] == [NSUserDefaults class])
        object_setClass(defaults, [TesselHostUserDefaults class]);
    {
        // The back end starts with the shared application. With a window manager its notes about
        // frames it could not measure tell of a real problem, and stay.
        std::optional<CFrameOffsetNotesLeftOut> quiet;
        if (!DisplayHasWindowManager())
            quiet.emplace();
        // The back end takes SIGINT and SIGTERM for itself as it starts, and may wait a while for a
        // window manager: both end the host at once there too, as they do everywhere else. Only
        // there: the programs GNUstep starts later (its notification server, as the application
        // finishes launching) would inherit the signals held back, and outlive the host deaf to them.
        const Zelvo::GUI::OSXGUIUtils::CSignalHandlingKept signalHandling;
        [NSApplication sharedApplication];
    }
    TakeInHeldEventsBeforeWaiting();
    CheckPasteboardServerBeforeUse();
    LeaveOutOfTheApplicationsList();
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
