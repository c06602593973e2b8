#include "Zelvo/DataModel/CaptureObjectTimerProxy.h"
#include "Zelvo/DataModel/CaptureValueMTProxy.h"
#include "Zelvo/DataModel/ObjectMTProxy.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/System/MTEventProvider.h"
#include "Zelvo/System/MessageLoop.h"

#include "DataModel/ParamTestHelpers.h"
#include "System/PumpedInvoker.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ProxiesConcurrencyTests {

using namespace Zelvo::DataModel;
using namespace Zelvo::DataModel::Objects;
using Zelvo::Core::ICommand;
using Zelvo::Math::CConstantFunction;
using ZelvoTest::CFunctionCommand;

namespace {

const int kRounds = 20;
const int kChangesPerRound = 200;

using ZelvoTest::CPumpedInvoker;

// The objects of the source side, made and changed on the source loop only.
struct CSourceObjects
{
    CTestParam param{0.0f, 100.0f, 0.0f};
    CCaptureString text;
    CCaptureCurve curve;
};

// Runs a function on the loop and waits for it.
template <class F>
void OnLoop(Zelvo::System::CMessageLoop& loop, F function)
{
    CFunctionCommand command(function);
    loop.InvokeSync(&command, false);
}

// Queues changes of every source object on the loop, one command each, so that the consumer's
// writes (which overtake queued commands) fall between them; done turns true after the last.
void PostChanges(Zelvo::System::CMessageLoop& loop, CSourceObjects& sources, int round, std::atomic<bool>& done)
{
    for (int i = 0; i < kChangesPerRound; ++i)
    {
        loop.InvokeAsync(new CFunctionCommand([&sources, round, i, &done] {
            const float value = static_cast<float>((i * 7 + round) % 100);
            sources.param.SetValue(value);
            sources.text.SetValue(std::to_string(i % 13).c_str());
            sources.curve.SetValue(CConstantFunction(value));
            if (i % 5 == 0)
                sources.param.BeginCapture();
            if (i % 5 == 2)
                sources.param.EndCapture();
            if (i == kChangesPerRound - 1)
                done = true;
        }),
                         true);
    }
}

TEST(ProxiesConcurrency, MultiThreadProxiesSettleOnTheSourcesStateAndDieCleanlyWithPostsPending)
{
    Zelvo::System::CMessageLoopThread loop;
    CPumpedInvoker consumer;
    for (int round = 0; round < kRounds; ++round)
    {
        CSourceObjects sources;
        auto param = std::make_unique<CCaptureParamMTProxy>(sources.param, consumer, loop);
        auto text = std::make_unique<CCaptureStringMTProxy>(sources.text, consumer, loop);
        auto curve = std::make_unique<CCaptureCurveMTProxy>(sources.curve, consumer, loop);

        std::atomic<bool> done(false);
        PostChanges(loop, sources, round, done);
        // The consumer writes and gestures while the source changes.
        for (int i = 0; !done; ++i)
        {
            consumer.Pump();
            if (i % 3 == 0)
                param->SetValue(static_cast<float>(i % 100));
            if (i % 7 == 0)
                text->SetValue("consumer");
            if (i % 11 == 0)
                curve->SetValue(CConstantFunction(-1.0f));
            if (i % 13 == 0)
            {
                param->BeginCapture();
                param->EndCapture();
            }
        }
        // The source is quiet: once the postings ran, every proxy shows the source's state.
        OnLoop(loop, [] {});
        consumer.Pump();
        float paramValue = 0.0f;
        bool paramCaptured = false;
        std::string textValue;
        float curveValue = 0.0f;
        OnLoop(loop, [&] {
            paramValue = sources.param.GetValue();
            paramCaptured = sources.param.IsCaptured();
            textValue = sources.text.GetValue();
            curveValue = sources.curve.GetValue().Evaluate(0.0f);
        });
        EXPECT_EQ(paramValue, param->GetValue()) << round;
        EXPECT_EQ(paramCaptured, param->IsCaptured()) << round;
        EXPECT_EQ(textValue, text->GetValue()) << round;
        EXPECT_EQ(curveValue, curve->GetValue().Evaluate(0.0f)) << round;

        // Destroyed while the source changes and updates are queued for them.
        done = false;
        PostChanges(loop, sources, round + 1, done);
        consumer.Pump();
        param.reset();
        text.reset();
        curve.reset();
        while (!done)
            consumer.Pump();
        consumer.Pump();
        // The sources go after the loop ran everything that touches them.
        OnLoop(loop, [] {});
    }
}

// A curve output that another thread replaces, with the copy its readers take made under its
// lock, as the plug-in layer's output factories do.
class CLockedCurveFactory : public TIConstCaptureObjectFactory<const Zelvo::Math::IFunction&, IConstCurveInfo>
{
public:
    Zelvo::Core::IEventProvider& GetValueChangedEvent() override { return changed; }
    Zelvo::Math::IFunction* CreateValue() const override
    {
        std::lock_guard<std::mutex> guard(lock);
        return function->Clone();
    }
    const IConstCurveInfo& GetInfo() const override { return info; }
    IConstCurveInfo& GetInfo() override { return info; }
    Zelvo::Core::IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    Zelvo::Core::IEventProvider& GetEndCaptureEvent() override { return endCapture; }
    bool IsCaptured() const override { return false; }

    void Publish(float value)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            function = std::make_unique<CConstantFunction>(value);
        }
        changed.Notify();
    }

private:
    mutable std::mutex lock;
    std::unique_ptr<Zelvo::Math::IFunction> function = std::make_unique<CConstantFunction>(0.0f);
    CCurveInfo info;
    Zelvo::System::CMTEventProvider changed;
    Zelvo::System::CMTEventProvider beginCapture;
    Zelvo::System::CMTEventProvider endCapture;
};

TEST(ProxiesConcurrency, ATimerProxyCopiesACurveThatAnotherThreadReplaces)
{
    ZelvoTest::CFakeTimerProvider timers;
    CLockedCurveFactory output;
    CConstCaptureCurveTimerProxy proxy(output, timers);
    int published = 0;
    CFunctionCommand countPublished([&published] { ++published; });
    proxy.GetValueChangedEvent().AddListener(&countPublished);

    std::atomic<bool> done(false);
    std::thread audio([&output, &done] {
        for (int i = 1; i <= 2000; ++i)
            output.Publish(static_cast<float>(i));
        done = true;
    });
    while (!done)
    {
        timers.Tick();
        const float value = proxy.GetValue().Evaluate(0.0f);
        EXPECT_TRUE(value >= 0.0f && value <= 2000.0f) << value;
    }
    audio.join();
    timers.Tick();
    EXPECT_EQ(2000.0f, proxy.GetValue().Evaluate(0.0f));
    EXPECT_GE(published, 1);
    proxy.GetValueChangedEvent().RemoveListener(&countPublished);
}

} // namespace

} // namespace ProxiesConcurrencyTests
