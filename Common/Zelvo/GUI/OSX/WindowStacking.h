#pragma once

// The windows this module opens over another one, and the window they belong to (their owner):
// file panels, alerts, the settings dialogs and the value dialog over the window that holds the
// editor's view (a host's window), the kit's own questions over the panel that asks them.
//
// - Stacking. Such a window is transient for its owner (WM_TRANSIENT_FOR on X11): a window manager
//   keeps it above the owner and raises the two together. Without, a click on the owner raises the
//   owner over a modal window that blocks it, and the owner looks frozen. Without a window manager
//   the hint does nothing.
// - The keyboard. Once the window has closed, its owner has the keyboard back: a window manager
//   gives it to the window below; without one nobody would (the X input focus stays on the root
//   window, and no key reaches the owner until a click), and the owner takes it itself. It does not
//   when another window has the keyboard by then (the user went there).
// - Titles. A question the kit asks over a window without a title of its own (GNUstep titles the
//   save panel's "Replace it?" " ") is titled as the window it asks over.
// - Size. Each window that becomes key during the run keeps the widths of its frame while hidden
//   (FrameExtents.h): the kit asks its questions again and again in one panel, which a window
//   manager would otherwise show taller by a title bar, with a black band along its top.
//
// Main thread only. The header is plain C++.

#include <vector>

namespace Zelvo {
namespace GUI {

// Makes the window (an NSWindow on the screen) transient for the owner's window (a view or a
// window): from now on for a window that has its X window, else nothing.
void KeepAboveOwner(void* window, void* owner);

// The window of that number (0: none) takes the keyboard, unless it is gone, hidden or cannot take
// it, a window manager manages it (that gives it the keyboard), or another shown window of the
// application or another application has it (the user went there). closing: the window that had
// the keyboard is still on its way out (in its dealloc, maybe) and must not be told that it
// resigned: the owner takes the keyboard once the running turn of the loop is over, when the same
// still holds then.
void GiveKeyboardBack(long ownerWindowNumber, bool closing);

// For its life, around a modal run over an owner (a file panel, an alert, a dialog): the window the
// run shows stays above the owner, and each window that becomes key meanwhile above the one the run
// shows (a question the kit asks inside a panel), titled as it when it has no title of its own;
// each keeps its size when shown again. When it ends, the owner takes the keyboard back
// (GiveKeyboardBack). Objects nest; the innermost one takes care of the windows that become key.
class COpenedOverOwner
{
public:
    // owner: a view or a window; null (or a view in no window) for the application's key window,
    // else its main window, when the run starts. shown: the window the run shows, or an object
    // whose window it shows (an NSAlert, whose panel exists only once its run has begun), or null.
    COpenedOverOwner(void* owner, void* shown);
    ~COpenedOverOwner();
    COpenedOverOwner(const COpenedOverOwner&) = delete;
    COpenedOverOwner& operator=(const COpenedOverOwner&) = delete;

    // Called by the module's observer: a window became key during the run.
    void OnWindowBecameKey(void* window);

private:
    void* ShownWindow() const;

    long ownerNumber; // the owner's window number, 0 for none
    void* shown;      // retained
    // The numbers of the windows shown when the run started: none of them is one the run opened.
    std::vector<long> alreadyShown;
    COpenedOverOwner* outer;
};

} // namespace GUI
} // namespace Zelvo
