#include "Zelvo/GUI/OSX/KeyShortcuts.h"

#include "Zelvo/GUI/EventInterfaces.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"

#import <AppKit/NSEvent.h>
#import <AppKit/NSText.h>
#import <AppKit/NSWindow.h>

namespace Zelvo {
namespace GUI {

namespace {

#ifdef GNUSTEP
const NSUInteger ShortcutModifier = NSControlKeyMask;
#else
const NSUInteger ShortcutModifier = NSCommandKeyMask;
#endif

// Whether the key is the shortcut's modifier and that letter, with no other modifier but Caps Lock.
bool IsShortcut(NSEvent* event, unichar letter)
{
    const NSUInteger held = [event modifierFlags] & (NSShiftKeyMask | NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask);
    NSString* key = [event charactersIgnoringModifiers];
    return held == ShortcutModifier && [key length] == 1 && [key characterAtIndex:0] == letter;
}

} // namespace

bool PerformSelectAll(void* window, void* event)
{
    NSWindow* target = CastObjCObject(static_cast<id>(window), [NSWindow class]);
    NSEvent* key = CastObjCObject(static_cast<id>(event), [NSEvent class]);
    if (target == nil || key == nil || [key type] != NSKeyDown || !IsShortcut(key, 'a'))
        return false;
    // A field being edited has the window's field editor as the first responder.
    NSText* editor = CastObjCObject([target firstResponder], [NSText class]);
    if (editor == nil || ![editor isSelectable])
        return false;
    [editor selectAll:nil];
    return true;
}

EEditShortcut GetEditShortcut(const IKeyEvent& event)
{
    NSEvent* native = CastObjCObject(static_cast<id>(event.GetNativeEvent().GetNSEvent()), [NSEvent class]);
    if (native == nil || ([native type] != NSKeyDown && [native type] != NSKeyUp))
        return eShortcutNone;
    const NSUInteger flags = [native modifierFlags];
    if ((flags & ShortcutModifier) == 0 || (flags & NSAlternateKeyMask) != 0)
        return eShortcutNone;
    NSString* key = [native charactersIgnoringModifiers];
    if ([key length] != 1)
        return eShortcutNone;
    const unichar c = [key characterAtIndex:0];
    if (c != 'z' && c != 'Z')
        return eShortcutNone;
    return (flags & NSShiftKeyMask) != 0 ? eShortcutRedo : eShortcutUndo;
}

} // namespace GUI
} // namespace Zelvo
