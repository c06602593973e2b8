#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"

#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/NSApplication.h>
#import <Foundation/NSArray.h>
#import <Foundation/NSRunLoop.h>
#import <Foundation/NSThread.h>

namespace Zelvo {
namespace GUI {

namespace {

const char* const CallbackVariable = "ObjCCallbackClass_callbackData";

// The post's object runs its command once on the target thread and then releases itself.
void OnCallback(id self, SEL)
{
    CPostedCommand* post = static_cast<CPostedCommand*>(GetObjCPointerVariable(self, CallbackVariable));
    SetObjCPointerVariable(self, CallbackVariable, nullptr);
    if (post != nullptr)
    {
        post->Run();
        delete post;
    }
    [self release];
}

void AddCallbackMembers(Class cls)
{
    AddObjCMethod(cls, @selector(OnCallback), &OnCallback);
    AddObjCPointerVariable(cls, CallbackVariable, "^{CPostedCommand=^{CPostedCommands}Q}");
}

} // namespace

COSXThreadInvoker::COSXThreadInvoker(void* thread)
    : thread(thread)
{
}

COSXThreadInvoker::~COSXThreadInvoker()
{
    Cancel();
}

void COSXThreadInvoker::SetThread(void* newThread)
{
    thread.store(newThread);
}

bool COSXThreadInvoker::Post(CPostedCommand* post, bool wait)
{
    // Callers may be threads Foundation knows nothing of, with no pool of their own.
    System::CAutoreleasePool pool;
    NSThread* target = CastObjCObject(thread.load(), [NSThread class]);
    if (target == nil)
        return false;
    // Posts come from any thread: the class is made under a one-time initialisation.
    static const Class cls = GetOrCreateObjCClass("COSXThreadInvoker_ObjCCallback", Nil, false, &AddCallbackMembers);
    id callback = CreateObjCInstance(cls);
    SetObjCPointerVariable(callback, CallbackVariable, post);
    if (!wait && target == [NSThread currentThread])
    {
        // GNUstep performs a post to the calling thread at once until the process has a second
        // thread; an asynchronous post must wait for the run loop, as it does on OS X.
        NSArray* modes = [NSArray arrayWithObjects:NSDefaultRunLoopMode, NSModalPanelRunLoopMode,
                                                   NSEventTrackingRunLoopMode, nil];
        [[NSRunLoop currentRunLoop] performSelector:@selector(OnCallback) target:callback argument:nil order:0 modes:modes];
        return true;
    }
    [callback performSelector:@selector(OnCallback) onThread:target withObject:nil waitUntilDone:(wait ? YES : NO)];
    return true;
}

System::IThreadInvoker& GetMainThreadInvoker()
{
    static COSXThreadInvoker invoker([NSThread mainThread]);
    return invoker;
}

} // namespace GUI
} // namespace Zelvo
