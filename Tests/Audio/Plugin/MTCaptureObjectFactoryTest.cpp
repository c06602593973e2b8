/*
 * Pins down, on one thread, how capture factories hold, hand out and announce their values.
 * Collections of factories are built from descriptions, initial values and an optional lock; the
 * tests set values through GetFactory and read copies through GetAt. A recording lock shows when
 * the lock is held, and an event recorder shows the order in which the holder's own event and the
 * factory's event fire. Curves and strings are covered separately because they treat an equal
 * value differently.
 */
#include "Zelvo/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MTCaptureObjectFactoryTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::DataModel::Objects::CCurveInfo;
using Zelvo::DataModel::Objects::CStringInfo;
using Zelvo::DataModel::Objects::CSurfaceInfo;
using Zelvo::DataModel::Objects::IConstCurveInfo;
using Zelvo::DataModel::Objects::IConstStringInfo;
using Zelvo::DataModel::Objects::IConstSurfaceInfo;
using Zelvo::Math::CConstantFunction;
using Zelvo::Math::IBinaryFunction;
using Zelvo::Math::IFunction;

namespace {

// Counts how deep it is held, and how often it was taken.
class CRecordingLock : public Zelvo::Core::ILock
{
public:
    void Lock() override
    {
        ++depth;
        ++taken;
    }
    void Unlock() override { --depth; }

    int depth = 0;
    int taken = 0;
};

// Builds one description per name, in order. It comes back behind a pointer, so the entries keep
// their addresses; the factories refer to these entries, and the collection must therefore outlive
// them.
template <class C, class I>
std::unique_ptr<Zelvo::CoreUtilities::TDynamicCollection<C, I>> Descriptions(std::initializer_list<const char*> names)
{
    auto descriptions = std::make_unique<Zelvo::CoreUtilities::TDynamicCollection<C, I>>(static_cast<int>(names.size()));
    int i = 0;
    for (const char* name : names)
        descriptions->GetStorage()[i++].SetName(name);
    return descriptions;
}

// A DSP with two curves whose values are constants 1 and 2.
class CCurveOutputs : public ::testing::Test
{
protected:
    CCurveOutputs()
        : descriptions(Descriptions<CCurveInfo, IConstCurveInfo>({"Band 1", "Band 2"}))
        , curves(2)
    {
        curves.SetValue(0, CConstantFunction(1.0f));
        curves.SetValue(1, CConstantFunction(2.0f));
    }

