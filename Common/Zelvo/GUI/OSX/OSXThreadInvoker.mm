#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"

#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/NSApplication.h>
#import <Foundation/NSArray.h>
#import <Foundation/NSRunLoop.h>
#import <Foundation/NSThread.h>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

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

// The modes of the run loop's common set on OS X, or the default mode alone for the top level.
// Named here rather than left to performSelector:onThread:'s default, which GNUstep works out on
// the posting thread under Foundation's global lock, asking the application class (see
// PrepareFoundationForOtherThreads).
NSArray* PostModes(bool topLevel)
{
    if (topLevel)
        return [NSArray arrayWithObject:NSDefaultRunLoopMode];
    return [NSArray arrayWithObjects:NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode, nil];
}

std::atomic<bool> foundationPrepared(false);

} // namespace

void PrepareFoundationForOtherThreads()
{
    if (foundationPrepared.load() || ![NSThread isMainThread])
        return;
    System::CAutoreleasePool pool;
    // Cocoa must know it is multi-threaded before a thread it did not start uses it; starting one
    // NSThread (it returns at once) is what switches it. Under GNUstep this must also happen before
    // the other thread exists: its runtime runs a class's first-use set-up (+initialize) under one
    // process-wide lock, and some set-ups take Foundation's locks (making the first run loop takes
    // the global one). A thread switching Foundation over, or asking for the main thread's run loop
    // information, holds those Foundation locks while it meets classes used for the first time, so
    // a set-up running at the same moment here waits for it while it waits for the set-up, for
    // ever. So the switch, and the main run loop, are made here while no other thread uses Foundation.
#if defined(__SANITIZE_THREAD__)
    // The thread started here hands memory back to this one through synchronisation of GNUstep's
    // that ThreadSanitizer cannot see (the library is not instrumented); none of it is ours.
    __tsan_ignore_thread_begin();
#endif
    if (![NSThread isMultiThreaded])
        [NSThread detachNewThreadSelector:@selector(class) toTarget:[NSObject class] withObject:nil];
    [NSRunLoop currentRunLoop];
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_end();
#endif
    foundationPrepared.store(true);
}

COSXThreadInvoker::COSXThreadInvoker(void* thread, bool topLevel)
    : thread(thread), topLevel(topLevel)
{
    PrepareFoundationForOtherThreads();
}

COSXThreadInvoker::~COSXThreadInvoker()
{
    Cancel();
}

void COSXThreadInvoker::SetThread(void* newThread)
{
    thread.store(newThread);
}

bool COSXThreadInvoker::IsCurrentThread() const
{
    void* bound = thread.load();
    return bound != nullptr && bound == [NSThread currentThread];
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
        [[NSRunLoop currentRunLoop] performSelector:@selector(OnCallback)
                                             target:callback
                                           argument:nil
                                              order:0
                                              modes:PostModes(topLevel)];
        return true;
    }
    [callback performSelector:@selector(OnCallback) onThread:target withObject:nil waitUntilDone:(wait ? YES : NO)
                        modes:PostModes(topLevel)];
    return true;
}

System::IThreadInvoker& GetMainThreadInvoker()
{
    static COSXThreadInvoker invoker([NSThread mainThread]);
    return invoker;
}

} // namespace GUI
} // namespace Zelvo
