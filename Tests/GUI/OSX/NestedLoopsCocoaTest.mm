// The loops the toolkit runs while it waits for the user (menus, and the modal runs of windows,
// alerts and file panels), registered while they run, ended from inside by code that must not wait
// for the user (each returns as its cancel would, the one inside first, then the one around it),
// and announced once the last one has returned.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/FrameWindow.h"
#include "Zelvo/GUI/OSX/Menu.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace NestedLoopsCocoaTests {

namespace {

using namespace Zelvo::GUI;

// Ends the application's modal run, posted to the main thread by the watchdog.
class CStopModalRun : public Zelvo::Core::ICommand
{
public:
    void Execute() override { OSXGUIUtils::StopModalRun(); }
};

// Stops modal runs from its own thread once the time is up, until the test says the runs ended: a
// timer of the run loop would end the loop's waits by itself.
class CWatchdog
{
public:
    CWatchdog()
        : thread([this] {
              std::unique_lock<std::mutex> lock(mutex);
              auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(CocoaTest::DefaultTimeoutSeconds));
              while (!runsEnded.wait_until(lock, deadline, [this] { return ended; }))
              {
                  fired = true;
                  GetMainThreadInvoker().InvokeAsync(new CStopModalRun, true);
                  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
              }
          })
    {
    }
    ~CWatchdog() { End(); }
    CWatchdog(const CWatchdog&) = delete;
    CWatchdog& operator=(const CWatchdog&) = delete;

    void End()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
        }
        runsEnded.notify_one();
        if (thread.joinable())
            thread.join();
    }
    std::atomic<bool> fired{false};

private:
    std::mutex mutex;
    std::condition_variable runsEnded;
    bool ended = false;
    std::thread thread;
};

// Runs the window modally; true when the watchdog had to end the run.
bool RunModalWatched(CFrameWindow& window)
{
    CWatchdog watchdog;
    window.RunModal();
    watchdog.End();
    return watchdog.fired;
}

class NestedLoops : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        SetMessageBoxesRecordOnly(false);
        TakeShownMessageBoxes();
    }
    void TearDown() override
    {
        SetMessageBoxesRecordOnly(true);
        TakeShownMessageBoxes();
    }

    Zelvo::System::CAutoreleasePool pool;
};

enum EInner
{
    eWindow,
    eAlert,
    eOpenPanel,
    eMenu
};

class CCounter : public Zelvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

