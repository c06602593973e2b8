#pragma once

// The events a widget or window receives, as the portable layers see them. The OS X layer wraps
// every message that reaches one of its views or windows in such an object for the duration of
// the call; receivers take events by const reference and never keep them beyond it.
//
// Every event hands back the native message it came from (INativeEvent), so that a receiver that
// does not handle it can pass it on to the platform's default handling. The native parts (the
// receiver, its selector and class, the platform event) are opaque handles here: no portable
// header sees Objective-C.

#include "Zelvo/Core/Geometry2D.h"

namespace Zelvo {
namespace GUI {

// Key codes of IKeyEvent::GetKeyCode.
enum EKeyCode
{
    eKeyCharacter = 0, // an ordinary key: read it with GetCharacter
    eKeyReturn = 1,
    eKeySpace = 2,
    eKeyEscape = 4,
    eKeyShift = 5,
    eKeyOption = 6, // also the Menu function key
    eKeyUp = 7,
    eKeyDown = 8,
    eKeyLeft = 9,
    eKeyRight = 10,
    eKeyPageUp = 11,
    eKeyPageDown = 12,
    eKeyHome = 13,
    eKeyEnd = 14,
    eKeyNone = 15 // not a key event, not exactly one character, or a key the toolkit ignores
};

// Modifier numbers of IsModifierDown; the Command key is not reported.
enum EModifier
{
    eModifierOption = 0,
    eModifierShift = 1,
    eModifierControl = 2
};

// Button numbers of IMouseEvent::IsButtonDown.
enum EMouseButton
{
    eLeftButton = 0,
    eRightButton = 1,
    eMiddleButton = 2
};

// The platform message behind an event.
class INativeEvent
{
public:
    // Sends the same message with the same arguments to the implementation found from the class
    // upwards (the class a toolkit view derives from, usually). Does nothing when the class does
    // not implement the message, or for an event the toolkit made up itself.
    virtual void CallSuper(void* platformClass) const = 0;
    // The receiver of the message, or null.
    virtual void* GetObject() const = 0;
    // The message's selector, or null.
    virtual void* GetSelector() const = 0;
    // The platform event the message carries, or null.
    virtual void* GetNSEvent() const = 0;
    // The address of a by-value argument (a rectangle to draw, a point to hit test), or null.
    virtual const void* GetArgument() const = 0;
    virtual ~INativeEvent() {}
};

class IEvent
{
public:
    virtual const INativeEvent& GetNativeEvent() const = 0;
    virtual ~IEvent() {}
};

class IPositionEvent : public virtual IEvent
{
public:
    // In the coordinates of the widget that receives the event.
    virtual Core::C2DPoint GetPosition() const = 0;
};

class IMouseEvent : public virtual IPositionEvent
{
public:
    virtual bool IsModifierDown(int modifier) const = 0;
    // False for any number but those of EMouseButton.
    virtual bool IsButtonDown(int button) const = 0;
    virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent
{
public:
    // Whole steps, truncated toward zero.
    virtual int GetDelta() const = 0;
    virtual bool IsModifierDown(int modifier) const = 0;
};

class IKeyEvent : public virtual IEvent
{
public:
    virtual EKeyCode GetKeyCode() const = 0;
    // The character typed (with modifiers applied) for eKeyCharacter, when it is ASCII; -1 when
    // there is none.
    virtual char GetCharacter() const = 0;
    // Shift counts for a character key only where it does not make the character (the numeric
    // keypad's keys): "+" typed with Shift on the main keyboard is a plain "+".
    virtual bool IsModifierDown(int modifier) const = 0;
    virtual int GetRepeatCount() const = 0;
};

class ISizeEvent : public virtual IEvent
{
public:
    // Width and height.
    virtual Core::C2DPoint GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent
{
public:
    virtual bool IsEnabled() const = 0;
};

// A native object is being created (a widget's view, a window).
class IWindowCreateEvent : public virtual IEvent
{
};

} // namespace GUI
} // namespace Zelvo
