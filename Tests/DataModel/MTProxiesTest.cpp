#include "Zelvo/DataModel/CaptureValueMTProxy.h"
#include "Zelvo/DataModel/ObjectMTProxy.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"

#include "DataModel/ParamTestHelpers.h"
#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"
#include "Support/NumericConstants.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace MTProxiesTests {

using namespace Zelvo::DataModel;
using namespace Zelvo::DataModel::Objects;
using ZelvoTest::CFakeThreadInvoker;

namespace {

using Support::kNaN;

// Both threads are the test's: the source invoker runs synchronous commands at once, the
// consumer's postings wait until the test runs them. Every test drains the consumer before its
// invoker goes, as a real consumer thread would.
class MTProxies : public ::testing::Test
{
protected:
    void TearDown() override { consumer.RunAll(); }

    CFakeThreadInvoker source;
    CFakeThreadInvoker consumer;
};

// Reports the parameter's value in the event log at every notification, to show which value
// listeners see.
void ListenWithValue(CEventRecorder& events, TIConstCaptureObject<float, IConstParamInfo>& object, std::string& seen)
{
    events.Listen(object.GetValueChangedEvent(), "changed", [&object, &seen] {
        seen += std::to_string(static_cast<int>(object.GetValue())) + " ";
    });
}

TEST_F(MTProxies, StartWithTheSourcesValueDescriptionAndGesture)
{
    CTestParam param(0.0f, 10.0f, 4.0f);
    param.BeginCapture();
    CConstCaptureParamMTProxy proxy(param, consumer, source);
    EXPECT_EQ(4.0f, proxy.GetValue());
    EXPECT_TRUE(proxy.IsCaptured());
    // The proxy's own copy of the description, which stays when the source goes first.
    EXPECT_NE(&param.GetInfo(), &proxy.GetInfo());
    EXPECT_STREQ(param.GetInfo().GetName(), proxy.GetInfo().GetName());
    EXPECT_EQ(10.0f, proxy.GetInfo().GetMax());
    EXPECT_EQ(param.GetInfo().GetDefault(), proxy.GetInfo().GetDefault());
    EXPECT_EQ(0, consumer.Pending());
}

TEST_F(MTProxies, PublishTheLatestFloatOnceTheConsumerRuns)
{
    CTestParam param(0.0f, 10.0f, 1.0f);
    CConstCaptureParamMTProxy proxy(param, consumer, source);
    CEventRecorder events;
    events.Listen(proxy.GetValueChangedEvent(), "changed");

    param.SetValue(2.0f);
    param.SetValue(3.0f);
    param.SetValue(4.0f);
    EXPECT_EQ(1.0f, proxy.GetValue());
    consumer.RunAll();
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(4.0f, proxy.GetValue());

    // Away and back before the consumer runs, or a report of the value already held: nothing.
    param.SetValue(5.0f);
    param.SetValue(4.0f);
    dynamic_cast<Zelvo::Core::INotify&>(param.GetValueChangedEvent()).Notify();
    consumer.RunAll();
    EXPECT_EQ("", events.Take());
    EXPECT_EQ(4.0f, proxy.GetValue());
}

// A parameter that ignores a NaN and reports every write, changed or not.
class CNaNRefusingParam : public CTestParam
{
public:
    using CTestParam::CTestParam;
    void SetValue(float value) override
    {
        if (std::isnan(value))
            ++setCalls;
        else
            CTestParam::SetValue(value);
    }
};

TEST_F(MTProxies, NeverTakeANaN)
{
    CNaNRefusingParam param(0.0f, 10.0f, 3.0f);
    CCaptureParamMTProxy proxy(param, consumer, source);
    CEventRecorder events;
    events.Listen(proxy.GetValueChangedEvent(), "changed");

    proxy.SetValue(kNaN);
    EXPECT_EQ(1, param.setCalls);
    consumer.RunAll();
    EXPECT_EQ(3.0f, proxy.GetValue());
    EXPECT_EQ("", events.Take());
}

TEST_F(MTProxies, WriteToTheSourceAndFollowWhatItKept)
{
    CTestParam param(0.0f, 10.0f, 3.0f);
    CCaptureParamMTProxy proxy(param, consumer, source);
    CEventRecorder events;
    std::string seen;
    ListenWithValue(events, proxy, seen);

    proxy.SetValue(3.0f);
    EXPECT_EQ(1, param.setCalls);
    EXPECT_EQ("", events.Take());

    // Clamped by the source: the given value first, the kept one when the update arrives.
    proxy.SetValue(12.0f);
    EXPECT_EQ(10.0f, param.GetValue());
    EXPECT_EQ("12 ", seen);
    consumer.RunAll();
    EXPECT_EQ("12 10 ", seen);
    seen.clear();

    // Already at its maximum, the source keeps its value without reporting a change; the
    // proxy still comes back to it.
    proxy.SetValue(15.0f);
    consumer.RunAll();
    EXPECT_EQ("15 10 ", seen);
    EXPECT_EQ(10.0f, proxy.GetValue());
}

TEST_F(MTProxies, PublishGesturesOnlyWhenTheConsumerSeesAChange)
{
    CTestParam param(0.0f, 10.0f, 0.0f);
    CCaptureParamMTProxy proxy(param, consumer, source);
    CEventRecorder events;
    events.Listen(proxy.GetBeginCaptureEvent(), "begin");
    events.Listen(proxy.GetEndCaptureEvent(), "end");

    param.BeginCapture();
    param.EndCapture();
    consumer.RunAll();
    EXPECT_EQ("", events.Take());

    param.BeginCapture();
    consumer.RunAll();
    EXPECT_TRUE(proxy.IsCaptured());
    param.EndCapture();
    consumer.RunAll();
    EXPECT_EQ("begin end ", events.Take());

    // The proxy's own gestures reach the source every time and are announced once.
    const int beginsBefore = param.beginCalls;
    const int endsBefore = param.endCalls;
    proxy.BeginCapture();
    proxy.BeginCapture();
    EXPECT_EQ(beginsBefore + 2, param.beginCalls);
    proxy.EndCapture();
    proxy.EndCapture();
    EXPECT_EQ(endsBefore + 2, param.endCalls);
    consumer.RunAll();
    EXPECT_EQ("begin end ", events.Take());
    EXPECT_FALSE(proxy.IsCaptured());
}

// A parameter that refuses every gesture.
class CUncapturableParam : public CTestParam
{
public:
    using CTestParam::CTestParam;
    void BeginCapture() override { ++beginCalls; }
};

TEST_F(MTProxies, ComeBackToTheSourcesGestureStateWhenItRefusesOne)
{
    CUncapturableParam param(0.0f, 10.0f, 0.0f);
    CCaptureParamMTProxy proxy(param, consumer, source);
    CEventRecorder events;
    events.Listen(proxy.GetBeginCaptureEvent(), "begin");
    events.Listen(proxy.GetEndCaptureEvent(), "end");
    proxy.BeginCapture();
    consumer.RunAll();
    EXPECT_EQ("begin end ", events.Take());
    EXPECT_FALSE(proxy.IsCaptured());
}

// A string that records the pointer its last write received.
class CRecordingString : public CCaptureString
{
public:
    void SetValue(const char* text) override
    {
        given = text;
        CCaptureString::SetValue(text);
    }
    const char* given = "unset";
};

TEST_F(MTProxies, KeepTheirOwnCopyOfAText)
{
    CRecordingString text;
    text.SetValue("one");
    CCaptureStringMTProxy proxy(text, consumer, source);
    CEventRecorder events;
    events.Listen(proxy.GetValueChangedEvent(), "changed");
    EXPECT_STREQ("one", proxy.GetValue());
    EXPECT_NE(text.GetValue(), proxy.GetValue());

    text.SetValue("two");
    text.SetValue("one");
    consumer.RunAll();
    EXPECT_EQ("", events.Take());
    text.SetValue("three");
    consumer.RunAll();
    EXPECT_STREQ("three", proxy.GetValue());
    EXPECT_EQ("changed ", events.Take());

    proxy.SetValue(nullptr);
    EXPECT_EQ(nullptr, text.given);
    EXPECT_STREQ("", proxy.GetValue());
    EXPECT_EQ("changed ", events.Take());
    consumer.RunAll();
    EXPECT_EQ("", events.Take());
}

TEST_F(MTProxies, CoalesceCurveChangesIntoOneUpdate)
{
    CCaptureCurve curve;
    curve.SetValue(CTrackedFunction(2.0f));
    CConstCaptureCurveMTProxy proxy(curve, consumer, source);
    CEventRecorder events;
    events.Listen(proxy.GetValueChangedEvent(), "changed");
    EXPECT_EQ(4.0f, proxy.GetValue().Evaluate(2.0f));

    const Zelvo::Math::IFunction* before = &proxy.GetValue();
    curve.SetValue(CTrackedFunction(3.0f));
    curve.SetValue(CTrackedFunction(2.0f));
    EXPECT_EQ(1, consumer.Pending());
    consumer.RunAll();
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(4.0f, proxy.GetValue().Evaluate(2.0f));
    EXPECT_NE(before, &proxy.GetValue());
}

TEST_F(MTProxies, WriteACurveAndAnnounceWhatTheSourceStored)
{
    const int liveBefore = CTrackedFunction::LiveCount();
    {
        CCaptureCurve curve;
        CCaptureCurveMTProxy proxy(curve, consumer, source);
        CEventRecorder events;
        events.Listen(proxy.GetValueChangedEvent(), "changed");

        proxy.SetValue(CTrackedFunction(5.0f));
        EXPECT_EQ("", events.Take());
        EXPECT_EQ(5.0f, proxy.GetValue().Evaluate(1.0f));
        consumer.RunAll();
        EXPECT_EQ("changed ", events.Take());
        EXPECT_NE(&curve.GetValue(), &proxy.GetValue());

        // The proxy's own function handed back to it.
        proxy.SetValue(proxy.GetValue());
        consumer.RunAll();
        EXPECT_EQ(10.0f, curve.GetValue().Evaluate(2.0f));
        EXPECT_EQ(10.0f, proxy.GetValue().Evaluate(2.0f));
    }
    consumer.RunAll();
    EXPECT_EQ(liveBefore, CTrackedFunction::LiveCount());
}

// Counts the copies made of it, to show how often a write clones the caller's function.
class CCountedFunction : public Zelvo::Math::IFunction
{
public:
    static int& Clones()
    {
        static int count = 0;
        return count;
    }

