#include "Zelvo/GUI/OSX/NativeEvents.h"

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#import <AppKit/NSView.h>

#include <objc/message.h>

namespace Zelvo {
namespace GUI {
namespace Private {

namespace {

bool IsKeyType(NSEventType type)
{
    return type == NSKeyDown || type == NSKeyUp;
}

// The characters Cocoa gives the function keys (arrows, F1, Home, Delete ...).
bool IsFunctionKeyCharacter(unichar c)
{
    return c >= 0xF700 && c <= 0xF8FF;
}

} // namespace

IMP COSXNativeEvent::FindSuper(void* platformClass) const
{
    Class cls = static_cast<Class>(platformClass);
    if (object == nil || selector == nullptr || cls == Nil || !class_respondsToSelector(cls, selector))
        return nullptr;
    // This runtime has no objc_msgSendSuper: look the implementation up, then call it.
    struct objc_super start = {object, cls};
    return objc_msg_lookup_super(&start, selector);
}

void COSXNativeEvent::CallSuper(void* platformClass) const
{
    if (IMP implementation = FindSuper(platformClass))
        CastObjCFunction<void (*)(id, SEL)>(implementation)(object, selector);
}

COSXNativeNSEvent::COSXNativeNSEvent(id object, SEL selector, id argument)
    : COSXNativeEvent(object, selector), event(CastObjCObject(argument, [NSEvent class]))
{
}

void COSXNativeNSEvent::CallSuper(void* platformClass) const
{
    if (event == nil)
        return;
    if (IMP implementation = FindSuper(platformClass))
        CastObjCFunction<void (*)(id, SEL, id)>(implementation)(object, selector, event);
}

void COSXNativeKeyEquivalentEvent::CallSuper(void* platformClass) const
{
    NSEvent* event = GetEvent();
    if (event == nil)
        return;
    if (IMP implementation = FindSuper(platformClass))
        result = CastObjCFunction<BOOL (*)(id, SEL, id)>(implementation)(object, selector, event);
}

void COSXNativeDrawEvent::CallSuper(void* platformClass) const
{
    if (IMP implementation = FindSuper(platformClass))
        CastObjCFunction<void (*)(id, SEL, NSRect)>(implementation)(object, selector, rect);
}

void COSXNativeHitTestEvent::CallSuper(void* platformClass) const
{
    if (IMP implementation = FindSuper(platformClass))
        result = CastObjCFunction<id (*)(id, SEL, NSPoint)>(implementation)(object, selector, point);
}

void COSXNativeBoolEvent::CallSuper(void* platformClass) const
{
    if (IMP implementation = FindSuper(platformClass))
        CastObjCFunction<void (*)(id, SEL, BOOL)>(implementation)(object, selector, argument ? YES : NO);
}

void COSXNativeBoolReturnEvent::CallSuper(void* platformClass) const
{
    if (IMP implementation = FindSuper(platformClass))
        result = CastObjCFunction<BOOL (*)(id, SEL)>(implementation)(object, selector);
}

void COSXNativeNotificationEvent::CallSuper(void* platformClass) const
{
    if (IMP implementation = FindSuper(platformClass))
        CastObjCFunction<void (*)(id, SEL, id)>(implementation)(object, selector, notification);
}

bool IsModifierDownIn(NSEvent* event, int modifier)
{
    if (event == nil)
        return false;
    const NSUInteger flags = [event modifierFlags];
    switch (modifier)
    {
    case eModifierOption:
        return (flags & NSAlternateKeyMask) != 0;
    case eModifierShift:
        return (flags & NSShiftKeyMask) != 0;
    case eModifierControl:
        return (flags & NSControlKeyMask) != 0;
    default:
        return false;
    }
}

Core::C2DPoint COSXMouseEvent::GetPosition() const
{
    NSEvent* event = native.GetEvent();
    NSView* view = CastObjCObject(native.GetObject(), [NSView class]);
    if (event == nil || view == nil)
        return Core::C2DPoint();
    const NSPoint local = [view convertPoint:[event locationInWindow] fromView:nil];
    return OSXGUIUtils::PointFromView(view, local);
}

bool COSXMouseEvent::IsButtonDown(int button) const
{
    if (native.GetEvent() == nil)
        return false;
    switch (button)
    {
    case eLeftButton:
        return left;
    case eRightButton:
        return right;
    case eMiddleButton:
        return middle;
    default:
        return false;
    }
}

bool COSXMouseEvent::IsAnyButtonDown() const
{
    return IsButtonDown(eLeftButton) || IsButtonDown(eRightButton) || IsButtonDown(eMiddleButton);
}

int COSXMouseWheelEvent::GetDelta() const
{
    NSEvent* event = native.GetEvent();
    return event != nil ? CoreUtilities::TruncateToInt([event deltaY]) : 0;
}

EKeyCode COSXKeyEvent::GetKeyCode() const
{
    NSEvent* event = native.GetEvent();
    if (event == nil)
        return eKeyNone;
    const NSEventType type = [event type];
    if (type == NSFlagsChanged)
    {
        const NSUInteger flags = [event modifierFlags];
        if ((flags & NSAlternateKeyMask) != 0)
            return eKeyOption;
        return (flags & NSShiftKeyMask) != 0 ? eKeyShift : eKeyNone;
    }
    if (!IsKeyType(type))
        return eKeyNone;
    NSString* characters = [event charactersIgnoringModifiers];
    if ([characters length] != 1)
        return eKeyNone;
    const unichar c = [characters characterAtIndex:0];
    switch (c)
    {
    case 0x0D:
        return eKeyReturn;
    case 0x20:
        return eKeySpace;
    case 0x1B:
        return eKeyEscape;
    case NSUpArrowFunctionKey:
        return eKeyUp;
    case NSDownArrowFunctionKey:
        return eKeyDown;
    case NSLeftArrowFunctionKey:
        return eKeyLeft;
    case NSRightArrowFunctionKey:
        return eKeyRight;
    case NSPageUpFunctionKey:
        return eKeyPageUp;
    case NSPageDownFunctionKey:
        return eKeyPageDown;
    case NSHomeFunctionKey:
        return eKeyHome;
    case NSEndFunctionKey:
        return eKeyEnd;
    case NSMenuFunctionKey:
        return eKeyOption;
    default:
        break;
    }
    // Function keys the toolkit does not use.
    return IsFunctionKeyCharacter(c) ? eKeyNone : eKeyCharacter;
}

char COSXKeyEvent::GetCharacter() const
{
    NSEvent* event = native.GetEvent();
    if (event == nil || !IsKeyType([event type]))
        return -1;
    NSString* characters = [event characters];
    if ([characters length] != 1)
        return -1;
    const unichar c = [characters characterAtIndex:0];
    return c < 0x80 ? static_cast<char>(c) : -1;
}

bool COSXKeyEvent::IsModifierDown(int modifier) const
{
    NSEvent* event = native.GetEvent();
    // Shift typed the character ("+" on most keyboards, "D"): a step of "+" is the step of "-".
    if (modifier == eModifierShift && event != nil && GetKeyCode() == eKeyCharacter
        && ([event modifierFlags] & NSNumericPadKeyMask) == 0)
        return false;
    return IsModifierDownIn(event, modifier);
}

Core::C2DPoint COSXPositionEvent::GetPosition() const
{
    return Core::C2DPoint(CoreUtilities::TruncateToInt(origin.x), CoreUtilities::TruncateToInt(origin.y));
}

} // namespace Private
} // namespace GUI
} // namespace Zelvo
