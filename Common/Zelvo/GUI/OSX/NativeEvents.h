#pragma once

// The event objects the run-time view and window classes wrap each Cocoa message in, for the
// duration of the call. The native classes record the receiver, the selector and the arguments,
// and can pass the message on to an inherited implementation (CallSuper); the typed classes give
// the portable event interfaces over a native one. Events made up by the toolkit itself (size,
// position, creation, modifier keys) carry a dummy native event, so passing them on does nothing.
//
// Key codes come from the characters without modifiers, the character from the characters with
// them. The function keys (the characters Cocoa reserves for them, 0xF700 to 0xF8FF) are never
// characters: the arrows, the page keys, Home and End have codes of their own, the others none.
// Only ASCII characters are reported (a wider one cut to 8 bits could read as another key: End's
// 0xF72B as "+"). Shift counts for a character key only on the numeric keypad, where it does not
// make the character. Positions are in the receiving view's toolkit coordinates. Any missing
// native part (no NSEvent, a receiver that is not a view) gives neutral answers. Objective-C++
// only.

#include "Zelvo/GUI/DummyEvent.h"

#import <AppKit/NSEvent.h>
#import <Foundation/NSNotification.h>

namespace Zelvo {
namespace GUI {
namespace Private {

// A message without argument.
class COSXNativeEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    COSXNativeEvent(id object, SEL selector) : object(object), selector(selector) {}

    const INativeEvent& GetNativeEvent() const override { return *this; }
    void CallSuper(void* platformClass) const override;
    void* GetObject() const override { return object; }
    void* GetSelector() const override { return reinterpret_cast<void*>(const_cast<objc_selector*>(selector)); }
    void* GetNSEvent() const override { return nullptr; }
    const void* GetArgument() const override { return nullptr; }

protected:
    // The implementation of the selector from cls upwards, for the receiver; null when there is
    // none to call.
    IMP FindSuper(void* platformClass) const;

    id const object;
    SEL const selector;
};

// Mouse, key, flags, wheel, tracking and key-equivalent messages.
class COSXNativeNSEvent : public COSXNativeEvent
{
public:
    COSXNativeNSEvent(id object, SEL selector, id argument);

    void CallSuper(void* platformClass) const override;
    void* GetNSEvent() const override { return event; }
    NSEvent* GetEvent() const { return event; }

private:
    NSEvent* const event;
};

// performKeyEquivalent:, whose answer says whether a view of the window used the key.
class COSXNativeKeyEquivalentEvent : public COSXNativeNSEvent
{
public:
    COSXNativeKeyEquivalentEvent(id object, SEL selector, id argument) : COSXNativeNSEvent(object, selector, argument) {}

    void CallSuper(void* platformClass) const override;
    // What the inherited implementation answered; NO until it ran.
    BOOL GetResult() const { return result; }

private:
    mutable BOOL result = NO;
};

class COSXNativeDrawEvent : public COSXNativeEvent
{
public:
    COSXNativeDrawEvent(id object, SEL selector, NSRect rect) : COSXNativeEvent(object, selector), rect(rect) {}

    void CallSuper(void* platformClass) const override;
    const void* GetArgument() const override { return &rect; }

private:
    const NSRect rect;
};

class COSXNativeHitTestEvent : public COSXNativeEvent
{
public:
    COSXNativeHitTestEvent(id object, SEL selector, NSPoint point)
        : COSXNativeEvent(object, selector), point(point), result(nil)
    {
    }

    void CallSuper(void* platformClass) const override;
    const void* GetArgument() const override { return &point; }
    // What the inherited implementation answered; nil until it ran.
    id GetResult() const { return result; }
    // A handler's own answer, in place of the inherited one.
    void SetResult(id answer) const { result = answer; }

private:
    const NSPoint point;
    mutable id result;
};

class COSXNativeBoolEvent : public COSXNativeEvent
{
public:
    COSXNativeBoolEvent(id object, SEL selector, bool argument) : COSXNativeEvent(object, selector), argument(argument) {}

    void CallSuper(void* platformClass) const override;
    bool GetBool() const { return argument; }

private:
    const bool argument;
};

// BOOL queries (isOpaque, acceptsFirstResponder ...).
class COSXNativeBoolReturnEvent : public COSXNativeEvent
{
public:
    COSXNativeBoolReturnEvent(id object, SEL selector) : COSXNativeEvent(object, selector), result(NO) {}

