#pragma once

// The Cocoa operations of the OS X layer. Widgets and windows keep their native objects as opaque
// handles; every helper here first narrows its handle to the kind it needs (NSView, NSWindow,
// NSEvent, NSCursor) and, for a null handle or one of another kind, does nothing and answers a
// neutral value ((0, 0), false, null, 0, an empty text). The helpers convert between the toolkit's
// coordinates (integer pixels, origin top-left, y downwards; the top row of an area of height H is
// max(H - 1, 0)) and Cocoa's (doubles, origin bottom-left unless a view is flipped). Screen
// conversions use the first screen's frame.
//
// Main thread only, except where said. Objective-C++ only.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/Geometry2D.h"

#import <Foundation/NSGeometry.h>

namespace Zelvo {
namespace GUI {

class IWidget;
class IWindow;

namespace OSXGUIUtils {

// The shared application, made once on the main thread when an X display can be opened (GNUstep
// ends the process when it opens none). False without a display or off the main thread before the
// application exists; native objects are made only after it answered true.
bool LoadApplicationFramework();
// Whether a display can be opened; any thread, no application made.
bool CanOpenDisplay();
// The pointer grab of a pop-up menu, on the application's own X connection: while it holds, a
// press anywhere on the screen (another application's window, the desktop) reaches the
// application, reported to the grab window, and the application's own windows get their events
// as before. False when the display or the window is not an X one, or another client holds a
// grab. The grab also ends when its window is hidden.
bool GrabPointer(void* display, unsigned long window);
void UngrabPointer(void* display);
// Returns once the X server has carried out every request made on the connection so far.
void SyncDisplay(void* display);
// The application's X connection, and a window's X window; null and 0 on another display server
// or for a window not on the screen yet.
void* GetXDisplay();
unsigned long GetXWindow(void* window);
// Adds WM_DELETE_WINDOW to the protocols the X window announces to the window manager.
void AnnounceDeleteWindow(void* display, unsigned long window);
// Tells the window manager that the X window belongs to the owner's (WM_TRANSIENT_FOR): it is kept
// above the owner.
void SetTransientFor(void* display, unsigned long window, unsigned long owner);
// A window manager manages the X window: it carries the state one gives its windows (WM_STATE),
// Normal or Iconic (not Withdrawn, as one that let the window go may leave it).
bool IsManagedByWindowManager(void* display, unsigned long window);
// The widths of the frame a window manager put around the X window (_NET_FRAME_EXTENTS: left,
// right, top, bottom); false when it has said none. Setting them is the window manager's own
// business, but for a window it let go (see FrameExtents.h).
bool GetFrameExtents(void* display, unsigned long window, long extents[4]);
void SetFrameExtents(void* display, unsigned long window, const long extents[4]);
// The X input focus is on no client's window: none, the root window or the one under the pointer
// (where it falls when the window that had it goes and no window manager gives it to another).
bool IsInputFocusOnNoWindow(void* display);
// Whether a mouse button is held now, as the X server tells (GNUstep's pressedMouseButtons says
// none while a drag goes on); false without an X connection.
bool IsPointerButtonDown(void* display);

// An autorelease pool for the life of a scope (the framework's own), after loading the
// application.
void* CreateAutoreleasePool();
void ReleaseAutoreleasePool(void* pool);

// Coordinate conversions; a null or non-view handle counts as no view.
NSPoint PointToView(void* view, const Core::C2DPoint& point);
NSPoint PointToViewIfUnflipped(void* view, const Core::C2DPoint& point);
Core::C2DPoint PointFromView(void* view, NSPoint point);
Core::C2DPoint PointFromScreen(void* screen, NSPoint point);
NSRect RectToView(void* view, const Core::C2DRectangle& rectangle);
NSRect RectToScreen(void* screen, const Core::C2DRectangle& rectangle);
Core::C2DRectangle RectFromView(void* view, NSRect rectangle);
Core::C2DRectangle RectFromScreen(void* screen, NSRect rectangle);
// The first screen, or null.
void* GetMainScreen();
// The first screen's bounds in the toolkit's screen coordinates (its top-left corner at the
// origin), where floating panels are kept; empty without a screen.
Core::C2DRectangle GetMainScreenBounds();

// Windows.
bool IsWindowKey(void* window);
void* GetParentWindow(void* window);
bool IsWindowFullyOpaque(void* window);
bool IsWindowVisible(void* window);
void SetWindowTitle(void* window, const char* title);
Core::CCharString GetWindowTitle(void* window);
void SetWindowAlpha(void* window, float alpha);
void MakeWindowKey(void* window);
void ResignWindowKey(void* window);
void ActivateWindow(void* window);
void CloseWindow(void* window);
// Posts an application-defined event of the subtype, for a loop that waits for events to look at
// what the caller changed now rather than at the user's next event.
void PostWakeEvent(short subtype);
// Ends the application's modal run now: the loop sees the request after its next event, so one is
// posted for it (a stop that no event brought, from a timer or the program, must not wait for the user).
void StopModalRun();
void ShowWindow(void* window, bool show);
void SetWindowSize(void* window, const Core::C2DPoint& size);
void MoveWindowBy(void* window, const Core::C2DPoint& offset);
Core::C2DPoint GetWindowSize(void* window);
// The whole frame, title bar and all, in screen coordinates; empty for no window.
Core::C2DRectangle GetWindowFrame(void* window);
void SetWindowPosition(void* window, const Core::C2DPoint& position);
// The content area: its size, and its top-left corner in screen coordinates.
Core::C2DRectangle GetWindowContentRect(void* window);
Core::C2DPoint GetWindowContentSize(void* window);
void WindowToScreen(void* window, Core::C2DPoint& point);
Core::C2DPoint GetWindowScreenPosition(void* window);
void ScreenToWindow(void* window, Core::C2DPoint& point);
void SetWindowOnTopAndActivate(void* window);
void SetWindowContentView(void* window, void* view);
// Does nothing on OS X.
void EnableWindow(void* window, bool enable);

// Views. A window's content view has no parent view, lies at (0, 0) and resizes its window.
bool ViewHasFocus(void* view);
void* GetViewWindow(void* view);
void* GetParentView(void* view);
int GetChildViewCount(void* view);
void* GetChildView(void* view, int index);
bool IsViewOpaque(void* view);
bool IsViewVisible(void* view);
void SetViewFocus(void* view);
void ResignViewFocus(void* view);
void PlaceViewAbove(void* view, void* sibling);
void BringViewToFront(void* view);
void RemoveView(void* view);
void SetViewEnabled(void* view, bool enabled);
void SetViewVisible(void* view, bool visible);
void MoveViewBy(void* view, const Core::C2DPoint& offset);
void InvalidateView(void* view);
void InvalidateViewRect(void* view, const Core::C2DRectangle& rectangle);
bool ViewHitTest(void* view, const Core::C2DPoint& point);
Core::C2DPoint GetViewPosition(void* view);
Core::C2DPoint GetNativeViewSize(void* view);
Core::C2DRectangle GetViewClientRect(void* view);
void SetViewPosition(void* view, const Core::C2DPoint& position);
// Toolkit views keep their top-left corner; a foreign view (a host's) keeps its Cocoa origin, and
// its subviews are moved to stay anchored at its top.
void SetNativeViewSize(void* view, const Core::C2DPoint& size);
void SetViewParent(void* view, void* parent);
void ViewToScreen(void* view, Core::C2DPoint& point);
Core::C2DPoint GetViewScreenPosition(void* view);
void ScreenToView(void* view, Core::C2DPoint& point);

// Back pointers of the run-time view and window classes; an adopted view's widget is its adapter.
IWidget* GetWidgetFromView(void* view);
void SetViewBackPointer(void* view, IWidget* widget);
IWindow* GetWindowFromHandle(void* window);
void SetWindowBackPointer(void* handle, IWindow* window);

// Cursors by the toolkit's cursor ids; unknown ids give the arrow. Created cursors are retained.
void* GetSystemCursor(int cursorId);
void* CreateSystemCursor(int cursorId);
void* CreateCursorFromFile(const char* fileName);
void ReleaseCursor(void* cursor);
void* GetCurrentCursor();
void SetCurrentCursor(void* cursor);

// Colours as 0x00BBGGRR; a colour without RGB components reads as black.
unsigned int GetSystemTextColor(int index);
unsigned int ColorToRGB(void* color);
// A retained NSColor.
void* ColorFromRGB(unsigned char red, unsigned char green, unsigned char blue);

// A new NSString from UTF-8 text ("" for null) that the caller releases.
void* CreateNSString(const char* text);
Core::C2DPoint GetMouseScreenPosition();

// Targets that turn Cocoa actions into commands. Both stay their caller's, as do the commands;
// release a target with ReleaseTarget.
void* CreateActionTarget(Core::ICommand* command);
void* CreateMenuItemTarget(Core::TIArgCommand<int>* command, void* menu);
void SetMenuItemTargetMenu(void* target, void* menu);
void ReleaseTarget(void* target);

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Zelvo
