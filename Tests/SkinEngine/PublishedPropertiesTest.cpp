/*
 * Checks how CPropertyPublisher turns properties of model objects (enabled, reverse, mode, pause,
 * refresh time, item count, the model's own alive state) into parameters that a skin can look up
 * by id. A fixture first records the referenced ids in the model's exposure, then hands the object
 * and its attributes to a publisher, and finally fetches the parameter from the model. From there
 * the tests go both ways: they write the parameter and look at the object, or change the object
 * and count the parameter's notifications. Published objects must outlive the model, so the tests
 * declare them before the fixture.
 */
#include "Zelvo/SkinEngine/PublishedProperties.h"

#include "Zelvo/Core/Enable.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"

#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Zelvo/DataModel/Objects/ValuesOverTime.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace PublishedPropertiesTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using namespace SkinTest;

namespace {

// An object with a refresh time, as the timer-driven model objects have.
class CTicker : public Core::IRefreshTime
{
public:
    void SetRefreshTime(int milliseconds) override { refreshTime = milliseconds; }
    int GetRefreshTime() override { return refreshTime; }

private:
    // The starting value matters to the refresh time test: 50 comes back as the published default,
    // and it stays in place when the attribute is not a number.
    int refreshTime = 50;
};

// A history's pause switch, without an event.
class CHistory
{
public:
    // The class has no base on purpose: ExposePausedParam works with whatever offers these two
    // methods, so this one and the real histories go through the same call.
    bool IsPaused() const { return paused; }
    void SetPaused(bool pause) { paused = pause; }

private:
    bool paused = false;
};

// A reverse flag with its event.
class CReversible : public DataModel::IReverse
{
public:
    // Writing the current value returns early and notifies nobody. On a change the flag is stored
    // before the notification, so a listener that calls IsReverse() from its handler sees the new
    // state.
    void SetReverse(bool reverse) override
    {
        if (reverse == reversed)
            return;
        reversed = reverse;
        changed.Notify();
    }
    bool IsReverse() const override { return reversed; }
    Core::IEventProvider& GetReverseChangedEvent() override { return changed; }

private:
    bool reversed = false;
    Core::CEventProvider changed;
};

// ValueToText hands back a new[] array through its first argument and the caller has to free it,
// so the text is copied into a string before delete[].
std::string ValueText(const IConstParamObject& parameter, float value)
{
    char* text = nullptr;
    parameter.GetInfo().GetValueToText()->ValueToText(text, value);
    std::string result(text);
    delete[] text;
    return result;
}

// A model whose exposure refers to the given names.
class CPublishFixture
{
public:
    // References have to be in the exposure before anything is published: a property whose id is
    // not referenced is still applied to its object but gets no parameter. An empty list therefore
    // gives a model in which nothing is published.
    explicit CPublishFixture(std::initializer_list<const char*> references) : model(nullptr, nullptr, &log)
    {
        for (const char* name : references)
            model.GetExposure()->AddReference(name);
    }

    // Each call makes a fresh publisher. That is enough, because the results are looked up in the
    // model afterwards and not in the publisher.
    CPropertyPublisher Publisher() { return CPropertyPublisher(model, *model.GetExposure()); }
    // Gives null for a parameter that exists but can only be read; tests use this together with
    // ReadOnly() to show that a parameter refuses writes.
    IParamObject* Writable(const char* id) { return GetParameterObject(model.GetObjects(), id, false); }
    IConstParamObject* ReadOnly(const char* id) { return GetConstParameterObject(model.GetObjects(), id, false); }

    // Must stay above the model, which is given its address: members are built in this order and
    // destroyed in reverse, so the log is there for the model's whole life.
    CoreUtilities::CMemMessageLog log;
    CSkinModel model;
};

} // namespace

