#pragma once

// The Cocoa side of real input in tests (XTestInput.h): where a view's pixels lie on the screen,
// an application that follows its key window as a launched one does, and the wait until the
// application in this process has handled the input injected through the X server.
//
// HandleInjectedInput is how a test knows that its input arrived, without waiting for a time: the
// server has processed every injected event (its reply to a request that follows them came back),
// the application's own connection has received every event the server made of them (a round
// trip on that connection: the server sends a client's events before its later replies), and
// every event the application made of those has been sent to its window, with the work they
// posted. Each handled event is followed by the caller's step (a host granting the values the
// editor asked for). Main thread only.

#include "Support/XTestInput.h"

#include <functional>

#ifdef __OBJC__
@class NSView;
@class NSWindow;
#else
typedef struct objc_object NSView;
typedef struct objc_object NSWindow;
#endif

namespace XTest {

// The shared application finishes launching (its key window then gets the keyboard), without
// taking the program's arguments for documents to open.
void FinishLaunching();

// The pixel at x, y of the view (from its top left) in root coordinates.
bool ViewToRoot(NSView* view, int x, int y, int& rootX, int& rootY);

// Handles what was injected through input (see above); false when the application was still
// busy with it after a minute.
bool HandleInjectedInput(CXTestInput& input, const std::function<void()>& afterEachEvent = std::function<void()>());

// The window's content as the screen shows it, once the window drew what it was asked to.
bool CaptureContent(CXTestInput& input, NSWindow* window, SImage& image);

} // namespace XTest
