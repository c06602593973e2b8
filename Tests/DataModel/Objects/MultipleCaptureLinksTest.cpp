/*
 * Tests links that combine many sources into one result and write it to many targets: an aggregate
 * for parameters, a function operation for curves and joined text for strings. Updates start from
 * a source change, from enabling or resuming, or from a change to the link's setup unless it
 * triggers on modify. For parameters a trigger window decides which source changes count and which
 * targets are left alone. An object may be source and target at once, which is how exclusive
 * switch groups are built, so many tests count writes and events to show that an update does not
 * start another.
 */
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/DataModel/Objects/MultipleCaptureLinks.h"
#include "Zelvo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Zelvo/Containers/StdIterators.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/FunctionsAggregates.h"

#include "DataModel/ParamTestHelpers.h"
#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace MultipleCaptureLinksTests {

using namespace Zelvo::DataModel::Objects;
using Zelvo::Math::CConstantFunction;

namespace {

// Runs the function found under a name over the given values. The iterator walks the local list,
// which therefore has to live until the call returns.
float Aggregate(const char* name, std::vector<float> values)
{
    std::list<Zelvo::Core::TValue<float>> held;
    for (float value : values)
        held.emplace_back(value);
    Zelvo::Containers::TStdConstIterator<Zelvo::Core::TIConstValue<float>, std::list<Zelvo::Core::TValue<float>>,
                                         Zelvo::Containers::TPointerToRefConverter>
        iterator(held);
    return ReadAggregationFunction(name)(iterator);
}

TEST(MultipleCaptureParamLink, AggregationFunctionsByTheirModelNames)
{
    // The comparisons return 1 when the whole sequence is in order and 0 otherwise: {1, 3, 2}
    // fails "<=" at its last step. A single value has no neighbour to break the order and gives 1.
    // Without values, max and mean give 0. An unknown or null name falls back to the mean, (1 + 2
    // + 6) / 3 = 3.
    const struct
    {
        const char* name;
        std::vector<float> values;
        float expected;
    } cases[] = {
        {"max", {0.2f, 0.7f, 0.6f}, 0.7f},
        {"-max", {0.2f, 0.7f, 0.6f}, -0.7f},
        {"mean", {0.2f, 0.7f, 0.6f}, 0.5f},
        {"min", {0.2f, 0.7f, 0.6f}, 0.2f},
        {"-min", {0.2f, 0.7f, 0.6f}, -0.2f},
        {"-mean", {0.2f, 0.7f, 0.6f}, -0.5f},
        {"min", {0.4f}, 0.4f},
        {"max", {}, 0.0f},
        {"mean", {}, 0.0f},
        {"<", {1, 2, 3}, 1},
        {"<", {1, 1, 2}, 0},
        {"<=", {1, 1, 2}, 1},
        {"<=", {1, 3, 2}, 0},
        {">", {3, 2, 1}, 1},
        {">", {3, 3, 1}, 0},
        {">=", {3, 3, 1}, 1},
        {"=", {4, 4, 4}, 1},
        {"=", {4, 4, 5}, 0},
        {"<", {7}, 1},
        {"<=", {7}, 1},
        {">", {7}, 1},
        {">=", {7}, 1},
        {"=", {7}, 1},
        {"no such function", {1, 2, 6}, 3},
        {nullptr, {1, 2, 6}, 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, Aggregate(c.name, c.values), 1e-6f) << (c.name != nullptr ? c.name : "(null)");
}

// A link over sources and targets the fixture owns, enabled, not trigger on modify.
class MultipleParamLink : public ::testing::Test
{
protected:
    // The returned reference stays valid when more parameters are added, because the vector moves
    // only the pointers and not the parameters.
    CTestParam& AddParam(float min, float max, float value)
    {
        params.push_back(std::make_unique<CTestParam>(min, max, value));
        return *params.back();
    }

    // Declared before the link, so the parameters are still alive when the link is destroyed.
    std::vector<std::unique_ptr<CTestParam>> params;
    CMultipleCaptureParamLink link;
};

TEST_F(MultipleParamLink, AddingASourceOrATargetWritesTheTargetsAtOnceUnlessTriggeredOnModify)
{
    CTestParam& a = AddParam(0, 10, 2);
    CTestParam& b = AddParam(0, 10, 7);
    CTestParam& target = AddParam(0, 10, 0);
    link.SetEnabled(true);
    link.AddTarget(&target);
    link.AddSource(&a);
    EXPECT_EQ(2.0f, target.GetValue());
    // The default function takes the larger value: 2 alone, then 7 once b joins.
    link.AddSource(&b);
    EXPECT_EQ(7.0f, target.GetValue());
    CTestParam& late = AddParam(0, 10, 0);
    link.AddTarget(&late);
    EXPECT_EQ(7.0f, late.GetValue());

    CMultipleCaptureParamLink onModify;
    CTestParam& quiet = AddParam(0, 10, 0);
    onModify.SetTriggerOnModify(true);
    onModify.SetEnabled(true);
    // With trigger on modify, neither the added source nor the new function writes anything.
    // Checking setCalls as well as the value matters, since a write of 0 would not show in a
    // target that already holds 0.
    onModify.AddTarget(&quiet);
    onModify.AddSource(&a);
    onModify.SetFunction(&AggregateMin);
    EXPECT_EQ(0.0f, quiet.GetValue());
    EXPECT_EQ(0, quiet.setCalls);
    a.SetValue(3.0f);
    EXPECT_EQ(3.0f, quiet.GetValue());
    onModify.Disconnect();
}

TEST_F(MultipleParamLink, NormalizedAndReversedValuesUseEachObjectsOwnRange)
{
    // The sources normalize to 0.5 and 1. The minimum 0.5 maps to the middle of both target
    // ranges, which is 0, and reversing it gives 0.5 again. The maximum 1 reversed is 0, the lower
    // end of each range: -100 and -60. Reversal applies to the aggregate, not to each source;
    // otherwise the last row would give max(0.5, 0) = 0.5 and both targets would be 0.
    const struct
    {
        const char* what;
        AggregationFunction function;
        bool reverse;
        float firstTarget;
        float secondTarget;
    } cases[] = {
        {"min", &AggregateMin, false, 0.0f, 0.0f},
        {"min reversed", &AggregateMin, true, 0.0f, 0.0f},
        {"max reversed", &AggregateMax, true, -100.0f, -60.0f},
    };
    for (const auto& c : cases)
    {
        CTestParam tenth(0, 10, 5);
        CTestParam unit(0, 1, 1);
        CTestParam first(-100, 100, 50);
        CTestParam second(-60, 60, 10);
        CMultipleCaptureParamLink normalized;
        normalized.SetNormalized(true);
        normalized.SetFunction(c.function);
        normalized.SetReverse(c.reverse);
        normalized.AddSource(&tenth);
        normalized.AddSource(&unit);
        normalized.AddTarget(&first);
        normalized.AddTarget(&second);
        normalized.SetEnabled(true);
        EXPECT_FLOAT_EQ(c.firstTarget, first.GetValue()) << c.what;
        EXPECT_FLOAT_EQ(c.secondTarget, second.GetValue()) << c.what;
    }
}

TEST_F(MultipleParamLink, ANormalizedResultOutsideTheUnitRangeIsClamped)
{
    CTestParam& source = AddParam(0, 10, 5);
    CTestParam& target = AddParam(0, 100, 0);
    link.SetNormalized(true);
    link.SetFunction([](IAggregatedValues&) { return std::numeric_limits<float>::quiet_NaN(); });
    link.AddSource(&source);
    link.AddTarget(&target);
    link.SetEnabled(true);
    EXPECT_EQ(100.0f, target.GetValue()) << "NaN counts as 1";
    // Replacing the function rewrites the target without any source change. The result of -3 is
    // clamped to 0, the bottom of the target's range.
    link.SetFunction([](IAggregatedValues&) { return -3.0f; });
    EXPECT_EQ(0.0f, target.GetValue());
}

TEST_F(MultipleParamLink, ASourceChangeCountsOnlyWithinTheTriggerWindow)
{
    CTestParam& source = AddParam(0, 10, 0);
    CTestParam& target = AddParam(-10, 10, 0);
    link.EnableTriggerMin(true);
    link.SetTriggerMin(1.0f);
    link.SetEnabled(true);
    link.AddSource(&source);
    link.AddTarget(&target);
    source.SetValue(1.0f);
    EXPECT_EQ(1.0f, target.GetValue());
    // Set by hand to a value the source never takes, so that a skipped update can be told from one
    // that wrote.
    target.SetValue(5.0f);
    source.SetValue(0.5f);
    EXPECT_EQ(5.0f, target.GetValue()) << "below the window";

    link.EnableTriggerMax(true);
    link.SetTriggerMax(2.0f);
    source.SetValue(3.0f);
    EXPECT_EQ(5.0f, target.GetValue()) << "above the window";
    // Both ends of the window belong to it: 1 passed with a minimum of 1, and 2 passes with a
    // maximum of 2.
    source.SetValue(2.0f);
    EXPECT_EQ(2.0f, target.GetValue());
}

TEST_F(MultipleParamLink, AWriteForAnotherReasonSkipsTargetsWithinTheWindow)
{
    CTestParam& source = AddParam(0, 10, 4);
    CTestParam& inside = AddParam(0, 10, 3);
    CTestParam& outside = AddParam(0, 10, 0);
    link.EnableTriggerMin(true);
    link.SetTriggerMin(1.0f);
    link.AddSource(&source);
    link.AddTarget(&inside);
    link.AddTarget(&outside);
    // Enabling is a write with no source change behind it. The target at 3 already lies in the
    // window from 1 upwards and is left alone, while the one at 0 receives 4. Neither target is
    // also a source, which is what separates this from the group cases below.
    link.SetEnabled(true);
    EXPECT_EQ(3.0f, inside.GetValue());
    EXPECT_EQ(4.0f, outside.GetValue());
}

TEST_F(MultipleParamLink, AnExclusiveGroupKeepsOneSwitchOnWithoutRecursion)
{
    CTestParam* switches[3];
    for (CTestParam*& each : switches)
    {
        each = &AddParam(0, 1, 0);
        each->GetParamInfo().SetType(eParamTypeBoolean);
    }
    // With one switch on, the negated maximum is -1, which leaves a switch with the range 0 to 1
    // at 0, so the others go off. The trigger minimum of 1 lets only switching on start an update;
    // the zeros the link writes fall below it and start no further one.
    link.SetFunction(&AggregateNegatedMax);
    link.EnableTriggerMin(true);
    link.SetTriggerMin(1.0f);
    link.SetTriggerOnModify(true);
    link.SetEnabled(true);
    for (CTestParam* each : switches)
    {
        link.AddSource(each);
        link.AddTarget(each);
    }
    const auto state = [&] {
        return std::to_string(static_cast<int>(switches[0]->GetValue())) + std::to_string(static_cast<int>(switches[1]->GetValue())) +
               std::to_string(static_cast<int>(switches[2]->GetValue()));
    };
    switches[0]->SetValue(1);
    EXPECT_EQ("100", state());
    for (CTestParam* each : switches)
        each->setCalls = 0;
    // The counters include the test's own calls, so the 1 expected for switch 2 is this SetValue
    // and not a write by the link.
    switches[2]->SetValue(1);
    EXPECT_EQ("001", state());
    EXPECT_EQ(1, switches[0]->setCalls) << "one write, no recursion";
    EXPECT_EQ(0, switches[1]->setCalls) << "a switch already off is not written";
    EXPECT_EQ(1, switches[2]->setCalls) << "the switched one is not written";
    // A value of 0 is below the trigger minimum, so no update runs and the counter of switch 0
    // stays at 1.
    switches[2]->SetValue(0);
    EXPECT_EQ("000", state()) << "switching off writes nothing";
    EXPECT_EQ(1, switches[0]->setCalls);
}

// The plug-in's exclusive solo: the group's enabled state follows a switch, and the bands' solos
// may be on in any number while it is off.
TEST_F(MultipleParamLink, AnExclusiveGroupSwitchedOnOrResumedKeepsItsFirstSwitchThatIsOn)
{
    // The first switch that is on, in the order of adding, is kept and the rest go off: in "011"
    // that is the second one, giving "010". With none on, the result stays "000".
    const struct
    {
        const char* before;
        const char* after;
    } cases[] = {
        {"110", "100"}, {"011", "010"}, {"111", "100"}, {"101", "100"}, {"001", "001"}, {"000", "000"},
    };
    for (bool resuming : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.before) + (resuming ? " resumed" : " switched on"));
            CTestParam* switches[3];
            CMultipleCaptureParamLink group;
            group.SetFunction(&AggregateNegatedMax);
            group.EnableTriggerMin(true);
            group.SetTriggerMin(1.0f);
            for (CTestParam*& each : switches)
            {
                each = &AddParam(0, 1, 0);
                group.AddSource(each);
                group.AddTarget(each);
            }
            // Set while the group does not act: switched off, or paused.
            group.SetEnabled(resuming);
            // The two rounds silence the group differently: one leaves it disabled, the other
            // enables it but pauses it. Either way the switches can be set freely until the group
            // acts again.
            group.Pause(resuming);
            for (int i = 0; i < 3; ++i)
                switches[i]->SetValue(c.before[i] == '1' ? 1.0f : 0.0f);
            if (resuming)
                group.Pause(false);
            else
                group.SetEnabled(true);
            std::string state;
            for (CTestParam* each : switches)
                state += each->GetValue() > 0.5f ? '1' : '0';
            EXPECT_EQ(c.after, state);
            group.Disconnect();
        }
}

