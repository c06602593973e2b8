#pragma once

// Whether a window manager runs on the X display of the name (":1"; DISPLAY's for null): some
// client has taken the redirection of the root window's children, which only a window manager
// does. False when the display cannot be opened. Plain C++ over Xlib, apart from the Cocoa sources
// (Xlib's names clash with AppKit's).

namespace TesselHost {

bool DisplayHasWindowManager(const char* displayName = nullptr);

} // namespace TesselHost
