// The few operations that need Xlib itself, kept apart from the Cocoa sources: Xlib's names
// (Window, Cursor ...) clash with AppKit's.

#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/XWindowProperty.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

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

bool GrabPointer(void* display, unsigned long window)
{
    if (display == nullptr || window == 0)
        return false;
    const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    return XGrabPointer(static_cast<Display*>(display), window, True, events, GrabModeAsync, GrabModeAsync, None, None,
                        CurrentTime)
           == GrabSuccess;
}

void UngrabPointer(void* display)
{
    if (display == nullptr)
        return;
    XUngrabPointer(static_cast<Display*>(display), CurrentTime);
    XFlush(static_cast<Display*>(display));
}

void SyncDisplay(void* display)
{
    if (display != nullptr)
        XSync(static_cast<Display*>(display), False);
}

bool IsPointerButtonDown(void* display)
{
    if (display == nullptr)
        return false;
    Display* x = static_cast<Display*>(display);
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int state = 0;
    XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rootX, &rootY, &windowX, &windowY, &state);
    return (state & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

void AnnounceDeleteWindow(void* display, unsigned long window)
{
    if (display == nullptr || window == 0)
        return;
    Display* x = static_cast<Display*>(display);
    const Atom deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
    Atom* announced = nullptr;
    int count = 0;
    if (XGetWMProtocols(x, window, &announced, &count) == 0)
        count = 0;
    std::vector<Atom> protocols(announced, announced + count);
    if (announced != nullptr)
        XFree(announced);
    if (std::find(protocols.begin(), protocols.end(), deleteWindow) != protocols.end())
        return;
    protocols.push_back(deleteWindow);
    XSetWMProtocols(x, window, protocols.data(), static_cast<int>(protocols.size()));
    XFlush(x);
}

void SetTransientFor(void* display, unsigned long window, unsigned long owner)
{
    if (display == nullptr || window == 0 || owner == 0 || window == owner)
        return;
    Display* x = static_cast<Display*>(display);
    XSetTransientForHint(x, window, owner);
    XFlush(x);
}

bool IsManagedByWindowManager(void* display, unsigned long window)
{
    if (display == nullptr || window == 0)
        return false;
    // A window manager that let the window go may leave its state as Withdrawn rather than
    // remove it (ICCCM 4.1.3.1): the window is managed while Normal or Iconic.
    const CXWindowProperty state(static_cast<Display*>(display), window, "WM_STATE", 2, AnyPropertyType);
    if (!state.Exists() || state.Format() != 32 || state.Count() < 1)
        return false;
    const long value = reinterpret_cast<const long*>(state.Data())[0];
    return value == NormalState || value == IconicState;
}

bool GetFrameExtents(void* display, unsigned long window, long extents[4])
{
    if (display == nullptr || window == 0)
        return false;
    const CXWindowProperty property(static_cast<Display*>(display), window, "_NET_FRAME_EXTENTS", 4, XA_CARDINAL);
    if (!property.Holds(XA_CARDINAL, 32, 4))
        return false;
    // Xlib hands 32-bit items over as longs.
    std::copy_n(reinterpret_cast<const long*>(property.Data()), 4, extents);
    return true;
}

void SetFrameExtents(void* display, unsigned long window, const long extents[4])
{
    if (display == nullptr || window == 0)
        return;
    Display* x = static_cast<Display*>(display);
    XChangeProperty(x, window, XInternAtom(x, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
    XFlush(x);
}

bool IsInputFocusOnNoWindow(void* display)
{
    if (display == nullptr)
        return false;
    Display* x = static_cast<Display*>(display);
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(x, &focus, &revertTo);
    return focus == None || focus == PointerRoot || focus == DefaultRootWindow(x);
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
