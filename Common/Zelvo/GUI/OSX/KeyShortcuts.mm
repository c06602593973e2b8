#include "Zelvo/GUI/OSX/KeyShortcuts.h"

#include "Zelvo/GUI/EventInterfaces.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"

#import <AppKit/NSEvent.h>

namespace Zelvo {
namespace GUI {

namespace {

#ifdef GNUSTEP
const NSUInteger ShortcutModifier = NSControlKeyMask;
#else
const NSUInteger ShortcutModifier = NSCommandKeyMask;
#endif

} // namespace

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
