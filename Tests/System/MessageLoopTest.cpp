#include "Zelvo/System/MessageLoop.h"

#include "Zelvo/Core/SingletonInstance.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace MessageLoopTests {

using Zelvo::Core::ICommand;
using Zelvo::Core::TCommand;
using Zelvo::Core::TSingletonInstance;
using Zelvo::System::CCriticalSection;
using Zelvo::System::CEvent;
using Zelvo::System::CMessageLoop;
using Zelvo::System::CMessageLoopThread;
using Zelvo::System::TAsyncCommand;
using namespace ZelvoTest;

namespace {

// A log written from the loop thread and read by the test thread.
class CLog
{
public:
    void Add(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(mutex);
        log += text;
    }
    std::string Get()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return log;
    }

private:
    std::mutex mutex;
    std::string log;
};

// Ends the process when a test deadlocks, instead of hanging the whole run.
class CWatchdog
{
public:
    explicit CWatchdog(int seconds)
        : thread([this, seconds] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!finishedChanged.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished; }))
              {
                  std::fprintf(stderr, "deadlock: the test did not finish within %d s\n", seconds);
                  std::_Exit(1);
              }
          })
    {
    }
    ~CWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        finishedChanged.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::thread thread;
};

TEST(MessageLoopTest, RunsAsynchronousPostsInOrderAndDeletesOwnedOnes)
{
    CMessageLoopThread loop;
    CLog log;
    bool deleted = false;
    loop.InvokeAsync(new CFunctionCommand([&] { log.Add("a"); }, &deleted), true);
    CFunctionCommand kept([&] { log.Add("b"); });
    loop.InvokeAsync(&kept, false);
    EXPECT_TRUE(loop.InvokeSync(new CFunctionCommand([&] { log.Add("s"); }), true));
    // The synchronous post may overtake what is still queued; both asynchronous posts run, in order.
    ASSERT_TRUE(WaitUntil([&] { return log.Get().size() == 3; }));
    const std::string result = log.Get();
    EXPECT_LT(result.find('a'), result.find('b'));
    EXPECT_TRUE(loop.InvokeSync(new CFunctionCommand, true));
    EXPECT_TRUE(deleted);
}

TEST(MessageLoopTest, SynchronousPostFromAnotherThreadOvertakesQueuedAsynchronousPosts)
{
    CMessageLoopThread loop;
    std::string order;
    // The caller has to queue its command while the running one holds the loop; on a busy machine
    // it may not get there in time, and the round is tried again with more time.
    for (int callerTime : {50, 250, 1000})
    {
        CLog log;
        CEvent entered(false);
        CEvent release(false);
        loop.InvokeAsync(new CFunctionCommand([&] {
                             entered.Set();
                             release.Wait(-1);
                         }),
                         true);
        entered.Wait(-1);
        loop.InvokeAsync(new CFunctionCommand([&] { log.Add("a"); }), true);
        loop.InvokeAsync(new CFunctionCommand([&] { log.Add("b"); }), true);

        std::atomic<bool> result{false};
        std::thread caller([&] { result = loop.InvokeSync(new CFunctionCommand([&] { log.Add("S"); }), true); });
        SleepMs(callerTime);
        release.Set();
        caller.join();
        EXPECT_TRUE(result);
        ASSERT_TRUE(WaitUntil([&] { return log.Get().size() == 3; }));
        order = log.Get();
        if (order == "Sab")
            break;
    }
    EXPECT_EQ("Sab", order);
}

TEST(MessageLoopTest, SynchronousPostOnTheLoopThreadRunsAtOnce)
{
    CMessageLoopThread loop;
    CLog log;
    loop.InvokeSync(new CFunctionCommand([&] {
                        loop.InvokeAsync(new CFunctionCommand([&] { log.Add("queued;"); }), true);
                        EXPECT_TRUE(loop.InvokeSync(new CFunctionCommand([&] { log.Add("inline;"); }), true));
                        log.Add("after;");
                    }),
                    true);
    ASSERT_TRUE(WaitUntil([&] { return log.Get().size() == 20; }));
    EXPECT_EQ("inline;after;queued;", log.Get());
}

TEST(MessageLoopTest, StoppedLoopKeepsPostsForItsNextStart)
{
    CMessageLoop loop;
    CLog log;
    loop.InvokeAsync(new CFunctionCommand([&] { log.Add("1"); }), true);
    ASSERT_TRUE(loop.Start());
    EXPECT_TRUE(loop.IsActive());
    ASSERT_TRUE(WaitUntil([&] { return log.Get() == "1"; }));
    loop.Stop();
    EXPECT_FALSE(loop.IsActive());

    loop.InvokeAsync(new CFunctionCommand([&] { log.Add("2"); }), true);
    SleepMs(10);
    EXPECT_EQ("1", log.Get());
    ASSERT_TRUE(loop.Start());
    EXPECT_TRUE(WaitUntil([&] { return log.Get() == "12"; }));
}

