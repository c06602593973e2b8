/*
 * Checks proxies that follow a source object but publish its changes only on a timer tick. Between
 * ticks the source may change many times; the tick merges this into at most one begin, one change
 * and one end, in that order. Writes made through a proxy go straight to the source and are
 * announced at once. The tests play both sides by changing the source directly, ticking the fake
 * timers, and comparing the recorded events. A factory source shows how often the proxy asks for a
 * fresh copy of the value.
 */
#include "Zelvo/DataModel/CaptureObjectTimerProxy.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/Math/Constants.h"

#include "DataModel/ParamTestHelpers.h"
#include "Support/EventRecorder.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace TimerProxiesTests {

using namespace Zelvo::DataModel;
using namespace Zelvo::DataModel::Objects;
using Zelvo::Math::CConstantFunction;
using ZelvoTest::CFakeTimerProvider;

namespace {

// Notes what is asked of the timers: the period of the command removed (-1 for one not
// registered) and whether it is to be destroyed, and the period of the command added.
class CRecordingTimerProvider : public CFakeTimerProvider
{
public:
    void AddTimer(int periodMs, Zelvo::Core::ICommand* command) override
    {
        calls.push_back("add " + std::to_string(periodMs));
        CFakeTimerProvider::AddTimer(periodMs, command);
    }
    void RemoveTimer(Zelvo::Core::ICommand*& command, bool destroy) override
    {
        // The period is looked up before the base call, which takes the registration away and
        // receives the pointer by reference.
        calls.push_back("remove " + std::to_string(PeriodOf(command)) + (destroy ? " and destroy" : " and keep"));
        CFakeTimerProvider::RemoveTimer(command, destroy);
    }

    std::vector<std::string> calls;
};

// A writable parameter proxy over a parameter from 0 to 10, with its events recorded.
class TimerProxies : public ::testing::Test
{
protected:
    TimerProxies()
    {
        // One recorder takes all three events, so the text it returns also shows their order.
        events.Listen(proxy.GetBeginCaptureEvent(), "begin");
        events.Listen(proxy.GetValueChangedEvent(), "changed");
        events.Listen(proxy.GetEndCaptureEvent(), "end");
    }

