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

id ServerCheckedFirst(id self, SEL selector)
{
    if (heldServer != nil)
    {
        NSConnection* connection = [heldServer connectionForProxy];
        if (!HasHungUp(connection))
            return serverOfGNUstep(self, selector);
        // Its port made invalid, the connection dies, and GNUstep lets go of the server as when
        // it sees the end itself; nothing is written to the dead socket.
        if ([connection isValid])
            [[connection sendPort] invalidate];
        [heldServer release];
        heldServer = nil;
        if (!IsServerRunning())
            return nil;
    }
    id server = serverOfGNUstep(self, selector);
    heldServer = [server retain];
    return server;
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
}

} // namespace TesselHost