TEST(MessageLoopTest, LoopStoppedFromItsOwnThreadEndsAndIsJoinedLater)
{
    CMessageLoop loop;
    loop.Start();
    loop.InvokeAsync(new CFunctionCommand([&] { loop.Stop(); }), true);
    EXPECT_TRUE(WaitUntil([&] { return !loop.IsActive(); }));
}

// A command of the loop stops it as the last thing it runs, and Start comes at once after: from
// the test's thread while the loop winds down, or from the same command. Each round the loop runs
// afterwards: a post made after the Start runs (a loop left stopped would keep it for ever).
TEST(MessageLoopTest, StartRightAfterAStopFromTheLoopsOwnThreadGivesARunningLoop)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    for (const bool startOnTheLoop : {false, true})
    {
        SCOPED_TRACE(startOnTheLoop ? "started by the command" : "started by another thread");
        for (int round = 0; round < 300; ++round)
        {
            std::atomic<bool> started{false};
            loop.InvokeSync(new CFunctionCommand([&] {
                                loop.Stop();
                                if (startOnTheLoop)
                                    started = loop.Start();
                            }),
                            true);
            if (!startOnTheLoop)
                started = loop.Start();
            ASSERT_TRUE(started);
            std::atomic<bool> ran{false};
            loop.InvokeAsync(new CFunctionCommand([&] { ran = true; }), true);
            ASSERT_TRUE(WaitUntil([&] { return ran.load(); })) << "round " << round << ": the loop stayed stopped";
            EXPECT_TRUE(loop.IsActive());
        }
    }
    // And it still stops.
    loop.Stop();
    EXPECT_FALSE(loop.IsActive());
}

TEST(MessageLoopTest, ClearReleasesSynchronousCallersWithFalse)
{
    CWatchdog watchdog(20);
    CMessageLoop loop;
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> result{true};
    bool deleted = false;
    std::thread caller([&] {
        result = loop.InvokeSync(new CFunctionCommand([&] { ran = true; }, &deleted), true);
        returned = true;
    });
    // The loop never runs: the caller stays blocked until a Clear discards its command.
    ASSERT_TRUE(WaitUntil([&] {
        loop.Clear();
        return returned.load();
    }));
    caller.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(deleted);
}

TEST(MessageLoopTest, DestructionDeletesQueuedOwnedCommandsWithoutRunningThem)
{
    bool deleted = false;
    bool ran = false;
    CFunctionCommand borrowed([&] { ran = true; });
    {
        CMessageLoop loop;
        loop.InvokeAsync(new CFunctionCommand([&] { ran = true; }, &deleted), true);
        loop.InvokeAsync(&borrowed, false);
    }
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(ran);
}

TEST(MessageLoopTest, TimerTicksOncePerPeriod)
{
    CMessageLoopThread loop;
    CCountingCommand timer;
    const auto start = std::chrono::steady_clock::now();
    loop.AddTimer(20, &timer);
    ASSERT_TRUE(WaitUntil([&] { return timer.count >= 3; }));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ICommand* removed = &timer;
    loop.RemoveTimer(removed, false);
    EXPECT_GE(elapsed, std::chrono::milliseconds(60));
    const int ticks = timer.count;
    SleepMs(50);
    EXPECT_EQ(ticks, timer.count);
}

TEST(MessageLoopTest, AddingARegisteredTimerAgainRestartsItAndDropsItsPendingTick)
{
    CMessageLoopThread loop;
    std::atomic<int> firstTicks{0};
    std::atomic<int> secondTicks{0};
    CFunctionCommand* first = nullptr;
    CFunctionCommand* second = nullptr;
    // Whichever runs first pushes the other one's next tick a second away.
    first = new CFunctionCommand([&] {
        ++firstTicks;
        loop.AddTimer(1000, second);
    });
    second = new CFunctionCommand([&] {
        ++secondTicks;
        loop.AddTimer(1000, first);
    });
    // Both fall due while the loop is busy, so both wait in the same due list.
    loop.InvokeSync(new CFunctionCommand([&] {
                        loop.AddTimer(10, first);
                        loop.AddTimer(10, second);
                        SleepMs(30);
                    }),
                    true);
    ASSERT_TRUE(WaitUntil([&] { return firstTicks + secondTicks >= 1; }));
    SleepMs(100);
    EXPECT_TRUE((firstTicks == 0) != (secondTicks == 0)) << firstTicks << " " << secondTicks;

    ICommand* removed = first;
    loop.RemoveTimer(removed, true);
    removed = second;
    loop.RemoveTimer(removed, true);
}

