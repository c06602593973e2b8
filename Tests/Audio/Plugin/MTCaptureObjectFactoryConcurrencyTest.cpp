/*
 * Runs a curve factory and a string factory, sharing one critical section, from three threads at
 * once. The publishing thread sets both held values and notifies for a fixed number of rounds,
 * then raises a flag that ends the other two loops. Meanwhile the main thread checks each clone it
 * gets, and another thread churns the string factory's listeners. After the joins the main thread
 * compares the notification count and the last curve with the number of rounds.
 */
#include "Zelvo/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/System/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace MTCaptureObjectFactoryConcurrencyTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::Math::CConstantFunction;
using Zelvo::Math::IFunction;

namespace {

const int kRounds = 2000;

class CCounter : public Zelvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    std::atomic<int> count{0};
};

// The audio thread publishes as the internals do (replace under the shared lock, notify while
// still holding it) while an editor thread copies values out and a model thread keeps adding and
// removing listeners: every copy is a whole value, and nothing races.
TEST(MTCaptureObjectFactoryConcurrency, ReadersAlwaysCopyWholeValuesWhileTheAudioThreadPublishes)
{
    Zelvo::CoreUtilities::TDynamicCollection<Zelvo::DataModel::Objects::CCurveInfo,
                                             Zelvo::DataModel::Objects::IConstCurveInfo>
        curveInfos(1);
    Zelvo::Containers::TPointersValueVector<const IFunction> curves(1);
    // Zero matches the starting value of last, so a reader that gets in before round 1 still
    // passes.
    curves.SetValue(0, CConstantFunction(0.0f));
    Zelvo::CoreUtilities::TDynamicCollection<Zelvo::DataModel::Objects::CStringInfo,
                                             Zelvo::DataModel::Objects::IConstStringInfo>
        stringInfos(1);
    Zelvo::Containers::TValueVector<const char*, Zelvo::Core::CCharString> texts(1);
    texts.SetValue(0, "0000");
    Zelvo::System::CCriticalSection lock;
    CCurveCaptureFactories curveFactories(curveInfos, curves, &lock);
    CStringCaptureFactories stringFactories(stringInfos, texts, &lock);

    CCounter published;
    curveFactories.GetAt(0).GetValueChangedEvent().AddListener(&published);
    std::atomic<bool> done{false};

    std::thread audio([&] {
        for (int round = 1; round <= kRounds; ++round)
        {
            // Four equal digits, so a torn copy would show: round 13 gives "3333", round 14
            // "4444".
            const std::string text(4, static_cast<char>('0' + round % 10));
            Zelvo::Core::CAutoLock guard(&lock);
            curveFactories.GetFactory(0).GetValueHolder().SetValue(CConstantFunction(static_cast<float>(round)));
            stringFactories.GetFactory(0).GetValueHolder().SetValue(text.c_str());
            curveFactories.GetFactory(0).NotifyValueChanged();
            stringFactories.GetFactory(0).NotifyValueChanged();
        }
        done = true;
    });
    std::thread model([&] {
        // Removed again in each pass before done is read, so it is never registered when it leaves
        // scope.
        CCounter listener;
        while (!done)
        {
            stringFactories.GetAt(0).GetValueChangedEvent().AddListener(&listener);
            stringFactories.GetAt(0).GetValueChangedEvent().RemoveListener(&listener);
        }
    });

    float last = 0.0f;
    while (!done)
    {
        std::unique_ptr<IFunction> curve(curveFactories.GetAt(0).CreateValue());
        const float value = curve->Evaluate(0.0f);
        // Equality is allowed because the reader may copy twice within one round; the published
        // rounds only rise.
        EXPECT_LE(last, value);
        last = value;
        std::unique_ptr<char[]> text(stringFactories.GetAt(0).CreateValue());
        ASSERT_EQ(4u, std::strlen(text.get()));
        EXPECT_EQ(std::string(4, text[0]), text.get());
    }
    audio.join();
    model.join();
    // The factories outlive this listener, which was declared after them, so it has to be taken
    // off first.
    curveFactories.GetAt(0).GetValueChangedEvent().RemoveListener(&published);
    // One curve notification per round, none lost or doubled.
    EXPECT_EQ(kRounds, published.count.load());
    std::unique_ptr<IFunction> final(curveFactories.GetAt(0).CreateValue());
    EXPECT_EQ(static_cast<float>(kRounds), final->Evaluate(0.0f));
}

} // namespace

} // namespace MTCaptureObjectFactoryConcurrencyTests
