#pragma once

// The gestures the editor command plays on the editor as a user makes them: what the options
// --drag, --click, --right-click, --double-click, --key and --type say, and the Cocoa events that
// make each one (a move to the place first, the presses and releases a user's mouse and keys give,
// the modifier keys held around them). Positions are pixels of the editor from its top left.
// Main thread only.

#include "Host/Commands.h"

#include <string>

#import <Foundation/NSGeometry.h>

@class NSEvent;
@class NSWindow;

namespace TesselHost {

struct SGesture
{
    enum EKind
    {
        Drag,       // left button from x,y to x+dx,y+dy in ten moves
        Click,      // clicks times the button at x,y
        Key,        // the key named by text
        Text,       // each character of text as a key
    };
    enum EModifier
    {
        Shift = 1,
        Option = 2,
        Control = 4,
    };
    EKind kind = Click;
    bool rightButton = false;
    int clicks = 1;
    int modifiers = 0;
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    std::string text;
    // A mouse gesture's option and value as given ("--click 40,30"), for messages.
    std::string given;
};

// Takes the current argument and its value when it is one of the gesture options; false with an
// error when the value does not read (the error says what the option takes).
bool TakeGesture(CArgumentReader& reader, SGesture& gesture, std::string& error);

// "Drag from 120,80 by 0,-40 with Shift", "Click at 40,30", "Key Shift+Up" ...
std::string DescribeGesture(const SGesture& gesture);

// Whether the mouse button a gesture presses goes down on an editor of this size in pixels (a
// drag may then leave it, as a user's may); keys and text have no place and always do.
bool PressesWithin(const SGesture& gesture, int width, int height);

// What receives the events of a gesture: the window they are meant for, the delivery, which
// returns once the application has handled the event, and the real pointer, moved where a mouse
// gesture starts.
class IGestureTarget
{
public:
    virtual NSWindow* GetEditorWindow() = 0;
    virtual void Deliver(NSEvent* event) = 0;
    virtual void MovePointer(NSPoint inWindow) = 0;

protected:
    ~IGestureTarget() = default;
};

void PlayGesture(const SGesture& gesture, IGestureTarget& target);

} // namespace TesselHost
