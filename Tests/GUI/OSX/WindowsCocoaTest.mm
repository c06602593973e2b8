// Toolkit windows on the test display: creation (levels, panels, hidden windows), Escape, the
// modal run, the content widget and the frame window.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/OSX/CustomWidget.h"
#include "Zelvo/GUI/OSX/FrameWindow.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A window superclass that records the keys Cocoa's own handling receives.
@interface ZelvoKeyRecordingWindow : NSWindow
{
@public
    int keyDowns;
}
@end

@implementation ZelvoKeyRecordingWindow
- (void)keyDown:(NSEvent*)event
{
    (void)event;
    ++keyDowns;
}
@end

namespace WindowsCocoaTests {

namespace {

using namespace Zelvo::GUI;
using Zelvo::Core::C2DPoint;

// Ends the application's modal run, posted to the main thread by a watchdog.
class CStopModalRun : public Zelvo::Core::ICommand
{
public:
    void Execute() override { OSXGUIUtils::StopModalRun(); }
};

class CTestWindow : public CWindow
{
public:
    bool panel = false;

protected:
    bool DoCreateWindow(void* parent) override
    {
        if (panel)
            return CreatePanel(parent);
        return CreateNativeWindow(parent, [ZelvoKeyRecordingWindow class], "CTestWindow",
                                  NSTitledWindowMask | NSClosableWindowMask);
    }
};

class CCallCommand : public virtual Zelvo::Core::ICommand
{
public:
    explicit CCallCommand(std::function<void()> call) : call(std::move(call)) {}
    void Execute() override { call(); }

private:
    std::function<void()> call;
};

NSWindow* Native(IWindow& window)
{
    return static_cast<NSWindow*>(window.GetNativeHandle());
}

class Windows : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CocoaTest::StartApplication()) << "no display"; }

    static void Place(IWindow& window, int width, int height)
    {
        window.SetPosition(C2DPoint(60, 60));
        window.SetSize(C2DPoint(width, height));
    }
};

TEST_F(Windows, AParentOfAHigherLevelPassesItOn)
{
    for (const NSInteger parentLevel : {NSFloatingWindowLevel, NSNormalWindowLevel})
    {
        CFrameWindow parent;
        Place(parent, 200, 100);
        ASSERT_TRUE(parent.CreateWindow(nullptr));
        [Native(parent) setLevel:parentLevel];
        CFrameWindow child;
        Place(child, 100, 50);
        ASSERT_TRUE(child.CreateInWindow(parent));
        EXPECT_EQ(parentLevel, [Native(child) level]);
        EXPECT_EQ(Native(parent), [Native(child) parentWindow]);
        EXPECT_EQ(Native(parent), child.GetNativeWindow());
    }
    CFrameWindow child;
    Place(child, 100, 50);
    ASSERT_TRUE(child.CreateWindow(nullptr));
    [Native(child) setLevel:NSFloatingWindowLevel];
    CFrameWindow lowParent;
    Place(lowParent, 100, 50);
    ASSERT_TRUE(lowParent.CreateWindow(nullptr));
    child.DestroyNative();
    ASSERT_TRUE(child.CreateInWindow(lowParent));
    EXPECT_EQ(NSNormalWindowLevel, [Native(child) level]) << "a window keeps its own level over a lower parent";
}

TEST_F(Windows, AFrameWindowIsTitledAndClosableAndAPanelHasNoExtraButtonsNorParent)
{
    CFrameWindow frame;
    Place(frame, 200, 100);
    frame.SetTitle("Frame");
    ASSERT_TRUE(frame.CreateWindow(nullptr));
    EXPECT_EQ(NSTitledWindowMask | NSClosableWindowMask, [Native(frame) styleMask]);
    EXPECT_EQ(nil, [Native(frame) parentWindow]);
    EXPECT_STREQ("Frame", [[Native(frame) title] UTF8String]);
    EXPECT_TRUE([Native(frame) isVisible]);

    CTestWindow panel;
    panel.panel = true;
    Place(panel, 120, 80);
    ASSERT_TRUE(panel.CreateInWindow(frame));
    NSWindow* native = Native(panel);
    EXPECT_TRUE([native isKindOfClass:[NSPanel class]]);
    EXPECT_EQ(nil, [native parentWindow]);
    for (NSWindowButton kind : {NSWindowZoomButton, NSWindowMiniaturizeButton})
    {
        NSButton* button = [native standardWindowButton:kind];
        EXPECT_TRUE(button == nil || [button isHidden]) << kind;
    }
}

