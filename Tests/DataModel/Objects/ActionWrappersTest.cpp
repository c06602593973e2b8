// Actions bound to member functions: who keeps the enabled state and who announces it, and the
// asynchronous wrapper's post to its invoker.

#include "Zelvo/DataModel/Objects/ActionWrappers.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ActionWrappersTests {

namespace {

using Zelvo::DataModel::Objects::TActionWrapper;
using Zelvo::DataModel::Objects::TConstAsyncActionWrapper;

// An owner that may keep the enabled state itself and announce it.
class COwner
{
public:
    void Run() { ++runs; }
    bool IsOn() const { return on; }
    void SetOn(bool value)
    {
        on = value;
        calls += value ? "on " : "off ";
    }
    Zelvo::Core::IEventProvider& GetOnChanged() { return onChanged; }

    int runs = 0;
    bool on = true;
    std::string calls;
    Zelvo::Core::CEventProvider onChanged;
};

// Keeps what is posted to it; runs it when the test says.
class CQueueInvoker : public Zelvo::System::IThreadInvoker
{
public:
    bool InvokeSync(Zelvo::Core::ICommand* command, bool) override
    {
        command->Execute();
        return true;
    }
    bool InvokeAsync(Zelvo::Core::ICommand* command, bool owned) override
    {
        EXPECT_FALSE(owned);
        posted.push_back(command);
        return true;
    }
    void RunAll()
    {
        std::vector<Zelvo::Core::ICommand*> queue;
        queue.swap(posted);
        for (Zelvo::Core::ICommand* command : queue)
            command->Execute();
    }

    std::vector<Zelvo::Core::ICommand*> posted;
};

TEST(TActionWrapper, ItsOwnFlagIsAnnouncedOnEachChangeAndDoesNotStopExecute)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run);
    CEventRecorder recorder;
    recorder.Listen(action.GetEnabledEventProvider(), "changed");
    EXPECT_TRUE(action.IsEnabled());

    action.SetEnabled(false);
    action.SetEnabled(false);
    EXPECT_FALSE(action.IsEnabled());
    EXPECT_EQ("changed ", recorder.Take());
    // Menus and buttons test the state; the action runs when it is told to.
    static_cast<Zelvo::Core::ICommand&>(action).Execute();
    EXPECT_EQ(1, owner.runs);
}

TEST(TActionWrapper, AGetterIsAskedAtEveryQuestion)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run, &COwner::IsOn);
    EXPECT_TRUE(action.IsEnabled());
    owner.on = false;
    EXPECT_FALSE(action.IsEnabled());
    owner.on = true;
    EXPECT_TRUE(action.IsEnabled());
}

// With a setter alone the wrapper announces; with a setter and the owner's event, the owner does,
// through the wrapper's event, as long as the wrapper lives.
TEST(TActionWrapper, AnOwnerThatKeepsTheStateAnnouncesItItself)
{
    COwner owner;
    CEventRecorder recorder;
    {
        TActionWrapper<COwner> action(&owner, &COwner::Run, &COwner::IsOn, &COwner::SetOn);
        recorder.Listen(action.GetEnabledEventProvider(), "setter-only");
        action.SetEnabled(false);
        EXPECT_EQ("off ", owner.calls);
        EXPECT_EQ("setter-only ", recorder.Take());
    }
    owner.calls.clear();
    owner.on = true;
    {
        TActionWrapper<COwner> action(&owner, &COwner::Run, &COwner::IsOn, &COwner::SetOn, &COwner::GetOnChanged);
        recorder.Listen(action.GetEnabledEventProvider(), "forwarded");
        action.SetEnabled(false);
        EXPECT_EQ("off ", owner.calls);
        EXPECT_EQ("", recorder.Take()) << "the owner announces";
        owner.onChanged.Notify();
        EXPECT_EQ("forwarded ", recorder.Take());
    }
    // The wrapper is gone: the owner's event no longer reaches it.
    owner.onChanged.Notify();
    EXPECT_EQ("", recorder.Take());
}

TEST(TConstAsyncActionWrapper, ExecutePostsTheMemberAndReturns)
{
    COwner owner;
    CQueueInvoker invoker;
    TConstAsyncActionWrapper<COwner> action(&invoker, &owner, &COwner::Run);
    EXPECT_TRUE(action.IsEnabled());

    action.Execute();
    action.Execute();
    EXPECT_EQ(0, owner.runs);
    ASSERT_EQ(2u, invoker.posted.size());
    invoker.RunAll();
    EXPECT_EQ(2, owner.runs);
}

TEST(TConstAsyncActionWrapper, IsEnabledAsTheOwnerSaysAndForwardsItsEvent)
{
    COwner owner;
    CQueueInvoker invoker;
    CEventRecorder recorder;
    {
        TConstAsyncActionWrapper<COwner> action(&invoker, &owner, &COwner::Run, &COwner::IsOn, &COwner::GetOnChanged);
        recorder.Listen(action.GetEnabledEventProvider(), "changed");
        owner.on = false;
        EXPECT_FALSE(action.IsEnabled());
        owner.onChanged.Notify();
        EXPECT_EQ("changed ", recorder.Take());
    }
    owner.onChanged.Notify();
    EXPECT_EQ("", recorder.Take());
}

} // namespace

} // namespace ActionWrappersTests
