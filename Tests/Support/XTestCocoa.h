#pragma once

// The Cocoa side of real input in tests (XTestInput.h): where a view's pixels lie on the screen,
// the wait until the application in this process has handled the input injected through the X
// server, and the items of a menu it shows.
//
// HandleInjectedInput is how a test that plays the host's event loop knows that its input arrived,
// without waiting for a time: the server has processed every injected event (its reply to a
// request that follows them came back), the application's own connection has received every event
// the server made of them (a round trip on that connection: the server sends a client's events
// before its later replies), and the loop has sent each to its window as tessel-host's loop does,
// with what the run loop runs meanwhile (the work they posted, the windows' drawing). Each handled
// event is followed by the caller's step (a host granting the values the editor asked for). Main
// thread only, and outside the application's own loops: while it tracks a menu or runs a modal
// window, that loop handles the input, and the test waits for what it expects to see.
//
// Nothing here draws for the application: a picture is the screen as the X server holds it. A
// test that expects a change reads until the change shows, with the application's loop running
// in between.

#include "Support/ObjCCallback.h"
#include "Support/XTestInput.h"

#include <functional>
#include <vector>

#ifdef __OBJC__
#import <Foundation/NSGeometry.h>
// The timer's own header rather than a forward declaration: GNUstep's NSTimer holds a member of an
// unnamed type, which GCC reports for a class whose first declaration is outside a system header.
#import <Foundation/NSTimer.h>
@class NSEvent;
@class NSMenu;
@class NSString;
@class NSView;
@class NSWindow;
@class XTestAttemptTarget;
#else
typedef struct objc_object NSMenu;
typedef struct objc_object NSString;
typedef struct objc_object NSTimer;
typedef struct objc_object NSView;
typedef struct objc_object NSWindow;
typedef struct objc_object XTestAttemptTarget;
#endif

namespace XTest {

// The pixel at x, y of the view (from its top left) in root coordinates.
bool ViewToRoot(NSView* view, int x, int y, int& rootX, int& rootY);
#ifdef __OBJC__
// The middle of a rectangle of the view (in the view's own coordinates, such as a cell's frame or
// a menu item's rectangle) in root coordinates.
bool MiddleToRoot(NSView* view, NSRect rectangle, int& rootX, int& rootY);
#endif

// Whether the X server shows the window (mapped and viewable); Cocoa's own idea of it may run ahead.
bool IsMapped(const CXTestInput& input, NSWindow* window);
// Whether the server shows the window as the application draws it (LooksDrawn): a user acts on a
// window once it is drawn, not as soon as it is mapped.
bool IsDrawn(CXTestInput& input, NSWindow* window);

// Handles what was injected through input (see above); false when the application was still
// busy with it after a minute, or when called inside a loop of the application.
bool HandleInjectedInput(CXTestInput& input, const std::function<void()>& afterEachEvent = std::function<void()>());
#ifdef __OBJC__
// The same up to the first event for which last answers true: it returns as soon as the
// application has sent that event to its window, before the loop turns again (no timer, no
// further input runs meanwhile), for a test of what must hold at once after it. False when no such
// event came within a minute, or when called inside a loop of the application.
bool HandleInjectedInputThrough(CXTestInput& input, const std::function<bool(NSEvent*)>& last);
#endif

// Whether an event of the mask that the server has sent to the application still waits to be
// handled: the application's connection is read up to now and its queue looked through, without
// running its loop. For a test that acts from a step while the application runs a loop of its own
// (a modal panel, a control tracking the mouse): once its press no longer waits, the application
// has taken it, whatever came after it.
bool IsWaiting(unsigned long long eventMask);

// The window's content as the screen shows it now (whatever the application has drawn so far).
bool CaptureContent(CXTestInput& input, NSWindow* window, SImage& image);

// The menu the application shows on the screen (a pop-up it tracks), nil when it shows none.
NSMenu* ShownMenu();
// The centre of the shown menu's item at index in root coordinates; false when it is not shown.
bool MenuItemToRoot(NSMenu* menu, int index, int& rootX, int& rootY);
// A user's click on the shown menu's item of a title, made one step per call (from a timer while
// the application tracks the menu): the pointer onto the item, the press, then the release. Step
// answers true once it released; false while the menu or the item is not drawn on the screen.
class CMenuItemClick
{
public:
    explicit CMenuItemClick(CXTestInput& input) : input(input) {}
    bool Step(NSMenu* menu, NSString* title);

private:
    CXTestInput& input;
    int step = 0;
};
// The items a picture of the menu's window (CaptureContent) shows highlighted: GNUstep draws a
// highlighted item white, the others grey.
std::vector<int> HighlightedMenuItems(const SImage& picture, NSMenu* menu);
// The same for a menu of another process: the rows its picture shows highlighted, its items (and
// separators) being rows of one height.
std::vector<int> HighlightedMenuRows(const SImage& picture, int rows);

// Tries the attempt from a timer of this thread every few milliseconds until it answers true, for
// a minute at most, also while the application runs a loop of its own (it tracks a menu until the
// user chooses): what a test does there, the user does while the application waits for them.
class CAttemptWhileBusy : private TestSupport::IObjCCallback<bool()>
{
public:
    explicit CAttemptWhileBusy(std::function<bool()> attempt);
    ~CAttemptWhileBusy();
    CAttemptWhileBusy(const CAttemptWhileBusy&) = delete;
    CAttemptWhileBusy& operator=(const CAttemptWhileBusy&) = delete;

    // Whether an attempt answered true.
    bool Succeeded() const { return succeeded; }

private:
    // Makes the attempt unless one has succeeded; whether one has.
    bool operator()() override;

    std::function<bool()> attempt;
    bool succeeded = false;
    XTestAttemptTarget* target;
    NSTimer* timer;
};

} // namespace XTest
