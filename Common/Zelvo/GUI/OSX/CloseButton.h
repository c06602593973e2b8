#pragma once

// The window manager's close button on the windows of the application kit that this module runs
// modally (file panels, alerts). On X11 a window manager closes a window by asking its client
// (WM_DELETE_WINDOW) only when the window announces that it may be asked; otherwise it cuts the
// client off the display, which ends the whole process: inside a host, the host. GNUstep announces
// the request only for windows whose style is closable, which its panels and alerts are not, and
// announces a window's protocols anew whenever it shows the window. A window offered here becomes
// closable: the close button then reaches Cocoa's performClose:, which closes it, and the modal run
// that showed it ends as a cancel (a panel answers no path, an alert nothing).
//
// The windows of the toolkit (CWindow) are made closable when they are created and need none of
// this. Main thread only. The header is plain C++.

namespace Zelvo {
namespace GUI {

// For its life, around a modal run of a panel or an alert: the window the run shows, and every
// window that becomes key meanwhile (the kit's own questions, such as the save panel's whether to
// replace a file), offers the close button.
class CCloseButtonsOffered
{
public:
    // shown: the window the run shows, or an object whose window it shows (an NSAlert, whose panel
    // exists only once its run has begun). It is made closable now when it exists, and announces
    // the close request once the run has shown it: a post to the main thread, which runs at the
    // first turn of that run's loop.
    explicit CCloseButtonsOffered(void* shown);
    ~CCloseButtonsOffered();
    CCloseButtonsOffered(const CCloseButtonsOffered&) = delete;
    CCloseButtonsOffered& operator=(const CCloseButtonsOffered&) = delete;

private:
    void* observer; // of the windows that become key, owned
};

} // namespace GUI
} // namespace Zelvo
