#pragma once

// Runs commands on a given thread through Cocoa's performSelector:onThread:, each post carried by
// a small object of a run-time class. Every native widget and window owns one; a window binds it
// to the thread that makes the window, a widget to the thread that makes its view (in practice the
// main thread), and unbinds it when the view goes away. See CPostingThreadInvoker for what happens
// to posts when the invoker is destroyed. A post to a thread that has ended never runs (and a
// synchronous one never returns): the owner unbinds the invoker before that.
//
// Posts run wherever the thread's run loop turns, as OS X's common modes do: also inside a menu
// being tracked, a modal window, panel or alert, or a control tracking the mouse, each of which
// runs a loop of its own in another mode. An invoker made for the top level runs its posts only
// where the run loop turns in its default mode: not inside a modal run nor a tracking loop, for
// work that takes apart what one of those loops is using. (Such work also asks NestedLoops.h
// whether a loop is on the stack, rather than rely on the run loop's mode alone.)

#include "Zelvo/GUI/OSX/PostedCommands.h"

#include <atomic>

namespace Zelvo {
namespace GUI {

class COSXThreadInvoker : public CPostingThreadInvoker
{
public:
    // thread: an NSThread (not retained), or null for an unbound invoker. topLevel: the posts run
    // in the default mode only (see above).
    explicit COSXThreadInvoker(void* thread, bool topLevel = false);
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
    const bool topLevel;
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
