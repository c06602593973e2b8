#include "Host/PasteboardServer.h"

#import <AppKit/AppKit.h>
#import <Foundation/NSPortNameServer.h>
#include <objc/runtime.h>

#include <poll.h>
#include <sys/socket.h>

// What GNUstep's local ports answer: the connection held with another port (a handle), and the
// socket a handle speaks through.
@protocol TesselHostPortConversation
- (id)conversation:(NSPort*)receivePort;
- (int)descriptor;
@end

namespace TesselHost {

namespace {

// The name GNUstep's pasteboard server registers under.
NSString* const kServerName = @"GNUstepGSPasteboardServer";

typedef id (*TServerGetter)(id, SEL);
TServerGetter serverOfGNUstep = nullptr;

// The server last handed out, retained: it is compared with what GNUstep holds, and GNUstep lets
// go of its own when the connection dies.
id heldServer = nil;

// Whether the connection's socket to the server has been closed at the far end (the server ended):
// read without taking anything from it.
bool HasHungUp(NSConnection* connection)
{
    if (connection == nil || ![connection isValid] || ![[connection sendPort] isValid])
        return true;
    NSPort* sendPort = [connection sendPort];
    if (![sendPort respondsToSelector:@selector(conversation:)])
        return false;
    id<TesselHostPortConversation> speaking = (id<TesselHostPortConversation>)sendPort;
    id handle = [speaking conversation:[connection receivePort]];
    if (handle == nil || ![handle respondsToSelector:@selector(descriptor)])
        return false;
    id<TesselHostPortConversation> conversation = (id<TesselHostPortConversation>)handle;
    const int descriptor = [conversation descriptor];
    if (descriptor < 0)
        return true;
    pollfd entry = {descriptor, POLLIN | POLLRDHUP, 0};
    if (poll(&entry, 1, 0) <= 0)
        return false;
    if ((entry.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0)
        return true;
    char byte = 0;
    return recv(descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Whether a pasteboard server has registered its name, and answers to it.
bool IsServerRunning()
{
    NSPortNameServer* names = [NSPortNameServer systemDefaultPortNameServer];
    return [names portForName:kServerName] != nil;
}

// Lets go of the server held when it has ended (true), else keeps it (false): its port made
// invalid, the connection dies, and GNUstep lets go of the server as when it sees the end itself;
// nothing is written to the dead socket.
bool LetGoOfEndedServer()
{
    if (heldServer == nil)
        return false;
    NSConnection* connection = [heldServer connectionForProxy];
    if (!HasHungUp(connection))
        return false;
    if ([connection isValid])
        [[connection sendPort] invalidate];
    [heldServer release];
    heldServer = nil;
    return true;
}

id ServerCheckedFirst(id self, SEL selector)
{
    if (heldServer != nil)
    {
        if (!LetGoOfEndedServer())
            return serverOfGNUstep(self, selector);
        if (!IsServerRunning())
            return nil;
    }
    id server = serverOfGNUstep(self, selector);
    heldServer = [server retain];
    return server;
}

// The text views' steps that speak to the server: the selection handed to the "Selection"
// pasteboard as the user selects (and taken from it), copy, cut and paste. A server that ends
// while such a step awaits its answer makes GNUstep raise out of the step, through the event
// handling, which then shows GNUstep's fatal panel; that failure alone is dropped, so the step
// does nothing (cut keeps the text) and the editor goes on. Anything else is raised on.
const SEL kSpeakingSteps[] = {@selector(copySelection), @selector(pasteSelection)};
const SEL kSpeakingActions[] = {@selector(copy:), @selector(cut:), @selector(paste:)};
const size_t kSpeakingCount = sizeof(kSpeakingSteps) / sizeof(kSpeakingSteps[0]) + sizeof(kSpeakingActions) / sizeof(kSpeakingActions[0]);

struct SReplaced
{
    SEL selector;
    IMP original;
};
SReplaced replaced[kSpeakingCount] = {};
size_t replacedCount = 0;

IMP OriginalOf(SEL selector)
{
    for (size_t index = 0; index < replacedCount; ++index)
        if (sel_isEqual(replaced[index].selector, selector))
            return replaced[index].original;
    return nullptr;
}

// An Objective-C exception of GNUstep's is taken by C++'s catch-all only (GCC's @catch does not
// read the GNU runtime's exceptions in Objective-C++); what it was is told by the server's end.
void StepWithoutEndedServer(id self, SEL selector)
{
    typedef void (*TStep)(id, SEL);
    const TStep original = reinterpret_cast<TStep>(reinterpret_cast<void (*)()>(OriginalOf(selector)));
    try
    {
        original(self, selector);
    }
    catch (...)
    {
        if (!LetGoOfEndedServer())
            throw;
    }
}

void ActionWithoutEndedServer(id self, SEL selector, id sender)
{
    typedef void (*TAction)(id, SEL, id);
    const TAction original = reinterpret_cast<TAction>(reinterpret_cast<void (*)()>(OriginalOf(selector)));
    try
    {
        original(self, selector, sender);
    }
    catch (...)
    {
        if (!LetGoOfEndedServer())
            throw;
    }
}

void Replace(SEL selector, IMP replacement)
{
    Method method = class_getInstanceMethod([NSTextView class], selector);
    if (method == nullptr || replacedCount == kSpeakingCount)
        return;
    replaced[replacedCount++] = {selector, method_getImplementation(method)};
    method_setImplementation(method, replacement);
}

} // namespace

void CheckPasteboardServerBeforeUse()
{
    if (serverOfGNUstep != nullptr)
        return;
    Method method = class_getClassMethod([NSPasteboard class], @selector(_pbs));
    if (method == nullptr)
        return;
    serverOfGNUstep = reinterpret_cast<TServerGetter>(reinterpret_cast<void (*)()>(method_getImplementation(method)));
    method_setImplementation(method, reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&ServerCheckedFirst)));
    for (SEL selector : kSpeakingSteps)
        Replace(selector, reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&StepWithoutEndedServer)));
    for (SEL selector : kSpeakingActions)
        Replace(selector, reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&ActionWithoutEndedServer)));
}

} // namespace TesselHost