TEST(CPropertyPublisher, AttributesApplyWhetherOrNotAnythingIsPublished)
{
    struct CCase
    {
        std::vector<std::pair<const char*, const char*> > attributes;
        bool enabled;
        bool reversed;
    };
    // Only the exact lowercase words count. "FALSE" and "0" leave the object enabled, and "TRUE"
    // and "1" leave it not reversed, just as if the attribute were absent. The last row has an id,
    // yet publishes nothing because the exposure holds no reference to it.
    const CCase cases[] = {
        {{}, true, false},
        {{{"enabled", "false"}, {"reverse", "true"}}, false, true},
        {{{"enabled", "FALSE"}, {"reverse", "TRUE"}}, true, false},
        {{{"enabled", "0"}, {"reverse", "1"}}, true, false},
        {{{"id", "lk"}, {"enabled", "false"}, {"reverse", "true"}}, false, true},
    };
    for (const CCase& c : cases)
    {
        Containers::CNamedAttributes attributes;
        for (const auto& entry : c.attributes)
            attributes.SetValue(entry.first, entry.second);
        SCOPED_TRACE(FormatAttributes(attributes));
        Core::CEnable enable;
        // Starts from the opposite of the expected state, as the reverse flag does below, so a
        // call that left the object alone would fail the check. It also shows that a missing
        // attribute sets the default instead of keeping the current state.
        enable.SetEnabled(!c.enabled);
        CReversible reversible;
        CPublishFixture fixture({});
        reversible.SetReverse(!c.reversed);
        EXPECT_TRUE(fixture.Publisher().ExposeEnabledParam(enable, attributes, nullptr));
        EXPECT_TRUE(fixture.Publisher().ExposeReverseParam(reversible, attributes, nullptr));
        EXPECT_EQ(c.enabled, enable.IsEnabled());
        EXPECT_EQ(c.reversed, reversible.IsReverse());
        EXPECT_TRUE(Ids(fixture.model.GetObjects()).empty());
    }
}

TEST(CPropertyPublisher, EnabledAndReverseFollowTheirObjects)
{
    // The published objects outlive the model that wraps them.
    Core::CEnable link;
    CReversible reversible;
    Core::CEnable axis;
    CPublishFixture fixture({"lk.enabled", "lk.reverse", "pad.x_enabled"});
    const Containers::CNamedAttributes attributes =
        Attributes({{"id", "lk"}, {"enabled", "false"}, {"x_enabled", "false"}});
    ASSERT_TRUE(fixture.Publisher().ExposeEnabledParam(link, attributes, nullptr));
    ASSERT_TRUE(fixture.Publisher().ExposeReverseParam(reversible, attributes, nullptr));
    // The prefix goes into both names: the attribute read is "x_enabled" and the parameter's id
    // becomes "pad.x_enabled".
    ASSERT_TRUE(fixture.Publisher().ExposeEnabledParam(axis, Attributes({{"id", "pad"}, {"x_enabled", "false"}}), "x_"));
    EXPECT_EQ((std::set<std::string>{"lk.enabled", "lk.reverse", "pad.x_enabled"}), Ids(fixture.model.GetObjects()));
    EXPECT_FALSE(axis.IsEnabled());

    IParamObject* enabled = fixture.Writable("lk.enabled");
    ASSERT_NE(nullptr, enabled);
    EXPECT_EQ(0.0f, enabled->GetValue());
    // The default is the state after the attribute was applied, here 0 from enabled="false". A
    // refresh time differs: its default is the value from before the attribute.
    EXPECT_EQ(0.0f, enabled->GetInfo().GetDefault());
    EXPECT_STREQ("lk.enabled", enabled->GetInfo().GetName());
    EXPECT_EQ(DataModel::Objects::eParamTypeBoolean, enabled->GetInfo().GetType());
    EXPECT_EQ("disabled", ValueText(*enabled, 0.0f));
    EXPECT_EQ("enabled", ValueText(*enabled, 1.0f));
    CNotificationCounter enabledChanges(enabled->GetValueChangedEvent());
    enabled->SetValue(1.0f);
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_EQ(1, enabledChanges.Take());
    // Changing the object directly, not through the parameter, must reach the parameter's
    // listeners as well, and once only.
    link.SetEnabled(false);
    EXPECT_EQ(1, enabledChanges.Take());
    // The link is off at this point, so 0.5 really switches it on. NaN then switches it off again,
    // so an invalid number counts as disabled.
    enabled->SetValue(0.5f);
    EXPECT_TRUE(link.IsEnabled());
    enabled->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(link.IsEnabled());

    IParamObject* reverse = fixture.Writable("lk.reverse");
    ASSERT_NE(nullptr, reverse);
    EXPECT_EQ("normal", ValueText(*reverse, 0.0f));
    EXPECT_EQ("reverse", ValueText(*reverse, 1.0f));
    reverse->SetValue(0.0f);
    EXPECT_FALSE(reversible.IsReverse());
}

