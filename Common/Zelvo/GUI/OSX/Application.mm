#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/GUI/OSX/SignalHandlingKept.h"

#import <AppKit/NSApplication.h>
#import <Foundation/NSException.h>
#import <Foundation/NSThread.h>

#include <atomic>

namespace Zelvo {
namespace GUI {
namespace OSXGUIUtils {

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
        // The signals are the host's: a plug-in leaves their handling as it found it, and a host
        // blocked in a read from a pipe still ends on Ctrl-C.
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