TEST(MessageLoopTest, RemoveTimerWithDestroyDeletesEvenAnUnregisteredCommand)
{
    CMessageLoop loop;
    bool deleted = false;
    ICommand* command = new CFunctionCommand(nullptr, &deleted);
    loop.RemoveTimer(command, true);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, command);
}

TEST(MessageLoopTest, RemoveTimerFromAnotherThreadWaitsForTheRunningTick)
{
    CMessageLoopThread loop;
    CEvent entered(false);
    CEvent release(false);
    std::atomic<int> ticks{0};
    std::atomic<bool> inTick{false};
    CFunctionCommand timer([&] {
        inTick = true;
        ++ticks;
        entered.Set();
        release.Wait(-1);
        inTick = false;
    });
    loop.AddTimer(10, &timer);
    entered.Wait(-1);

    std::atomic<bool> removerStarted{false};
    std::atomic<bool> removed{false};
    std::atomic<int> ticksAtRemoval{0};
    std::thread remover([&] {
        removerStarted = true;
        ICommand* variable = &timer;
        loop.RemoveTimer(variable, false);
        // The tick that was running has finished, and no other will start.
        EXPECT_FALSE(inTick);
        ticksAtRemoval = ticks.load();
        removed = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return removerStarted.load(); }));
    SleepMs(20);
    EXPECT_FALSE(removed);
    release.Set();
    remover.join();
    SleepMs(30);
    EXPECT_EQ(ticksAtRemoval, ticks);
}

TEST(MessageLoopTest, TickMayRemoveItselfAndAddOtherTimers)
{
    CMessageLoopThread loop;
    CCountingCommand other;
    bool deleted = false;
    std::atomic<int> ticks{0};
    ICommand* self = nullptr;
    self = new CFunctionCommand(
        [&] {
            ++ticks;
            loop.AddTimer(10, &other);
            // Last: this deletes the lambda being run.
            loop.RemoveTimer(self, true);
        },
        &deleted);
    loop.AddTimer(10, self);
    ASSERT_TRUE(WaitUntil([&] { return other.count >= 2; }));
    EXPECT_EQ(1, ticks);
    loop.InvokeSync(new CFunctionCommand, true);
    EXPECT_TRUE(deleted);
    ICommand* removed = &other;
    loop.RemoveTimer(removed, false);
}

// A tick that changes timers while another thread removes that very timer takes the locks in
// the opposite order to the remover; neither may wait for the other for ever.
TEST(MessageLoopTest, TickChangingTimersDoesNotDeadlockWithARemoverOnAnotherThread)
{
    CWatchdog watchdog(30);
    CMessageLoopThread loop;
    CCountingCommand helper;
    CEvent entered(false);
    std::atomic<bool> removerStarted{false};
    CFunctionCommand timer([&] {
        entered.Set();
        // Gives the remover time to get into RemoveTimer while this tick runs.
        WaitUntil([&] { return removerStarted.load(); }, 1000);
        SleepMs(10);
        loop.AddTimer(10, &helper);
        ICommand* variable = &helper;
        loop.RemoveTimer(variable, false);
    });
    for (int round = 0; round < 5; ++round)
    {
        entered.Reset();
        removerStarted = false;
        loop.AddTimer(0, &timer);
        entered.Wait(-1);
        std::thread remover([&] {
            removerStarted = true;
            ICommand* variable = &timer;
            loop.RemoveTimer(variable, false);
        });
        remover.join();
    }
}

// A remover waiting for the running tick of its timer is released when that tick ends, even
// when the loop goes straight on to the tick of another timer that was due with it.
TEST(MessageLoopTest, RemoverIsReleasedWhenItsTickEndsThoughAnotherTickFollows)
{
    CWatchdog watchdog(60);
    CMessageLoopThread loop;
    CEvent entered(false);
    CEvent release(false);
    std::atomic<bool> holdNextTick{false};
    std::atomic<bool> removing{false};
    std::atomic<bool> heldUp{false};
    CFunctionCommand removed([&] {
        if (holdNextTick.exchange(false))
        {
            entered.Set();
            release.Wait(-1);
        }
    });
    // Due on every pass; while a removal is in progress it holds the loop until the removal is
    // over, giving up after a while.
    CFunctionCommand follower([&] {
        if (removing.load() && !WaitUntil([&] { return !removing.load(); }, 2000))
            heldUp = true;
    });
    loop.AddTimer(0, &follower);
    for (int round = 0; round < 5 && !heldUp; ++round)
    {
        entered.Reset();
        release.Reset();
        holdNextTick = true;
        loop.AddTimer(0, &removed);
        entered.Wait(-1);
        removing = true;
        std::thread remover([&] {
            ICommand* variable = &removed;
            loop.RemoveTimer(variable, false);
            removing = false;
        });
        // Lets the remover start waiting for the held tick.
        SleepMs(20);
        release.Set();
        remover.join();
    }
    EXPECT_FALSE(heldUp);
    ICommand* variable = &follower;
    loop.RemoveTimer(variable, false);
}

