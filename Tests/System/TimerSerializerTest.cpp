/*
 * Drives a timer serializer against a fake provider whose ticks are made by hand, so the merging
 * of several timers into one provider registration is checked without real time. Tests add and
 * remove timers, read the period from the provider's registration and call Tick; commands a and b
 * append their letter to a shared log, which shows both what ran and in which order. How long a
 * tick stands for follows from the timers present, since adding or removing one can change the
 * base period.
 */
#include "Zelvo/System/TimerSerializer.h"

#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TimerSerializerTests {

using Zelvo::Core::ICommand;
using Zelvo::System::CTimerSerializer;
using namespace ZelvoTest;

namespace {

// The serializer registers itself through its private command side; the provider only sees an
// ICommand, so the tests find it as the provider's only registration.
class TimerSerializerTest : public ::testing::Test
{
protected:
    ICommand* Registration() const
    {
        return provider.registered.size() == 1 ? provider.registered.begin()->first : nullptr;
    }
    // The -1 also covers several registrations at once, so comparing with a real period checks
    // that exactly one exists.
    int RegisteredPeriod() const { return provider.registered.size() == 1 ? provider.registered.begin()->second : -1; }
    void Tick(int times)
    {
        for (int i = 0; i < times; ++i)
            provider.Tick();
    }