TEST_F(MultipleParamLink, AWriteForAnotherReasonKeepsTheFirstGroupMemberWithinTheWindowOnly)
{
    // A member of the group (source and target) within the window counts as the one that
    // changed: it is not written, and every other target is, also one within the window.
    CTestParam& member = AddParam(0, 10, 2);
    CTestParam& inside = AddParam(0, 10, 3);
    link.EnableTriggerMin(true);
    link.SetTriggerMin(1.0f);
    link.AddSource(&member);
    link.AddTarget(&member);
    link.AddTarget(&inside);
    // Adding the targets may already have written to them, so the count starts afresh just before
    // the link is enabled.
    member.setCalls = 0;
    // The member at 2 is inside the window and stands in for the changed source. The other target
    // is therefore written with 2 although its own 3 also lies in the window, unlike in the
    // earlier case without a group member.
    link.SetEnabled(true);
    EXPECT_EQ(0, member.setCalls);
    EXPECT_EQ(2.0f, inside.GetValue());
}

TEST_F(MultipleParamLink, GesturesOnSourcesAreRepeatedOnTheTargets)
{
    CTestParam& a = AddParam(0, 1, 0);
    CTestParam& b = AddParam(0, 1, 0);
    CTestParam& target = AddParam(0, 1, 0);
    link.SetEnabled(true);
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddTarget(&target);
    // The second begin is not repeated on a target already captured. The ends are not counted,
    // though: b ending closes the target's gesture while a is still held.
    a.BeginCapture();
    b.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
    EXPECT_EQ(1, target.beginCalls);
    b.EndCapture();
    EXPECT_FALSE(target.IsCaptured()) << "the end on any source ends the gesture";

    // The old gesture on a is closed first, so that the next begin starts a fresh one for the
    // disable and pause checks.
    a.EndCapture();
    a.BeginCapture();
    link.SetEnabled(false);
    EXPECT_TRUE(target.IsCaptured()) << "disabling leaves the gesture open";
    link.SetEnabled(true);
    link.Pause(true);
    // The end arrives while the link is paused and is not forwarded, so the target's gesture stays
    // open although no source is captured any more.
    a.EndCapture();
    EXPECT_TRUE(target.IsCaptured()) << "a paused link leaves its targets captured";
}