TEST_F(NestedLoops, EndingThemAllEndsTheLoopInsideAndThenTheRunAroundIt)
{
    const struct
    {
        EInner inner;
        const char* name;
    } cases[] = {{eWindow, "a window"}, {eAlert, "an alert"}, {eOpenPanel, "an open panel"}, {eMenu, "a menu"}};
    CCounter allEnded;
    GetNestedLoopsEndedEvent().AddListener(&allEnded);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("inside the window's run: ") + c.name);
        EXPECT_FALSE(IsInNestedLoop());
        allEnded.count = 0;
        CFrameWindow outer;
        outer.SetSize(Zelvo::Core::C2DPoint(240, 120));
        ASSERT_TRUE(outer.CreateWindow(nullptr));
        NSWindow* outerWindow = static_cast<NSWindow*>(outer.GetNativeHandle());

        bool innerStarted = false;
        bool innerReturned = false;
        bool panelAnswered = false;
        bool menuChose = false;
        bool panelLeftShown = false;
        // Only while the inner run's owner keeps it.
        NSWindow* innerWindow = nil;
        // Once the window runs modal, the inner run starts there, as a dialog opens another.
        CocoaTest::CTimedAction start(
            [&] {
                if (!outer.IsModal() || innerStarted)
                    return false;
                innerStarted = true;
                if (c.inner == eWindow)
                {
                    CFrameWindow inner;
                    inner.SetSize(Zelvo::Core::C2DPoint(120, 60));
                    if (inner.CreateWindow(nullptr))
                        inner.RunModal();
                }
                else if (c.inner == eAlert)
                    ShowInfoBox(nullptr, "Inside.", "Inner");
                else if (c.inner == eMenu)
                {
                    CPopupMenu menu;
                    menu.AddTextItem("Inner");
                    if (IWidget* content = outer.GetContentWidget())
                        menuChose = menu.TrackPopup(*content, content->GetScreenPosition()) >= 0;
                }
                else
                {
                    Dialogs::CFileOpenDialog panel;
                    char* path = nullptr;
                    panelAnswered = panel.DoModal(nullptr, &path);
                    delete[] path;
                    panelLeftShown = innerWindow != nil && [innerWindow isVisible];
                }
                innerReturned = true;
                return true;
            },
            0.0, 0.01);
        // Once the inner loop is up, everything ends from inside it.
        bool seenInside = false;
        CocoaTest::CTimedAction end(
            [&] {
                NSWindow* modal = [NSApp modalWindow];
                const bool innerUp =
                    c.inner == eMenu ? CPopupMenu::IsAnyTracking() : modal != nil && modal != outerWindow;
                if (!innerUp)
                    return false;
                if (c.inner != eMenu)
                    innerWindow = modal;
                seenInside = IsInNestedLoop() && allEnded.count == 0;
                EndAllNestedLoops();
                return true;
            },
            0.0, 0.01);
        const bool stopped = RunModalWatched(outer);

        EXPECT_TRUE(innerStarted);
        EXPECT_TRUE(innerReturned);
        EXPECT_TRUE(seenInside);
        EXPECT_FALSE(panelAnswered) << "an ended panel gives no path";
        EXPECT_FALSE(menuChose) << "an ended menu chooses nothing";
        EXPECT_FALSE(panelLeftShown) << "an ended panel closes as a cancelled one";
        EXPECT_FALSE(IsInNestedLoop());
        EXPECT_EQ(1, allEnded.count) << "announced once, when the window's run had returned too";
        EXPECT_FALSE(stopped) << "a run went on after it was ended";
        EXPECT_TRUE(outer.HasNative()) << "the window around is left to its owner";
        outer.DestroyNative();
    }
    GetNestedLoopsEndedEvent().RemoveListener(&allEnded);
}

// A modal run of its own, as code that knows nothing of the toolkit starts one: its answer, or
// NSRunStoppedResponse when stopped.
NSInteger RunForeignWindow(NSWindow*& shown)
{
    NSPanel* panel = [[NSPanel alloc] initWithContentRect:NSMakeRect(80, 80, 160, 60)
                                                styleMask:NSTitledWindowMask
                                                  backing:NSBackingStoreBuffered
                                                    defer:NO];
    shown = panel;
    const NSInteger answer = [NSApp runModalForWindow:panel];
    [panel orderOut:nil];
    shown = nil;
    [panel release];
    return answer;
}

