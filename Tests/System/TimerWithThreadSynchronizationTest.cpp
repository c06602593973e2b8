#include "Zelvo/System/TimerWithThreadSynchronization.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TimerWithThreadSynchronizationTests {

using Zelvo::Core::ICommand;
using Zelvo::System::CTimerWithThreadSynchronization;
using namespace ZelvoTest;

namespace {

// The measuring provider and the receiving thread are both driven by hand: Tick is one period of
// the timing thread, invoker.RunAll lets the receiving thread run what was posted to it.
class TimerWithThreadSynchronizationTest : public ::testing::Test
{
protected:
    ICommand* Adapter() const { return provider.registered.size() == 1 ? provider.registered.begin()->first : nullptr; }

    CFakeTimerProvider provider;
    CFakeThreadInvoker invoker;
    CCountingCommand command;
};

TEST_F(TimerWithThreadSynchronizationTest, PostsEveryTickWhileTheReceiverKeepsUp)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    timer.AddTimer(10, &command);
    ASSERT_NE(nullptr, Adapter());
    EXPECT_EQ(10, provider.PeriodOf(Adapter()));
    for (int tick = 0; tick < 5; ++tick)
    {
        provider.Tick();
        EXPECT_EQ(1, invoker.Pending());
        invoker.RunAll();
    }
    EXPECT_EQ(5, command.count);
}

TEST_F(TimerWithThreadSynchronizationTest, BlockedReceiverGetsOnePostPerSeventeenTicks)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    timer.AddTimer(10, &command);
    std::string postedOn;
    int posted = 0;
    for (int tick = 1; tick <= 52; ++tick)
    {
        provider.Tick();
        if (invoker.Pending() != posted)
        {
            posted = invoker.Pending();
            postedOn += std::to_string(tick) + " ";
        }
    }
    EXPECT_EQ("1 18 35 52 ", postedOn);

    // Once the receiver catches up, it runs every post, and the next tick posts at once.
    invoker.RunAll();
    EXPECT_EQ(4, command.count);
    provider.Tick();
    EXPECT_EQ(1, invoker.Pending());
}

TEST_F(TimerWithThreadSynchronizationTest, AddingARegisteredCommandOnlyChangesItsPeriod)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    timer.AddTimer(10, &command);
    ICommand* adapter = Adapter();
    timer.AddTimer(30, &command);
    EXPECT_EQ(adapter, Adapter());
    EXPECT_EQ(30, provider.PeriodOf(adapter));

    timer.AddTimer(10, nullptr);
    EXPECT_EQ(1u, provider.registered.size());
}

TEST_F(TimerWithThreadSynchronizationTest, RemovedTimerIgnoresItsPendingPost)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    bool deleted = false;
    ICommand* owned = new CFunctionCommand(nullptr, &deleted);
    timer.AddTimer(10, owned);
    provider.Tick();
    timer.RemoveTimer(owned, true);
    EXPECT_TRUE(provider.registered.empty());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, owned);
    // The post refers to the deleted command only by address; it must not run it.
    invoker.RunAll();
}

TEST_F(TimerWithThreadSynchronizationTest, DestructionUnregistersAndDisarmsPendingPosts)
{
    {
        CTimerWithThreadSynchronization timer(&provider, &invoker);
        timer.AddTimer(10, &command);
        provider.Tick();
        ASSERT_EQ(1, invoker.Pending());
    }
    EXPECT_TRUE(provider.registered.empty());
    invoker.RunAll();
    EXPECT_EQ(0, command.count);
}

} // namespace

} // namespace TimerWithThreadSynchronizationTests