    explicit CCountedFunction(float factor) : factor(factor) {}

    bool Serialize(Zelvo::Serialization::IWriteDataStream&) const override { return true; }
    const char* GetTypeID() const override { return "{7E57F00D-0000-4000-8000-00000000F0C1}"; }
    float Evaluate(float x) const override { return factor * x; }
    IFunction* Clone() const override
    {
        ++Clones();
        return new CCountedFunction(factor);
    }
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream&) override { return true; }

private:
    float factor;
};

// A curve that keeps its function whatever it is given, without a report.
class CRefusingCurve : public CCaptureCurve
{
public:
    void SetValue(const Zelvo::Math::IFunction&) override {}
};

TEST_F(MTProxies, CloneAWrittenCurveOnceForTheSourcesReport)
{
    CCaptureCurve curve;
    CCaptureCurveMTProxy proxy(curve, consumer, source);
    CEventRecorder events;
    events.Listen(proxy.GetValueChangedEvent(), "changed");

    CCountedFunction::Clones() = 0;
    proxy.SetValue(CCountedFunction(3.0f));
    // The proxy's own copy, the source's, and the pending one its report made.
    EXPECT_EQ(3, CCountedFunction::Clones());
    consumer.RunAll();
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(6.0f, proxy.GetValue().Evaluate(2.0f));
}