// Soloing a band with exclusive solo on is one gesture on the band clicked and one on the band it
// releases; the bands already off see none, as the host would see them as touched for nothing.
TEST_F(MultipleParamLink, AGroupsGestureReachesOnlyTheSwitchesItChanges)
{
    CTestParam* switches[3];
    for (CTestParam*& each : switches)
        each = &AddParam(0, 1, 0);
    link.SetFunction(&AggregateNegatedMax);
    link.EnableTriggerMin(true);
    link.SetTriggerMin(1.0f);
    link.SetEnabled(true);
    for (CTestParam* each : switches)
    {
        link.AddSource(each);
        link.AddTarget(each);
    }
    // Gives the group one switch to release later; the counters are cleared afterwards so that
    // this setup does not show in the results.
    switches[0]->SetValue(1);
    for (CTestParam* each : switches)
        each->beginCalls = each->endCalls = each->setCalls = 0;

    // The begin on a group member is held back from the others, since it is not yet known which of
    // them will change. Switch 0 gets its begin only with the write that turns it off, and its end
    // when the gesture on switch 2 ends.
    switches[2]->BeginCapture();
    EXPECT_FALSE(switches[0]->IsCaptured()) << "nothing is written yet";
    switches[2]->SetValue(1);
    switches[2]->EndCapture();
    // The first row is the link's doing: one begin, one write to 0 and one end. The last row holds
    // only the test's own calls on the clicked switch, so the link must add nothing there.
    const struct
    {
        int begins;
        int sets;
        int ends;
        float value;
    } expected[] = {{1, 1, 1, 0.0f}, {0, 0, 0, 0.0f}, {1, 1, 1, 1.0f}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE("switch " + std::to_string(i));
        EXPECT_EQ(expected[i].begins, switches[i]->beginCalls);
        EXPECT_EQ(expected[i].sets, switches[i]->setCalls);
        EXPECT_EQ(expected[i].ends, switches[i]->endCalls);
        EXPECT_EQ(expected[i].value, switches[i]->GetValue());
        EXPECT_FALSE(switches[i]->IsCaptured());
    }
}