TEST_F(Windows, EscapeClosesOnlyWhenAskedAndOtherKeysReachTheWindow)
{
    const unichar escape = 0x1B;
    for (const bool closeOnEscape : {false, true})
    {
        CTestWindow window;
        Place(window, 200, 100);
        window.SetCloseOnEscape(closeOnEscape);
        ASSERT_TRUE(window.CreateWindow(nullptr));
        auto* native = static_cast<ZelvoKeyRecordingWindow*>(Native(window));
        [native retain];
        [native keyDown:CocoaTest::KeyEvent(NSKeyDown, @"a", @"a")];
        EXPECT_EQ(1, native->keyDowns);
        [native keyDown:CocoaTest::KeyEvent(NSKeyDown, CocoaTest::Characters(escape), CocoaTest::Characters(escape))];
        EXPECT_EQ(closeOnEscape, !window.HasNative()) << closeOnEscape;
        EXPECT_EQ(closeOnEscape ? 1 : 2, native->keyDowns) << "Escape goes to Cocoa only when it does not close";
        [native release];
    }
}

TEST_F(Windows, ClosingTheWindowOrStoppingTheRunEndsItsModalRun)
{
    // Each way ends the run from a timer once the run is going. The timer is due when the run loop
    // first turns, and no other timer or input follows (stopping the run makes no X traffic): the
    // end alone must end the run.
    const struct
    {
        const char* name;
        bool closeWindow;
    } cases[] = {{"closing the window", true}, {"stopping the run", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFrameWindow window;
        Place(window, 200, 100);
        ASSERT_TRUE(window.CreateWindow(nullptr));
        CocoaTest::CTimedAction end(
            [&] {
                if (!window.IsModal())
                    return false;
                if (c.closeWindow)
                    window.DestroyNative();
                else
                    OSXGUIUtils::StopModalRun();
                return true;
            },
            0.0, 0.01);
        // The watchdog is a thread: a timer of its own would end the run loop's wait by itself.
        std::mutex mutex;
        std::condition_variable runEnded;
        bool ended = false;
        std::atomic<bool> watchdogFired(false);
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!runEnded.wait_for(lock, std::chrono::duration<double>(CocoaTest::DefaultTimeoutSeconds),
                                   [&] { return ended; }))
            {
                watchdogFired = true;
                GetMainThreadInvoker().InvokeAsync(new CStopModalRun, true);
            }
        });
        window.RunModal();
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
        }
        runEnded.notify_one();
        watchdog.join();
        EXPECT_TRUE(end.Fired()) << "the window never ran modal";
        EXPECT_FALSE(window.IsModal());
        EXPECT_EQ(!c.closeWindow, window.HasNative());
        EXPECT_FALSE(watchdogFired) << "the modal run went on after it was ended";
    }

    CFrameWindow none;
    none.RunModal(); // no window: returns at once
    EXPECT_FALSE(none.IsModal());
}

TEST_F(Windows, TheContentAreaTakesTheContentWidgetsSizeAndFollowsIt)
{
    CFrameWindow window;
    Place(window, 100, 100);
    ASSERT_TRUE(window.CreateWindow(nullptr));
    ASSERT_NE(nullptr, window.GetContentWidget()) << "the window's own content view";
    CCustomWidget content;
    content.SetSize(C2DPoint(300, 200));
    ASSERT_TRUE(content.CreateInWindow(window));
    EXPECT_EQ(&content, window.GetContentWidget());
    EXPECT_EQ(C2DPoint(300, 200), window.GetClientSize());

    const int top = window.GetPosition().y;
    int sizeEvents = 0;
    CCallCommand count([&] { ++sizeEvents; });
    window.GetSizeChangedEvent().AddListener(&count);
    content.SetSize(C2DPoint(360, 260));
    EXPECT_EQ(C2DPoint(360, 260), window.GetClientSize());
    EXPECT_EQ(top, window.GetPosition().y) << "the top edge stays";
    EXPECT_LT(0, sizeEvents);
    window.GetSizeChangedEvent().RemoveListener(&count);
}

TEST_F(Windows, AWindowCreatedHiddenIsOrderedOut)
{
    CFrameWindow window;
    Place(window, 0, 0);
    window.SetVisible(false);
    ASSERT_TRUE(window.CreateWindow(nullptr));
    EXPECT_FALSE([Native(window) isVisible]);
    EXPECT_EQ(C2DPoint(1, 1), C2DPoint([Native(window) frame].size.width, [Native(window) frame].size.height))
        << "X11 has no empty window";
}

TEST_F(Windows, ClosingByTheUserForgetsTheWindowAndFiresItsEvent)
{
    CFrameWindow window;
    Place(window, 200, 100);
    ASSERT_TRUE(window.CreateWindow(nullptr));
    int destroyed = 0;
    CCallCommand count([&] { ++destroyed; });
    window.GetNativeDestroyedEvent().AddListener(&count);
    {
        Zelvo::System::CAutoreleasePool pool;
        [Native(window) performClose:nil];
    }
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return !window.HasNative(); }));
    EXPECT_EQ(1, destroyed);
    window.GetNativeDestroyedEvent().RemoveListener(&count);
}

} // namespace

} // namespace WindowsCocoaTests
