#pragma once

// How a pop-up menu is tracked on GNUstep: the menus' own windows, drawn by GNUstep's menu views
// (without the title bar GNUstep gives its menus), and a loop of our own that takes the
// application's mouse and key events while the menu is up, so that it behaves as menus do on a
// desktop:
//   - it opens with no item highlighted; the highlight then follows the pointer over the enabled
//     items (an item whose sub-menu is open stays highlighted while the pointer is elsewhere);
//   - resting on an item that has a sub-menu, or clicking it, opens the sub-menu beside the item
//     (and closes any other one);
//   - a click (a press and a release inside the menus) on an enabled item of an action or a text
//     chooses it; a click on a disabled item, a separator or an item of a sub-menu does not;
//   - the keys work the menu as a desktop's keys do: Down and Up move the highlight over the
//     enabled items of the innermost menu that has one (from none, Down to the first, Up to the
//     last; at the end it stays), Right opens the highlighted item's sub-menu with its first item
//     highlighted, Left closes the innermost sub-menu, Return (or Enter) chooses the highlighted
//     item as a click does, or opens its sub-menu, and with nothing highlighted closes the menu
//     with nothing chosen; other keys do nothing while the menu is up;
//   - a press outside every window of the menu, Escape, End() from code, or the menu's window
//     closed by other code dismiss it with nothing chosen (input that arrives with such an end is
//     not taken; any other event that arrives with it is left queued for the loop that runs next).
// The pointer is grabbed while the menu is up, so that a click on another application's window
// or on the desktop also reaches the loop; for that reason the menu does not close when the
// application loses the keyboard, nor when the pointer leaves it (GNUstep's own menus do both).
// Events of the application that are not input (window exposures and moves, the application's
// own) go on as usual, and work posted for the event-tracking run-loop mode runs while the loop
// waits. Input is not passed on: the windows behind the menu see nothing of what the user does in
// it or to close it.
//
// Run returns once the menu's windows are off the screen and the window under the pointer has
// heard where the pointer is (the grab took it away: the control under it takes the keys again
// at once, with no move); the caller then runs the chosen item.
// Main thread only; one tracking at a time.

#ifdef __OBJC__
@class NSMenu;
@class NSMenuItem;
@class NSView;
@class NSWindow;
@class NSEvent;
#else
typedef struct objc_object NSEvent;
typedef struct objc_object NSMenu;
typedef struct objc_object NSMenuItem;
typedef struct objc_object NSView;
typedef struct objc_object NSWindow;
#endif

#import <Foundation/NSGeometry.h>

#include <vector>

namespace Zelvo {
namespace GUI {
namespace Private {

class CMenuTracking
{
public:
    explicit CMenuTracking(NSMenu* menu);
    ~CMenuTracking();
    CMenuTracking(const CMenuTracking&) = delete;
    CMenuTracking& operator=(const CMenuTracking&) = delete;

    // Shows the menu with its top-left corner at the point (Cocoa screen coordinates; the menu
    // opens to the left or upwards where it would leave the screen), tracks it until the user
    // chooses or dismisses it, and takes its windows off the screen. The chosen item (alive until
    // the current autorelease pool goes), or nil.
    NSMenuItem* Run(NSPoint topLeft);

    // Ends the tracking as Escape does. For the code that runs while the loop waits (a timer, a
    // posted call); the loop unwinds once that code has returned.
    void End();

private:
    struct SOpenMenu
    {
        NSMenu* menu; // retained
        int fromItem;
        NSView* titleBar; // retained while taken out, else nil
        bool hidesOnDeactivate; // the window's own setting, back when it closes
    };

    // Shows a menu as the innermost open one, beside the anchor (the item that opens it, or the
    // pop-up's point); fromItem: the index of that item in the menu before, -1 for the pop-up.
    void Open(NSMenu* shown, NSRect anchor, int fromItem);
    void RemoveTitleBar(SOpenMenu& shown);
    // Closes the open menus from the innermost one until count remain.
    void CloseTo(size_t count);
    // Whether the window is that of an open menu.
    bool IsOpen(NSWindow* window) const;
    // The innermost open menu whose window holds the point, or -1.
    int LevelAt(NSPoint screenPoint) const;
    // The index of the item of the open menu at the point, or -1.
    int ItemAt(int level, NSPoint screenPoint) const;
    void SetHighlight(int level, int index);
    // Opens the sub-menu of the item of the open menu beside the item, as the innermost menu.
    void OpenSubMenu(int level, int index);
    // Whether the item at the index of the menu can be highlighted and chosen.
    static bool IsChoosable(NSMenu* shown, int index);

    // The keys: the level they act on, the highlight moved by a step (+1 down, -1 up), the
    // highlighted item's sub-menu opened, the innermost sub-menu closed, the highlighted item
    // chosen.
    int KeyLevel() const;
    void Key(NSEvent* event);
    void Step(int direction);
    void EnterSubMenu();
    void LeaveSubMenu();
    void ChooseHighlighted();
    // Ends the tracking with the item chosen.
    void Choose(NSMenuItem* item);

    // Input is taken here; other events go to the application.
    void Handle(NSEvent* event);
    // An event taken from the queue after the menu ended: input is dropped, the rest goes back.
    void PassOnAfterEnd(NSEvent* event);
    void Hover(NSPoint screenPoint);
    void Press(NSPoint screenPoint);
    void Release(NSPoint screenPoint);
    // Draws what changed in the open menus now: the loop does not wait in the default mode, where
    // GNUstep draws windows on its own.
    void Show();

    NSMenu* menu;
    std::vector<SOpenMenu> open; // the pop-up first
    NSMenuItem* chosen = nil;
    bool ended = false;
    // A press inside the menus whose release may choose; the release of the press that opened the
    // menu does not.
    bool pressedInside = false;
    void* grabbedDisplay = nullptr;
};

} // namespace Private
} // namespace GUI
} // namespace Zelvo