TEST_F(MultipleParamLink, EnablingForwardsAGestureInProgressAndResumingRewrites)
{
    CTestParam& source = AddParam(0, 10, 6);
    CTestParam& target = AddParam(0, 10, 0);
    link.AddSource(&source);
    link.AddTarget(&target);
    // The gesture starts before the link is enabled, so the link cannot have heard its begin and
    // has to look at the source's state when it is switched on.
    source.BeginCapture();
    CEventRecorder events;
    events.Listen(link.GetEnabledEventProvider(), "enabled");
    link.SetEnabled(true);
    EXPECT_TRUE(target.IsCaptured());
    EXPECT_EQ(6.0f, target.GetValue());
    link.Pause(true);
    source.SetValue(8.0f);
    EXPECT_EQ(6.0f, target.GetValue());
    // Resuming writes the present value 8, making up for the change that was passed over during
    // the pause.
    link.Pause(false);
    EXPECT_EQ(8.0f, target.GetValue());
    // Enabling, pausing and resuming each raise the enabled event, hence three entries.
    EXPECT_EQ("enabled enabled enabled ", events.Take());
}

TEST_F(MultipleParamLink, DisconnectForgetsEverySourceAndTarget)
{
    CTestParam& source = AddParam(0, 10, 6);
    CTestParam& target = AddParam(0, 10, 0);
    link.SetEnabled(true);
    link.AddSource(&source);
    link.AddTarget(&target);
    // Null sources and targets are accepted, and Disconnect must cope with having been given them.
    link.AddSource(nullptr);
    link.AddTarget(nullptr);
    link.Disconnect();
    EXPECT_TRUE(link.IsEnabled());
    // The link is still enabled, but neither object is connected any more: the target keeps the 6
    // it received earlier.
    source.SetValue(2.0f);
    EXPECT_EQ(6.0f, target.GetValue());
}