// These objects have no change event to forward, so the notification comes from the write to the
// parameter itself.
TEST(CPropertyPublisher, SwitchesWithoutEventsNotifyEachWriteAndNothingElse)
{
    DataModel::Objects::CCaptureParamLink link;
    DataModel::Objects::CCaptureParamConnection connection;
    CHistory history;
    CPublishFixture fixture({"lk.mode", "cn.mode", "h.paused"});
    // Paused before publishing, because the default is taken from the object's state at that
    // moment; the check below expects 1.
    history.SetPaused(true);
    ASSERT_TRUE(fixture.Publisher().ExposeModeParam(link, "lk"));
    ASSERT_TRUE(fixture.Publisher().ExposeModeParam(connection, "cn"));
    ASSERT_TRUE(fixture.Publisher().ExposePausedParam(history, "h"));
    // Without an id, null or empty, there is nothing to publish under, and the step still counts
    // as a success.
    EXPECT_TRUE(fixture.Publisher().ExposeModeParam(link, nullptr));
    EXPECT_TRUE(fixture.Publisher().ExposePausedParam(history, ""));

    IParamObject* mode = fixture.Writable("lk.mode");
    IParamObject* paused = fixture.Writable("h.paused");
    ASSERT_NE(nullptr, mode);
    ASSERT_NE(nullptr, fixture.Writable("cn.mode"));
    ASSERT_NE(nullptr, paused);
    EXPECT_EQ("normal", ValueText(*mode, 0.0f));
    EXPECT_EQ("diff", ValueText(*mode, 1.0f));
    EXPECT_EQ("running", ValueText(*paused, 0.0f));
    EXPECT_EQ("paused", ValueText(*paused, 1.0f));
    EXPECT_EQ(1.0f, paused->GetInfo().GetDefault());

    CNotificationCounter modeChanges(mode->GetValueChangedEvent());
    mode->SetValue(1.0f);
    EXPECT_TRUE(link.IsDiffMode());
    // The value is already 1, yet this write notifies too, hence the two notifications expected. A
    // switch that has an event would stay silent here, as CReversible does.
    mode->SetValue(1.0f);
    EXPECT_EQ(2, modeChanges.Take());
    // A direct change goes unnoticed by listeners, but GetValue() reads the object when asked and
    // so returns 0 right away.
    link.SetDiffMode(false);
    EXPECT_EQ(0, modeChanges.Take());
    EXPECT_EQ(0.0f, mode->GetValue());

    paused->SetValue(0.0f);
    EXPECT_FALSE(history.IsPaused());
}