    void CallSuper(void* platformClass) const override;
    // What the inherited implementation answered; NO until it ran.
    BOOL GetResult() const { return result; }
    // A handler's own answer, in place of the inherited one.
    void SetResult(BOOL answer) const { result = answer; }

private:
    mutable BOOL result;
};

class COSXNativeNotificationEvent : public COSXNativeEvent
{
public:
    COSXNativeNotificationEvent(id object, SEL selector, NSNotification* notification)
        : COSXNativeEvent(object, selector), notification(notification)
    {
    }

    void CallSuper(void* platformClass) const override;

private:
    NSNotification* const notification;
};

// Modifier-flag tests shared by the typed events.
bool IsModifierDownIn(NSEvent* event, int modifier);

class COSXMouseEvent : public IMouseEvent
{
public:
    COSXMouseEvent(const COSXNativeNSEvent& native, bool left, bool middle, bool right)
        : native(native), right(right), left(left), middle(middle)
    {
    }

    const INativeEvent& GetNativeEvent() const override { return native; }
    Core::C2DPoint GetPosition() const override;
    bool IsModifierDown(int modifier) const override { return IsModifierDownIn(native.GetEvent(), modifier); }
    bool IsButtonDown(int button) const override;
    bool IsAnyButtonDown() const override;

private:
    const COSXNativeNSEvent& native;
    const bool right;
    const bool left;
    const bool middle;
};

class COSXMouseWheelEvent : public IMouseWheelEvent
{
public:
    explicit COSXMouseWheelEvent(const COSXNativeNSEvent& native) : native(native) {}

    const INativeEvent& GetNativeEvent() const override { return native; }
    int GetDelta() const override;
    bool IsModifierDown(int modifier) const override { return IsModifierDownIn(native.GetEvent(), modifier); }

private:
    const COSXNativeNSEvent& native;
};

class COSXKeyEvent : public IKeyEvent
{
public:
    explicit COSXKeyEvent(const COSXNativeNSEvent& native) : native(native) {}

    const INativeEvent& GetNativeEvent() const override { return native; }
    EKeyCode GetKeyCode() const override;
    char GetCharacter() const override;
    bool IsModifierDown(int modifier) const override;
    int GetRepeatCount() const override { return 1; }

private:
    const COSXNativeNSEvent& native;
};

// An Option or Shift change reported as a key of its own.
class COSXModifierKeyEvent : public IKeyEvent
{
public:
    COSXModifierKeyEvent(const COSXNativeNSEvent& native, EKeyCode keyCode) : native(native), keyCode(keyCode) {}

    const INativeEvent& GetNativeEvent() const override { return dummy; }
    EKeyCode GetKeyCode() const override { return keyCode; }
    char GetCharacter() const override { return -1; }
    bool IsModifierDown(int modifier) const override { return IsModifierDownIn(native.GetEvent(), modifier); }
    int GetRepeatCount() const override { return 1; }

private:
    const COSXNativeNSEvent& native;
    CDummyEvent dummy;
    const EKeyCode keyCode;
};

class COSXEnableEvent : public IEnableEvent
{
public:
    explicit COSXEnableEvent(const COSXNativeBoolEvent& native) : native(native) {}

    const INativeEvent& GetNativeEvent() const override { return native; }
    bool IsEnabled() const override { return native.GetBool(); }

private:
    const COSXNativeBoolEvent& native;
};

class COSXSizeEvent : public ISizeEvent
{
public:
    explicit COSXSizeEvent(const Core::C2DPoint& size) : size(size) {}

    const INativeEvent& GetNativeEvent() const override { return dummy; }
    Core::C2DPoint GetSize() const override { return size; }

private:
    CDummyEvent dummy;
    const Core::C2DPoint size;
};

// The view's frame origin in its parent's Cocoa coordinates, truncated.
class COSXPositionEvent : public IPositionEvent
{
public:
    explicit COSXPositionEvent(NSPoint origin) : origin(origin) {}

    const INativeEvent& GetNativeEvent() const override { return dummy; }
    Core::C2DPoint GetPosition() const override;

private:
    CDummyEvent dummy;
    const NSPoint origin;
};

class COSXOpenEvent : public IWindowCreateEvent
{
public:
    explicit COSXOpenEvent(const Core::C2DRectangle& rect) : rect(rect) {}

    const INativeEvent& GetNativeEvent() const override { return dummy; }
    // The position and size of the widget or window being made.
    Core::C2DRectangle GetRect() const { return rect; }

private:
    CDummyEvent dummy;
    const Core::C2DRectangle rect;
};

} // namespace Private
} // namespace GUI
} // namespace Zelvo
