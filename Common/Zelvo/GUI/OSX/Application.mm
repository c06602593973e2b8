#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"

#import <AppKit/NSApplication.h>
#import <Foundation/NSException.h>
#import <Foundation/NSThread.h>

#include <atomic>
#include <csignal>

namespace Zelvo {
namespace GUI {
namespace OSXGUIUtils {

namespace {

// The process's handling of signals, put back as it was when this goes. GNUstep's X back end,
// loaded with the application object, sets handlers of its own for SIGINT and SIGTERM that leave
// the process running, and a host blocked in a read from a pipe would then never end on Ctrl-C.
// The signals are the host's: a plug-in leaves their handling as it found it.
class CSignalHandlingKept
{
public:
    CSignalHandlingKept()
    {
        for (int signal = 1; signal < kSignals; ++signal)
            kept[signal] = sigaction(signal, nullptr, &found[signal]) == 0;
    }
    ~CSignalHandlingKept()
    {
        for (int signal = 1; signal < kSignals; ++signal)
        {
            struct sigaction now;
            if (kept[signal] && sigaction(signal, nullptr, &now) == 0 && !SameHandler(now, found[signal]))
                sigaction(signal, &found[signal], nullptr);
        }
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

    struct sigaction found[kSignals] = {};
    bool kept[kSignals] = {};
};

} // namespace

bool LoadApplicationFramework()
{
    static std::atomic<bool> loaded(false);
    if (loaded.load())
        return true;
    if (![NSThread isMainThread])
        return false;
    PrepareFoundationForOtherThreads();
    // GNUstep ends the process when it cannot open its display: look before it does.
    if (NSApp == nil && !CanOpenDisplay())
        return false;
    {
        const CSignalHandlingKept signalHandling;
        // GNUstep's exceptions are taken by C++'s catch-all (see MessageBoxes.mm).
        try
        {
            [NSApplication sharedApplication];
        }
        catch (...)
        {
        }
    }
    loaded.store(NSApp != nil);
    return loaded.load();
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
