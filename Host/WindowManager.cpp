/*
 * Looks for a window manager over a short-lived X connection of its own.
 */
#include "Host/WindowManager.h"

#include <X11/Xlib.h>

namespace TesselHost {

bool DisplayHasWindowManager(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr)
        return false;
    XWindowAttributes root;
    // all_event_masks joins every client's selections; your_event_mask would hold only this
    // connection's. A failed query counts as unmanaged.
    const bool managed = XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0
                         && (root.all_event_masks & SubstructureRedirectMask) != 0;
    XCloseDisplay(display);
    return managed;
}

} // namespace TesselHost