    // The proxy is built from the timers and the parameter, so both must be declared before it.
    CRecordingTimerProvider timers;
    CTestParam param{0.0f, 10.0f, 1.0f};
    CCaptureParamTimerProxy proxy{param, timers};
    CEventRecorder events;
};

// One step of the publishing test: what is done to the source between two ticks, and the events
// the next tick must send.
struct CPeriodCase
{
    const char* what;
    std::function<void(CTestParam&)> period;
    const char* published;
};

TEST_F(TimerProxies, PublishWhatHappenedSinceTheLastTickInGestureOrder)
{
    // The rows build on each other: the gesture begun in the fourth stays open until the fifth
    // ends it.
    const CPeriodCase cases[] = {
        {"nothing", [](CTestParam&) {}, ""},
        {"several changes",
         [](CTestParam& p) {
             // Three changes in one period give one notice, and the proxy then shows the last
             // value, 4.
             p.SetValue(2.0f);
             p.SetValue(3.0f);
             p.SetValue(4.0f);
         },
         "changed "},
        {"gesture begun and ended",
         [](CTestParam& p) {
             // The gesture opens and closes between two ticks, so the captured state is the same
             // at both and only the value change is published.
             p.BeginCapture();
             p.SetValue(5.0f);
             p.EndCapture();
         },
         "changed "},
        {"gesture begun with a change",
         [](CTestParam& p) {
             p.BeginCapture();
             p.SetValue(6.0f);
         },
         "begin changed "},
        {"gesture ended with a change",
         [](CTestParam& p) {
             // The change comes out before the end, so listeners get the last value while the
             // gesture is still open.
             p.SetValue(7.0f);
             p.EndCapture();
         },
         "changed end "},
    };
    // A tick with no change since construction must publish nothing.
    timers.Tick();
    EXPECT_EQ("", events.Take());
    for (const auto& c : cases)
    {
        c.period(param);
        // Until the tick, the source's changes stay unannounced.
        EXPECT_EQ("", events.Take()) << c.what;
        timers.Tick();
        EXPECT_EQ(c.published, events.Take()) << c.what;
        EXPECT_EQ(param.IsCaptured(), proxy.IsCaptured()) << c.what;
        EXPECT_EQ(param.GetValue(), proxy.GetValue()) << c.what;
    }
}

TEST_F(TimerProxies, WhilePausedKeepWhatTheSourceReports)
{
    proxy.SetPaused(true);
    EXPECT_TRUE(proxy.IsPaused());
    param.BeginCapture();
    param.SetValue(3.0f);
    // A tick during the pause neither publishes nor updates the proxy's captured state, but what
    // the source reported isn't lost: the first tick after the pause sends it.
    timers.Tick();
    EXPECT_EQ("", events.Take());
    EXPECT_FALSE(proxy.IsCaptured());
    proxy.SetPaused(false);
    timers.Tick();
    EXPECT_EQ("begin changed ", events.Take());
}

TEST_F(TimerProxies, AnnounceTheirOwnWritesAtOnceAndOnlyOnce)
{
    // The parameter already holds 1. The write still reaches it, as setCalls shows, but nothing is
    // announced.
    proxy.SetValue(1.0f);
    EXPECT_EQ(1, param.setCalls);
    EXPECT_EQ("", events.Take());

    proxy.SetValue(4.0f);
    EXPECT_EQ("changed ", events.Take());
    // The write was already announced, so the tick must not send the same change again.
    timers.Tick();
    EXPECT_EQ("", events.Take());

    // Clamped back to the value the source already held: still announced.
    param.SetValue(10.0f);
    timers.Tick();
    // Drops the notice of the preparing change to 10, leaving only the effect of the write below.
    events.Take();
    proxy.SetValue(12.0f);
    EXPECT_EQ("changed ", events.Take());

    // A change still pending is announced by the write of the unchanged value.
    param.SetValue(2.0f);
    proxy.SetValue(2.0f);
    timers.Tick();
    EXPECT_EQ("changed ", events.Take());

    // Both calls are passed on to the source, but the gesture opens only once, so one begin is
    // recorded; a single EndCapture then closes it.
    proxy.BeginCapture();
    proxy.BeginCapture();
    EXPECT_EQ(2, param.beginCalls);
    proxy.EndCapture();
    timers.Tick();
    EXPECT_EQ("begin end ", events.Take());
}

// Every refresh time, the current one too, replaces the tick command: the one registered is
// removed for the timers to destroy, and a new one is registered with the period and ticks.
TEST_F(TimerProxies, ReplaceTheirTickCommandForEveryRefreshTime)
{
    EXPECT_EQ(50, proxy.GetRefreshTime());
    proxy.SetRefreshTime(50);
    proxy.SetRefreshTime(20);
    EXPECT_EQ(20, proxy.GetRefreshTime());
    // The first entry comes from the proxy's construction. Setting 50 gives the next remove and
    // add, and setting 20 the last two. A removal of -1 would mean that the command was no longer
    // registered.
    const std::vector<std::string> asked = {"add 50", "remove 50 and destroy", "add 50", "remove 50 and destroy",
                                            "add 20"};
    EXPECT_EQ(asked, timers.calls);
    ASSERT_EQ(1u, timers.registered.size());
    EXPECT_EQ(20, timers.registered.begin()->second);
    // The command registered last must still do the publishing after two replacements.
    param.SetValue(5.0f);
    timers.Tick();
    EXPECT_EQ("changed ", events.Take());
}

TEST(TimerProxy, LeavesTheSourceAndTheTimerWhenDestroyed)
{
    CFakeTimerProvider timers;
    CTestParam param(0.0f, 10.0f, 1.0f);
    // The sources and timers live outside the inner block, so they outlast the proxies and can be
    // used after these are gone.
    CCaptureString text;
    {
        CConstCaptureParamTimerProxy paramProxy(param, timers);
        CConstCaptureStringTimerProxy textProxy(text, timers);
        EXPECT_EQ(2u, timers.registered.size());
    }
    EXPECT_TRUE(timers.registered.empty());
    // Nothing is compared from here on: a listener or tick left behind would call into a destroyed
    // proxy.
    param.SetValue(3.0f);
    text.SetValue("x");
    timers.Tick();
}

TEST(TimerProxy, KeepsTheCopyOfACurveOrTextUntilTheTickPublishesAChange)
{
    CFakeTimerProvider timers;
    CCaptureCurve curve;
    curve.SetValue(CConstantFunction(1.0f));
    CConstCaptureCurveTimerProxy curveProxy(curve, timers);
    CCaptureString text;
    text.SetValue("a");
    CConstCaptureStringTimerProxy textProxy(text, timers);
    // The description isn't copied: the proxy hands out the source's own object, unlike the value.
    EXPECT_EQ(&curve.GetInfo(), &curveProxy.GetInfo());

    curve.SetValue(CConstantFunction(2.0f));
    text.SetValue("b");
    // The proxies still show 1 and "a", the values they started with, although the sources have
    // moved on.
    EXPECT_EQ(1.0f, curveProxy.GetValue().Evaluate(0.0f));
    EXPECT_STREQ("a", textProxy.GetValue());
    timers.Tick();
    EXPECT_EQ(2.0f, curveProxy.GetValue().Evaluate(0.0f));
    EXPECT_STREQ("b", textProxy.GetValue());
    // This compares addresses, not characters: the proxy must hand out its own text even when both
    // read "b".
    EXPECT_NE(text.GetValue(), textProxy.GetValue());
}

// An output factory as the plug-in layer publishes curves: readers copy through CreateValue,
// which may hand out nothing before the first publication.
class CCurveFactory : public TIConstCaptureObjectFactory<const Zelvo::Math::IFunction&, IConstCurveInfo>
{
public:
    Zelvo::Core::IEventProvider& GetValueChangedEvent() override { return changed; }
    Zelvo::Math::IFunction* CreateValue() const override
    {
        // Calls that return null count as well, so the total shows every time the proxy asked.
        ++copies;
        return value >= 0.0f ? new CConstantFunction(value) : nullptr;
    }
    const IConstCurveInfo& GetInfo() const override { return info; }
    IConstCurveInfo& GetInfo() override { return info; }
    Zelvo::Core::IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    Zelvo::Core::IEventProvider& GetEndCaptureEvent() override { return endCapture; }
    bool IsCaptured() const override { return false; }

