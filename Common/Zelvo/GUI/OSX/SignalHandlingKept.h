#pragma once

// The process's handling of signals, kept as it was while GNUstep starts its application (the
// shared application object and the X back end it loads). The back end sets handlers of its own
// for SIGINT and SIGTERM that leave the process running, and then, under a window manager, waits
// for it to frame a window of each style (up to a second for each, when it never does): a signal
// that came meanwhile would be lost, and one that came later would not end a program blocked in a
// read from a pipe. So while an object lives:
// - SIGINT and SIGTERM are held back from the thread that made it (and from the threads it starts)
//   and taken by a thread of the object's own (Linux), which hands each one at once to the handling
//   in place when the object was made: a program that ends on them ends there and then, one with a
//   handler of its own has it run (on that thread);
// - when it goes, every handling that changed meanwhile is put back as it was, and the signals are
//   no longer held back.
// Whoever makes one is the only thread of the process that takes these signals (the program's
// main thread before it starts others): a thread that does not hold them back would take them with
// the back end's handler. A program started meanwhile inherits them held back, for good: keep the
// object's life to the start of the application alone. Plain C++ (headers alone, for the host program and the framework alike).

#include <pthread.h>

#include <csignal>

#if defined(__linux__)
#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>
#endif

namespace Zelvo {
namespace GUI {
namespace OSXGUIUtils {

class CSignalHandlingKept
{
public:
    CSignalHandlingKept()
    {
        for (int signal = 1; signal < kSignals; ++signal)
            kept[signal] = sigaction(signal, nullptr, &found[signal]) == 0;
#if defined(__linux__)
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        heldBack = pthread_sigmask(SIG_BLOCK, &stops, &previousMask) == 0;
        if (!heldBack)
            return;
        signals = signalfd(-1, &stops, SFD_CLOEXEC);
        int ends[2] = {-1, -1};
        if (signals < 0 || pipe2(ends, O_CLOEXEC) != 0)
            return;
        stopRead = ends[0];
        stopWrite = ends[1];
        // The thread starts with the signals held back, as signalfd needs.
        watching = pthread_create(&watcher, nullptr, &Watch, this) == 0;
#endif
    }

    ~CSignalHandlingKept()
    {
#if defined(__linux__)
        if (watching)
        {
            const char stop = 0;
            (void)!write(stopWrite, &stop, 1);
            pthread_join(watcher, nullptr);
        }
        const int descriptors[] = {signals, stopRead, stopWrite};
        for (const int descriptor : descriptors)
            if (descriptor >= 0)
                close(descriptor);
#endif
        for (int signal = 1; signal < kSignals; ++signal)
            Restore(signal);
#if defined(__linux__)
        // One that came since the thread stopped is taken now, as the handling kept says.
        if (heldBack)
            pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
#endif
    }

    CSignalHandlingKept(const CSignalHandlingKept&) = delete;
    CSignalHandlingKept& operator=(const CSignalHandlingKept&) = delete;

private:
    // The standard signals; the real-time ones are no back end's business.
    static const int kSignals = 32;

    static bool SameHandler(const struct sigaction& a, const struct sigaction& b)
    {
        const bool info = (a.sa_flags & SA_SIGINFO) != 0;
        if (info != ((b.sa_flags & SA_SIGINFO) != 0))
            return false;
        return info ? a.sa_sigaction == b.sa_sigaction : a.sa_handler == b.sa_handler;
    }

    void Restore(int signal)
    {
        struct sigaction now;
        if (kept[signal] && sigaction(signal, nullptr, &now) == 0 && !SameHandler(now, found[signal]))
            sigaction(signal, &found[signal], nullptr);
    }

#if defined(__linux__)
    static void* Watch(void* self)
    {
        CSignalHandlingKept& kept = *static_cast<CSignalHandlingKept*>(self);
        for (;;)
        {
            pollfd ready[2] = {{kept.signals, POLLIN, 0}, {kept.stopRead, POLLIN, 0}};
            if (poll(ready, 2, -1) < 0)
                continue;
            if (ready[1].revents != 0)
                return nullptr;
            signalfd_siginfo taken;
            if (read(kept.signals, &taken, sizeof taken) == static_cast<ssize_t>(sizeof taken))
                kept.Deliver(static_cast<int>(taken.ssi_signo));
        }
    }

    // The signal goes to this thread, under the handling it had when the object was made.
    void Deliver(int signal)
    {
        Restore(signal);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        raise(signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        pthread_sigmask(SIG_BLOCK, &one, nullptr);
    }

    bool heldBack = false;
    sigset_t previousMask;
    int signals = -1;
    int stopRead = -1;
    int stopWrite = -1;
    bool watching = false;
    pthread_t watcher;
#endif

    struct sigaction found[kSignals] = {};
    bool kept[kSignals] = {};
};

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