TEST_F(MTProxies, TakeBackTheFunctionOfASourceThatRefusedAWriteSilently)
{
    CRefusingCurve curve;
    CCaptureCurveMTProxy proxy(curve, consumer, source);
    CEventRecorder events;
    events.Listen(proxy.GetValueChangedEvent(), "changed");

    proxy.SetValue(CTrackedFunction(5.0f));
    EXPECT_EQ(5.0f, proxy.GetValue().Evaluate(1.0f));
    EXPECT_EQ(1, consumer.Pending());
    consumer.RunAll();
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(1.0f, proxy.GetValue().Evaluate(1.0f));
}

TEST_F(MTProxies, LeaveTheSourceAndNeutraliseTheirQueuedUpdatesWhenDestroyed)
{
    CTestParam param(0.0f, 10.0f, 1.0f);
    CCaptureCurve curve;
    {
        CConstCaptureParamMTProxy paramProxy(param, consumer, source);
        CConstCaptureCurveMTProxy curveProxy(curve, consumer, source);
        param.SetValue(2.0f);
        param.BeginCapture();
        curve.SetValue(CTrackedFunction(2.0f));
        EXPECT_EQ(3, consumer.Pending());
    }
    param.SetValue(3.0f);
    param.EndCapture();
    curve.SetValue(CTrackedFunction(3.0f));
    EXPECT_EQ(3, consumer.Pending());
    // The queued updates run after their proxies are gone and do nothing.
    consumer.RunAll();
}

// A thread that is gone: it runs nothing.
class CDeadInvoker : public Zelvo::System::IThreadInvoker
{
public:
    bool InvokeSync(Zelvo::Core::ICommand*, bool) override { return false; }
    bool InvokeAsync(Zelvo::Core::ICommand*, bool) override { return false; }
};

TEST_F(MTProxies, StayUsableWhenTheSourceThreadCannotConnectThem)
{
    CDeadInvoker dead;
    CCaptureCurve curve;
    curve.SetValue(CTrackedFunction(3.0f));
    CCaptureCurveMTProxy curveProxy(curve, consumer, dead);
    EXPECT_EQ(2.0f, curveProxy.GetValue().Evaluate(2.0f));
    curveProxy.SetValue(CTrackedFunction(4.0f));
    EXPECT_EQ(8.0f, curveProxy.GetValue().Evaluate(2.0f));

    CTestParam param(0.0f, 10.0f, 5.0f);
    CCaptureParamMTProxy paramProxy(param, consumer, dead);
    EXPECT_EQ(0.0f, paramProxy.GetValue());
    EXPECT_FALSE(paramProxy.IsCaptured());
    param.SetValue(6.0f);
    EXPECT_EQ(0, consumer.Pending());
}

} // namespace

} // namespace MTProxiesTests