TEST(CPropertyPublisher, RefreshTimeDefaultsToItsValueBeforeTheAttributeAndReachesItsObjectAsAtLeast1)
{
    CTicker history;
    CTicker animator;
    CTicker unnamed;
    CPublishFixture fixture({"h.refresh_time_ms", "a.period"});
    ASSERT_TRUE(fixture.Publisher().ExposeRefreshTimeParam(history, Attributes({{"id", "h"}, {"refresh_time_ms", "20"}}),
                                                           nullptr));
    EXPECT_EQ(20, history.GetRefreshTime());
    IParamObject* refresh = fixture.Writable("h.refresh_time_ms");
    ASSERT_NE(nullptr, refresh);
    EXPECT_EQ(20.0f, refresh->GetValue());
    // The attribute has already set the object to 20, but the default remains the 50 it held
    // before that.
    EXPECT_EQ(50.0f, refresh->GetInfo().GetDefault());
    EXPECT_EQ(1000000.0f, refresh->GetInfo().GetMax());
    EXPECT_STREQ("ms", refresh->GetInfo().GetUnit());
    EXPECT_EQ(DataModel::Objects::eParamTypeInteger, refresh->GetInfo().GetType());
    // The parameter is of integer type, yet its text carries two decimals.
    EXPECT_EQ("20.00", ValueText(*refresh, 20.0f));

    struct CWrite
    {
        float written;
        int reached;
    };
    // Fractions are cut off, not rounded, and the result is then held to 1..INT_MAX: 2.9 gives 2,
    // 0.5 becomes 0 and so 1, and 3e9, too large for an int, gives INT_MAX. NaN ends at 1. The
    // published maximum of 1000000 does not limit the write.
    for (const CWrite& w : {CWrite{2.9f, 2}, CWrite{0.0f, 1}, CWrite{-5.0f, 1}, CWrite{0.5f, 1},
                            CWrite{std::numeric_limits<float>::quiet_NaN(), 1}, CWrite{3e9f, INT_MAX}})
    {
        refresh->SetValue(w.written);
        EXPECT_EQ(w.reached, history.GetRefreshTime()) << w.written;
    }

    // A named attribute; a value below 1 in the file also reaches the object as 1.
    ASSERT_TRUE(fixture.Publisher().ExposeRefreshTimeParam(animator, Attributes({{"id", "a"}, {"period", "0"}}),
                                                           "period"));
    EXPECT_EQ(1, animator.GetRefreshTime());
    ASSERT_NE(nullptr, fixture.Writable("a.period"));
    // With no id nothing is published, and "x" is not a number, so the object keeps its 50 and the
    // call still succeeds.
    ASSERT_TRUE(fixture.Publisher().ExposeRefreshTimeParam(unnamed, Attributes({{"refresh_time_ms", "x"}}), nullptr));
    EXPECT_EQ(50, unnamed.GetRefreshTime());
}

TEST(CPropertyPublisher, CollectionCounts)
{
    struct CCase
    {
        int count;
        int min;
        int max;
        float publishedMin;
        float publishedMax;
        float publishedDefault;
    };
    // Limits are published as given, even when the minimum exceeds the maximum. The default is the
    // count held within them, the maximum winning: 10 in 2..5 gives 5, and so does 10 in 7..5. It
    // never drops below 0, so -5 gives 0 although the minimum is -10. INT_MAX has no exact float
    // and appears as 2147483648.
    const CCase cases[] = {
        {10, 2, 5, 2.0f, 5.0f, 5.0f},
        {10, 7, 5, 7.0f, 5.0f, 5.0f},
        {3, 0, INT_MAX, 0.0f, 2147483648.0f, 3.0f},
        {-5, -10, INT_MAX, -10.0f, 2147483648.0f, 0.0f},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.min) + ".." + std::to_string(c.max));
        CPublishFixture fixture({"items.count"});
        CSkinCollection* items = NewCollection("items");
        ASSERT_TRUE(fixture.model.RegisterCollection("items", static_cast<DataModel::ICollection*>(items), 1));
        ASSERT_TRUE(fixture.Publisher().ExposeCountParam(*items, "items", c.min, c.max, c.count));
        IParamObject* count = fixture.Writable("items.count");
        ASSERT_NE(nullptr, count);
        EXPECT_EQ(c.publishedMin, count->GetInfo().GetMin());
        EXPECT_EQ(c.publishedMax, count->GetInfo().GetMax());
        EXPECT_EQ(c.publishedDefault, count->GetInfo().GetDefault());
        EXPECT_EQ(DataModel::Objects::eParamTypeInteger, count->GetInfo().GetType());
    }

    CPublishFixture fixture({"items.count", "each.count"});
    CSkinCollection* items = NewCollection("items");
    CForEachSkinCollection* each = new CForEachSkinCollection("each");
    each->SetItemFactory(new CPlainItemFactory);
    ASSERT_TRUE(fixture.model.RegisterCollection("items", static_cast<DataModel::ICollection*>(items), 1));
    ASSERT_TRUE(fixture.model.RegisterCollection("each", each, 1));
    // From here the for-each collection takes its items from "items", so its count has to follow
    // every write made to the other one.
    each->AddSourceCollection("items", *items);
    ASSERT_TRUE(fixture.Publisher().ExposeCountParam(*items, "items", 0, 6, 0));
    // Called without limits, the same method publishes a count that can only be read.
    ASSERT_TRUE(fixture.Publisher().ExposeCountParam(*each, "each"));
    IParamObject* count = fixture.Writable("items.count");
    IConstParamObject* mirrored = fixture.ReadOnly("each.count");
    ASSERT_NE(nullptr, mirrored);
    EXPECT_EQ(nullptr, fixture.Writable("each.count"));
    EXPECT_EQ(2147483648.0f, mirrored->GetInfo().GetMax());
    CNotificationCounter mirroredChanges(mirrored->GetValueChangedEvent());

    struct CWrite
    {
        float written;
        int reached;
    };
    // The published range 0..6 describes the count and holds no write: 9 reaches the collection.
    for (const CWrite& w : {CWrite{2.9f, 2}, CWrite{-0.5f, 0}, CWrite{4.0f, 4}, CWrite{9.0f, 9},
                            CWrite{3e9f, SkinLimits::kMaxCollectionItems}, CWrite{-3e9f, 0},
                            CWrite{std::numeric_limits<float>::quiet_NaN(), 0}})
    {
        count->SetValue(w.written);
        EXPECT_EQ(w.reached, items->GetCount()) << w.written;
        EXPECT_EQ(static_cast<float>(w.reached), mirrored->GetValue());
    }
    // Seven writes but six notifications: the sequence is 2, 0, 4, 9, the item limit, 0, 0, and
    // the last one changes nothing. Each change notifies once, however many items it adds or
    // removes.
    EXPECT_EQ(6, mirroredChanges.Take());
}

