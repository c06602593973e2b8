#pragma once

// The editing shortcuts of this platform, mapped in this one place. On OS X Undo is Command-Z and
// Redo Shift-Command-Z; in the GNUstep build, on Linux desktops, Control takes the place of
// Command (Control-Z, Shift-Control-Z), since GNUstep gives Command to the Alt key. A key with
// Option held as well is no shortcut. The key is read without its modifiers, so Control-Z counts
// whatever character Control makes of it. Main thread only. The header is plain C++.

namespace Zelvo {
namespace GUI {

class IKeyEvent;

enum EEditShortcut
{
    eShortcutNone = 0,
    eShortcutUndo = 1,
    eShortcutRedo = 2
};

// What a key down or key up stands for; none for every other event.
EEditShortcut GetEditShortcut(const IKeyEvent& event);

} // namespace GUI
} // namespace Zelvo
