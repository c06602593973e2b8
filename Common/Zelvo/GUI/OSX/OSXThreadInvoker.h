#pragma once

// Runs commands on a given thread through Cocoa's performSelector:onThread:, each post carried by
// a small object of a run-time class. Every native widget and window owns one; a window binds it
// to the thread that makes the window, a widget to the thread that makes its view (in practice the
// main thread), and unbinds it when the view goes away. See CPostingThreadInvoker for what happens
// to posts when the invoker is destroyed. A post to a thread that has ended never runs (and a
// synchronous one never returns): the owner unbinds the invoker before that.

#include "Zelvo/GUI/OSX/PostedCommands.h"

#include <atomic>

namespace Zelvo {
namespace GUI {

class COSXThreadInvoker : public CPostingThreadInvoker
{
public:
    // thread: an NSThread (not retained), or null for an unbound invoker.
    explicit COSXThreadInvoker(void* thread);
    ~COSXThreadInvoker() override;

    // Null unbinds the invoker: later posts fail.
    void SetThread(void* thread);
    void* GetThread() const { return thread.load(); }
    // Whether the caller runs on the bound thread.
    bool IsCurrentThread() const;

protected:
    bool Post(CPostedCommand* post, bool wait) override;

private:
    std::atomic<void*> thread;
};

// Readies Foundation for threads it did not start, which post through invokers (or otherwise use
// Foundation) from then on: switches it to multi-threaded mode and makes the main run loop. Only
// the main thread can do it, before such a thread starts; elsewhere the call does nothing. Making
// an invoker on the main thread (the main-thread invoker included) and loading the application
// do it; calling it again costs nothing.
void PrepareFoundationForOtherThreads();

// The invoker bound to the main thread, for the whole program (the data model's proxies post to
// the GUI through it).
System::IThreadInvoker& GetMainThreadInvoker();

} // namespace GUI
} // namespace Zelvo
