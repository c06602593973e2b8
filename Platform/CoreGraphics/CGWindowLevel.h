#pragma once

// Linux stand-in for CoreGraphics' window levels: the platform's level keys answered with the
// levels GNUstep's windows use (NSWindow's level constants), so that a level obtained here can be
// given to an NSWindow.

#include <cstdint>

typedef std::int32_t CGWindowLevel;
typedef std::int32_t CGWindowLevelKey;

enum
{
    kCGBaseWindowLevelKey = 0,
    kCGMinimumWindowLevelKey = 1,
    kCGDesktopWindowLevelKey = 2,
    kCGBackstopMenuLevelKey = 3,
    kCGNormalWindowLevelKey = 4,
    kCGFloatingWindowLevelKey = 5,
    kCGTornOffMenuWindowLevelKey = 6,
    kCGDockWindowLevelKey = 7,
    kCGMainMenuWindowLevelKey = 8,
    kCGStatusWindowLevelKey = 9,
    kCGModalPanelWindowLevelKey = 10,
    kCGPopUpMenuWindowLevelKey = 11,
    kCGDraggingWindowLevelKey = 12,
    kCGScreenSaverWindowLevelKey = 13,
    kCGMaximumWindowLevelKey = 14
};

// Keys that GNUstep has no level for answer the nearest level it has; unknown keys the normal one.
CGWindowLevel CGWindowLevelForKey(CGWindowLevelKey key);
