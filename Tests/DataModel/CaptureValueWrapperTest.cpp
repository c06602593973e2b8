/*
 * Exercises wrappers that publish an object's getter and setter as a capture object, converting
 * between the property's type and float or passing text through. A test owner counts the calls it
 * gets and fires its own events, which shows which side a notification came from. Values go from
 * the wrapper to the owner's setter, while change and gesture events come back from the owner if
 * it supplies them and are otherwise raised by the wrapper. Other cases cover a missing owner, an
 * owner destroyed before its wrapper, and listeners that write back.
 */
#include "Zelvo/Core/Enable.h"
#include "Zelvo/DataModel/CaptureValueWrapper.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace CaptureValueWrapperTests {

using namespace Zelvo::DataModel;
using Zelvo::Core::CEventProvider;
using Zelvo::DataModel::Objects::CParamInfo;
using Zelvo::DataModel::Objects::CStringInfo;
using Zelvo::DataModel::Objects::IConstParamInfo;
using Zelvo::DataModel::Objects::IConstStringInfo;

namespace {

enum EMode
{
    eModeA,
    eModeB,
    eModeC
};

// An object with properties of every kind a wrapper publishes, its change and gesture events,
// and a record of what its setters were given. Setters notify changed only when asked to.
class COwner
{
public:
    bool IsOn() const { return on; }
    void SetOn(bool value) { Store(on, value); }
    int GetCount() const { return count; }
    void SetCount(int value) { Store(count, value); }
    EMode GetMode() const { return mode; }
    // Its result is of no interest to a wrapper.
    bool SetMode(int value)
    {
        Store(mode, static_cast<EMode>(value));
        return true;
    }
    // A getter that is not const.
    double GetLevel() { return level; }
    void SetLevel(double value) { Store(level, value); }
    const char* GetName() const { return "owner"; }

    void Grab()
    {
        // Counted before notifying, so the number of calls can be compared with the number of
        // gesture events a wrapper raises.
        ++grabs;
        begin.Notify();
    }
    void Release()
    {
        ++releases;
        end.Notify();
    }

    CEventProvider changed;
    CEventProvider begin;
    CEventProvider end;
    // Cleared by tests that need a setter to work silently, to separate the owner's notifications
    // from the wrapper's own.
    bool notifyOnSet = true;
    int sets = 0;
    int grabs = 0;
    int releases = 0;

private:
    template <class V>
    void Store(V& field, V value)
    {
        // Stored before notifying, so a listener reads the new value. Equal values are stored,
        // counted and notified as well.
        field = value;
        ++sets;
        if (notifyOnSet)
            changed.Notify();
    }