TEST(CPropertyPublisher, AliveFollowsTheModelWithItsDescriptionAndDefault)
{
    CPublishFixture unreferenced({});
    EXPECT_TRUE(unreferenced.Publisher().ExposeAliveParam());
    EXPECT_TRUE(Ids(unreferenced.model.GetObjects()).empty());

    CPublishFixture fixture({"alive"});
    ASSERT_TRUE(fixture.Publisher().ExposeAliveParam());
    // A single reference to "alive" brings in the two companion parameters as well.
    EXPECT_EQ((std::set<std::string>{"alive", "alive.info", "alive.default"}), Ids(fixture.model.GetObjects()));
    IConstParamObject* alive = fixture.ReadOnly("alive");
    ASSERT_NE(nullptr, alive);
    EXPECT_EQ(nullptr, fixture.Writable("alive"));
    EXPECT_EQ("asleep", ValueText(*alive, 0.0f));
    EXPECT_EQ("alive", ValueText(*alive, 1.0f));
    EXPECT_EQ(0.0f, alive->GetValue());
    CNotificationCounter changes(alive->GetValueChangedEvent());
    fixture.model.SetEnabled(true);
    EXPECT_EQ(1.0f, alive->GetValue());
    EXPECT_EQ(1, changes.Take());
    // Disconnecting puts the value back to 0 and notifies once. It is final: enabling the model
    // afterwards neither notifies nor raises the value again.
    fixture.model.DisconnectAll();
    EXPECT_EQ(1, changes.Take());
    fixture.model.SetEnabled(true);
    EXPECT_EQ(0, changes.Take());
    EXPECT_EQ(0.0f, alive->GetValue());
}

TEST(CPropertyPublisher, ANameAlreadyTakenFailsTheStep)
{
    CPublishFixture fixture({"lk.enabled"});
    // Takes the id first, so that the publisher's own registration is the one refused.
    ASSERT_TRUE(fixture.model.RegisterParam("lk.enabled", new DataModel::Objects::CCaptureParam, 1, 1));
    // Held by pointer so that the link can be destroyed while the model still exists, the reverse
    // of the usual order in these tests.
    std::unique_ptr<Core::CEnable> link(new Core::CEnable);
    EXPECT_FALSE(fixture.Publisher().ExposeEnabledParam(*link, Attributes({{"id", "lk"}}), nullptr));
    EXPECT_EQ(std::vector<std::string>{"E: 'lk.enabled' : this object identifier already exists, use another identifier."},
              Messages(fixture.log));
    // The refused wrapper, kept by the model, no longer listens to the link.
    link.reset();
}

