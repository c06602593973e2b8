/*
 * Checks that a thread may take the critical section again while holding it, and that another
 * thread gets in only after as many unlocks.
 */
#include "Zelvo/System/CriticalSection.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace CriticalSectionTests {

using Zelvo::Core::CAutoLock;
using Zelvo::System::CCriticalSection;
using namespace ZelvoTest;

namespace {

TEST(CriticalSectionTest, RecursiveLockNeedsAsManyUnlocksBeforeAnotherThreadGetsIt)
{
    CCriticalSection lock;
    std::atomic<bool> acquired{false};
    lock.Lock();
    lock.Lock();
    std::thread other([&] {
        CAutoLock guard(&lock);
        acquired = true;
    });

    // Gives the other thread time to reach the lock; if it starts late, the check below still
    // passes.
    SleepMs(20);
    EXPECT_FALSE(acquired);
    lock.Unlock();
    SleepMs(20);
    EXPECT_FALSE(acquired);
    lock.Unlock();
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(CriticalSectionTest, AutoLocksSerialiseThreads)
{
    CCriticalSection lock;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i)
        {
            CAutoLock outer(&lock);
            CAutoLock inner(&lock);
            // A plain int, so without the lock two threads could lose increments; 2 x 10000 makes
            // 20000 only when none is lost.
            ++counter;
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(20000, counter);
}

} // namespace

} // namespace CriticalSectionTests
