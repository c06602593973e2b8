#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/WidgetAdapter.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>
#import <GNUstepGUI/GSDisplayServer.h>

#include <CoreGraphics/CGWindowLevel.h>

#include <objc/message.h>

#include <algorithm>
#include <cmath>

namespace Zelvo {
namespace GUI {
namespace OSXGUIUtils {

namespace {

using CoreUtilities::TruncateToInt;

const char* const WidgetVariable = "m_GUIWidgetBaseMember";
const char* const WindowVariable = "m_GUIWindowBaseMember";
const char* const CallbackVariable = "m_callbackMember";
const char* const MenuVariable = "m_hMenuMember";

int Round(double value)
{
    return TruncateToInt(value + 0.5);
}

// The row of the topmost pixel of an area of that height.
double TopRow(double height)
{
    return std::max(height - 1.0, 0.0);
}

bool IsContentView(NSView* view)
{
    return view != nil && [view window] != nil && [[view window] contentView] == view;
}

Core::C2DPoint RoundedSize(NSSize size)
{
    return Core::C2DPoint(Round(size.width), Round(size.height));
}

// The flip rule shared by points from views and from the screen: origin-height is the frame height
// of the view, window or screen, or no flip at all when there is none.
Core::C2DPoint PointFromFrameHeight(const double* height, NSPoint point)
{
    if (height == nullptr)
        return Core::C2DPoint(TruncateToInt(point.x), TruncateToInt(point.y));
    return Core::C2DPoint(TruncateToInt(point.x), TruncateToInt(TopRow(*height) - point.y));
}

NSPoint PointToFrameHeight(const double* height, const Core::C2DPoint& point)
{
    if (height == nullptr)
        return NSMakePoint(point.x, point.y);
    return NSMakePoint(point.x, TruncateToInt(TopRow(*height) - point.y));
}

NSRect RectToFrameHeight(const double* height, const Core::C2DRectangle& r)
{
    if (height == nullptr)
        return NSMakeRect(r.x, r.y, r.width, r.height);
    const double y = TruncateToInt(TopRow(*height) - r.y) - std::max(r.height - 1, 0);
    return NSMakeRect(r.x, y, r.width, r.height);
}

Core::C2DRectangle RectFromFrameHeight(const double* height, NSRect r)
{
    const int width = Round(r.size.width);
    const int h = Round(r.size.height);
    if (height == nullptr)
        return Core::C2DRectangle(TruncateToInt(r.origin.x), TruncateToInt(r.origin.y), width, h);
    const double y = TopRow(*height) - r.origin.y - TopRow(r.size.height);
    return Core::C2DRectangle(TruncateToInt(r.origin.x), TruncateToInt(y), width, h);
}

struct CFrameHeight
{
    explicit CFrameHeight(NSRect frame) : height(frame.size.height), valid(true) {}
    CFrameHeight() : height(0.0), valid(false) {}
    const double* Get() const { return valid ? &height : nullptr; }

