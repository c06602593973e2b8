#include "Zelvo/GUI/OSX/MenuTracking.h"

#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <algorithm>

namespace Zelvo {
namespace GUI {
namespace Private {

namespace {

// The longest the loop waits for an event before it looks whether other code closed the menu.
const double kLookSeconds = 0.1;
// The subtype of the application event End posts to wake the loop at once.
const short kWakeSubtype = 0x4d54;
const unichar kEscape = 0x1B;
const unichar kReturn = 0x0D;
const unichar kEnter = 0x03;
// The user's input: the pointer's, the keys' and the wheel's.
const NSUInteger kInputMask = NSLeftMouseDownMask | NSLeftMouseUpMask | NSRightMouseDownMask | NSRightMouseUpMask
                              | NSOtherMouseDownMask | NSOtherMouseUpMask | NSMouseMovedMask | NSLeftMouseDraggedMask
                              | NSRightMouseDraggedMask | NSOtherMouseDraggedMask | NSMouseEnteredMask | NSMouseExitedMask
                              | NSKeyDownMask | NSKeyUpMask | NSFlagsChangedMask | NSScrollWheelMask;

NSMenuView* ViewOf(NSMenu* menu)
{
    return static_cast<NSMenuView*>([menu menuRepresentation]);
}

// The screen that holds the point, else the first one.
NSRect ScreenFrame(NSPoint point)
{
    NSArray* screens = [NSScreen screens];
    for (NSUInteger i = 0; i < [screens count]; ++i)
    {
        const NSRect frame = [[screens objectAtIndex:i] frame];
        if (NSPointInRect(point, frame))
            return frame;
    }
    return [screens count] > 0 ? [[screens objectAtIndex:0] frame] : NSMakeRect(0, 0, 0, 0);
}

// Where a pointer event happened on the screen, at the middle of its pixel: GNUstep reports the
// top left corner of the pixel, which lies on the top edge of a window, outside its frame.
NSPoint ScreenLocation(NSEvent* event)
{
    NSWindow* window = [event window];
    const NSPoint corner = window != nil ? [window convertBaseToScreen:[event locationInWindow]] : [NSEvent mouseLocation];
    return NSMakePoint(corner.x + 0.5, corner.y - 0.5);
}

// The key's character, 0 for none or several.
unichar KeyOf(NSEvent* event)
{
    NSString* characters = [event charactersIgnoringModifiers];
    return [characters length] == 1 ? [characters characterAtIndex:0] : 0;
}

// The window under the pointer hears of the pointer where it is now, as of a move there. The
// menu's grab took the pointer from that window, and GNUstep told its views that the pointer
// left them; the grab's end, without a move, tells them nothing. The control under the pointer
// would then take no keys (they go to the control the pointer is on) until the pointer moved.
void ReportPointerPlace()
{
    const NSPoint screen = [NSEvent mouseLocation];
    NSWindow* window = nil;
    NSArray* windows = GSOrderedWindows(); // the front one first
    for (NSUInteger i = 0; window == nil && i < [windows count]; ++i)
    {
        NSWindow* candidate = [windows objectAtIndex:i];
        if ([candidate isVisible] && NSPointInRect(screen, [candidate frame]))
            window = candidate;
    }
    if (window == nil)
        return;
    NSEvent* current = [NSApp currentEvent];
    NSEvent* move = [NSEvent mouseEventWithType:NSMouseMoved
                                       location:[window convertScreenToBase:screen]
                                  modifierFlags:0
                                      timestamp:current != nil ? [current timestamp] : 0
                                   windowNumber:[window windowNumber]
                                        context:nil
                                    eventNumber:0
                                     clickCount:0
                                       pressure:0];
    [NSApp sendEvent:move];
}

} // namespace

CMenuTracking::CMenuTracking(NSMenu* menu) : menu(menu)
{
}

CMenuTracking::~CMenuTracking()
{
    CloseTo(0);
    [chosen release];
}

NSMenuItem* CMenuTracking::Run(NSPoint topLeft)
{
    Open(menu, NSMakeRect(topLeft.x, topLeft.y, 0, 0), -1);
    void* display = OSXGUIUtils::GetXDisplay();
    Show();
    // The menu is on the screen before the user's next press is taken: a press the server
    // delivered before the window was there would count as one outside it.
    OSXGUIUtils::SyncDisplay(display);
    while (!ended)
    {
        const System::CAutoreleasePool pool;
        if (![[menu window] isVisible])
            break;
        // Under a window manager the window may be shown a little later, and only a shown window
        // takes the grab.
        if (grabbedDisplay == nullptr && OSXGUIUtils::GrabPointer(display, OSXGUIUtils::GetXWindow([menu window])))
            grabbedDisplay = display;
        NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                            untilDate:[NSDate dateWithTimeIntervalSinceNow:kLookSeconds]
                                               inMode:NSEventTrackingRunLoopMode
                                              dequeue:YES];
        if (event != nil && !ended && [[menu window] isVisible])
            Handle(event);
        else if (event != nil)
            PassOnAfterEnd(event);
        Show();
    }
    if (grabbedDisplay != nullptr)
        OSXGUIUtils::UngrabPointer(grabbedDisplay);
    grabbedDisplay = nullptr;
    CloseTo(0);
    // Off the screen before what the chosen item does (a dialog, a new skin) comes up.
    OSXGUIUtils::SyncDisplay(display);
    ReportPointerPlace();
    return [[chosen retain] autorelease];
}

void CMenuTracking::Handle(NSEvent* event)
{
    switch ([event type])
    {
    case NSLeftMouseDown:
    case NSRightMouseDown:
    case NSOtherMouseDown:
        Press(ScreenLocation(event));
        break;
    case NSLeftMouseUp:
    case NSRightMouseUp:
    case NSOtherMouseUp:
        Release(ScreenLocation(event));
        break;
    case NSMouseMoved:
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
        Hover(ScreenLocation(event));
        break;
    case NSKeyDown:
        Key(event);
        break;
    case NSKeyUp:
    case NSFlagsChanged:
    case NSScrollWheel:
    case NSMouseEntered:
    case NSMouseExited:
        break;
    case NSApplicationDefined:
        if ([event subtype] != kWakeSubtype)
            [NSApp sendEvent:event];
        break;
    case NSAppKitDefined:
        // GNUstep closes a menu's window when the pointer leaves it, as its own menus are used;
        // these menus stay until chosen from or dismissed.
        if (([event subtype] != GSAppKitWindowLeave && [event subtype] != GSAppKitWindowEnter) || !IsOpen([event window]))
            [NSApp sendEvent:event];
        break;
    default:
        [NSApp sendEvent:event];
        break;
    }
}

// Work that ran while the loop waited (a host's call, a timer, a dismisser closing the window)
// may have ended the menu, and the event that came with it was taken from the queue all the same.
// The user's input is not the user's choice any more, and the loop's own signs are done with; any
// other event (the window manager asking to close the editor, work the application posted) goes
// back to the front of the queue for the loop that runs next, as if the menu had never taken it.
void CMenuTracking::PassOnAfterEnd(NSEvent* event)
{
    if ((NSEventMaskFromType([event type]) & kInputMask) != 0)
        return;
    if ([event type] == NSApplicationDefined && [event subtype] == kWakeSubtype)
        return;
    if ([event type] == NSAppKitDefined && ([event subtype] == GSAppKitWindowLeave || [event subtype] == GSAppKitWindowEnter)
        && IsOpen([event window]))
        return;
    [NSApp postEvent:event atStart:YES];
}

void CMenuTracking::End()
{
    if (ended)
        return;
    ended = true;
    OSXGUIUtils::PostWakeEvent(kWakeSubtype);
}

void CMenuTracking::Open(NSMenu* shown, NSRect anchor, int fromItem)
{
    [shown retain];
    open.push_back(SOpenMenu{shown, fromItem, nil, true});
    NSMenuView* view = ViewOf(shown);
    [view update];
    [shown sizeToFit];
    RemoveTitleBar(open.back());
    [view setHighlightedItemIndex:-1];
    // Above every window, as the pop-ups of GNUstep's buttons are; a window manager takes it for
    // a pop-up menu.
    [[shown window] setLevel:NSPopUpMenuWindowLevel];
    // GNUstep hides a menu's window when the application loses the keyboard, which it does
    // without a window manager whenever a window of it closes. The menu holds the pointer: a click
    // anywhere else closes it.
    open.back().hidesOnDeactivate = [[shown window] hidesOnDeactivate];
    [[shown window] setHidesOnDeactivate:NO];

    // Right of the anchor and down from its top, else left of it, else up from its bottom; on
    // the screen in any case.
    const NSSize size = [[shown window] frame].size;
    const NSRect screen = ScreenFrame(NSMakePoint(NSMinX(anchor), NSMaxY(anchor)));
    NSPoint corner = NSMakePoint(NSMaxX(anchor), NSMaxY(anchor));
    if (corner.x + size.width > NSMaxX(screen))
        corner.x = NSMinX(anchor) - size.width;
    if (corner.y - size.height < NSMinY(screen))
        corner.y = NSMinY(anchor) + size.height;
    corner.x = std::max(NSMinX(screen), std::min(corner.x, NSMaxX(screen) - size.width));
    corner.y = std::min(NSMaxY(screen), std::max(corner.y, NSMinY(screen) + size.height));
    [[shown window] setFrameTopLeftPoint:corner];
    [shown display];
    // Showing a sub-menu places it beside its item as GNUstep would: put it back.
    [[shown window] setFrameTopLeftPoint:corner];
}

// GNUstep draws every menu with a title bar of its own, but the pop-ups of its buttons; those
// draw a pop-up button's arrow on one of their items and leave sub-menu arrows too little room.
// So a menu here is an ordinary one whose title bar is taken out while it is open: the window
// loses the bar's height, the items (laid out from the bottom up) keep their places, the top-left
// corner stays. The menu view still refers to its title bar, which is kept alive and put back
// before the menu closes.
void CMenuTracking::RemoveTitleBar(SOpenMenu& shown)
{
    NSMenuView* view = ViewOf(shown.menu);
    Class titleClass = NSClassFromString(@"GSTitleView");
    NSArray* subviews = [NSArray arrayWithArray:[view subviews]];
    for (NSUInteger i = 0; titleClass != Nil && i < [subviews count]; ++i)
    {
        NSView* title = [subviews objectAtIndex:i];
        if (![title isKindOfClass:titleClass])
            continue;
        if (title != shown.titleBar)
        {
            [shown.titleBar release];
            shown.titleBar = [title retain];
        }
        const double height = NSHeight([title frame]);
        [title removeFromSuperview];
        NSWindow* window = [shown.menu window];
        const NSRect frame = [window frame];
        const NSRect viewFrame = [view frame];
        [view setFrame:NSMakeRect(NSMinX(viewFrame), NSMinY(viewFrame), NSWidth(viewFrame), NSHeight(viewFrame) - height)];
        [window setFrame:NSMakeRect(NSMinX(frame), NSMinY(frame), NSWidth(frame), NSHeight(frame) - height) display:NO];
        [window setFrameTopLeftPoint:NSMakePoint(NSMinX(frame), NSMaxY(frame))];
    }
}

void CMenuTracking::CloseTo(size_t count)
{
    while (open.size() > count)
    {
        const SOpenMenu closed = open.back();
        open.pop_back();
        NSMenuView* view = ViewOf(closed.menu);
        [view setHighlightedItemIndex:-1];
        if (closed.titleBar != nil)
            [view addSubview:closed.titleBar];
        [closed.titleBar release];
        [closed.menu close];
        [[closed.menu window] setHidesOnDeactivate:closed.hidesOnDeactivate ? YES : NO];
        [closed.menu release];
    }
}

bool CMenuTracking::IsOpen(NSWindow* window) const
{
    for (const SOpenMenu& shown : open)
        if ([shown.menu window] == window)
            return true;
    return false;
}

int CMenuTracking::LevelAt(NSPoint screenPoint) const
{
    for (size_t level = open.size(); level-- > 0;)
        if (NSPointInRect(screenPoint, [[open[level].menu window] frame]))
            return static_cast<int>(level);
    return -1;
}

int CMenuTracking::ItemAt(int level, NSPoint screenPoint) const
{
    NSMenu* shown = open[level].menu;
    NSMenuView* view = ViewOf(shown);
    const NSPoint inWindow = [[shown window] convertScreenToBase:screenPoint];
    return static_cast<int>([view indexOfItemAtPoint:[view convertPoint:inWindow fromView:nil]]);
}

void CMenuTracking::SetHighlight(int level, int index)
{
    NSMenuView* view = ViewOf(open[level].menu);
    if ([view highlightedItemIndex] != index)
        [view setHighlightedItemIndex:index];
}

void CMenuTracking::Hover(NSPoint screenPoint)
{
    const int level = LevelAt(screenPoint);
    if (level < 0)
    {
        // Outside the menus only the items whose sub-menu is open stay highlighted.
        SetHighlight(static_cast<int>(open.size()) - 1, -1);
        return;
    }
    const int index = ItemAt(level, screenPoint);
    NSMenu* shown = open[level].menu;
    const bool hasChild = static_cast<size_t>(level) + 1 < open.size();
    if (!IsChoosable(shown, index))
    {
        SetHighlight(level, hasChild ? open[level + 1].fromItem : -1);
        return;
    }
    SetHighlight(level, index);
    NSMenuItem* item = [shown itemAtIndex:index];
    NSMenu* subMenu = [item hasSubmenu] ? [item submenu] : nil;
    if (hasChild && open[level + 1].menu == subMenu)
    {
        // Back on the item of the open sub-menu: the sub-menu stays, without a highlight of its own.
        CloseTo(level + 2);
        SetHighlight(level + 1, -1);
        return;
    }
    CloseTo(level + 1);
    if (subMenu != nil)
        OpenSubMenu(level, index);
}

void CMenuTracking::OpenSubMenu(int level, int index)
{
    NSMenu* shown = open[level].menu;
    NSWindow* window = [shown window];
    NSMenuView* view = ViewOf(shown);
    const NSRect inWindow = [view convertRect:[view rectOfItemAtIndex:index] toView:nil];
    const NSPoint bottom = [window convertBaseToScreen:inWindow.origin];
    const NSRect frame = [window frame];
    Open([[shown itemAtIndex:index] submenu], NSMakeRect(NSMinX(frame), bottom.y, NSWidth(frame), NSHeight(inWindow)), index);
}

bool CMenuTracking::IsChoosable(NSMenu* shown, int index)
{
    if (index < 0 || index >= [shown numberOfItems])
        return false;
    NSMenuItem* item = [shown itemAtIndex:index];
    return [item isEnabled] && ![item isSeparatorItem];
}

// The innermost open menu with a highlighted item: a sub-menu the pointer opened, with nothing
// highlighted in it yet, leaves the keys to the menu it belongs to.
int CMenuTracking::KeyLevel() const
{
    for (size_t level = open.size(); level-- > 1;)
        if ([ViewOf(open[level].menu) highlightedItemIndex] >= 0)
            return static_cast<int>(level);
    return 0;
}

void CMenuTracking::Key(NSEvent* event)
{
    switch (KeyOf(event))
    {
    case kEscape:
        ended = true;
        break;
    case NSDownArrowFunctionKey:
        Step(1);
        break;
    case NSUpArrowFunctionKey:
        Step(-1);
        break;
    case NSRightArrowFunctionKey:
        EnterSubMenu();
        break;
    case NSLeftArrowFunctionKey:
        LeaveSubMenu();
        break;
    case kReturn:
    case kEnter:
        ChooseHighlighted();
        break;
    default:
        break;
    }
}

void CMenuTracking::Step(int direction)
{
    const int level = KeyLevel();
    NSMenu* shown = open[level].menu;
    const int count = static_cast<int>([shown numberOfItems]);
    const int from = static_cast<int>([ViewOf(shown) highlightedItemIndex]);
    int index = from >= 0 ? from + direction : (direction > 0 ? 0 : count - 1);
    while (index >= 0 && index < count && !IsChoosable(shown, index))
        index += direction;
    if (index < 0 || index >= count)
        return;
    CloseTo(level + 1);
    SetHighlight(level, index);
}

void CMenuTracking::EnterSubMenu()
{
    const int level = KeyLevel();
    NSMenu* shown = open[level].menu;
    const int index = static_cast<int>([ViewOf(shown) highlightedItemIndex]);
    if (!IsChoosable(shown, index) || ![[shown itemAtIndex:index] hasSubmenu])
        return;
    // The pointer may have opened it already.
    if (static_cast<size_t>(level) + 1 >= open.size() || open[level + 1].fromItem != index)
    {
        CloseTo(level + 1);
        OpenSubMenu(level, index);
    }
    NSMenu* subMenu = open[level + 1].menu;
    int first = 0;
    while (first < [subMenu numberOfItems] && !IsChoosable(subMenu, first))
        ++first;
    if (first < [subMenu numberOfItems])
        SetHighlight(level + 1, first);
}

void CMenuTracking::LeaveSubMenu()
{
    const int level = KeyLevel();
    if (level == 0)
        return;
    // GNUstep takes the highlight off the item of a sub-menu that closes.
    const int item = open[level].fromItem;
    CloseTo(static_cast<size_t>(level));
    SetHighlight(level - 1, item);
}

void CMenuTracking::ChooseHighlighted()
{
    const int level = KeyLevel();
    NSMenu* shown = open[level].menu;
    const int index = static_cast<int>([ViewOf(shown) highlightedItemIndex]);
    // Nothing highlighted: the menu closes as Escape closes it. Left up, it would take the user's
    // next click elsewhere (the editor's close button) only to close.
    if (!IsChoosable(shown, index))
    {
        ended = true;
        return;
    }
    if ([[shown itemAtIndex:index] hasSubmenu])
        EnterSubMenu();
    else
        Choose([shown itemAtIndex:index]);
}

void CMenuTracking::Press(NSPoint screenPoint)
{
    if (LevelAt(screenPoint) < 0)
    {
        ended = true;
        return;
    }
    pressedInside = true;
    Hover(screenPoint);
}

void CMenuTracking::Release(NSPoint screenPoint)
{
    if (!pressedInside)
        return;
    pressedInside = false;
    const int level = LevelAt(screenPoint);
    if (level < 0)
        return;
    const int index = ItemAt(level, screenPoint);
    NSMenu* shown = open[level].menu;
    if (IsChoosable(shown, index) && ![[shown itemAtIndex:index] hasSubmenu])
        Choose([shown itemAtIndex:index]);
}

void CMenuTracking::Choose(NSMenuItem* item)
{
    chosen = [item retain];
    ended = true;
}

void CMenuTracking::Show()
{
    for (SOpenMenu& shown : open)
    {
        // A menu whose items changed while it is up may be laid out anew, with its title bar.
        RemoveTitleBar(shown);
        NSWindow* window = [shown.menu window];
        [window displayIfNeeded];
        [window flushWindow];
    }
}

} // namespace Private
} // namespace GUI
} // namespace Zelvo