TEST(MultipleCaptureCurveLink, GivesEveryTargetTheSumOfTheSourcesCurves)
{
    // The inner block destroys the curves and the link before the final comparison, so a function
    // clone that any of them failed to release would raise the live count.
    const int live = CTrackedFunction::LiveCount();
    {
        CCaptureCurve f;
        CCaptureCurve g;
        CCaptureCurve target;
        f.SetValue(CTrackedFunction(2.0f));
        g.SetValue(CTrackedFunction(3.0f));
        CMultipleCaptureCurveLink link;
        link.SetEnabled(true);
        link.AddSource(&f);
        link.AddSource(&g);
        link.AddTarget(&target);
        link.AddTarget(&g);
        // The sum of 2x and 3x is 5x, which gives 10 at 2.
        EXPECT_FLOAT_EQ(10.0f, target.GetValue().Evaluate(2.0f));
        EXPECT_EQ(0, link.GetOperation().GetCount()) << "emptied between updates";

        CEventRecorder events;
        events.Listen(g.GetValueChangedEvent(), "g");
        // The single event comes from this very call; a write by the link would add a second one.
        // The other target becomes 2x + x, which is 6 at 2.
        g.SetValue(CTrackedFunction(1.0f));
        EXPECT_EQ("g ", events.Take()) << "a target that is the changed source is not written";
        EXPECT_FLOAT_EQ(6.0f, target.GetValue().Evaluate(2.0f));
        // Now g is only a target of the change and receives x + x. That write makes g a changed
        // source in turn, yet it must not start another update, or g would be added to itself
        // again.
        f.SetValue(CTrackedFunction(1.0f));
        EXPECT_EQ("g ", events.Take()) << "the other sources' changes write it";
        EXPECT_FLOAT_EQ(2.0f, g.GetValue().Evaluate(1.0f)) << "f + g with f = g = x, at 1";
        link.Disconnect();
    }
    EXPECT_EQ(live, CTrackedFunction::LiveCount());
}

