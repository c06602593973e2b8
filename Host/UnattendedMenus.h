#pragma once

// Dismisses the pop-up menus an editor opens while nobody watches the display (the editor
// command's --screenshot, --seconds and gestures), as a user who closes a menu with Escape: nothing
// is chosen, and the command goes on instead of waiting for ever. Each dismissal is noted on the
// standard error stream with the menu's first few item titles.
//
// A menu holds the GUI thread in a tracking loop of the bundle's own, which the host cannot call
// into; what it shares with the bundle are the application, its windows and the main run loop. The
// loop ends once its menu's window is closed, and it runs the work other threads post to the main
// thread (not the host's timers, which GNUstep loses in a tracking loop nested in posted work). So
// while an object lives, a thread of its own asks the main thread every 50 ms, in the default,
// modal-panel and event-tracking modes, to close any pop-up menu it finds on the screen (the
// application's main menu is left alone).
//
// Dismissing runs none of a menu's items, so it leads to no new menu by itself; a menu that a
// later gesture opens is dismissed in turn. Main thread only; one object at a time.

#include <memory>

namespace TesselHost {

class CUnattendedMenus
{
public:
    CUnattendedMenus();
    ~CUnattendedMenus();
    CUnattendedMenus(const CUnattendedMenus&) = delete;
    CUnattendedMenus& operator=(const CUnattendedMenus&) = delete;

    // What the watching thread and the main thread share.
    struct SWatch;

private:
    std::unique_ptr<SWatch> watch;
    void* dismisser; // TesselHostMenuDismisser, owned
};

} // namespace TesselHost