// Runs that other code starts inside a modal run of ours (as GNUstep's save panel asks its own
// questions, or a host shows an alert) take the application's stop; ending our loops ends them and
// then ours, also where that code starts another run as soon as the first has returned, and where
// one of them runs inside another. None of them, nor ours, waits for the user (the watchdog).
TEST_F(NestedLoops, RunsThatOthersStartInsideOursEndWithOurs)
{
    enum EForeign
    {
        eWindowRun,
        eAlertPanel,
        eRunInsideRun
    };
    const struct
    {
        EForeign foreign;
        bool again; // another run of the same kind once the first has returned
        const char* name;
    } cases[] = {
        {eWindowRun, false, "a window's run"},
        {eAlertPanel, false, "an alert panel"},
        {eRunInsideRun, false, "a window's run inside another"},
        {eWindowRun, true, "a window's run, then another"},
        // GNUstep shows its alert panels in one window, kept for the next.
        {eAlertPanel, true, "an alert panel, then another"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFrameWindow outer;
        outer.SetSize(Zelvo::Core::C2DPoint(240, 120));
        ASSERT_TRUE(outer.CreateWindow(nullptr));
        NSWindow* first = nil;
        NSWindow* second = nil;
        std::vector<NSInteger> answers;
        const auto runOnce = [&](NSWindow*& shown) {
            if (c.foreign == eAlertPanel)
                return static_cast<NSInteger>(NSRunAlertPanel(@"Foreign", @"Asked by others.", @"Yes", @"No", nil));
            return RunForeignWindow(shown);
        };
        bool started = false;
        CocoaTest::CTimedAction start(
            [&] {
                if (!outer.IsModal() || started)
                    return false;
                started = true;
                answers.push_back(runOnce(first));
                if (c.again)
                    answers.push_back(runOnce(first));
                return true;
            },
            0.0, 0.01);
        // The second of two nested runs starts inside the first.
        std::unique_ptr<CocoaTest::CTimedAction> nested;
        if (c.foreign == eRunInsideRun)
            nested.reset(new CocoaTest::CTimedAction(
                [&] {
                    if (first == nil || [NSApp modalWindow] != first)
                        return false;
                    answers.push_back(RunForeignWindow(second));
                    return true;
                },
                0.0, 0.01));
        bool ended = false;
        CocoaTest::CTimedAction end(
            [&] {
                NSWindow* modal = [NSApp modalWindow];
                NSWindow* innermost = c.foreign == eRunInsideRun ? second : c.foreign == eWindowRun ? first : modal;
                if (modal == nil || modal == static_cast<NSWindow*>(outer.GetNativeHandle()) || modal != innermost)
                    return false;
                EndAllNestedLoops();
                ended = true;
                return true;
            },
            0.0, 0.01);
        const bool stopped = RunModalWatched(outer);

        EXPECT_TRUE(ended);
        EXPECT_FALSE(stopped) << "a run went on after it was ended";
        const size_t expected = c.foreign == eRunInsideRun ? 2 : c.again ? 2 : 1;
        ASSERT_EQ(expected, answers.size());
        for (const NSInteger answer : answers)
            EXPECT_EQ(c.foreign == eAlertPanel ? static_cast<NSInteger>(NSAlertErrorReturn) : static_cast<NSInteger>(NSRunStoppedResponse), answer) << "not ended as a cancel";
        EXPECT_FALSE(IsInNestedLoop());
        EXPECT_EQ(nil, [NSApp modalWindow]);
        outer.DestroyNative();
    }
}

// Code that goes on inside a run that was ended (the rest of a button's action, say) starts no loop
// there: a window it runs modally is never shown, a panel gives no path without being shown.
TEST_F(NestedLoops, NoLoopStartsInsideOneThatWasEnded)
{
    CFrameWindow outer;
    outer.SetSize(Zelvo::Core::C2DPoint(240, 120));
    ASSERT_TRUE(outer.CreateWindow(nullptr));
    CFrameWindow inner;
    inner.SetSize(Zelvo::Core::C2DPoint(120, 60));
    ASSERT_TRUE(inner.CreateWindow(nullptr));
    Dialogs::CFileOpenDialog panel;
    bool innerShown = true;
    bool panelShown = true;
    bool panelAnswered = true;
    CocoaTest::CTimedAction inside(
        [&] {
            if (!outer.IsModal())
                return false;
            EndAllNestedLoops();
            [static_cast<NSWindow*>(inner.GetNativeHandle()) orderOut:nil];
            inner.RunModal();
            innerShown = [static_cast<NSWindow*>(inner.GetNativeHandle()) isVisible] == YES;
            char* path = nullptr;
            panelAnswered = panel.DoModal(nullptr, &path);
            delete[] path;
            panelShown = false;
            NSArray* windows = [NSApp windows];
            for (NSUInteger i = 0; i < [windows count]; ++i)
                panelShown = panelShown || ([[windows objectAtIndex:i] isKindOfClass:[NSSavePanel class]] &&
                                            [[windows objectAtIndex:i] isVisible]);
            return true;
        },
        0.0, 0.01);
    EXPECT_FALSE(RunModalWatched(outer));
    EXPECT_FALSE(innerShown);
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(panelAnswered);
    EXPECT_FALSE(IsInNestedLoop());
    inner.DestroyNative();
    outer.DestroyNative();
}

// Code that waits for the main thread refuses loops while it waits: none starts, whichever kind,
// and each answers as its cancel would, at once; a refusal held on another thread counts alike.
TEST_F(NestedLoops, WhileARefusalLivesNoLoopStarts)
{
    CFrameWindow window;
    window.SetSize(Zelvo::Core::C2DPoint(240, 120));
    ASSERT_TRUE(window.CreateWindow(nullptr));
    for (const bool onAnotherThread : {false, true})
    {
        SCOPED_TRACE(onAnotherThread ? "refused on another thread" : "refused on the main thread");
        std::unique_ptr<CNestedLoopsRefusal> refusal;
        std::mutex mutex;
        std::condition_variable changed;
        bool refused = false;
        bool done = false;
        std::thread holder;
        if (onAnotherThread)
        {
            holder = std::thread([&] {
                CNestedLoopsRefusal held;
                std::unique_lock<std::mutex> lock(mutex);
                refused = true;
                changed.notify_all();
                changed.wait(lock, [&] { return done; });
            });
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return refused; });
        }
        else
            refusal.reset(new CNestedLoopsRefusal);
        CCounter allEnded;
        GetNestedLoopsEndedEvent().AddListener(&allEnded);
        CWatchdog watchdog;

        window.RunModal();
        EXPECT_FALSE(window.IsModal());
        ShowInfoBox(nullptr, "Refused.", "Box");
        const std::vector<CShownMessageBox> boxes = TakeShownMessageBoxes();
        ASSERT_EQ(1u, boxes.size()) << "a refused box is still recorded";
        Dialogs::CFileOpenDialog panel;
        char* path = nullptr;
        EXPECT_FALSE(panel.DoModal(nullptr, &path));
        EXPECT_EQ(nullptr, path);
        CPopupMenu menu;
        menu.AddTextItem("Refused");
        IWidget* content = window.GetContentWidget();
        ASSERT_NE(nullptr, content);
        EXPECT_EQ(-1, menu.TrackPopup(*content, content->GetScreenPosition()));

        watchdog.End();
        EXPECT_FALSE(watchdog.fired) << "a refused loop ran";
        EXPECT_FALSE(IsInNestedLoop());
        EXPECT_EQ(4, allEnded.count) << "each refused loop is announced as returned";
        GetNestedLoopsEndedEvent().RemoveListener(&allEnded);
        refusal.reset();
        if (holder.joinable())
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                done = true;
            }
            changed.notify_all();
            holder.join();
        }
    }
    // Without a refusal the loops run again.
    bool ran = false;
    CocoaTest::CTimedAction stop(
        [&] {
            if (!window.IsModal())
                return false;
            ran = IsInNestedLoop();
            EndAllNestedLoops();
            return true;
        },
        0.0, 0.01);
    EXPECT_FALSE(RunModalWatched(window));
    EXPECT_TRUE(ran);
    window.DestroyNative();
}

