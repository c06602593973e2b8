/*
 * Checks the order, lifetime and reentrancy rules of event notification, where listeners may add,
 * remove or delete entries while a pass is running. The fixture shares one provider and one log
 * among three probes; a probe appends its name and then runs an optional action, so the log string
 * is a trace of the passes. Later tests cover scoped registration, events with an argument, a
 * pointer that raises events around a change, and a dirty flag.
 */
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/CoreUtilities/CallbackHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace EventProviderTests {

using namespace Zelvo::Core;
using Zelvo::CoreUtilities::CCallbackHelper;

namespace {

// A listener that writes its name to a shared log and then does whatever the test asks.
class CProbe : public ICommand
{
public:
    CProbe(std::string* log, const char* name) : log(log), name(name) {}
    void Execute() override
    {
        *log += name;
        // The action comes last: a nested pass it starts is logged after this probe's own name,
        // and it may delete the probe, so no member is read after it returns.
        if (action)
            action();
    }

    std::string* log;
    const char* name;
    std::function<void()> action;
};

class CDeletionProbe : public ICommand
{
public:
    explicit CDeletionProbe(bool* deleted) : deleted(deleted) {}
    // Writes to a flag owned by the test, so the deletion can still be seen once the object is
    // gone. The flag must outlive the probe.
    ~CDeletionProbe() override { *deleted = true; }
    void Execute() override {}

    bool* deleted;
};

class EventProviderTest : public ::testing::Test
{
protected:
    std::string log;
    CEventProvider provider;
    CProbe a{&log, "a"};
    CProbe b{&log, "b"};
    CProbe c{&log, "c"};
};

TEST_F(EventProviderTest, NotifiesInInsertionOrderOncePerEntry)
{
    provider.Notify();
    EXPECT_EQ("", log);

    // Adding b twice makes two entries with a between them, and duplicates are not merged.
    provider.AddListener(&b);
    provider.AddListenerForward(a);
    provider.AddListener(&b);
    provider.Notify();
    EXPECT_EQ("bab", log);

    // One removal drops every entry of the listener.
    log.clear();
    provider.RemoveListener(&b);
    provider.Notify();
    EXPECT_EQ("a", log);
}

TEST_F(EventProviderTest, RemoveOwnedListenerFollowsTheVariableAndTheDestroyFlag)
{
    provider.AddListener(&a);
    ICommand* none = nullptr;
    // A null variable is accepted even with the destroy flag set, and the entry for a stays.
    provider.RemoveOwnedListener(none, true);
    provider.Notify();
    EXPECT_EQ("a", log);

    ICommand* kept = &a;
    // The flag has to be false here, because a is a member of the fixture and must not be deleted.
    provider.RemoveOwnedListener(kept, false);
    EXPECT_EQ(&a, kept);
    log.clear();
    provider.Notify();
    EXPECT_EQ("", log);

    bool deleted = false;
    ICommand* owned = new CDeletionProbe(&deleted);
    provider.AddListener(owned);
    // With true the entry is dropped, the listener deleted and the caller's variable set to null,
    // so the Notify below has no dangling entry to call.
    provider.RemoveOwnedListener(owned, true);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, owned);
    provider.Notify();
}

TEST_F(EventProviderTest, ReentrantNotificationSkipsTheListenerStillInItsCall)
{
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    // depth lets only b's first call start a nested pass. Without it, a provider that did call b
    // again would recurse without end.
    int depth = 0;
    b.action = [&] {
        if (depth++ == 0)
            provider.Notify();
    };
    provider.Notify();
    // The inner pass calls a and c but not b; the outer pass then goes on with c.
    EXPECT_EQ("abacc", log);
}

TEST_F(EventProviderTest, ListenerAddedDuringAPassRunsInThatPass)
{
    provider.AddListener(&a);
    // Each call of a adds another entry for b, so the test makes a single pass.
    a.action = [&] { provider.AddListener(&b); };
    provider.Notify();
    EXPECT_EQ("ab", log);
}

TEST_F(EventProviderTest, ListenerRemovingItselfLetsThePassContinue)
{
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    b.action = [&] { provider.RemoveListener(&b); };
    provider.Notify();
    EXPECT_EQ("abc", log);

    log.clear();
    provider.Notify();
    EXPECT_EQ("ac", log);
}

TEST_F(EventProviderTest, ListenerDeletingItselfThroughTheProviderIsSafe)
{
    // The action captures self by reference, so RemoveOwnedListener clears this very variable and
    // the test can check it after the probe is gone.
    ICommand* self = nullptr;
    CProbe* probe = new CProbe(&log, "x");
    self = probe;
    probe->action = [&] { provider.RemoveOwnedListener(self, true); };
    provider.AddListener(self);
    provider.AddListener(&a);
    provider.Notify();
    EXPECT_EQ(nullptr, self);
    EXPECT_EQ("xa", log);
}

TEST_F(EventProviderTest, EntriesRemovedDuringAPassAreNotVisited)
{
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    a.action = [&] { provider.RemoveListener(&b); };
    provider.Notify();
    EXPECT_EQ("ac", log);
}

TEST_F(EventProviderTest, InnerPassMayRemoveTheEntryTheOuterPassIsCalling)
{
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    int depth = 0;
    a.action = [&] {
        if (depth++ == 0)
            provider.Notify();
    };
    b.action = [&] { provider.RemoveListener(&a); };
    provider.Notify();
    // Outer: a -> inner: (a skipped) b removes a, c; outer goes on after a with b and c.
    EXPECT_EQ("abcbc", log);

    log.clear();
    // b's action runs again in this pass, but a has no entry left, so removing it changes nothing.
    provider.Notify();
    EXPECT_EQ("bc", log);
}

TEST_F(EventProviderTest, ProviderListensToAnotherThroughItsNotifySide)
{
    CEventProvider source;
    // Adapts the provider to the listener interface: source calls forward, forward calls
    // provider.Notify, and that calls a.
    TConstCommand<INotify> forward(&provider, &INotify::Notify);
    source.AddListener(&forward);
    provider.AddListener(&a);
    source.Notify();
    EXPECT_EQ("a", log);
}

TEST_F(EventProviderTest, CallbackHelperBoundsTheRegistrationToItsScope)
{
    {
        CCallbackHelper helper(&provider, &a);
        provider.Notify();
    }
    // The helper has gone out of scope and taken its entry along, so two passes log a single
    // letter.
    provider.Notify();
    EXPECT_EQ("a", log);
}

class CIntListener : public TIArgCommand<int>
{
public:
    void Execute(int argument) override { received += std::to_string(argument) + ";"; }
    std::string received;
};

TEST(ArgEventProviderTest, PassesTheArgumentToEveryListener)
{
    TArgEventProvider<int> provider;
    CIntListener first;
    CIntListener second;
    provider.AddListener(&first);
    provider.AddListenerForward(second);
    provider.Notify(3);
    provider.RemoveListener(&first);
    provider.Notify(4);
    EXPECT_EQ("3;", first.received);
    EXPECT_EQ("3;4;", second.received);

    TIArgCommand<int>* owned = new CIntListener;
    provider.AddListener(owned);
    provider.RemoveOwnedListener(owned, true);
    EXPECT_EQ(nullptr, owned);
    provider.Notify(5);
    EXPECT_EQ("3;4;5;", second.received);
}

TEST(ConnectablePointerTest, ConnectNotifiesAroundTheChangeEvenForTheSameObject)
{
    int first = 1;
    int second = 2;
    TConnectablePointer<int> pointer(&first);
    std::string log;
    CProbe before(&log, "");
    CProbe after(&log, "");
    before.action = [&] { log += "before " + std::to_string(*pointer.GetPointer()) + ";"; };
    after.action = [&] { log += "after " + std::to_string(*pointer.GetPointer()) + ";"; };
    pointer.GetBeforeChangeEvent().AddListener(&before);
    pointer.GetAfterChangeEvent().AddListener(&after);

    // The listeners read the pointer during the events, so the log shows the change falling
    // between them: 1 then 2 at first, and 2 then 2 when the same object is connected again.
    pointer.Connect(second);
    pointer.Connect(second);
    EXPECT_EQ("before 1;after 2;before 2;after 2;", log);
}

TEST(DirtyTest, SetAndClearAreIdempotent)
{
    CDirty dirty;
    EXPECT_FALSE(dirty.IsDirty());
    dirty.ClearDirty();
    EXPECT_FALSE(dirty.IsDirty());
    dirty.SetDirty();
    dirty.SetDirty();
    EXPECT_TRUE(dirty.IsDirty());
    // One clear undoes two sets, so the state is a flag and not a counter.
    dirty.ClearDirty();
    EXPECT_FALSE(dirty.IsDirty());
}

} // namespace

} // namespace EventProviderTests