// Timers added and removed from another thread while the loop ticks them: a due entry must not
// be freed between leaving the due list and running.
TEST(MessageLoopTest, TimersChurnedFromAnotherThreadWhileDue)
{
    CWatchdog watchdog(30);
    CMessageLoopThread loop;
    CCountingCommand timers[4];
    auto total = [&] {
        int sum = 0;
        for (CCountingCommand& timer : timers)
            sum += timer.count;
        return sum;
    };
    for (int round = 0; round < 100; ++round)
    {
        const int before = total();
        for (CCountingCommand& timer : timers)
            loop.AddTimer(0, &timer);
        // Removes them while they tick.
        ASSERT_TRUE(WaitUntil([&] { return total() > before; }));
        for (CCountingCommand& timer : timers)
        {
            ICommand* variable = &timer;
            loop.RemoveTimer(variable, false);
        }
    }
    const int ticks = total();
    SleepMs(20);
    EXPECT_EQ(ticks, total());
}

TEST(MessageLoopTest, ClearAndDestructionReleaseRegisteredTimersAndTheSerializer)
{
    CCountingCommand direct;
    CCountingCommand serialized;
    {
        CMessageLoopThread loop;
        loop.AddTimer(10, &direct);
        loop.InvokeSync(new CFunctionCommand([&] { loop.GetTimerSerializer().AddTimer(10, &serialized); }), true);
        ASSERT_TRUE(WaitUntil([&] { return direct.count >= 2 && serialized.count >= 2; }));
    }
    const int directTicks = direct.count;
    const int serializedTicks = serialized.count;
    SleepMs(30);
    EXPECT_EQ(directTicks, direct.count);
    EXPECT_EQ(serializedTicks, serialized.count);
}

TEST(MessageLoopTest, AsyncCommandPostsItsCommandOnEveryExecution)
{
    struct CTarget
    {
        void Hit() { ++hits; }
        std::atomic<int> hits{0};
    } target;
    CMessageLoopThread loop;
    TAsyncCommand<CTarget> command(TCommand<CTarget>(&target, &CTarget::Hit), &loop);
    command.Execute();
    command.Execute();
    EXPECT_TRUE(WaitUntil([&] { return target.hits == 2; }));
    // Had the loop deleted the posted command, the sanitizer would report the second post.
}

// Counts the instances of the shared object.
struct CShared
{
    CShared() { ++alive; }
    ~CShared() { --alive; }
    static int alive;
};
int CShared::alive = 0;

TEST(MessageLoopTest, SingletonIsSharedByAcquiringHoldersOnly)
{
    using CHolder = TSingletonInstance<CShared, CCriticalSection>;
    {
        CHolder idle;
        EXPECT_EQ(nullptr, idle.GetInstance());
    }
    EXPECT_EQ(0, CShared::alive);

    CHolder* first = new CHolder;
    CShared* instance = first->Acquire();
    EXPECT_EQ(instance, first->Acquire());
    EXPECT_EQ(1, CShared::alive);
    {
        CHolder second;
        EXPECT_EQ(instance, second.Acquire());
        CHolder idle;
    }
    EXPECT_EQ(1, CShared::alive);
    delete first;
    EXPECT_EQ(0, CShared::alive);
}

TEST(MessageLoopTest, SharedMessageLoopRunsWhileHeld)
{
    using CLoopHolder = TSingletonInstance<CMessageLoopThread, CCriticalSection>;
    std::thread other([] {
        CLoopHolder holder;
        EXPECT_TRUE(holder.Acquire()->InvokeSync(new CFunctionCommand, true));
    });
    CLoopHolder holder;
    CMessageLoopThread* loop = holder.Acquire();
    EXPECT_TRUE(loop->IsActive());
    other.join();
    EXPECT_EQ(loop, holder.GetInstance());
    EXPECT_TRUE(loop->InvokeSync(new CFunctionCommand, true));
}

} // namespace

} // namespace MessageLoopTests
