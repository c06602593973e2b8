#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"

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
    NS_DURING
        [NSApplication sharedApplication];
    NS_HANDLER
    NS_ENDHANDLER
    loaded.store(NSApp != nil);
    return loaded.load();
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
