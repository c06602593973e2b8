/*
 * Tests threads that can be started again after a join: one calls a plain function with a user
 * pointer, the other executes a command. Each test waits for the thread to end before it reads the
 * run count.
 */
#include "Zelvo/System/Thread.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace ThreadTests {

using Zelvo::System::CCommandThread;
using Zelvo::System::CThread;
using namespace ZelvoTest;

namespace {

struct CEntryProbe
{
    // Set after the CThread is built, because its constructor already takes the probe's address;
    // ProbeEntry dereferences it, so it must be set before Start.
    CThread* thread = nullptr;
    std::atomic<int> runs{0};
    std::atomic<bool> wasCurrent{false};
};

void ProbeEntry(void* userData)
{
    CEntryProbe* probe = static_cast<CEntryProbe*>(userData);
    probe->wasCurrent = probe->thread->IsCurrentThread();
    ++probe->runs;
}

TEST(ThreadTest, RunsTheEntryOnItsOwnThreadAndCanStartAgainAfterAJoin)
{
    CEntryProbe probe;
    CThread thread(&ProbeEntry, &probe, false);
    probe.thread = &thread;
    EXPECT_FALSE(thread.IsCurrentThread());
    // Nothing has been started yet, so even an unlimited wait has to return at once.
    thread.Wait(-1);

    ASSERT_EQ(0, thread.Start());
    thread.Wait(-1);
    EXPECT_EQ(1, probe.runs);
    EXPECT_TRUE(probe.wasCurrent);
    EXPECT_FALSE(thread.IsCurrentThread());

    ASSERT_EQ(0, thread.Start());
    thread.Wait(-1);
    EXPECT_EQ(2, probe.runs);
}

TEST(ThreadTest, CommandThreadRunsItsCommandOncePerStartAndDeletesItWhenOwned)
{
    bool deleted = false;
    std::atomic<int> runs{0};
    {
        CCommandThread thread(new CFunctionCommand([&] { ++runs; }, &deleted), 1, true);
        // The first run needs no Start call; construction alone leads to runs being 1.
        thread.Wait(-1);
        EXPECT_EQ(1, runs);
        thread.Start();
        thread.Wait(-1);
        EXPECT_EQ(2, runs);
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);

    CCountingCommand borrowed;
    {
        // With 0 as the second argument the command stays the caller's, which matters here because
        // it lives on the stack.
        CCommandThread thread(&borrowed, 0, true);
        thread.Wait(-1);
    }
    EXPECT_EQ(1, borrowed.count);
}

} // namespace

} // namespace ThreadTests