    // As fixture members these outlive the factories, which each test creates as locals over them.
    std::unique_ptr<Zelvo::CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo>> descriptions;
    Zelvo::Containers::TPointersValueVector<const IFunction> curves;
    CRecordingLock lock;
};

TEST_F(CCurveOutputs, EachOutputHandsOutFreshClonesOfTheValueItWasBuiltWith)
{
    CCurveCaptureFactories factories(*descriptions, curves, &lock);
    ASSERT_EQ(2, factories.GetCount());
    // Building the factories copies the initial values without taking the lock.
    EXPECT_EQ(0, lock.taken);

    for (int i = 0; i < 2; ++i)
    {
        auto& factory = factories.GetAt(i);
        EXPECT_STREQ(i == 0 ? "Band 1" : "Band 2", factory.GetInfo().GetName());
        // Same address: the factory refers to the description and does not copy it.
        EXPECT_EQ(&descriptions->GetAt(i), &factory.GetInfo());
        std::unique_ptr<IFunction> first(factory.CreateValue());
        std::unique_ptr<IFunction> second(factory.CreateValue());
        ASSERT_NE(nullptr, first);
        EXPECT_NE(first.get(), second.get());
        EXPECT_NE(&curves.GetValue(i), first.get());
        EXPECT_EQ(i + 1.0f, first->Evaluate(0.0f));
    }
    // Two outputs with two CreateValue calls each make four; GetAt and GetInfo take no lock. The
    // depth of zero shows that each one was released.
    EXPECT_EQ(4, lock.taken);
    EXPECT_EQ(0, lock.depth);

    // Later changes of the DSP's own curve do not reach the published copy.
    curves.SetValue(0, CConstantFunction(7.0f));
    std::unique_ptr<IFunction> published(factories.GetAt(0).CreateValue());
    EXPECT_EQ(1.0f, published->Evaluate(0.0f));
}

TEST_F(CCurveOutputs, SetValueReplacesUnderTheLockAndNotifiesAfterIt)
{
    CCurveCaptureFactories factories(*descriptions, curves, &lock);
    auto& factory = factories.GetFactory(1);
    CEventRecorder events;
    // No real depth is -1, so finding 0 at the end also proves that the listener ran.
    int depthWhenNotified = -1;
    // The holder's event fires inside the lock, the factory's event only after its release, so
    // listeners of the latter do not run with the shared lock held.
    events.Listen(factory.GetValueHolder().GetValueChangedEvent(), "held", [&] { EXPECT_EQ(1, lock.depth); });
    events.Listen(factory.GetValueChangedEvent(), "changed", [&] { depthWhenNotified = lock.depth; });

    factory.SetValue(CConstantFunction(5.0f));
    // Setting an equal curve still replaces the held one: curves are not compared, so both events
    // fire again.
    factory.SetValue(CConstantFunction(5.0f));
    EXPECT_EQ("held changed held changed ", events.Take());
    EXPECT_EQ(0, depthWhenNotified);
    std::unique_ptr<IFunction> copy(factories.GetAt(1).CreateValue());
    EXPECT_EQ(5.0f, copy->Evaluate(0.0f));
}

TEST_F(CCurveOutputs, TheCaptureStateNotifiesOnlyItsChanges)
{
    CCurveCaptureFactories factories(*descriptions, curves, &lock);
    auto& factory = factories.GetFactory(0);
    CEventRecorder events;
    events.Listen(factory.GetBeginCaptureEvent(), "begin");
    events.Listen(factory.GetEndCaptureEvent(), "end");

    // Ending a capture that never began is silent; below, the repeated begin and the repeated end
    // are silent too, since only a change of state notifies.
    factory.EndCapture();
    EXPECT_EQ("", events.Take());
    factory.BeginCapture();
    factory.BeginCapture();
    EXPECT_TRUE(factories.GetAt(0).IsCaptured());
    factory.EndCapture();
    factory.EndCapture();
    EXPECT_FALSE(factories.GetAt(0).IsCaptured());
    EXPECT_EQ("begin end ", events.Take());
}

TEST(MTCaptureObjectFactory, StringsAreCopiedOnlyWhenTheyDifferButEverySetNotifies)
{
    auto descriptions = Descriptions<CStringInfo, IConstStringInfo>({"Title"});
    Zelvo::Containers::TValueVector<const char*, Zelvo::Core::CCharString> texts(1);
    texts.SetValue(0, "-6.0 dB");
    CRecordingLock lock;
    CStringCaptureFactories factories(*descriptions, texts, &lock);
    auto& factory = factories.GetFactory(0);
    CEventRecorder events;
    events.Listen(factory.GetValueHolder().GetValueChangedEvent(), "held");
    events.Listen(factory.GetValueChangedEvent(), "changed");

    // The address of the held text. If it is unchanged after an equal text is set, nothing was
    // copied again.
    const char* held = factory.GetValueHolder().GetHeld();
    factory.SetValue("-6.0 dB");
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(held, factory.GetValueHolder().GetHeld());

    // Each step is judged against the text left by the one before. From "-6.0 dB", null differs
    // and fires both events; a second null is equal and fires only "changed"; the empty string
    // counts as different from null, so both fire again.
    const struct
    {
        const char* text;
        const char* events;
    } sequence[] = {{nullptr, "held changed "}, {nullptr, "changed "}, {"", "held changed "}, {"-3.0 dB", "held changed "}};
    for (const auto& step : sequence)
    {
        factory.SetValue(step.text);
        EXPECT_EQ(step.events, events.Take()) << (step.text != nullptr ? step.text : "(null)");
        std::unique_ptr<char[]> copy(factories.GetAt(0).CreateValue());
        // A held null is handed out as a null pointer, not as an empty string.
        if (step.text == nullptr)
            EXPECT_EQ(nullptr, copy);
        else
            EXPECT_STREQ(step.text, copy.get());
    }
}

TEST(MTCaptureObjectFactory, KindsWithoutOutputsGiveEmptyCollections)
{
    Zelvo::CoreUtilities::TDynamicCollection<CSurfaceInfo, IConstSurfaceInfo> none;
    Zelvo::Containers::TPointersValueVector<const IBinaryFunction> surfaces;
    CSurfaceCaptureFactories factories(none, surfaces, nullptr);
    EXPECT_EQ(0, factories.GetCount());
}

TEST(MTCaptureObjectFactory, WithoutASharedLockTheFactoryLocksNothing)
{
    // Built by default, the factory has neither a lock nor a value: Lock and Unlock do nothing,
    // and CreateValue returns null until the first SetValue.
    TMTCaptureObjectFactory<const IBinaryFunction&, IConstSurfaceInfo> factory;
    factory.Lock();
    factory.Unlock();
    EXPECT_EQ(nullptr, factory.CreateValue());
    factory.SetValue(Zelvo::Math::TBinaryFunction<&Zelvo::Math::FunctionsLibrary::Average>::GetInstance());
    std::unique_ptr<IBinaryFunction> copy(factory.CreateValue());
    ASSERT_NE(nullptr, copy);
    // The clone still computes the average: (1 + 3) / 2 = 2.
    EXPECT_EQ(2.0f, copy->Evaluate(1.0f, 3.0f));
}

} // namespace

} // namespace MTCaptureObjectFactoryTests
