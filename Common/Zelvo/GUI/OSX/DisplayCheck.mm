// Kept apart from the Cocoa sources: Xlib's names (Window, Cursor ...) clash with AppKit's.

#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace Zelvo {
namespace GUI {
namespace OSXGUIUtils {

bool CanOpenDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
