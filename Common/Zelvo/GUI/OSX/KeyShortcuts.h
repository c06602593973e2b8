#pragma once

// The editing shortcuts of this platform, mapped in this one place. On OS X Undo is Command-Z and
// Redo Shift-Command-Z; in the GNUstep build, on Linux desktops, Control takes the place of
// Command (Control-Z, Shift-Control-Z), since GNUstep gives Command to the Alt key. A key with
// Option held as well is no shortcut. The key is read without its modifiers, so Control-Z counts
// whatever character Control makes of it. Select All in a text field is Command-A, Control-A in
// the GNUstep build, as on the desktops. Main thread only. The header is plain C++.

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

// A key down of Select All (window: an NSWindow, event: an NSEvent) while the window's keyboard
// goes to a text field: the field's text is selected whole, and the key taken (true). For a
// window's sendEvent:, before the key reaches the field's editor, so that it holds for every text
// field of the window (the editor's dialogs', the file panels'): GNUstep's key bindings give
// Control-A to the start of the line, and a user who pressed it to replace a value typed in front
// of the old text.
bool PerformSelectAll(void* window, void* event);

} // namespace GUI
} // namespace Zelvo
