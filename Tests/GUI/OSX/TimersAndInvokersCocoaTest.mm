// Run-loop timers and the thread invoker on the main run loop.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/OSX/FrameWindow.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/GUI/OSX/OSXTimerProvider.h"

#include <atomic>
#include <string>
#include <thread>

namespace TimersAndInvokersCocoaTests {

namespace {

using namespace Zelvo::GUI;
using CocoaTest::RunUntil;
using Zelvo::Core::ICommand;

class CCountingCommand : public ICommand
{
public:
    explicit CCountingCommand(int* deletions = nullptr) : deletions(deletions) {}
    ~CCountingCommand() override
    {
        if (deletions != nullptr)
            ++*deletions;
    }
    void Execute() override
    {
        ++count;
        ranOnMainThread = [NSThread isMainThread];
    }

    std::atomic<int> count{0};
    std::atomic<bool> ranOnMainThread{false};
    int* const deletions;
};

class TimerProvider : public ::testing::Test
{
protected:
    Zelvo::System::CAutoreleasePool pool;
};

TEST_F(TimerProvider, PeriodsBecomeIntervalsInSeconds)
{
    COSXTimerProvider provider;
    CCountingCommand command;
    provider.AddTimer(50, &command);
    EXPECT_DOUBLE_EQ(0.05, provider.GetTimerInterval(&command));
    provider.AddTimer(20, &command); // registered again: one timer, the new period
    EXPECT_DOUBLE_EQ(0.02, provider.GetTimerInterval(&command));
    ASSERT_TRUE(RunUntil([&] { return command.count >= 3; }));

    provider.AddTimer(10, nullptr); // ignored
    ICommand* removed = &command;
    provider.RemoveTimer(removed, false);
    EXPECT_EQ(&command, removed);
    EXPECT_EQ(-1.0, provider.GetTimerInterval(&command));
}

TEST_F(TimerProvider, ACommandCanRemoveAndDeleteItselfInItsTick)
{
    COSXTimerProvider provider;
    int deletions = 0;
    struct CSelfRemoving : CCountingCommand
    {
        CSelfRemoving(COSXTimerProvider& provider, int* deletions) : CCountingCommand(deletions), provider(provider) {}
        void Execute() override
        {
            ICommand* self = this;
            provider.RemoveTimer(self, true); // deletes this: touch nothing afterwards
        }
        COSXTimerProvider& provider;
    };
    provider.AddTimer(10, new CSelfRemoving(provider, &deletions));
    CCountingCommand witness;
    provider.AddTimer(10, &witness);
    ASSERT_TRUE(RunUntil([&] { return deletions == 1 && witness.count >= 5; }));
    EXPECT_EQ(1, deletions);
}

TEST_F(TimerProvider, APeriodOfZeroOrBelowFiresOnce)
{
    COSXTimerProvider provider;
    CCountingCommand once;
    CCountingCommand negative;
    CCountingCommand witness;
    provider.AddTimer(0, &once);
    provider.AddTimer(-5, &negative);
    provider.AddTimer(10, &witness);
    ASSERT_TRUE(RunUntil([&] { return witness.count >= 10; }));
    EXPECT_EQ(1, once.count);
    EXPECT_EQ(1, negative.count);
}

TEST_F(TimerProvider, DestroyingTheProviderStopsEveryTimerAndKeepsTheCommands)
{
    int deletions = 0;
    CCountingCommand first(&deletions);
    CCountingCommand second(&deletions);
    {
        COSXTimerProvider provider;
        provider.AddTimer(10, &first);
        provider.AddTimer(10, &second);
    }
    COSXTimerProvider other;
    CCountingCommand witness;
    other.AddTimer(10, &witness);
    ASSERT_TRUE(RunUntil([&] { return witness.count >= 5; }));
    EXPECT_EQ(0, first.count);
    EXPECT_EQ(0, second.count);
    EXPECT_EQ(0, deletions);
}

TEST_F(TimerProvider, RemovingACommandThatWasNeverAddedStillDeletesIt)
{
    COSXTimerProvider provider;
    int deletions = 0;
    ICommand* command = new CCountingCommand(&deletions);
    provider.RemoveTimer(command, true);
    EXPECT_EQ(nullptr, command);
    EXPECT_EQ(1, deletions);
}

TEST_F(TimerProvider, DefaultModeTimersDoNotFireInOtherModes)
{
    COSXTimerProvider provider;
    CCountingCommand command;
    provider.AddTimer(10, &command);
    // The modal-panel mode runs as many ticks of the same period as would fire the timer twenty
    // times: the provider's timer stays silent there.
    ASSERT_TRUE(CocoaTest::RunTicks(20, 0.01, NSModalPanelRunLoopMode));
    EXPECT_EQ(0, command.count);
    ASSERT_TRUE(RunUntil([&] { return command.count >= 1; }));
}

class ThreadInvoker : public ::testing::Test
{
protected:
    Zelvo::System::CAutoreleasePool pool;
};

TEST_F(ThreadInvoker, AnInvokerMadeOnTheMainThreadReadiesFoundationForOtherThreads)
{
    COSXThreadInvoker invoker([NSThread mainThread]);
    EXPECT_TRUE([NSThread isMultiThreaded]);
}

TEST_F(ThreadInvoker, AnAsynchronousPostFromAnotherThreadRunsOnTheMainThread)
{
    COSXThreadInvoker invoker([NSThread mainThread]);
    int deletions = 0;
    auto* command = new CCountingCommand(&deletions);
    bool posted = false;
    std::thread poster([&] { posted = invoker.InvokeAsync(command, true); });
    poster.join();
    EXPECT_TRUE(posted);
    ASSERT_TRUE(RunUntil([&] { return deletions == 1; }));
    EXPECT_EQ(0, invoker.GetPendingCount());
}

// The first post of the process, from a thread Foundation did not start, while the main thread
// runs its loop for the first time.
TEST_F(ThreadInvoker, ASynchronousPostFromAnotherThreadReturnsAfterItRan)
{
    COSXThreadInvoker invoker([NSThread mainThread]);
    CCountingCommand command;
    std::atomic<bool> returned(false);
    std::thread poster([&] {
        invoker.InvokeSync(&command, false);
        returned = true;
    });
    ASSERT_TRUE(RunUntil([&] { return returned.load(); }));
    poster.join();
    EXPECT_EQ(1, command.count);
    EXPECT_TRUE(command.ranOnMainThread);
}

TEST_F(ThreadInvoker, ASynchronousPostOnTheTargetThreadRunsAtOnce)
{
    COSXThreadInvoker invoker([NSThread mainThread]);
    CCountingCommand command;
    EXPECT_TRUE(invoker.InvokeSync(&command, false));
    EXPECT_EQ(1, command.count);
}

TEST_F(ThreadInvoker, WithoutAThreadAPostFailsAndDeletesAnOwnedCommand)
{
    COSXThreadInvoker invoker(nullptr);
    int deletions = 0;
    EXPECT_FALSE(invoker.InvokeAsync(new CCountingCommand(&deletions), true));
    EXPECT_EQ(1, deletions);
    CCountingCommand kept(&deletions);
    EXPECT_FALSE(invoker.InvokeSync(&kept, false));
    EXPECT_EQ(1, deletions);

    invoker.SetThread([NSThread mainThread]);
    EXPECT_TRUE(invoker.InvokeAsync(&kept, false));
    invoker.SetThread(nullptr);
    EXPECT_FALSE(invoker.InvokeAsync(&kept, false));
    ASSERT_TRUE(RunUntil([&] { return kept.count == 1; }));
}

TEST_F(ThreadInvoker, CancelledPostsNeverRunAndOwnedOnesAreDeletedOnce)
{
    int deletions = 0;
    CCountingCommand borrowed;
    auto* owned = new CCountingCommand(&deletions);
    {
        COSXThreadInvoker invoker([NSThread mainThread]);
        EXPECT_TRUE(invoker.InvokeAsync(owned, true));
        EXPECT_TRUE(invoker.InvokeAsync(&borrowed, false));
        EXPECT_EQ(2, invoker.GetPendingCount());
    }
    EXPECT_EQ(1, deletions);
    // The queued callbacks still arrive and find nothing to run.
    COSXThreadInvoker later([NSThread mainThread]);
    CCountingCommand witness;
    later.InvokeAsync(&witness, false);
    ASSERT_TRUE(RunUntil([&] { return witness.count == 1; }));
    EXPECT_EQ(0, borrowed.count);
    EXPECT_EQ(1, deletions);
}

// A modal run turns the run loop in a mode of its own (menus and controls tracking the mouse in
// another): an invoker's posts run inside it, a top-level invoker's only once it has ended, posted
// from this thread or another.
class TopLevelThreadInvoker : public ThreadInvoker
{
protected:
    // A program of its own, whose application starts before any thread has posted: starting it
    // once other threads have used Foundation is not what a host does (see the host-call tests).
    static void SetUpTestSuite() { CocoaTest::StartApplication(); }
};

TEST_F(TopLevelThreadInvoker, PostsWaitUntilTheModalRunHasEnded)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    COSXThreadInvoker everywhere([NSThread mainThread]);
    COSXThreadInvoker topLevel([NSThread mainThread], true);
    CFrameWindow window;
    window.SetPosition(Zelvo::Core::C2DPoint(60, 60));
    window.SetSize(Zelvo::Core::C2DPoint(200, 120));
    ASSERT_TRUE(window.CreateWindow(nullptr));
    for (bool fromAnotherThread : {false, true})
    {
        SCOPED_TRACE(fromAnotherThread ? "posted from another thread" : "posted on the main thread");
        CCountingCommand anywhere;
        CCountingCommand waiting;
        std::thread poster;
        int turnsAfter = 0;
        bool waitedInside = false;
        // Inside the run: the posts; once the first ran, ten more turns of the run; then its end.
        CocoaTest::CTimedAction inside(
            [&] {
                if (!window.IsModal())
                    return false;
                if (!poster.joinable())
                {
                    const auto post = [&] {
                        everywhere.InvokeAsync(&anywhere, false);
                        topLevel.InvokeAsync(&waiting, false);
                    };
                    if (fromAnotherThread)
                        poster = std::thread(post);
                    else
                    {
                        post();
                        poster = std::thread([] {});
                    }
                    return false;
                }
                if (anywhere.count == 0 || ++turnsAfter < 10)
                    return false;
                waitedInside = waiting.count == 0;
                OSXGUIUtils::StopModalRun();
                return true;
            },
            0.01, 0.01);
        window.RunModal();
        poster.join();
        EXPECT_TRUE(inside.Fired()) << "the post that runs anywhere did not run inside";
        EXPECT_TRUE(waitedInside);
        ASSERT_TRUE(RunUntil([&] { return waiting.count == 1; }));
    }
}

TEST_F(ThreadInvoker, TheMainThreadInvokerRunsOnTheMainThread)
{
    CCountingCommand command;
    std::thread poster([&] { GetMainThreadInvoker().InvokeAsync(&command, false); });
    poster.join();
    ASSERT_TRUE(RunUntil([&] { return command.count == 1; }));
    EXPECT_TRUE(command.ranOnMainThread);
}

} // namespace

} // namespace TimersAndInvokersCocoaTests
