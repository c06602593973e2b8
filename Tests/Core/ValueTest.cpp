/*
 * Checks when setting a value raises the changed event, who owns the stored data, and what happens
 * when the new value comes from the holder itself. A recorder appends a name per event, and Take
 * returns and clears that text, so an expectation covers only what happened since the previous
 * Take. Function tests compare the number of live instances with the number at their start, which
 * exposes a clone that is leaked or deleted early.
 */
#include "Zelvo/Core/Value.h"
#include "Zelvo/System/MTEventProvider.h"

#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace ValueTests {

using namespace Zelvo::Core;
using Zelvo::Math::IFunction;

namespace {

TEST(Value, PlainValuesNotifyOnlyWhenTheValueChanges)
{
    TValue<bool> flag(true);
    TValue<double, Zelvo::System::CMTEventProvider> rate(20.0);
    CEventRecorder events;
    events.Listen(flag.GetValueChangedEvent(), "flag");
    events.Listen(rate.GetValueChangedEvent(), "rate");

    flag.SetValue(true);
    rate.SetValue(20.0);
    EXPECT_EQ("", events.Take());

    flag.SetValue(false);
    rate.SetValue(50.0);
    EXPECT_EQ("flag rate ", events.Take());
    EXPECT_FALSE(flag.GetValue());
    EXPECT_EQ(50.0, rate.GetValue());
}

TEST(Value, TextsAreOwnedCopiesComparedByContent)
{
    TValue<const char*> text;
    CEventRecorder events;
    events.Listen(text.GetValueChangedEvent(), "changed");
    EXPECT_EQ(nullptr, text.GetValue());

    const struct
    {
        const char* set;
        const char* expected;
        const char* events;
    } steps[] = {
        {nullptr, nullptr, ""},
        {"", "", "changed "},          // the empty text differs from no text
        {"", "", ""},
        {"band", "band", "changed "},
        {"band", "band", ""},
        {nullptr, nullptr, "changed "},
    };
    for (const auto& step : steps)
    {
        char buffer[16] = {};
        if (step.set != nullptr)
            std::strcpy(buffer, step.set);
        text.SetValue(step.set != nullptr ? buffer : nullptr);
        // Overwriting the caller's buffer proves that the holder made its own copy. The last byte
        // stays zero, so even a shared buffer would still read as a terminated text and simply
        // fail the comparison.
        std::memset(buffer, 'x', sizeof(buffer) - 1);
        if (step.expected == nullptr)
            EXPECT_EQ(nullptr, text.GetValue());
        else
            EXPECT_STREQ(step.expected, text.GetValue());
        EXPECT_EQ(step.events, events.Take()) << (step.set != nullptr ? step.set : "(null)");
    }
}

TEST(Value, ATextTakenFromTheValueItselfCanBeSetAgain)
{
    TValue<const char*> text("gain");
    // The argument points into the holder's own text, one character in, so the new copy must be
    // made before the old text is released.
    text.SetValue(text.GetValue() + 1);
    EXPECT_STREQ("ain", text.GetValue());
}

TEST(Value, FunctionsAreHeldAsClonesAndEverySetNotifies)
{
    const int liveBefore = CTrackedFunction::LiveCount();
    {
        TValue<const IFunction&> curve;
        CEventRecorder events;
        events.Listen(curve.GetValueChangedEvent(), "changed");
        EXPECT_EQ(nullptr, curve.GetHeld());

        auto doubling = std::make_unique<CTrackedFunction>(2.0f);
        curve.SetValue(*doubling);
        // With the original gone, the result 2 * 3 = 6 can only come from the holder's clone.
        doubling.reset();
        EXPECT_EQ(6.0f, curve.GetValue().Evaluate(3.0f));

        // The held function itself: it is cloned before the old clone is deleted.
        curve.SetValue(curve.GetValue());
        EXPECT_EQ(6.0f, curve.GetValue().Evaluate(3.0f));
        EXPECT_EQ("changed changed ", events.Take());
        EXPECT_EQ(liveBefore + 1, CTrackedFunction::LiveCount());
    }
    EXPECT_EQ(liveBefore, CTrackedFunction::LiveCount());
}

TEST(Value, ExchangeHoldsACopyMadeBeforehandAndHandsBackThePreviousOne)
{
    const int liveBefore = CTrackedFunction::LiveCount();
    {
        TValue<const IFunction&> curve;
        CEventRecorder events;
        events.Listen(curve.GetValueChangedEvent(), "changed");
        EXPECT_EQ(nullptr, curve.Exchange(new CTrackedFunction(2.0f)));
        // Ownership of the previous function passes to the caller, so it goes into a unique_ptr;
        // otherwise the live count would not return to its start.
        std::unique_ptr<const IFunction> previous(curve.Exchange(new CTrackedFunction(4.0f)));
        EXPECT_EQ(2.0f, previous->Evaluate(1.0f));
        EXPECT_EQ(4.0f, curve.GetValue().Evaluate(1.0f));
        EXPECT_EQ("changed changed ", events.Take());

        // Texts are not compared: the same text again is still a change.
        TValue<const char*> text("peak");
        events.Listen(text.GetValueChangedEvent(), "text");
        // The text comes back as an array, hence the array form of unique_ptr, which uses
        // delete[].
        std::unique_ptr<char[]> oldText(text.Exchange(nullptr));
        EXPECT_STREQ("peak", oldText.get());
        EXPECT_EQ(nullptr, text.GetValue());
        // Null replaced by null also raises the event, which is why two are expected.
        EXPECT_EQ(nullptr, text.Exchange(nullptr));
        EXPECT_EQ("text text ", events.Take());
    }
    EXPECT_EQ(liveBefore, CTrackedFunction::LiveCount());
}

TEST(ValueFactory, HandsOutIndependentCopiesOfTheHeldValue)
{
    TValueFactory<const char*> textFactory;
    EXPECT_EQ(nullptr, textFactory.CreateValue());
    textFactory.SetValue("peak");
    std::unique_ptr<char[]> text(textFactory.CreateValue());
    EXPECT_STREQ("peak", text.get());
    EXPECT_NE(text.get(), textFactory.GetValueHolder().GetValue());

    const int liveBefore = CTrackedFunction::LiveCount();
    TValueFactory<const IFunction&> curveFactory;
    CEventRecorder events;
    events.Listen(curveFactory.GetValueChangedEvent(), "changed");
    EXPECT_EQ(nullptr, curveFactory.CreateValue());
    curveFactory.SetValue(CTrackedFunction(3.0f));
    std::unique_ptr<IFunction> copy(curveFactory.CreateValue());
    curveFactory.SetValue(CTrackedFunction(5.0f));
    EXPECT_EQ(3.0f, copy->Evaluate(1.0f));
    EXPECT_EQ(5.0f, curveFactory.GetValueHolder().GetValue().Evaluate(1.0f));
    EXPECT_EQ("changed changed ", events.Take());
    // The two live instances are the caller's copy and the clone held by the factory; the
    // temporaries passed to SetValue died at the end of their statements.
    EXPECT_EQ(liveBefore + 2, CTrackedFunction::LiveCount());
}

} // namespace

} // namespace ValueTests