TEST(MultipleCaptureCurveLink, SetOperationCopiesTheOperationItIsGivenEvenItsOwn)
{
    CCaptureCurve f;
    CCaptureCurve g;
    CCaptureCurve target;
    f.SetValue(CTrackedFunction(2.0f));
    g.SetValue(CTrackedFunction(3.0f));
    CMultipleCaptureCurveLink link;
    link.SetEnabled(true);
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddTarget(&target);
    {
        Zelvo::Math::TFunctionsOperation<&Zelvo::Math::FunctionsLibrary::Product> product(1, 1);
        // This constant belongs to the caller's operation and must not enter the result. With it
        // as an extra factor, the product at 2 would be 216 instead of 24.
        product.SetFunction(0, new CConstantFunction(9.0f));
        link.SetOperation(product);
    }
    EXPECT_FLOAT_EQ(24.0f, target.GetValue().Evaluate(2.0f)) << "(2 x)(3 x) at 2; the caller's operation is gone";
    // The link's own operation is passed by reference, so it must be copied before the old one is
    // released. The product still works afterwards: 2 times 3 at 1 is 6.
    link.SetOperation(link.GetOperation());
    EXPECT_FLOAT_EQ(6.0f, target.GetValue().Evaluate(1.0f));
    link.Disconnect();
}

TEST(MultipleCaptureCurveLink, WithoutSourcesTheTargetsGetZero)
{
    CCaptureCurve target;
    CMultipleCaptureCurveLink link;
    link.SetEnabled(true);
    // A target added without sources is still written, and the sum of no functions is 0
    // everywhere.
    link.AddTarget(&target);
    EXPECT_EQ(0.0f, target.GetValue().Evaluate(3.0f));
    link.Disconnect();
}

TEST(MultipleCaptureStringLink, JoinsTheSourcesTextsWithTheSeparator)
{
    CCaptureString a;
    CCaptureString b;
    CCaptureString c;
    CCaptureString target;
    a.SetValue("a");
    b.SetValue("b");
    c.SetValue("c");
    target.SetValue("old");
    CMultipleCaptureStringLink link;
    link.SetEnabled(true);
    // Even without a source the target is written, so "old" gives way to the empty text.
    link.AddTarget(&target);
    EXPECT_STREQ("", target.GetValue()) << "no source: the empty text";
    link.SetSeparator(", ");
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddSource(&c);
    EXPECT_STREQ("a, b, c", target.GetValue());
    b.SetValue("B");
    EXPECT_STREQ("a, B, c", target.GetValue());
    // A null separator joins the texts directly, and changing the separator rewrites the target
    // without any source change.
    link.SetSeparator(nullptr);
    EXPECT_STREQ("aBc", target.GetValue());
    link.Disconnect();
}

TEST(MultipleCaptureStringLink, WritesATargetThatIsAlsoASourceOnce)
{
    CCaptureString first;
    CCaptureString both;
    first.SetValue("x");
    both.SetValue("y");
    CMultipleCaptureStringLink link;
    link.SetSeparator("|");
    link.SetEnabled(true);
    link.AddSource(&first);
    link.AddSource(&both);
    link.AddTarget(&both);
    EXPECT_STREQ("x|y", both.GetValue());
    // The target's own text is part of the input: "z", the separator and the earlier "x|y" make
    // "z|x|y". If that write started another update, the text would grow with each round and never
    // settle.
    first.SetValue("z");
    EXPECT_STREQ("z|x|y", both.GetValue()) << "its own new text does not start another update";
    link.Disconnect();
}

} // namespace

} // namespace MultipleCaptureLinksTests
