#include "Host/EditorPlacement.h"

#include "Host/XErrorsIgnored.h"
#include "Zelvo/GUI/OSX/XWindowProperty.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace TesselHost {

namespace {

const char* const kEditorRole = "tessel-host editor";
// How many places the cascade tries before it settles for its start.
const int kCascadePlaces = 64;
// The levels below the root at which a window manager keeps the windows it frames (the frame, and
// a wrapper in it for some).
const int kFrameDepth = 3;

bool IsTaken(SScreenPoint place, const std::vector<SScreenPoint>& taken)
{
    for (const SScreenPoint& window : taken)
        if (std::abs(window.x - place.x) < kCascadeStep && std::abs(window.y - place.y) < kCascadeStep)
            return true;
    return false;
}

bool HasEditorRole(Display* display, Window window)
{
    const size_t length = std::strlen(kEditorRole);
    // A longer value than the role is read past its length, and so does not hold it.
    const Zelvo::GUI::CXWindowProperty role(display, window, "WM_WINDOW_ROLE", static_cast<long>(length / 4 + 1), XA_STRING);
    return role.Holds(XA_STRING, 8, length) && std::memcmp(role.Data(), kEditorRole, length) == 0;
}

// The windows just below the window, bottom first; none when it is gone.
std::vector<Window> ChildrenOf(Display* display, Window window)
{
    std::vector<Window> found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
        found.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return found;
}

// The top lefts of the editor windows shown below the window, but for the one skipped: each is
// the root's child itself without a window manager, or inside the frame a window manager made.
void CollectEditorWindows(Display* display, Window parent, Window skipped, int depth,
                          std::vector<SScreenPoint>& found)
{
    for (const Window child : ChildrenOf(display, parent))
    {
        XWindowAttributes attributes;
        if (child == skipped || XGetWindowAttributes(display, child, &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        SScreenPoint place;
        Window below = 0;
        if (!HasEditorRole(display, child))
        {
            if (depth > 1)
                CollectEditorWindows(display, child, skipped, depth - 1, found);
        }
        else if (XTranslateCoordinates(display, child, DefaultRootWindow(display), 0, 0, &place.x, &place.y, &below) != 0)
            found.push_back(place);
    }
}

} // namespace

SScreenPoint CascadePlace(SScreenPoint start, int width, int height, int screenWidth, int screenHeight,
                          const std::vector<SScreenPoint>& taken)
{
    SScreenPoint place = start;
    for (int tried = 0; tried < kCascadePlaces; ++tried)
    {
        if (!IsTaken(place, taken))
            return place;
        place.x += kCascadeStep;
        place.y += kCascadeStep;
        // A step in from the screen's edge: a window manager's title bar above the window stays on it.
        if (place.x + width > screenWidth)
            place.x = kCascadeStep;
        if (place.y + height > screenHeight)
            place.y = kCascadeStep;
    }
    return start;
}

bool FindEditorPlace(unsigned long window, int& right, int& down)
{
    right = 0;
    down = 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    {
        const CXErrorsIgnored ignored(display);
        const Window root = DefaultRootWindow(display);
        const Atom role = XInternAtom(display, "WM_WINDOW_ROLE", False);
        XChangeProperty(display, window, role, XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(kEditorRole),
                        static_cast<int>(std::strlen(kEditorRole)));
        XWindowAttributes attributes;
        SScreenPoint own;
        Window below = 0;
        if (XGetWindowAttributes(display, window, &attributes) != 0
            && XTranslateCoordinates(display, window, root, 0, 0, &own.x, &own.y, &below) != 0)
        {
            std::vector<SScreenPoint> taken;
            CollectEditorWindows(display, root, window, kFrameDepth, taken);
            const SScreenPoint place = CascadePlace(own, attributes.width, attributes.height,
                                                    DisplayWidth(display, DefaultScreen(display)),
                                                    DisplayHeight(display, DefaultScreen(display)), taken);
            right = place.x - own.x;
            down = place.y - own.y;
        }
    }
    XCloseDisplay(display);
    return true;
}

} // namespace TesselHost
