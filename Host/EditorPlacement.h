#pragma once

// Where a new editor window opens: apart from the editor windows already open on the display, so
// that a second editor does not hide the first. Each tessel-host run is a program of its own, and
// every one would open its window at the same place (a place it gives as the user's, which a window
// manager keeps): the runs find each other's editor windows on the X server by the role they give
// them (WM_WINDOW_ROLE), and a new window steps down and to the right, as a cascade of document
// windows does, until it sits over none of them. The same with or without a window manager.
//
// Two runs that open their windows at the very same moment may still find none of each other's. A
// window moved by the user counts where it is now. Plain C++ over Xlib, apart from the Cocoa
// sources (Xlib's names clash with AppKit's).

#include <vector>

namespace TesselHost {

// A place on the screen, in pixels from its top left.
struct SScreenPoint
{
    int x = 0;
    int y = 0;
};

// How far one step of the cascade moves a window, right and down.
inline constexpr int kCascadeStep = 24;

// The first place of the cascade from start (start, then a step further right and down each time)
// where no window of taken sits: none whose top left is less than a step away. A place that would
// take the window of that size past the right or the bottom of the screen comes back to the top
// left of the screen's room, the steps going on from there. After as many places as can differ,
// start.
SScreenPoint CascadePlace(SScreenPoint start, int width, int height, int screenWidth, int screenHeight,
                          const std::vector<SScreenPoint>& taken);

// Gives the X window (on the display of DISPLAY) the editor windows' role, and finds how far it is
// to move, right and down, to sit over no editor window shown on the display: the top lefts of
// those windows, and of this one where its program put it, as the X server has them. False when
// the display cannot be opened (nothing to move).
bool FindEditorPlace(unsigned long window, int& right, int& down);

} // namespace TesselHost
