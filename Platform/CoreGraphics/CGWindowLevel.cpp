/*
 * Translates the platform's window level keys into fixed GNUstep levels with a single switch,
 * keeping no state.
 */
#include "CoreGraphics/CGWindowLevel.h"

namespace {

// GNUstep's NSWindow levels.
enum
{
    eDesktopLevel = -1000,
    eNormalLevel = 0,
    eFloatingLevel = 2,
    eTornOffMenuLevel = 3,
    eMainMenuLevel = 20,
    eStatusLevel = 21,
    eModalPanelLevel = 100,
    ePopUpMenuLevel = 101,
    eScreenSaverLevel = 1000
};

} // namespace

// Several keys share a level: the dock key answers the status level, 21, just above the main
// menu's 20, and the dragging key the pop-up menu level, 101. The normal key has no case of its
// own and reaches the default, like unknown keys.
CGWindowLevel CGWindowLevelForKey(CGWindowLevelKey key)
{
    switch (key)
    {
    case kCGBaseWindowLevelKey:
    case kCGMinimumWindowLevelKey:
    case kCGDesktopWindowLevelKey:
    case kCGBackstopMenuLevelKey:
        return eDesktopLevel;
    case kCGFloatingWindowLevelKey:
        return eFloatingLevel;
    case kCGTornOffMenuWindowLevelKey:
        return eTornOffMenuLevel;
    case kCGMainMenuWindowLevelKey:
        return eMainMenuLevel;
    case kCGDockWindowLevelKey:
    case kCGStatusWindowLevelKey:
        return eStatusLevel;
    case kCGModalPanelWindowLevelKey:
        return eModalPanelLevel;
    case kCGPopUpMenuWindowLevelKey:
    case kCGDraggingWindowLevelKey:
        return ePopUpMenuLevel;
    case kCGScreenSaverWindowLevelKey:
    case kCGMaximumWindowLevelKey:
        return eScreenSaverLevel;
    default:
        return eNormalLevel;
    }
}