TEST(CPropertyPublisher, HistoriesPublishTheirRefreshTimeAndPausedState)
{
    struct CCase
    {
        const char* kind;
        float initialRefreshTime;
    };
    for (const CCase& c : {CCase{"curve", 50.0f}, CCase{"surface", 100.0f}})
    {
        SCOPED_TRACE(c.kind);
        // Declared ahead of the histories that use it, so it is destroyed after them; the same
        // holds for the two sources.
        ZelvoTest::CFakeTimerProvider timers;
        DataModel::Objects::CCaptureParam source;
        DataModel::Objects::CCaptureCurve curveSource;
        std::unique_ptr<DataModel::Objects::CCurveFromParamOverTime> curve;
        std::unique_ptr<DataModel::Objects::CCaptureSurfaceFromCurveOverTime> surface;
        // Only one of the two histories is created per pass. This pointer lets the refresh time
        // checks treat both alike.
        Core::IRefreshTime* refreshed = nullptr;
        if (std::string(c.kind) == "curve")
            refreshed = (curve = std::make_unique<DataModel::Objects::CCurveFromParamOverTime>(source, timers)).get();
        else
            refreshed = (surface = std::make_unique<DataModel::Objects::CCaptureSurfaceFromCurveOverTime>(curveSource,
                                                                                                        timers))
                            .get();
        CPublishFixture fixture({"h.refresh_time_ms", "h.paused"});
        const Containers::CNamedAttributes attributes =
            Attributes({{"id", "h"}, {"refresh_time_ms", "20"}, {"paused", "true"}});
        ASSERT_TRUE(fixture.Publisher().ExposeRefreshTimeParam(*refreshed, attributes, nullptr));
        if (curve)
        {
            // ExposePausedParam receives only the id and never sees the "paused" attribute, so the
            // state has to be set by hand before publishing.
            curve->SetPaused(true);
            ASSERT_TRUE(fixture.Publisher().ExposePausedParam(*curve, "h"));
        }
        else
        {
            surface->SetPaused(true);
            ASSERT_TRUE(fixture.Publisher().ExposePausedParam(*surface, "h"));
        }
        IParamObject* refresh = fixture.Writable("h.refresh_time_ms");
        IParamObject* paused = fixture.Writable("h.paused");
        ASSERT_NE(nullptr, refresh);
        ASSERT_NE(nullptr, paused);
        EXPECT_EQ(20.0f, refresh->GetValue());
        EXPECT_EQ(c.initialRefreshTime, refresh->GetInfo().GetDefault());
        EXPECT_EQ(1.0f, paused->GetValue());
        paused->SetValue(0.0f);
        EXPECT_EQ(0.0f, paused->GetValue());
        // Written values reach the history unchecked; it runs a period below 1 ms every 1 ms.
        for (float written : {0.0f, 0.6f, -5.0f})
        {
            // Reading the parameter back gives 1 and not the number written, since its value comes
            // from the history.
            refresh->SetValue(written);
            EXPECT_EQ(1, refreshed->GetRefreshTime()) << written;
            EXPECT_EQ(1.0f, refresh->GetValue()) << written;
        }
        fixture.model.DisconnectAll();
    }
}

// One object serves both as the enabled switch and as the reverse flag, and each call publishes
// its own parameter under the same id prefix.
TEST(CPropertyPublisher, AMultipleLinkPublishesItsEnabledStateAndReverseFlag)
{
    DataModel::Objects::CMultipleCaptureParamLink link;
    CPublishFixture fixture({"group.enabled", "group.reverse"});
    const Containers::CNamedAttributes attributes = Attributes({{"id", "group"}, {"reverse", "true"}});
    ASSERT_TRUE(fixture.Publisher().ExposeReverseParam(link, attributes, nullptr));
    ASSERT_TRUE(fixture.Publisher().ExposeEnabledParam(link, attributes, nullptr));
    IParamObject* reverse = fixture.Writable("group.reverse");
    IParamObject* enabled = fixture.Writable("group.enabled");
    ASSERT_NE(nullptr, reverse);
    ASSERT_NE(nullptr, enabled);
    EXPECT_EQ(1.0f, reverse->GetValue());
    // No "enabled" attribute was given, so the link ends up enabled.
    EXPECT_EQ(1.0f, enabled->GetValue());
    CNotificationCounter reverseChanges(reverse->GetValueChangedEvent());
    link.SetReverse(false);
    EXPECT_EQ(1, reverseChanges.Take());
    enabled->SetValue(0.0f);
    EXPECT_FALSE(link.IsEnabled());
}

} // namespace PublishedPropertiesTests
