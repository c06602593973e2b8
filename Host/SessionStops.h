#pragma once

// What ends a tessel-host editor session, wherever the application is when it comes: the close of
// the editor's window (its close button, the window manager's request) and SIGINT or SIGTERM.
// While the editor has a menu, a dialog, a file panel or an alert open, the application runs a
// loop of the editor's (or of GNUstep's, for the editor) and the session's own loop waits below
// it. A stop is told to the listener in any of those loops as soon as it comes, so that the host
// can take its view container away at once, as a host does when its window closes: the editor
// then ends what it has open as a cancel, and the session's loop goes on once they have returned.
//
// The signals' handlers are installed for the life of the object: after the X back end installed
// its own (which leave the process running), and with the previous ones back at the end. A handler
// only notes the signal and wakes the main thread, which tells the listener; a second signal of
// the same kind ends the process at once, whatever the application is doing, and removes the
// temporary file of an output being written (the screenshot's), as EndAsSignalled does. So does
// the first while the host waits where no loop of the application runs to hear it (CEndsAtOnce).
// Main thread only, but for the handlers. Objective-C++ only.

#import <AppKit/NSWindow.h>

#include <csignal>
#include <cstddef>
#include <iterator>

namespace TesselHost {

class IStopListener
{
public:
    // The window's close or a signal asked the session to end (main thread; once for each).
    virtual void OnStopAsked() = 0;

protected:
    ~IStopListener() = default;
};

class CSessionStops
{
public:
    explicit CSessionStops(IStopListener& listener);
    ~CSessionStops();
    CSessionStops(const CSessionStops&) = delete;
    CSessionStops& operator=(const CSessionStops&) = delete;

    // A titled, closable window with the content rectangle, not released when closed (the caller
    // releases it): its close asks for the stop before Cocoa closes it, which Cocoa does not do
    // while another window runs modally. Once this object has gone it closes as any window.
    NSWindow* MakeWindow(NSRect content);

    // The window's close asked for the stop.
    bool IsCloseAsked() const { return closeAsked; }
    // The signal that asked for the stop, or 0.
    static int Received() { return received; }
    // Ends the process now as the signal received ends it (its status 128 + the signal), what
    // was printed written out and the temporary file of an output being written removed; nothing
    // when no signal came.
    static void EndAsSignalled();

    // While an object lives, a signal ends the process at once, as a second one does: around a
    // wait outside the application's loops that may last for ever (an output written through to a
    // pipe whose reader does not read). A signal noted before is not acted on here.
    class CEndsAtOnce
    {
    public:
        CEndsAtOnce() { endsAtOnce = 1; }
        ~CEndsAtOnce() { endsAtOnce = 0; }
        CEndsAtOnce(const CEndsAtOnce&) = delete;
        CEndsAtOnce& operator=(const CEndsAtOnce&) = delete;
    };

    // For the window and the wake-up's observer.
    void OnCloseAsked();
    void OnWoken();

private:
    static void Record(int signal);
    static void EndAtOnce(int signal);

    static constexpr int signals[] = {SIGINT, SIGTERM};
    static volatile sig_atomic_t received;
    static volatile sig_atomic_t endsAtOnce;
    static int wakeWrite;

    IStopListener& listener;
    struct sigaction previous[std::size(signals)] = {};
    int wakeRead = -1;
    void* observer = nullptr; // TesselHostStopObserver, owned
    void* wakeHandle = nullptr; // NSFileHandle on wakeRead, owned
    void* window = nullptr; // TesselHostEditorWindow, retained
    bool closeAsked = false;
    bool signalTold = false;
};

} // namespace TesselHost
