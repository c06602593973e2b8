#pragma once

// A property of an X window as the server holds it, read once and freed with the object. For the
// sources that talk to Xlib itself, kept apart from the Cocoa ones (Xlib's names clash with
// AppKit's). Plain C++ over Xlib.

#include <X11/Xlib.h>

namespace Zelvo {
namespace GUI {

class CXWindowProperty
{
public:
    // At most length 32-bit items of the type requested (or AnyPropertyType); none without a
    // display or a window.
    CXWindowProperty(Display* display, unsigned long window, const char* name, long length, Atom requested)
    {
        // Read once every member has its value: the call fills them in.
        if (display != nullptr && window != 0)
            read = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, length, False, requested, &type,
                                      &format, &count, &left, &data)
                   == Success;
    }
    ~CXWindowProperty()
    {
        if (data != nullptr)
            XFree(data);
    }
    CXWindowProperty(const CXWindowProperty&) = delete;
    CXWindowProperty& operator=(const CXWindowProperty&) = delete;

    bool Exists() const { return read && type != None; }
    // Of that type and format, with that many items.
    bool Holds(Atom expected, int bits, unsigned long items) const
    {
        return Exists() && type == expected && format == bits && count == items;
    }
    // The items (Xlib hands 32-bit items over as longs).
    const unsigned char* Data() const { return data; }
    int Format() const { return format; }
    unsigned long Count() const { return count; }

private:
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    bool read = false;
};

} // namespace GUI
} // namespace Zelvo
