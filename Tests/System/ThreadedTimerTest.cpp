#include "Zelvo/System/ThreadedTimer.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ThreadedTimerTests {

using Zelvo::Core::ICommand;
using Zelvo::System::CMessageLoopThread;
using Zelvo::System::CThreadedTimer;
using Zelvo::System::IThreadInvoker;
using namespace ZelvoTest;

namespace {

// Forwards to the receiving loop and counts the ticks posted to it.
class CCountingInvoker : public IThreadInvoker
{
public:
    explicit CCountingInvoker(IThreadInvoker* target) : target(target) {}
    bool InvokeSync(ICommand* command, bool owned) override { return target->InvokeSync(command, owned); }
    bool InvokeAsync(ICommand* command, bool owned) override
    {
        ++posts;
        return target->InvokeAsync(command, owned);
    }

    std::atomic<int> posts{0};

private:
    IThreadInvoker* target;
};

// The receiving thread is a message loop; timers are added, removed and destroyed on it, as the
// synchronised timer requires.
class ThreadedTimerTest : public ::testing::Test
{
protected:
    void OnReceiver(std::function<void()> action) { receiver.InvokeSync(new CFunctionCommand(std::move(action)), true); }
    // Returns once everything already posted to the receiver has run (a synchronous call would
    // overtake it).
    void Flush()
    {
        std::atomic<bool> reached{false};
        receiver.InvokeAsync(new CFunctionCommand([&] { reached = true; }), true);
        ASSERT_TRUE(WaitUntil([&] { return reached.load(); }));
    }

    CMessageLoopThread receiver;
    CCountingInvoker invoker{&receiver};
    std::thread::id receiverThread;
    std::atomic<int> ticks{0};
    std::atomic<int> ticksOffReceiver{0};
    CFunctionCommand tick{[this] {
        if (std::this_thread::get_id() != receiverThread)
            ++ticksOffReceiver;
        ++ticks;
    }};

    void SetUp() override
    {
        OnReceiver([this] { receiverThread = std::this_thread::get_id(); });
    }
};

TEST_F(ThreadedTimerTest, DeliversTicksToTheReceivingThreadWhileEnabled)
{
    CThreadedTimer* timer = nullptr;
    OnReceiver([&] {
        timer = new CThreadedTimer(&invoker, true);
        timer->AddTimer(10, &tick);
    });
    EXPECT_TRUE(timer->IsEnabled());
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; }));

    int notifications = 0;
    CFunctionCommand counter([&] { ++notifications; });
    timer->GetEnabledEventProvider().AddListener(&counter);
    timer->SetEnabled(false);
    timer->SetEnabled(false);
    // Once the posts already made reached the receiver, nothing more arrives.
    Flush();
    const int stopped = ticks;
    SleepMs(40);
    EXPECT_EQ(stopped, ticks);

    timer->SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= stopped + 2; }));
    EXPECT_EQ(2, notifications);
    EXPECT_EQ(0, ticksOffReceiver);

    OnReceiver([&] {
        ICommand* removed = &tick;
        timer->RemoveTimer(removed, false);
        timer->GetEnabledEventProvider().RemoveListener(&counter);
        delete timer;
    });
}

TEST_F(ThreadedTimerTest, DestroyedWhilePostsArePendingLeavesThemHarmless)
{
    CThreadedTimer* timer = nullptr;
    OnReceiver([&] {
        timer = new CThreadedTimer(&invoker, true);
        timer->AddTimer(10, &tick);
    });
    // The receiver is kept busy while the timing thread posts behind it; it then destroys the
    // timer with its timer still registered and its posts still queued.
    OnReceiver([&] {
        const int before = invoker.posts;
        WaitUntil([&] { return invoker.posts > before; });
        delete timer;
    });
    const int ticksAtDestruction = ticks;
    Flush();
    EXPECT_EQ(ticksAtDestruction, ticks);
}

} // namespace

} // namespace ThreadedTimerTests
