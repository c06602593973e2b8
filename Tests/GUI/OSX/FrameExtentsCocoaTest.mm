// The widths of a window's frame, kept while the window manager has let the window go: this test
// plays the window manager's part on the window's properties (WM_STATE, _NET_FRAME_EXTENTS) and
// tells the window of each change as GNUstep does, by one of its notifications.

#include "Support/CocoaTestSupport.h"
#include "Support/XTestInput.h"
#include "Zelvo/GUI/OSX/FrameExtents.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#import <AppKit/AppKit.h>

#include <array>

namespace FrameExtentsCocoaTests {

namespace {

using namespace Zelvo::GUI;
using Extents = std::array<long, 4>;

const long kNormal = 1;
const long kWithdrawn = 0;
const long kNoState = -1;
const Extents kFramed = {3, 3, 24, 3};
const Extents kNone = {0, 0, 0, 0};

// What the window's _NET_FRAME_EXTENTS hold now; false when it has none.
bool ExtentsOf(unsigned long window, Extents& extents)
{
    return OSXGUIUtils::GetFrameExtents(OSXGUIUtils::GetXDisplay(), window, extents.data());
}

TEST(FrameExtents, AWindowLetGoIsToldTheWidthsItWasFramedWithAndNoneThatAreStale)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    XTest::CXTestInput manager;
    ASSERT_TRUE(manager.IsAvailable());
    const struct
    {
        const char* name;
        bool widthsTakenAway;    // framed again, but no widths said (the property removed)
        long letGoState;         // what WM_STATE says once the window is let go
        bool widthsSaidWhenGone; // the window manager says widths of 0 as it lets the window go
        bool toldAgain;          // the widths it was framed with are on the window after
    } cases[] = {
        {"WM_STATE removed", false, kNoState, true, true},
        {"WM_STATE left Withdrawn", false, kWithdrawn, true, true},
        {"framed last without widths", true, kNoState, true, false},
        {"no widths said as it is let go", false, kWithdrawn, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        NSWindow* window = [[[NSWindow alloc] initWithContentRect:NSMakeRect(100, 100, 200, 100)
                                                        styleMask:NSTitledWindowMask
                                                          backing:NSBackingStoreBuffered
                                                            defer:NO] autorelease];
        [window setReleasedWhenClosed:NO];
        [window orderFront:nil];
        const unsigned long xWindow = OSXGUIUtils::GetXWindow(window);
        ASSERT_NE(0UL, xWindow);
        KeepFrameExtentsWhileHidden(window);
        const auto notify = [&] {
            [[NSNotificationCenter defaultCenter] postNotificationName:NSWindowDidMoveNotification object:window];
        };

        // Framed.
        manager.SetWindowManagerState(xWindow, kNormal);
        OSXGUIUtils::SetFrameExtents(OSXGUIUtils::GetXDisplay(), xWindow, kFramed.data());
        notify();
        if (c.widthsTakenAway)
        {
            manager.DeleteProperty(xWindow, "_NET_FRAME_EXTENTS");
            notify();
        }

        // Hidden and let go.
        [window orderOut:nil];
        manager.SetWindowManagerState(xWindow, c.letGoState);
        if (c.widthsSaidWhenGone)
            OSXGUIUtils::SetFrameExtents(OSXGUIUtils::GetXDisplay(), xWindow, kNone.data());
        else
            manager.DeleteProperty(xWindow, "_NET_FRAME_EXTENTS");
        notify();

        Extents now = {-1, -1, -1, -1};
        const bool has = ExtentsOf(xWindow, now);
        if (c.toldAgain)
            EXPECT_TRUE(has && now == kFramed) << now[0] << " " << now[1] << " " << now[2] << " " << now[3];
        else if (c.widthsSaidWhenGone)
            EXPECT_TRUE(has && now == kNone) << "stale widths told: " << now[2];
        else
            EXPECT_FALSE(has) << "widths told where the window manager said none";
        [window close];
    }
}

} // namespace

} // namespace FrameExtentsCocoaTests