    bool on = false;
    int count = 0;
    EMode mode = eModeA;
    double level = 0.0;
};

// SetT is separate because a setter may take another type than its getter returns, as GetMode
// gives EMode while SetMode takes int.
template <class T, class SetT = T>
using TOwnerParam = TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, T, SetT, CEventProvider>;

TEST(CaptureValueWrapper, ConvertsBetweenThePropertyAndFloat)
{
    COwner owner;
    owner.notifyOnSet = false;
    // After the owner, getter and setter come the begin and end edit operations, then the changed,
    // begin and end events. Null leaves that piece out.
    TOwnerParam<bool> on(&owner, &COwner::IsOn, &COwner::SetOn, nullptr, nullptr, nullptr, nullptr, nullptr);
    TOwnerParam<int> count(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr, nullptr, nullptr, nullptr);
    TOwnerParam<EMode, int> mode(&owner, &COwner::GetMode, &COwner::SetMode, nullptr, nullptr, nullptr, nullptr, nullptr);
    TOwnerParam<double> level(&owner, &COwner::GetLevel, &COwner::SetLevel, nullptr, nullptr, nullptr, nullptr, nullptr);

    const struct
    {
        // One input drives both wrappers. For bool, zero of either sign and NaN are false and
        // other values are true, so 0.5 is true although it truncates to 0 as an int. Truncation
        // goes towards zero, making -2.9 into -2, and NaN becomes 0. A value too large for int,
        // such as 1e12, stops at INT_MAX, where a plain cast would be undefined.
        float given;
        bool on;
        int count;
        float countRead;
    } cases[] = {
        {0.5f, true, 0, 0.0f},
        {0.0f, false, 0, 0.0f},
        {-0.0f, false, 0, 0.0f},
        {std::nanf(""), false, 0, 0.0f},
        {2.9f, true, 2, 2.0f},
        {-2.9f, true, -2, -2.0f},
        // Outside any range the description may give: only truncated.
        {1000.0f, true, 1000, 1000.0f},
        {1e12f, true, INT_MAX, static_cast<float>(INT_MAX)},
    };
    for (const auto& c : cases)
    {
        on.SetValue(c.given);
        count.SetValue(c.given);
        EXPECT_EQ(c.on, owner.IsOn()) << c.given;
        EXPECT_EQ(c.on ? 1.0f : 0.0f, on.GetValue()) << c.given;
        EXPECT_EQ(c.count, owner.GetCount()) << c.given;
        EXPECT_EQ(c.countRead, count.GetValue()) << c.given;
    }

    // Truncated to 2, which is eModeC, and passed to the setter as an int.
    mode.SetValue(2.7f);
    EXPECT_EQ(eModeC, owner.GetMode());
    EXPECT_EQ(2.0f, mode.GetValue());
    level.SetValue(0.1f);
    // Widening 0.1f to double is exact but does not give the double 0.1, hence the cast in the
    // expected value. Narrowing it again restores the same float.
    EXPECT_EQ(static_cast<double>(0.1f), owner.GetLevel());
    EXPECT_EQ(0.1f, level.GetValue());
}

TEST(CaptureValueWrapper, NotifiesThroughTheOwnersEventOrItselfOnEveryWrite)
{
    COwner owner;
    TOwnerParam<int> observed(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr, &owner.changed, nullptr,
                              nullptr);
    TOwnerParam<int> unobserved(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr, nullptr, nullptr,
                                nullptr);
    CEventRecorder events;
    events.Listen(observed.GetValueChangedEvent(), "observed");
    events.Listen(unobserved.GetValueChangedEvent(), "unobserved");

    owner.notifyOnSet = false;
    // Given the owner's changed event, the wrapper relies on it alone: the silent setter stores 3
    // and nothing is reported.
    observed.SetValue(3.0f);
    EXPECT_EQ("", events.Take());
    unobserved.SetValue(3.0f);
    // Without an owner event the wrapper reports its own writes, including this one that changes
    // nothing.
    unobserved.SetValue(3.0f);
    EXPECT_EQ("unobserved unobserved ", events.Take());
    // Each firing is relayed without any write, and only by the wrapper that was given the event.
    owner.changed.Notify();
    owner.changed.Notify();
    EXPECT_EQ("observed observed ", events.Take());
}

TEST(CaptureValueWrapper, WithoutOwnerReadsTheDefaultAndNotifiesEveryWrite)
{
    // The member pointers are valid but there is no object to call them on. Reads fall back to the
    // default of 7, and writes store nothing yet still notify.
    TOwnerParam<int> orphan(nullptr, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr, nullptr, nullptr, nullptr);
    orphan.GetEditableInfo().SetDefault(7.0f);
    CEventRecorder events;
    events.Listen(orphan.GetValueChangedEvent(), "changed");
    EXPECT_EQ(7.0f, orphan.GetValue());
    orphan.SetValue(1.0f);
    orphan.SetValue(1.0f);
    EXPECT_EQ("changed changed ", events.Take());
    EXPECT_EQ(7.0f, orphan.GetValue());
}

TEST(CaptureValueWrapper, KeepsTheGestureItselfWithoutTheOwnersEvents)
{
    COwner owner;
    TOwnerParam<int> wrapper(&owner, &COwner::GetCount, &COwner::SetCount, &COwner::Grab, &COwner::Release, nullptr,
                             nullptr, nullptr);
    CEventRecorder events;
    events.Listen(wrapper.GetBeginCaptureEvent(), "begin");
    events.Listen(wrapper.GetEndCaptureEvent(), "end");
    // Edit operations are passed on at each call, while the wrapper's events follow its own state.
    // This early end calls Release without an event, and the second begin below calls Grab without
    // one, so two grabs and two releases go with a single begin and end.
    wrapper.EndCapture();
    wrapper.BeginCapture();
    wrapper.BeginCapture();
    EXPECT_TRUE(wrapper.IsCaptured());
    wrapper.EndCapture();
    EXPECT_EQ("begin end ", events.Take());
    EXPECT_EQ(2, owner.grabs);
    EXPECT_EQ(2, owner.releases);
}

TEST(CaptureValueWrapper, FollowsTheOwnersGestureEventsEveryTime)
{
    COwner owner;
    // Fired before the wrapper exists, so it cannot be picked up later.
    owner.begin.Notify();
    TOwnerParam<int> wrapper(&owner, &COwner::GetCount, &COwner::SetCount, &COwner::Grab, &COwner::Release,
                             &owner.changed, &owner.begin, &owner.end);
    // Whatever the owner's state, a new wrapper is not captured.
    EXPECT_FALSE(wrapper.IsCaptured());
    CEventRecorder events;
    events.Listen(wrapper.GetBeginCaptureEvent(), "begin");
    events.Listen(wrapper.GetEndCaptureEvent(), "end");

    // Goes through Grab to the owner's begin event and back as one begin. The owner's direct
    // notification adds the second, since relayed events are not filtered by the captured state;
    // the ends work alike.
    wrapper.BeginCapture();
    owner.begin.Notify();
    EXPECT_TRUE(wrapper.IsCaptured());
    wrapper.EndCapture();
    owner.end.Notify();
    EXPECT_FALSE(wrapper.IsCaptured());
    EXPECT_EQ("begin begin end end ", events.Take());
}

TEST(CaptureValueWrapper, RelaysTheOwnersGesturesAndKeepsItsOwnWithoutEditOperations)
{
    // A view whose own mouse gestures are its capture events, and which offers no edit operations:
    // the wrapper's gestures are its own, and the owner's are relayed every time.
    COwner owner;
    TOwnerParam<int> wrapper(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr, &owner.changed,
                             &owner.begin, &owner.end);
    CEventRecorder events;
    events.Listen(wrapper.GetBeginCaptureEvent(), "begin");
    events.Listen(wrapper.GetEndCaptureEvent(), "end");
    wrapper.BeginCapture();
    // Already captured by its own gesture, so this raises nothing. The second begin recorded comes
    // from the owner's event.
    wrapper.BeginCapture();
    EXPECT_TRUE(wrapper.IsCaptured());
    owner.begin.Notify();
    EXPECT_EQ("begin begin ", events.Take());
    // The owner's end also clears a gesture the wrapper began itself. The EndCapture that follows
    // therefore raises nothing, and the second end is the owner's next one, relayed although no
    // gesture is open.
    owner.end.Notify();
    EXPECT_FALSE(wrapper.IsCaptured());
    wrapper.EndCapture();
    owner.end.Notify();
    EXPECT_EQ("end end ", events.Take());
    EXPECT_EQ(0, owner.grabs + owner.releases);
}

TEST(CaptureValueWrapper, DisconnectLetsTheOwnerGoFirst)
{
    auto owner = std::make_unique<COwner>();
    TOwnerParam<int> wrapper(owner.get(), &COwner::GetCount, &COwner::SetCount, &COwner::Grab, &COwner::Release,
                             &owner->changed, &owner->begin, &owner->end);
    wrapper.GetEditableInfo().SetDefault(4.0f);
    CEventRecorder events;
    events.Listen(wrapper.GetValueChangedEvent(), "changed");
    events.Listen(wrapper.GetEndCaptureEvent(), "end");
    wrapper.BeginCapture();

    // Must come before the owner is destroyed, because the wrapper refers to the owner and its
    // events. The open gesture is dropped without an end event.
    wrapper.Disconnect();
    EXPECT_FALSE(wrapper.IsCaptured());
    EXPECT_EQ("", events.Take());
    owner.reset();
    // Repeating it must not reach the owner, which is gone by now.
    wrapper.Disconnect();
    EXPECT_EQ(4.0f, wrapper.GetValue());
    // Once disconnected, the wrapper notifies its writes itself, though it was built to rely on
    // the owner's changed event.
    wrapper.SetValue(1.0f);
    EXPECT_EQ("changed ", events.Take());
}

TEST(CaptureValueWrapper, AListenerWritingBackIsNotCalledAgainFromItsOwnCall)
{
    COwner owner;
    owner.notifyOnSet = false;
    TOwnerParam<int> wrapper(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr, nullptr, nullptr, nullptr);
    CEventRecorder events;
    // Each call writes a value one higher, so it would never settle by itself. Writing 1 calls the
    // listener, which stores 2; the notification of that nested write skips the listener, leaving
    // one event and a count of 2.
    events.Listen(wrapper.GetValueChangedEvent(), "changed", [&wrapper] { wrapper.SetValue(wrapper.GetValue() + 1.0f); });
    wrapper.SetValue(1.0f);
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(2, owner.GetCount());
}

TEST(CaptureValueWrapper, PublishesTextsAndPropertiesOfBaseInterfaces)
{
    COwner owner;
    TConstCaptureValueWrapper<COwner, IConstStringInfo, CStringInfo, const char*, CEventProvider> name(
        &owner, &COwner::GetName, nullptr, nullptr, nullptr);
    EXPECT_STREQ("owner", name.GetValue());
    name.GetEditableInfo().SetDefault("nobody");
    // Switches the source of the text from the owner's getter to the default set just before.
    name.Disconnect();
    EXPECT_STREQ("nobody", name.GetValue());

    // Without an owner the text is the description's default, "" when it has none.
    TConstCaptureValueWrapper<COwner, IConstStringInfo, CStringInfo, const char*, CEventProvider> blank(
        nullptr, &COwner::GetName, nullptr, nullptr, nullptr);
    EXPECT_STREQ("", blank.GetValue());

    // IsEnabled belongs to IConstEnable, a virtual base of IEnable.
    Zelvo::Core::CEnable enable;
    // Naming IsEnabled through IEnable still yields a pointer to a member of IConstEnable, and C++
    // does not convert such a pointer from a virtual base to a derived class. The wrapper must
    // therefore accept a getter whose class differs from its owner type.
    TCaptureValueWrapper<Zelvo::Core::IEnable, IConstParamInfo, CParamInfo, bool, bool, Zelvo::Core::IEventProvider>
        enabled(&enable, &Zelvo::Core::IEnable::IsEnabled, &Zelvo::Core::IEnable::SetEnabled, nullptr, nullptr,
                &enable.GetEnabledEventProvider(), nullptr, nullptr);
    CEventRecorder events;
    events.Listen(enabled.GetValueChangedEvent(), "changed");
    enabled.SetValue(0.0f);
    EXPECT_FALSE(enable.IsEnabled());
    EXPECT_EQ(0.0f, enabled.GetValue());
    EXPECT_EQ("changed ", events.Take());
}

} // namespace

} // namespace CaptureValueWrapperTests