// What must outlive its owner until the loops using it have unwound runs once no loop is on the
// stack and what called the last one has returned too; without a loop, at the next turn of the
// run loop's default mode.
TEST_F(NestedLoops, WorkPutOffRunsOnceTheLoopsAndTheirCallersHaveReturned)
{
    struct CNoting : Zelvo::Core::ICommand
    {
        CNoting(std::vector<std::string>& log, const char* text) : log(log), text(text) {}
        void Execute() override { log.push_back(text + std::string(IsInNestedLoop() ? " inside a loop" : "")); }
        std::vector<std::string>& log;
        const char* text;
    };
    std::vector<std::string> log;
    RunAfterNestedLoops(new CNoting(log, "at the top level"));
    EXPECT_TRUE(log.empty()) << "not inside the call";
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return !log.empty(); }));

    log.clear();
    CFrameWindow outer;
    outer.SetSize(Zelvo::Core::C2DPoint(240, 120));
    ASSERT_TRUE(outer.CreateWindow(nullptr));
    CocoaTest::CTimedAction inside(
        [&] {
            if (!outer.IsModal())
                return false;
            RunAfterNestedLoops(new CNoting(log, "put off"));
            EndAllNestedLoops();
            return true;
        },
        0.0, 0.01);
    EXPECT_FALSE(RunModalWatched(outer));
    log.push_back("the caller of the loop");
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return log.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"the caller of the loop", "put off"}), log);
    outer.DestroyNative();
}

} // namespace

} // namespace NestedLoopsCocoaTests