    double height;
    bool valid;
};

CFrameHeight UnflippedHeight(void* handle)
{
    NSView* view = AsView(handle);
    return view != nil && ![view isFlipped] ? CFrameHeight([view frame]) : CFrameHeight();
}

CFrameHeight AnyHeight(void* handle)
{
    if (NSView* view = AsView(handle))
        return CFrameHeight([view frame]);
    if (NSWindow* window = AsWindow(handle))
        return CFrameHeight([window frame]);
    if (NSScreen* screen = CastObjCObject(handle, [NSScreen class]))
        return CFrameHeight([screen frame]);
    return CFrameHeight();
}

void OnAction(id self, SEL, id)
{
    if (Core::ICommand* command = static_cast<Core::ICommand*>(GetObjCPointerVariable(self, CallbackVariable)))
        command->Execute();
}

void AddActionTargetMembers(Class cls)
{
    AddObjCMethod(cls, @selector(onAction:), &OnAction);
    AddObjCPointerVariable(cls, CallbackVariable, "^{ICommand=^^?}");
}

void OnMenuItemSelected(id self, SEL, id sender)
{
    NSMenu* menu = static_cast<NSMenu*>(GetObjCPointerVariable(self, MenuVariable));
    auto* command = static_cast<Core::TIArgCommand<int>*>(GetObjCPointerVariable(self, CallbackVariable));
    if (menu != nil && command != nullptr)
        command->Execute(static_cast<int>([menu indexOfItem:sender]));
}

void AddMenuItemTargetMembers(Class cls)
{
    AddObjCMethod(cls, @selector(menuItemSelected:), &OnMenuItemSelected);
    AddObjCPointerVariable(cls, CallbackVariable, "^{TIArgCommand<int>=^^?}");
    AddObjCPointerVariable(cls, MenuVariable, "@");
}

} // namespace

void* CreateAutoreleasePool()
{
    LoadApplicationFramework();
    return new System::CAutoreleasePool;
}

void ReleaseAutoreleasePool(void* pool)
{
    delete static_cast<System::CAutoreleasePool*>(pool);
}

NSPoint PointToView(void* view, const Core::C2DPoint& point)
{
    return PointToFrameHeight(AnyHeight(view).Get(), point);
}

NSPoint PointToViewIfUnflipped(void* view, const Core::C2DPoint& point)
{
    return PointToFrameHeight(UnflippedHeight(view).Get(), point);
}

Core::C2DPoint PointFromView(void* view, NSPoint point)
{
    if (AsView(view) != nil)
        return PointFromFrameHeight(UnflippedHeight(view).Get(), point);
    return PointFromFrameHeight(AnyHeight(view).Get(), point);
}

Core::C2DPoint PointFromScreen(void* screen, NSPoint point)
{
    return PointFromFrameHeight(AnyHeight(screen).Get(), point);
}

NSRect RectToView(void* view, const Core::C2DRectangle& rectangle)
{
    return RectToFrameHeight(UnflippedHeight(view).Get(), rectangle);
}

NSRect RectToScreen(void* screen, const Core::C2DRectangle& rectangle)
{
    return RectToFrameHeight(AnyHeight(screen).Get(), rectangle);
}

Core::C2DRectangle RectFromView(void* view, NSRect r)
{
    return RectFromFrameHeight(UnflippedHeight(view).Get(), r);
}

Core::C2DRectangle RectFromScreen(void* screen, NSRect r)
{
    return RectFromFrameHeight(AnyHeight(screen).Get(), r);
}

void* GetXDisplay()
{
    GSDisplayServer* server = GSCurrentServer();
    Class xServer = NSClassFromString(@"XGServer");
    return server != nil && xServer != Nil && [server isKindOfClass:xServer] ? [server serverDevice] : nullptr;
}

void* GetMainScreen()
{
    NSArray* screens = [NSScreen screens];
    return [screens count] > 0 ? [screens objectAtIndex:0] : nil;
}

Core::C2DRectangle GetMainScreenBounds()
{
    NSScreen* screen = static_cast<NSScreen*>(GetMainScreen());
    if (screen == nil)
        return Core::C2DRectangle();
    const NSRect frame = [screen frame];
    return Core::C2DRectangle(0, 0, static_cast<int>(NSWidth(frame)), static_cast<int>(NSHeight(frame)));
}

bool IsWindowKey(void* window)
{
    NSWindow* w = AsWindow(window);
    return w != nil && [w isKeyWindow];
}

void* GetParentWindow(void* window)
{
    NSWindow* w = AsWindow(window);
    return w != nil ? [w parentWindow] : nil;
}

bool IsWindowFullyOpaque(void* window)
{
    NSWindow* w = AsWindow(window);
    return w != nil && [w alphaValue] == 1.0;
}

bool IsWindowVisible(void* window)
{
    NSWindow* w = AsWindow(window);
    return w != nil && [w isVisible];
}

void SetWindowTitle(void* window, const char* title)
{
    NSWindow* w = AsWindow(window);
    if (w == nil)
        return;
    NSString* text = static_cast<NSString*>(CreateNSString(title));
    [w setTitle:text];
    [text release];
}

Core::CCharString GetWindowTitle(void* window)
{
    NSWindow* w = AsWindow(window);
    const char* title = w != nil ? [[w title] UTF8String] : nullptr;
    return Core::CCharString(title != nullptr ? title : "");
}

void SetWindowAlpha(void* window, float alpha)
{
    if (NSWindow* w = AsWindow(window))
        [w setAlphaValue:alpha];
}

void MakeWindowKey(void* window)
{
    if (NSWindow* w = AsWindow(window))
        [w makeKeyWindow];
}

void ResignWindowKey(void* window)
{
    if (NSWindow* w = AsWindow(window))
        if ([w isKeyWindow])
            [w resignKeyWindow];
}

void ActivateWindow(void* window)
{
    if (NSWindow* w = AsWindow(window))
        [w makeKeyAndOrderFront:nil];
}

void CloseWindow(void* window)
{
    NSWindow* w = AsWindow(window);
    if (w == nil)
        return;
    System::CAutoreleasePool pool;
    if (NSWindow* parent = [w parentWindow])
        [parent removeChildWindow:w];
    [w close];
}

namespace {

void OnRunLoopWake(id, SEL, id)
{
}

void AddRunLoopWakeMembers(Class cls)
{
    AddObjCMethod(cls, @selector(wake:), &OnRunLoopWake);
}

// Ends the run loop's current wait. GNUstep's run loop looks at the application's event queue only
// once its wait ends, and a timer's action that posts an event does not end it: the loop waits on
// for the next timer or input, which in a modal run may be never (Cocoa's wakes for the event). A
// timer already due does end it.
void WakeRunLoop()
{
    static const Class cls = GetOrCreateObjCClass("OSXGUIUtils_RunLoopWake", Nil, false, &AddRunLoopWakeMembers);
    id target = CreateObjCInstance(cls);
    NSTimer* timer = [NSTimer timerWithTimeInterval:0 target:target selector:@selector(wake:) userInfo:nil repeats:NO];
    [target release];
    NSRunLoop* loop = [NSRunLoop currentRunLoop];
    for (NSString* mode : {NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode})
        [loop addTimer:timer forMode:mode];
}

} // namespace

void PostWakeEvent(short subtype)
{
    [NSApp postEvent:[NSEvent otherEventWithType:NSApplicationDefined
                                        location:NSMakePoint(0, 0)
                                   modifierFlags:0
                                       timestamp:0
                                    windowNumber:0
                                         context:nil
                                         subtype:subtype
                                           data1:0
                                           data2:0]
             atStart:NO];
    WakeRunLoop();
}

void StopModalRun()
{
    [NSApp stopModal];
    PostWakeEvent(0);
}

unsigned long GetXWindow(void* window)
{
    NSWindow* w = AsWindow(window);
    if (w == nil || [w windowNumber] <= 0 || GetXDisplay() == nullptr)
        return 0;
    return reinterpret_cast<unsigned long>([GSCurrentServer() windowDevice:static_cast<int>([w windowNumber])]);
}

void ShowWindow(void* window, bool show)
{
    NSWindow* w = AsWindow(window);
    if (w == nil)
        return;
    if (show)
        [w orderFront:nil];
    else
        [w orderOut:nil];
}

void SetWindowSize(void* window, const Core::C2DPoint& size)
{
    NSWindow* w = AsWindow(window);
    if (w == nil)
        return;
    const NSRect f = [w frame];
    const double y = f.origin.y + TopRow(f.size.height) - std::max(size.y - 1, 0);
    [w setFrame:NSMakeRect(f.origin.x, y, size.x, size.y) display:YES];
}

void MoveWindowBy(void* window, const Core::C2DPoint& offset)
{
    if (NSWindow* w = AsWindow(window))
    {
        const NSRect f = [w frame];
        [w setFrameOrigin:NSMakePoint(f.origin.x + offset.x, f.origin.y - offset.y)];
    }
}

Core::C2DPoint GetWindowSize(void* window)
{
    NSWindow* w = AsWindow(window);
    return w != nil ? RoundedSize([w frame].size) : Core::C2DPoint();
}

Core::C2DRectangle GetWindowFrame(void* window)
{
    NSWindow* w = AsWindow(window);
    return w != nil ? RectFromScreen(GetMainScreen(), [w frame]) : Core::C2DRectangle();
}

void SetWindowPosition(void* window, const Core::C2DPoint& position)
{
    if (NSWindow* w = AsWindow(window))
    {
        const Core::C2DPoint size = RoundedSize([w frame].size);
        [w setFrame:RectToScreen(GetMainScreen(), Core::C2DRectangle(position, size)) display:YES];
    }
}

Core::C2DRectangle GetWindowContentRect(void* window)
{
    NSWindow* w = AsWindow(window);
    if (w == nil)
        return Core::C2DRectangle();
    const NSRect content = [w contentRectForFrameRect:[w frame]];
    const Core::C2DPoint size = RoundedSize(content.size);
    // The top-left pixel of the content area in the toolkit's screen coordinates.
    const NSPoint top = NSMakePoint(content.origin.x, content.origin.y + TopRow(content.size.height));
    return Core::C2DRectangle(PointFromScreen(GetMainScreen(), top), size);
}

Core::C2DPoint GetWindowContentSize(void* window)
{
    const Core::C2DRectangle content = GetWindowContentRect(window);
    return Core::C2DPoint(content.width, content.height);
}

void WindowToScreen(void* window, Core::C2DPoint& point)
{
    NSWindow* w = AsWindow(window);
    if (w == nil)
        return;
    const NSPoint base = PointToView(w, point);
    const NSRect frame = [w frame];
    const NSPoint screen = NSMakePoint(base.x + frame.origin.x, base.y + frame.origin.y);
    point = PointFromScreen(GetMainScreen(), screen);
}

Core::C2DPoint GetWindowScreenPosition(void* window)
{
    Core::C2DPoint point;
    WindowToScreen(window, point);
    return point;
}

void ScreenToWindow(void* window, Core::C2DPoint& point)
{
    NSWindow* w = AsWindow(window);
    if (w == nil)
        return;
    const NSPoint screen = PointToView(GetMainScreen(), point);
    const NSRect frame = [w frame];
    point = PointFromScreen(w, NSMakePoint(screen.x - frame.origin.x, screen.y - frame.origin.y));
}

void SetWindowOnTopAndActivate(void* window)
{
    if (NSWindow* w = AsWindow(window))
    {
        [w setLevel:CGWindowLevelForKey(kCGScreenSaverWindowLevelKey)];
        ActivateWindow(w);
    }
}

void SetWindowContentView(void* window, void* view)
{
    NSWindow* w = AsWindow(window);
    NSView* v = AsView(view);
    if (w != nil && (v != nil || view == nullptr))
        [w setContentView:v];
}

void EnableWindow(void*, bool)
{
}

bool ViewHasFocus(void* view)
{
    NSView* v = AsView(view);
    if (v == nil || [v window] == nil)
        return false;
    return [[v window] firstResponder] == v && [[v window] isKeyWindow];
}

void* GetViewWindow(void* view)
{
    NSView* v = AsView(view);
    return v != nil ? [v window] : nil;
}

void* GetParentView(void* view)
{
    NSView* v = AsView(view);
    return v != nil && !IsContentView(v) ? [v superview] : nil;
}

int GetChildViewCount(void* view)
{
    NSView* v = AsView(view);
    return v != nil ? static_cast<int>([[v subviews] count]) : 0;
}

void* GetChildView(void* view, int index)
{
    NSView* v = AsView(view);
    if (v == nil || index < 0 || static_cast<NSUInteger>(index) >= [[v subviews] count])
        return nil;
    return [[v subviews] objectAtIndex:index];
}

bool IsViewOpaque(void* view)
{
    NSView* v = AsView(view);
    return v != nil && [v isOpaque];
}

bool IsViewVisible(void* view)
{
    NSView* v = AsView(view);
    return v != nil && ![v isHiddenOrHasHiddenAncestor];
}

void SetViewFocus(void* view)
{
    NSView* v = AsView(view);
    NSWindow* window = v != nil ? [v window] : nil;
    if (window == nil)
        return;
    [window makeFirstResponder:v];
    [window makeKeyWindow];
}

void ResignViewFocus(void* view)
{
    NSView* v = AsView(view);
    NSWindow* window = v != nil ? [v window] : nil;
    if (window != nil && [window firstResponder] == v)
        [window makeFirstResponder:nil];
}

void PlaceViewAbove(void* view, void* sibling)
{
    NSView* v = AsView(view);
    NSView* parent = v != nil ? [v superview] : nil;
    if (parent == nil)
        return;
    NSView* other = AsView(sibling);
    [v retain];
    [v removeFromSuperview];
    [parent addSubview:v positioned:NSWindowAbove relativeTo:other];
    [v release];
}

void BringViewToFront(void* view)
{
    PlaceViewAbove(view, nullptr);
}

void RemoveView(void* view)
{
    if (NSView* v = AsView(view))
    {
        System::CAutoreleasePool pool;
        [v removeFromSuperview];
    }
}

void SetViewEnabled(void* view, bool enabled)
{
    NSView* v = AsView(view);
    if (v != nil && [v respondsToSelector:@selector(setEnabled:)])
        [static_cast<NSControl*>(v) setEnabled:(enabled ? YES : NO)];
}

void SetViewVisible(void* view, bool visible)
{
    if (NSView* v = AsView(view))
        [v setHidden:(visible ? NO : YES)];
}

void MoveViewBy(void* view, const Core::C2DPoint& offset)
{
    NSView* v = AsView(view);
    if (v == nil || (offset.x == 0 && offset.y == 0))
        return;
    const NSRect f = [v frame];
    [v setFrameOrigin:NSMakePoint(f.origin.x + offset.x, f.origin.y - offset.y)];
    [v setNeedsDisplay:YES];
}

void InvalidateView(void* view)
{
    if (NSView* v = AsView(view))
        [v setNeedsDisplay:YES];
}

void InvalidateViewRect(void* view, const Core::C2DRectangle& rectangle)
{
    if (NSView* v = AsView(view))
        [v setNeedsDisplayInRect:RectToView(v, rectangle)];
}

bool ViewHitTest(void* view, const Core::C2DPoint& point)
{
    NSView* v = AsView(view);
    if (v == nil)
        return false;
    // hitTest: takes a point of the superview's coordinates.
    const NSPoint inView = PointToViewIfUnflipped(v, point);
    NSView* parent = [v superview];
    return [v hitTest:(parent != nil ? [v convertPoint:inView toView:parent] : inView)] != nil;
}

Core::C2DPoint GetViewPosition(void* view)
{
    NSView* v = AsView(view);
    if (v == nil || IsContentView(v))
        return Core::C2DPoint();
    const Core::C2DRectangle r = RectFromView([v superview], [v frame]);
    return Core::C2DPoint(r.x, r.y);
}

Core::C2DPoint GetNativeViewSize(void* view)
{
    NSView* v = AsView(view);
    return v != nil ? RoundedSize([v frame].size) : Core::C2DPoint();
}

Core::C2DRectangle GetViewClientRect(void* view)
{
    const Core::C2DPoint size = GetNativeViewSize(view);
    return Core::C2DRectangle(0, 0, size.x, size.y);
}

void SetViewPosition(void* view, const Core::C2DPoint& position)
{
    NSView* v = AsView(view);
    if (v == nil || IsContentView(v))
        return;
    const Core::C2DPoint size = RoundedSize([v frame].size);
    [v setFrame:RectToView([v superview], Core::C2DRectangle(position, size))];
    [v setNeedsDisplay:YES];
}

void SetNativeViewSize(void* view, const Core::C2DPoint& size)
{
    NSView* v = AsView(view);
    if (v == nil)
        return;
    const NSSize old = [v frame].size;
    if (IsContentView(v))
    {
        NSWindow* window = [v window];
        const Core::C2DPoint frame = RoundedSize([window frame].size);
        SetWindowSize(window, Core::C2DPoint(TruncateToInt(size.x + frame.x - old.width),
                                             TruncateToInt(size.y + frame.y - old.height)));
    }
    else
    {
        const NSRect r = RectToView([v superview], Core::C2DRectangle(GetViewPosition(v), size));
        const SEL query = @selector(hvdExtShouldNotMoveWhileResize);
        const bool keepsOrigin =
            ![v respondsToSelector:query] || CastObjCFunction<BOOL (*)(id, SEL)>(objc_msg_lookup(v, query))(v, query);
        if (keepsOrigin)
            [v setFrameSize:NSMakeSize(size.x, size.y)];
        else
            [v setFrame:r];
    }
    // Toolkit views keep their subviews at the top from their own frame notification.
    if (![v isFlipped] && GetWidgetFromView(v) == nullptr)
    {
        const double dy = TruncateToInt(std::max(size.y - 1, 0) - TopRow(old.height));
        NSArray* subviews = [v subviews];
        for (NSUInteger i = 0; i < [subviews count]; ++i)
        {
            NSView* sub = [subviews objectAtIndex:i];
            const NSPoint origin = [sub frame].origin;
            [sub setFrameOrigin:NSMakePoint(origin.x, origin.y + dy)];
            [sub setNeedsDisplay:YES];
        }
    }
    [v setNeedsDisplay:YES];
}

void SetViewParent(void* view, void* parent)
{
    NSView* v = AsView(view);
    if (v == nil)
        return;
    NSView* p = AsView(parent);
    if (p == nil)
    {
        RemoveView(v);
        return;
    }
    if (p == [v superview])
        return;
    const Core::C2DPoint position = GetViewPosition(v);
    [v retain];
    [v removeFromSuperview];
    [p addSubview:v];
    [v release];
    SetViewPosition(v, position);
    [v setNeedsDisplay:YES];
    [p setNeedsDisplay:YES];
}

void ViewToScreen(void* view, Core::C2DPoint& point)
{
    NSView* v = AsView(view);
    if (v == nil || [v window] == nil)
        return;
    const NSPoint inWindow = [v convertPoint:PointToViewIfUnflipped(v, point) toView:nil];
    point = PointFromScreen([v window], inWindow);
    WindowToScreen([v window], point);
}

Core::C2DPoint GetViewScreenPosition(void* view)
{
    Core::C2DPoint point;
    ViewToScreen(view, point);
    return point;
}

void ScreenToView(void* view, Core::C2DPoint& point)
{
    NSView* v = AsView(view);
    NSWindow* window = v != nil ? [v window] : nil;
    if (window == nil)
        return;
    ScreenToWindow(window, point);
    const NSPoint local = [v convertPoint:PointToView(window, point) fromView:nil];
    point = PointFromView(v, local);
}

IWidget* GetWidgetFromView(void* view)
{
    NSView* v = AsView(view);
    if (v == nil)
        return nullptr;
    if (IWidget* widget = static_cast<IWidget*>(GetObjCPointerVariable(v, WidgetVariable)))
        return widget;
    return FindWidgetAdapter(v); // an adopted view has no variable of its own
}

void SetViewBackPointer(void* view, IWidget* widget)
{
    if (NSView* v = AsView(view))
        SetObjCPointerVariable(v, WidgetVariable, widget);
}

IWindow* GetWindowFromHandle(void* window)
{
    NSWindow* w = AsWindow(window);
    return w != nil ? static_cast<IWindow*>(GetObjCPointerVariable(w, WindowVariable)) : nullptr;
}

void SetWindowBackPointer(void* handle, IWindow* window)
{
    if (NSWindow* w = AsWindow(handle))
        SetObjCPointerVariable(w, WindowVariable, window);
}

void* GetSystemCursor(int cursorId)
{
    switch (cursorId)
    {
    case 1:
        return [NSCursor pointingHandCursor];
    case 2:
        return [NSCursor crosshairCursor];
    case 4:
        return [NSCursor resizeUpCursor];
    case 5:
    case 6:
        return [NSCursor resizeLeftRightCursor];
    case 7:
        return [NSCursor resizeUpDownCursor];
    case 10:
        return [NSCursor operationNotAllowedCursor];
    case 12:
        return [NSCursor IBeamCursor];
    case 13:
        return [NSCursor openHandCursor];
    default:
        return [NSCursor arrowCursor];
    }
}

void* CreateSystemCursor(int cursorId)
{
    return [static_cast<NSCursor*>(GetSystemCursor(cursorId)) retain];
}

void* CreateCursorFromFile(const char*)
{
    return nullptr;
}

void ReleaseCursor(void* cursor)
{
    if (NSCursor* c = CastObjCObject(cursor, [NSCursor class]))
        [c release];
}

void* GetCurrentCursor()
{
    return [NSCursor currentCursor];
}

void SetCurrentCursor(void* cursor)
{
    NSCursor* c = CastObjCObject(cursor, [NSCursor class]);
    if (c != nil && c != [NSCursor currentCursor])
        [c set];
}

unsigned int GetSystemTextColor(int index)
{
    System::CAutoreleasePool pool;
    switch (index)
    {
    case 0:
        return ColorToRGB([NSColor textColor]);
    case 1:
    case 2:
        return ColorToRGB([NSColor textBackgroundColor]);
    default:
        return 0;
    }
}

unsigned int ColorToRGB(void* color)
{
    NSColor* c = CastObjCObject(color, [NSColor class]);
    if (c == nil)
        return 0;
    System::CAutoreleasePool pool;
    NSColor* rgb = [c colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    if (rgb == nil)
        rgb = [c colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    if (rgb == nil)
        return 0;
    auto component = [](double value) {
        return static_cast<unsigned int>(std::clamp(TruncateToInt(value * 255.0), 0, 255));
    };
    return component([rgb redComponent]) | (component([rgb greenComponent]) << 8) |
           (component([rgb blueComponent]) << 16);
}

void* ColorFromRGB(unsigned char red, unsigned char green, unsigned char blue)
{
    const float scale = 0.003921569f;
    return [[NSColor colorWithCalibratedRed:red * scale green:green * scale blue:blue * scale alpha:1.0] retain];
}

void* CreateNSString(const char* text)
{
    NSString* string = [[NSString alloc] initWithUTF8String:(text != nullptr ? text : "")];
    // Bytes that are not UTF-8 give no string; an empty one stands for them.
    return string != nil ? string : [[NSString alloc] initWithUTF8String:""];
}

Core::C2DPoint GetMouseScreenPosition()
{
    return PointFromScreen(GetMainScreen(), [NSEvent mouseLocation]);
}

void* CreateActionTarget(Core::ICommand* command)
{
    Class cls = GetOrCreateObjCClass("COSXActionTarget", Nil, false, &AddActionTargetMembers);
    id target = CreateObjCInstance(cls);
    SetObjCPointerVariable(target, CallbackVariable, command);
    return target;
}

void* CreateMenuItemTarget(Core::TIArgCommand<int>* command, void* menu)
{
    Class cls = GetOrCreateObjCClass("CPopupMenu_CMenuItemTarget", Nil, false, &AddMenuItemTargetMembers);
    id target = CreateObjCInstance(cls);
    SetObjCPointerVariable(target, CallbackVariable, command);
    SetObjCPointerVariable(target, MenuVariable, CastObjCObject(menu, [NSMenu class]));
    return target;
}

void SetMenuItemTargetMenu(void* target, void* menu)
{
    if (id object = CastObjCObject(target, [NSObject class]))
        SetObjCPointerVariable(object, MenuVariable, CastObjCObject(menu, [NSMenu class]));
}

void ReleaseTarget(void* target)
{
    if (id object = CastObjCObject(target, [NSObject class]))
        [object release];
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
