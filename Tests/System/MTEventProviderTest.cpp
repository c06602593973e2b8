/*
 * Checks how the event provider behaves when its listener list changes around a notification pass:
 * from inside a listener's own call, from another thread during a pass, and from several threads
 * at once. The listeners are commands that log, block or count, so the tests see who was called
 * and how often.
 */
#include "Zelvo/System/MTEventProvider.h"

#include "Zelvo/System/Events.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace MTEventProviderTests {

using Zelvo::Core::ICommand;
using Zelvo::System::CEvent;
using Zelvo::System::CMTEventProvider;
using namespace ZelvoTest;

namespace {

TEST(MTEventProviderTest, ListenersMayChangeTheProviderFromTheirOwnCall)
{
    CMTEventProvider provider;
    std::string log;
    CFunctionCommand late([&] { log += "late;"; });
    // Captured by reference, because the command must exist before its address can be stored here;
    // the removal inside the call sets it back to null.
    ICommand* self = nullptr;
    CFunctionCommand* once = new CFunctionCommand([&] {
        log += "once;";
        provider.AddListener(&late);
        provider.Notify();
        // Last: this deletes the lambda being run.
        provider.RemoveOwnedListener(self, true);
    });
    self = once;
    provider.AddListener(self);
    provider.Notify();
    // The inner pass skips the listener still in its call and runs "late"; the outer pass then
    // reaches "late" too.
    EXPECT_EQ("once;late;late;", log);
    EXPECT_EQ(nullptr, self);
}

TEST(MTEventProviderTest, OtherThreadsWaitUntilAPassIsOver)
{
    CMTEventProvider provider;
    CEvent entered(false);
    CEvent release(false);
    CFunctionCommand blocking([&] {
        entered.Set();
        release.Wait(-1);
    });
    provider.AddListener(&blocking);

    std::thread notifier([&] { provider.Notify(); });
    // Returns once the notifier is inside the blocking listener, so the adder below surely starts
    // during a pass.
    entered.Wait(-1);
    CCountingCommand added;
    std::atomic<bool> addReturned{false};
    std::thread adder([&] {
        provider.AddListener(&added);
        addReturned = true;
    });
    SleepMs(20);
    EXPECT_FALSE(addReturned);
    release.Set();
    notifier.join();
    adder.join();
    // The pass was over before the listener went in.
    EXPECT_EQ(0, added.count);
    provider.RemoveListener(&blocking);
    provider.Notify();
    EXPECT_EQ(1, added.count);
}

TEST(MTEventProviderTest, ConcurrentRegistrationsAndNotificationsStayConsistent)
{
    CMTEventProvider provider;
    CCountingCommand permanent;
    provider.AddListener(&permanent);
    const int threads = 4;
    const int rounds = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back([&] {
            CCountingCommand own;
            for (int i = 0; i < rounds; ++i)
            {
                // Passes of the other workers may call this listener too while it is registered,
                // hence at least 500 calls rather than exactly 500. It lives on this thread's
                // stack, so each round removes it again.
                provider.AddListenerForward(own);
                provider.Notify();
                provider.RemoveListener(&own);
            }
            EXPECT_GE(own.count, rounds);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Registered throughout, so each Notify calls it once: 4 x 500 = 2000.
    EXPECT_EQ(threads * rounds, permanent.count);
}

} // namespace

} // namespace MTEventProviderTests
