#pragma once

// Queries about windows that may be gone meanwhile (another program's window closing while it is
// looked at): a BadWindow answer is an answer (the window is gone), not an error for the process's
// error handler (GNUstep's, which reports it) to see. For the life of the object, on any thread
// that alone talks to X then: Xlib's error handler is the process's. Plain C++ over Xlib.

#include <X11/Xlib.h>

namespace TesselHost {

class CXErrorsIgnored
{
public:
    explicit CXErrorsIgnored(Display* display) : display(display), previous(XSetErrorHandler(&Ignore)) {}
    ~CXErrorsIgnored()
    {
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    CXErrorsIgnored(const CXErrorsIgnored&) = delete;
    CXErrorsIgnored& operator=(const CXErrorsIgnored&) = delete;

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }

    Display* display;
    XErrorHandler previous;
};

} // namespace TesselHost