    void Publish(float newValue)
    {
        // The value is stored before the notice goes out, so a listener that copies at once gets
        // the new one.
        value = newValue;
        changed.Notify();
    }

    // Mutable because the const CreateValue counts its calls here.
    mutable int copies = 0;

private:
    // A negative value stands for nothing published yet, for which CreateValue returns null.
    float value = -1.0f;
    CCurveInfo info;
    Zelvo::Core::CEventProvider changed;
    Zelvo::Core::CEventProvider beginCapture;
    Zelvo::Core::CEventProvider endCapture;
};

TEST(TimerProxy, CopiesAFactorysValueThroughItOncePerPublishedChange)
{
    CFakeTimerProvider timers;
    CCurveFactory output;
    CConstCaptureCurveTimerProxy proxy(output, timers);
    // Nothing published yet: the default curve.
    EXPECT_EQ(3.0f, proxy.GetValue().Evaluate(3.0f));
    // Two publications before one tick lead to a single copy, which holds the later value, 5.
    output.Publish(4.0f);
    output.Publish(5.0f);
    timers.Tick();
    // A second tick without a new publication must not copy again.
    timers.Tick();
    EXPECT_EQ(5.0f, proxy.GetValue().Evaluate(3.0f));
    // One copy was asked for before the first publication and gave null; the other was made by the
    // first tick.
    EXPECT_EQ(2, output.copies);
}

} // namespace

} // namespace TimerProxiesTests
