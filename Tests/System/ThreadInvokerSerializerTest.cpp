/*
 * Tests a queue of commands that a periodic timer drains. Most tests run on one thread with a fake
 * timer provider and a fake invoker, so a queued command runs only when the test calls Tick, and
 * the shared log string records the order. The last test uses a real message loop as both invoker
 * and timer provider, and checks that posts from several threads all end up on the loop's thread.
 */
#include "Zelvo/System/ThreadInvokerSerializer.h"

#include "Zelvo/System/MessageLoop.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ThreadInvokerSerializerTests {

using Zelvo::Core::ICommand;
using Zelvo::System::CMessageLoopThread;
using Zelvo::System::CThreadInvokerSerializer;
using namespace ZelvoTest;

namespace {

class ThreadInvokerSerializerTest : public ::testing::Test
{
protected:
    // The command is heap-allocated, so it has to be posted as owned. It keeps only the pointer,
    // so the text must outlive it, as the string literals used here do.
    CFunctionCommand* Logging(const char* text) { return new CFunctionCommand([this, text] { log += text; }); }

    CFakeTimerProvider provider;
    CFakeThreadInvoker syncInvoker;
    std::string log;
    // Declared last so that it is destroyed first: its destructor unregisters from the provider
    // and discards posts, so the members above must still exist.
    CThreadInvokerSerializer serializer{&syncInvoker, &provider, 50};
};

TEST_F(ThreadInvokerSerializerTest, RunsEveryPostInOrderOnTheNextTick)
{
    serializer.Start();
    EXPECT_EQ(50, provider.registered.begin()->second);
    serializer.InvokeAsync(Logging("1"), true);
    serializer.InvokeAsync(Logging("2"), true);
    serializer.InvokeAsync(Logging("3"), true);
    EXPECT_EQ("", log);
    provider.Tick();
    EXPECT_EQ("123", log);
    // A second tick must find the queue empty; the owned commands are already deleted, so running
    // them again would touch freed memory.
    provider.Tick();
    EXPECT_EQ("123", log);
}

TEST_F(ThreadInvokerSerializerTest, PostsMadeWhileRunningRunInTheSameTick)
{
    serializer.Start();
    serializer.InvokeAsync(new CFunctionCommand([this] {
                               log += "a";
                               serializer.InvokeAsync(Logging("b"), true);
                           }),
                           true);
    // "b" is queued while this tick is already running "a", and a single tick must give "ab"
    // without leaving "b" for the next one.
    provider.Tick();
    EXPECT_EQ("ab", log);
}

TEST_F(ThreadInvokerSerializerTest, PostsWaitWhileStopped)
{
    serializer.InvokeAsync(Logging("1"), true);
    EXPECT_TRUE(provider.registered.empty());
    serializer.Start();
    serializer.Stop();
    EXPECT_TRUE(provider.registered.empty());
    provider.Tick();
    EXPECT_EQ("", log);
    serializer.Start();
    provider.Tick();
    EXPECT_EQ("1", log);
}

TEST_F(ThreadInvokerSerializerTest, SynchronousCallsBypassTheQueue)
{
    serializer.Start();
    serializer.InvokeAsync(Logging("queued"), true);
    // The fake invoker executes the command at once on the calling thread, so "sync;" is logged
    // without a tick while the earlier post stays queued.
    EXPECT_TRUE(serializer.InvokeSync(Logging("sync;"), true));
    EXPECT_EQ("sync;", log);
}

TEST_F(ThreadInvokerSerializerTest, RefreshTimeChangeReRegistersOnlyWhenStarted)
{
    serializer.SetRefreshTime(100);
    EXPECT_EQ(100, serializer.GetRefreshTime());
    EXPECT_TRUE(provider.registered.empty());
    serializer.Start();
    serializer.SetRefreshTime(20);
    // The provider's map is keyed by command, so one entry with period 20 shows that the 100 ms
    // registration was replaced, not joined by a second one.
    ASSERT_EQ(1u, provider.registered.size());
    EXPECT_EQ(20, provider.registered.begin()->second);
}

TEST_F(ThreadInvokerSerializerTest, ClearAndDestructionDiscardPostsUnrun)
{
    bool deleted = false;
    bool ran = false;
    serializer.InvokeAsync(new CFunctionCommand([&] { ran = true; }, &deleted), true);
    serializer.Clear();
    EXPECT_TRUE(deleted);

    // Lives outside the inner scope so that its registrations can still be inspected after the
    // serializer is gone.
    CFakeTimerProvider own;
    deleted = false;
    {
        CThreadInvokerSerializer started(&syncInvoker, &own, 10);
        started.Start();
        started.InvokeAsync(new CFunctionCommand([&] { ran = true; }, &deleted), true);
    }
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(ran);
    // Destroyed while started, it unregistered itself: the provider never ticks a dead object.
    EXPECT_TRUE(own.registered.empty());
}

TEST(ThreadInvokerSerializerThreadsTest, PostsFromManyThreadsAllRunOnTheTickingThread)
{
    CMessageLoopThread loop;
    std::atomic<int> ran{0};
    std::atomic<int> offThread{0};
    std::thread::id loopThread;
    // The synchronous call returns after the command has run, so loopThread is set before any
    // poster exists and needs no lock.
    loop.InvokeSync(new CFunctionCommand([&] { loopThread = std::this_thread::get_id(); }), true);
    {
        CThreadInvokerSerializer serializer(&loop, &loop, 1);
        serializer.Start();
        const int threads = 4;
        const int posts = 200;
        std::vector<std::thread> posters;
        for (int t = 0; t < threads; ++t)
        {
            posters.emplace_back([&] {
                for (int i = 0; i < posts; ++i)
                {
                    serializer.InvokeAsync(new CFunctionCommand([&] {
                                               // Counted before ran, so once ran reaches 4 * 200 =
                                               // 800, every off-thread execution is already
                                               // included in offThread.
                                               if (std::this_thread::get_id() != loopThread)
                                                   ++offThread;
                                               ++ran;
                                           }),
                                           true);
                }
            });
        }
        for (std::thread& poster : posters)
            poster.join();
        EXPECT_TRUE(WaitUntil([&] { return ran == threads * posts; }));
        EXPECT_EQ(0, offThread);
    }
}

} // namespace

} // namespace ThreadInvokerSerializerTests