    CFakeTimerProvider provider;
    CFakeTimerProvider otherProvider;
    // Declared after both providers so that it is destroyed before them: its destructor still
    // unregisters from the provider it holds.
    CTimerSerializer serializer{&provider};
    std::string log;
    CFunctionCommand a{[this] { log += "a"; }};
    CFunctionCommand b{[this] { log += "b"; }};
};

TEST_F(TimerSerializerTest, PeriodsAreRoundedUpToTheTenMillisecondGrid)
{
    const struct
    {
        int requested;
        int period;
    } cases[] = {{-5, 10}, {0, 10}, {1, 10}, {9, 10}, {10, 10}, {11, 20}, {25, 30}, {40, 40}, {95, 100}, {100, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(c.period, CTimerSerializer::RoundPeriod(c.requested)) << c.requested;
}

TEST_F(TimerSerializerTest, BasePeriodIsTheGreatestCommonDivisor)
{
    EXPECT_EQ(-1, serializer.GetBasePeriod());
    EXPECT_TRUE(provider.registered.empty());

    serializer.AddTimer(40, &a);
    EXPECT_EQ(40, serializer.GetBasePeriod());
    EXPECT_EQ(40, RegisteredPeriod());

    // 25 is rounded to 30 before the divisor is taken: gcd(40, 30) = 10. Without the rounding it
    // would be 5.
    serializer.AddTimer(25, &b);
    EXPECT_EQ(10, serializer.GetBasePeriod());
    EXPECT_EQ(10, RegisteredPeriod());

    ICommand* removed = &b;
    serializer.RemoveTimer(removed, false);
    EXPECT_EQ(40, serializer.GetBasePeriod());
    EXPECT_EQ(40, RegisteredPeriod());
}

TEST_F(TimerSerializerTest, FiresEachEntryOnItsMultipleOfTheBaseTick)
{
    serializer.AddTimer(50, &a);
    serializer.AddTimer(30, &b);
    ASSERT_EQ(10, RegisteredPeriod());

    // With a base of 10, a is due every 50 / 10 = 5 ticks and b every 30 / 10 = 3, so they first
    // meet on tick 15.
    std::string pattern;
    for (int tick = 1; tick <= 15; ++tick)
    {
        log.clear();
        Tick(1);
        pattern += log.empty() ? "." : log;
        pattern += " ";
    }
    // a every 5th tick, b every 3rd, in list order within a tick.
    EXPECT_EQ(". . b . a b . . b a . b . . ab ", pattern);
}

TEST_F(TimerSerializerTest, ZeroMillisecondTimerRunsEveryTenMilliseconds)
{
    serializer.AddTimer(0, &a);
    EXPECT_EQ(10, RegisteredPeriod());
    Tick(3);
    EXPECT_EQ("aaa", log);
}

TEST_F(TimerSerializerTest, RemovingTheLastTimerUnregistersUntilOneIsAddedAgain)
{
    serializer.AddTimer(20, &a);
    ICommand* first = Registration();
    ASSERT_NE(nullptr, first);

    ICommand* removed = &a;
    serializer.RemoveTimer(removed, false);
    EXPECT_EQ(-1, serializer.GetBasePeriod());
    EXPECT_TRUE(provider.registered.empty());
    EXPECT_EQ(&a, removed);

    serializer.AddTimer(30, &b);
    EXPECT_EQ(first, Registration());
    EXPECT_EQ(30, RegisteredPeriod());
}

TEST_F(TimerSerializerTest, RemovesOnlyTheFirstEntryOfACommandAddedTwice)
{
    serializer.AddTimer(10, &a);
    serializer.AddTimer(10, &a);
    Tick(1);
    EXPECT_EQ("aa", log);

    ICommand* removed = &a;
    serializer.RemoveTimer(removed, false);
    log.clear();
    // One entry left gives one letter per tick; "aaaa" would mean none was removed, an empty log
    // that both were.
    Tick(2);
    EXPECT_EQ("aa", log);
}

TEST_F(TimerSerializerTest, RemoveWithDestroyDeletesTheCommand)
{
    bool deleted = false;
    ICommand* owned = new CFunctionCommand(nullptr, &deleted);
    serializer.AddTimer(10, owned);
    // A second timer keeps the serializer registered after the removal, so the period can be seen
    // going from gcd(10, 20) = 10 to 20.
    serializer.AddTimer(20, &a);
    serializer.RemoveTimer(owned, true);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, owned);
    EXPECT_EQ(20, RegisteredPeriod());
}

TEST_F(TimerSerializerTest, DisabledSerializerKeepsItsEntriesAndRegistersAgainWhenEnabled)
{
    serializer.AddTimer(30, &a);
    int notifications = 0;
    CFunctionCommand counter([&] { ++notifications; });
    serializer.GetEnabledEventProvider().AddListener(&counter);

    serializer.SetEnabled(false);
    EXPECT_FALSE(serializer.IsEnabled());
    EXPECT_TRUE(provider.registered.empty());
    serializer.SetEnabled(false);

    // An entry added while disabled counts towards the base period at once, gcd(30, 20) = 10, but
    // registration waits for SetEnabled(true).
    serializer.AddTimer(20, &b);
    EXPECT_EQ(10, serializer.GetBasePeriod());
    EXPECT_TRUE(provider.registered.empty());

    serializer.SetEnabled(true);
    EXPECT_EQ(10, RegisteredPeriod());
    // One for disabling and one for enabling; the repeated SetEnabled(false) changes nothing and
    // notifies nobody.
    EXPECT_EQ(2, notifications);
}

TEST_F(TimerSerializerTest, SetProviderMovesTheRegistrationAndEnables)
{
    serializer.AddTimer(20, &a);
    serializer.SetEnabled(false);

    serializer.SetProvider(&otherProvider);
    EXPECT_TRUE(serializer.IsEnabled());
    EXPECT_TRUE(provider.registered.empty());
    ASSERT_EQ(1u, otherProvider.registered.size());
    EXPECT_EQ(20, otherProvider.registered.begin()->second);
}

TEST_F(TimerSerializerTest, ResetCountersPutsEveryEntryInStep)
{
    // Its 20 ms entry holds the base at 10, so a and b need three ticks each and can be out of
    // step.
    CFunctionCommand quiet;
    serializer.AddTimer(20, &quiet);
    serializer.AddTimer(30, &a);
    ASSERT_EQ(10, serializer.GetBasePeriod());
    Tick(2);
    serializer.AddTimer(30, &b);
    Tick(1);
    EXPECT_EQ("a", log);

    serializer.ResetCounters();
    log.clear();
    Tick(3);
    // Without the reset b, added two ticks after a and one tick into its count, would fire first
    // and give "ba".
    EXPECT_EQ("ab", log);
    // quiet is a local and dies before the fixture's serializer, so its entry is taken out first.
    ICommand* removed = &quiet;
    serializer.RemoveTimer(removed, false);
}

TEST_F(TimerSerializerTest, TimerCommandMayRemoveItselfAndOthersDuringATick)
{
    ICommand* self = nullptr;
    ICommand* other = &b;
    CFunctionCommand* remover = new CFunctionCommand([&] {
        log += "r";
        serializer.RemoveTimer(other, false);
        // Comes last because it may delete the running command, and the lambda's captures with it.
        serializer.RemoveTimer(self, true);
    });
    self = remover;
    serializer.AddTimer(10, &a);
    serializer.AddTimer(10, self);
    serializer.AddTimer(10, &b);
    Tick(1);
    // b is listed after the remover and is gone before its turn in the same tick.
    EXPECT_EQ("ar", log);
    EXPECT_EQ(nullptr, self);
    Tick(1);
    EXPECT_EQ("ara", log);
}

TEST_F(TimerSerializerTest, DestructionUnregistersFromTheProvider)
{
    // Outlives the inner block, so its registrations can still be read once the serializer is
    // gone.
    CFakeTimerProvider own;
    {
        CTimerSerializer registered(&own);
        registered.AddTimer(10, &a);
        EXPECT_EQ(1u, own.registered.size());
    }
    EXPECT_TRUE(own.registered.empty());
    own.Tick();
    EXPECT_EQ("", log);
}

} // namespace

} // namespace TimerSerializerTests
