/*
 * Checks how a filter chain maps its own numbered parameters, outputs and curves onto those of the
 * filters inside it. Wiring calls act on the item added last, so the tests add a probe, expose
 * parts of it or give it a switch, and only then add the next. Values go in through
 * SetInputParamsValues, or through an item's SetParams for ramps, and are read back from the
 * probes; outputs and curve flags come out through UpdateOutputs. The growth and clone tests
 * compare addresses to see which copy the chain really uses.
 */
#include "Zelvo/Audio/DSP/AggregateFilter.h"
#include "Zelvo/Audio/DSP/FilterChain.h"

#include "Support/ProbeFilter.h"
#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace AggregateFilterTests {

using namespace Zelvo::Audio::DSP;
using Zelvo::DataModel::Objects::CCurveInfo;
using Zelvo::DataModel::Objects::CParamInfo;

namespace {

// Each name ends with a semicolon, so two names read "P0;P1;" and no parameters give an empty
// string. A null name is replaced because std::string must not be built from null.
std::string Names(const IFilter::IParamsInfo& params)
{
    std::string names;
    for (int i = 0; i < params.GetCount(); ++i)
        names += std::string(params.GetAt(i).GetName() != nullptr ? params.GetAt(i).GetName() : "(null)") + ";";
    return names;
}

// The converter hands over a char array that the caller must free, so the text is copied into a
// string before delete[]. A pointer left null gives an empty string.
std::string Text(const Zelvo::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(text, value);
    std::string result(text != nullptr ? text : "");
    delete[] text;
    return result;
}

CParamsValues Values(std::vector<float> values)
{
    return CParamsValues(static_cast<int>(values.size()), values.data());
}

// Items A (three parameters, defaults 1, 2, 3) and B (two parameters, defaults 10, 20): A exposes
// all its inputs, then B gets a switch (off by default), then B exposes its input 1.
class AggregateNumbering : public ::testing::Test
{
protected:
    // The reserve of 2 covers both AddFilter calls, so the items stay the members a and b and the
    // tests can read them directly; with one item more than reserved the chain would go on with
    // clones. Initialize follows the wiring so that the switch's manager exists when the sample
    // rate arrives.
    AggregateNumbering() : a(1, 1, {1, 2, 3}), b(1, 1, {10, 20}), chain(2)
    {
        chain.AddFilter(&a, false);
        chain.ExposeAllInputParams();
        chain.AddFilter(&b, false);
        switchIndex = chain.AddBypassSwitch("B On", false);
        chain.ExposeInputParam(1);
        chain.Initialize(CInitOptions(), 48000.0);
    }

    // Declared before the chain: members are destroyed in reverse order, so the chain goes before
    // the filters it borrows.
    CProbeFilter a;
    CProbeFilter b;
    CFilterChain chain;
    int switchIndex = 0;
};

TEST_F(AggregateNumbering, ParametersAreNumberedInWiringOrder)
{
    // A's inputs take 0 to 2, so the switch gets 3 and B's P1, exposed after it, gets 4.
    EXPECT_EQ(3, switchIndex);
    EXPECT_EQ(-1, chain.AddBypassSwitch("Again", true)) << "a second switch for one item";
    // The refused second switch left no entry, and inner names are not made unique: P1 of A and P1
    // of B both stay.
    EXPECT_EQ("P0;P1;P2;B On;P1;", Names(chain.GetInputParamsInfo()));

    const auto& onOff = chain.GetInputParamsInfo().GetAt(3);
    EXPECT_EQ(0, onOff.GetType());
    EXPECT_EQ(0.0f, onOff.GetMin());
    EXPECT_EQ(1.0f, onOff.GetMax());
    EXPECT_EQ(0.0f, onOff.GetDefault());
    EXPECT_EQ("Off", Text(onOff, 0.0f));
    EXPECT_EQ("On", Text(onOff, 1.0f));
}

TEST_F(AggregateNumbering, ValuesReachTheirInnerParameters)
{
    // 4, 5 and 6 go to A, 1 turns the switch on and 7 goes to B's P1.
    chain.SetInputParamsValues(Values({4, 5, 6, 1, 7}));
    EXPECT_EQ(4.0f, a.GetParam(0));
    EXPECT_EQ(6.0f, a.GetParam(2));
    EXPECT_EQ(10.0f, b.GetParam(0)) << "not exposed: always its own default";
    EXPECT_EQ(7.0f, b.GetParam(1));

    // A vector too short for the aggregate leaves the missing parameters at their defaults.
    chain.SetInputParamsValues(Values({4}));
    // The defaults 2 and 20 come back; the 5 and 7 of the previous call are not kept.
    EXPECT_EQ(2.0f, a.GetParam(1));
    EXPECT_EQ(20.0f, b.GetParam(1));
}

TEST_F(AggregateNumbering, SwitchValueBelowHalfBypasses)
{
    CFilterBypassManager* manager = chain.GetItem(1).GetBypassManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(nullptr, chain.GetItem(0).GetBypassManager());
    // 0.00208333 is 1 / 480: at one step per sample a full fade takes 480 samples, or 10 ms at 48
    // kHz.
    EXPECT_EQ(0.0020833332f, manager->GetStep()) << "Initialize gave the manager rate and fade time";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Half itself counts as on. NaN must read as off, so the test has to be of the form value >=
    // 0.5, which NaN fails, and not the negation of value < 0.5. From the second case on, each
    // expected state differs from the one before, so an ignored value would show.
    const struct
    {
        float value;
        bool active;
    } cases[] = {{0.49f, false}, {0.5f, true}, {nan, false}, {1.0f, true}, {0.0f, false}};
    for (const auto& c : cases)
    {
        chain.SetInputParamsValues(Values({4, 5, 6, c.value, 7}));
        EXPECT_EQ(c.active, manager->IsActive()) << c.value;
    }
}

TEST(AggregateFilter, VariationsReachEachItemAsItsOwnSlice)
{
    CProbeFilter a(1, 1, {1, 2}), b(1, 1, {10, 20});
    CFilterChain chain(2);
    chain.AddFilter(&a, false);
    chain.ExposeInputParam(1);
    chain.AddFilter(&b, false);
    const int onOff = chain.AddBypassSwitch("On", true);
    chain.ExposeInputParam(0);

    // Order 0 holds the start values and order 1 the increments of the chain's three inputs: A's
    // P1, the switch and B's P0.
    CDynamicParamsVariations outer(2, 3);
    // Only the switch moves: one increment would take it from 0.6 to 0.1, across the half.
    const float start[] = {5, 0.6f, 7}, step[] = {0, -0.5f, 0};
    for (int i = 0; i < 3; ++i)
    {
        outer.GetOrder(0).SetValue(i, start[i]);
        outer.GetOrder(1).SetValue(i, step[i]);
    }
    // Starts without orders; SetParams shapes it to the item's own parameters on each call.
    CDynamicParamsVariations scratch(0, 0);

    chain.GetItem(0).SetParams(outer, scratch);
    ASSERT_EQ(1, scratch.GetCount()) << "A's exposed parameter does not move: its increments are trimmed";
    // A's P0 is not exposed and so holds its default 1; the chain's first value, 5, lands in P1.
    EXPECT_EQ(1.0f, scratch.GetVariation(0).GetValue(0));
    EXPECT_EQ(5.0f, scratch.GetVariation(0).GetValue(1));

    // Only the switch's start value counts: 0.6 runs, whatever its increment.
    chain.GetItem(1).SetParams(outer, scratch);
    EXPECT_TRUE(chain.GetItem(1).GetBypassManager()->IsActive());
    EXPECT_EQ(1, onOff);
    // The switch is not one of B's parameters, so its increment does not keep a second order alive
    // in B's slice.
    ASSERT_EQ(1, scratch.GetCount());
    EXPECT_EQ(7.0f, scratch.GetVariation(0).GetValue(0));
    EXPECT_EQ(20.0f, scratch.GetVariation(0).GetValue(1));

    // No order: nothing to hand on, the switch untouched.
    outer.SetOrderCount(0);
    chain.GetItem(1).SetParams(outer, scratch);
    // The one order left from the call before is gone, so reusing the scratch object cannot hand
    // on stale values.
    EXPECT_EQ(0, scratch.GetCount());
}

TEST(AggregateFilter, ExposingOneParameterTwiceLetsTheLaterOneDriveIt)
{
    CProbeFilter a(1, 1, {1});
    CFilterChain chain(1);
    chain.AddFilter(&a, false);
    chain.ExposeInputParam(0);
    chain.ExposeInputParam(0);
    // Both exposures keep an input of their own, but they write the same parameter in index order,
    // so 9 replaces 8.
    chain.SetInputParamsValues(Values({8, 9}));
    EXPECT_EQ(9.0f, a.GetParam(0));
}

TEST(AggregateFilter, ReplacementDescriptionsAndRenamedCopies)
{
    CProbeFilter a(1, 1, {0, 0});
    CFilterChain chain(1);
    chain.AddFilter(&a, false);
    const CParamInfo narrower(2, "Spread", "%", "", nullptr, -100.0f, 0.0f, -50.0f);
    chain.ExposeInputParam(0, &narrower);
    // Only two null texts keep references to the inner descriptions. The empty prefix already
    // makes copies, which read the same here but part from the originals at the rename below.
    chain.ExposeAllInputParams("", nullptr);
    chain.ExposeAllInputParams(nullptr, nullptr);
    chain.ExposeAllInputParams("Band 1 ", " (dB)");
    EXPECT_EQ("Spread;P0;P1;P0;P1;Band 1 P0 (dB);Band 1 P1 (dB);", Names(chain.GetInputParamsInfo()));
    EXPECT_EQ(-100.0f, chain.GetInputParamsInfo().GetAt(0).GetMin());

    // A replacement does not rescale the value.
    chain.SetInputParamsValues(Values({75, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(0.0f, a.GetParam(0)) << "exposed again later: the last exposure drives it";
    CFilterChain single(1);
    single.AddFilter(&a, false);
    single.ExposeInputParam(0, &narrower);
    single.SetInputParamsValues(Values({75}));
    // 75 lies outside the replacement's range of -100 to 0 and still arrives as it is: the
    // description neither scales nor limits the value.
    EXPECT_EQ(75.0f, a.GetParam(0));

    // References follow the inner description, copies do not.
    dynamic_cast<CParamInfo&>(a.GetInputParamsInfo().GetAt(0)).SetName("Renamed");
    EXPECT_EQ("Spread;P0;P1;Renamed;P1;Band 1 P0 (dB);Band 1 P1 (dB);", Names(chain.GetInputParamsInfo()));
}

TEST(AggregateFilter, OutputsAndCurvesAreGatheredFromTheirOwners)
{
    CProbeFilter a(1, 1, {0}, 0, 2, 1), b(1, 1, {0}, 0, 3, 2);
    // Raises the curve's flag before the chain knows the curve.
    a.ChangeCurve(0, 1.5f);
    CFilterChain chain(2);
    chain.AddFilter(&a, false);
    chain.ExposeAllCurves();
    chain.AddFilter(&b, false);
    // The order of exposure sets the numbers: B's output 2 becomes output 0 of the chain, and B's
    // output 1 becomes output 1.
    chain.ExposeOutputParam(2);
    const CParamInfo level(2, "Level", "dB", "", nullptr, -60.0f, 0.0f, 0.0f);
    chain.ExposeOutputParam(1, &level);
    const CCurveInfo response("Response", "");
    chain.ExposeCurve(1, &response);
    EXPECT_EQ("O2;Level;", Names(chain.GetOutputParamsInfo()));
    ASSERT_EQ(2, chain.GetCurvesInfo().GetCount());
    EXPECT_STREQ("Response", chain.GetCurvesInfo().GetAt(1).GetName());

    // A curve flagged before it was exposed starts flagged in the aggregate.
    EXPECT_TRUE(chain.GetCurvesDirty().GetAt(0).IsDirty());
    // Exposing moves the flag instead of copying it, so one change is not reported again by the
    // next update.
    EXPECT_FALSE(a.GetCurvesDirty().GetAt(0).IsDirty());
    EXPECT_FALSE(chain.GetCurvesDirty().GetAt(1).IsDirty());
    EXPECT_EQ(1.5f, chain.GetCurves().GetValue(0).Evaluate(0.0f));

    b.SetOutputValue(1, -6.0f);
    b.SetOutputValue(2, 0.25f);
    b.ChangeCurve(1, 3.0f);
    // Cleared by hand, so that UpdateOutputs can show that it raises no flag for a curve that has
    // not changed since.
    chain.GetCurvesDirty().GetAt(0).ClearDirty();
    chain.UpdateOutputs();
    EXPECT_EQ(0.25f, chain.GetOutputParamsValues().GetValue(0));
    EXPECT_EQ(-6.0f, chain.GetOutputParamsValues().GetValue(1)) << "a replaced output still reads its inner value";
    // The chain lists the inner curve object itself, so a change of the curve needs no copying.
    EXPECT_EQ(&b.GetCurves().GetValue(1), &chain.GetCurves().GetValue(1));
    EXPECT_FALSE(chain.GetCurvesDirty().GetAt(0).IsDirty());
    EXPECT_TRUE(chain.GetCurvesDirty().GetAt(1).IsDirty());
    EXPECT_FALSE(b.GetCurvesDirty().GetAt(1).IsDirty()) << "the flag moved to the aggregate";
    EXPECT_EQ(0, chain.GetStringsValues().GetCount());
    EXPECT_EQ(0, chain.GetSurfaces().GetCount());
}

TEST(AggregateFilter, WithoutItemsWiringDoesNothing)
{
    // There is no last item for the wiring calls to act on; they must return quietly, and the
    // switch reports it with -1.
    CFilterChain chain(0);
    chain.ExposeInputParam(0);
    chain.ExposeAllOutputParams();
    chain.ExposeCurve(0);
    chain.ShareBypassSwitch(0);
    EXPECT_EQ(-1, chain.AddBypassSwitch("On", true));
    EXPECT_EQ(0, chain.GetInputParamsInfo().GetCount());
    EXPECT_EQ(0, chain.GetOutputParamsInfo().GetCount());
    EXPECT_EQ(0, chain.GetCurvesInfo().GetCount());
    EXPECT_EQ(0, chain.GetProcessInfo().GetInputs().GetCount());

    CFilterChain other(3);
    // Both chains hand out the same empty preset list, hence the equal addresses.
    EXPECT_EQ(&chain.GetLegacyPresets(), &other.GetLegacyPresets());
    EXPECT_EQ(0, chain.GetLegacyPresets().GetCount());
    EXPECT_EQ(nullptr, chain.GetOutputDataSync());
}

TEST(AggregateFilter, ChannelCountsAndProductInformation)
{
    CProbeFilter mono(1, 1, {}), stereoIn(2, 0, {});
    CFilterChain chain(2);
    EXPECT_EQ(2, chain.GetItemCapacity());
    chain.AddFilter(&mono, false);
    chain.AddFilter(&stereoIn, false);
    // Each side takes the widest item: 2 inputs from 1 and 2, 1 output from 1 and 0. Neither the
    // first nor the last item alone would give this pair.
    EXPECT_EQ(2, chain.GetProcessInfo().GetInputs().GetCount());
    EXPECT_EQ(1, chain.GetProcessInfo().GetOutputs().GetCount());
    EXPECT_STREQ("In", chain.GetProcessInfo().GetInputs().GetAt(1).GetName());

    EXPECT_STREQ("", chain.GetProductInfo().GetName());
    chain.SetProductInfo(Zelvo::DataModel::Objects::CProductInfo("Tessel Mixer", "1.0", "(c)", "Shaper"));
    EXPECT_STREQ("Tessel Mixer", chain.GetProductInfo().GetName());
    EXPECT_STREQ("Shaper", chain.GetProductInfo().GetDescription());
}

TEST(AggregateFilter, SharedSwitchDrivesSeveralItems)
{
    CProbeFilter encoder(2, 2, {}), core(2, 2, {0}), decoder(2, 2, {});
    CFilterChain chain(3);
    chain.AddFilter(&encoder, false);
    // The switch becomes input 0 and the core's parameter input 1; the core itself gets no switch.
    const int ms = chain.AddBypassSwitch("M/S", false);
    chain.AddFilter(&core, false);
    chain.ExposeAllInputParams();
    chain.AddFilter(&decoder, false);
    chain.ShareBypassSwitch(ms);
    chain.ShareBypassSwitch(1); // the item has a switch already
    EXPECT_EQ(2, chain.GetInputParamsInfo().GetCount()) << "sharing adds no parameter";
    // Still the first switch: the second call, with index 1, did not move the item to another
    // input.
    EXPECT_EQ(ms, chain.GetItem(2).GetSwitchIndex());
    chain.Initialize(CInitOptions(), 48000.0);

    // One value turns both managers off. The decoder's is still fading right after the call,
    // because a switch starts a ramp and does not jump.
    chain.SetInputParamsValues(Values({0, 0}));
    EXPECT_FALSE(chain.GetItem(0).GetBypassManager()->IsActive());
    EXPECT_FALSE(chain.GetItem(2).GetBypassManager()->IsActive());
    EXPECT_TRUE(chain.GetItem(2).GetBypassManager()->IsFading()) << "both fade in the same block";
    chain.SetInputParamsValues(Values({1, 0}));
    EXPECT_TRUE(chain.GetItem(0).GetBypassManager()->IsActive());
    EXPECT_TRUE(chain.GetItem(2).GetBypassManager()->IsActive());
}

TEST(AggregateFilter, GrowingBeyondTheReserveClonesTheEarlierFilters)
{
    CProbeFilter borrowed(1, 1, {1}, 0, 0, 1);
    // Room for one item only, so the second AddFilter has to move the first into new storage.
    CFilterChain chain(1);
    chain.AddFilter(&borrowed, false);
    chain.ExposeAllInputParams();
    chain.ExposeCurve(0);
    chain.AddFilter(new CProbeFilter(1, 1, {2}, 0, 0, 1), true);
    chain.ExposeAllInputParams();
    chain.ExposeCurve(0);

    // The first item now holds an owned clone; its exposure still shows the added filter's.
    EXPECT_NE(&borrowed, chain.GetItem(0).GetFilter());
    EXPECT_TRUE(chain.GetItem(0).OwnsFilter());
    // The borrowed filter outlives the chain, so a reference to its description may remain
    // although the item now runs a clone.
    EXPECT_EQ(&borrowed.GetInputParamsInfo().GetAt(0), &chain.GetInputParamsInfo().GetAt(0));
    chain.SetInputParamsValues(Values({5, 6}));
    EXPECT_EQ(1.0f, borrowed.GetParam(0)) << "the values go to the clone";
    EXPECT_EQ(5.0f, dynamic_cast<CProbeFilter*>(chain.GetItem(0).GetFilter())->GetParam(0));

    // An owned filter's clone takes over its exposure, so nothing points into a deleted filter.
    chain.AddFilter(new CProbeFilter(1, 1, {3}), true);
    chain.ExposeAllInputParams();
    EXPECT_EQ("P0;P0;P0;", Names(chain.GetInputParamsInfo()));
    EXPECT_EQ(&chain.GetItem(1).GetFilter()->GetInputParamsInfo().GetAt(0), &chain.GetInputParamsInfo().GetAt(1));
    EXPECT_EQ(&chain.GetItem(1).GetFilter()->GetCurves().GetValue(0), &chain.GetCurves().GetValue(1));
    // Goes through the rewired exposures once more; under a memory checker a pointer left on a
    // deleted filter would show here.
    chain.UpdateOutputs();
}

TEST(AggregateFilter, CloneRewiresOntoItsOwnCopies)
{
    CProbeFilter a(1, 1, {1, 2}, 0, 1, 1);
    CFilterChain chain(1);
    chain.AddFilter(&a, false);
    chain.AddBypassSwitch("On", true);
    chain.ExposeInputParam(0);
    const CParamInfo renamed(2, "Renamed", "", "", nullptr, 0.0f, 1.0f, 0.5f);
    chain.ExposeInputParam(1, &renamed);
    chain.ExposeAllOutputParams();
    chain.ExposeAllCurves();
    chain.Initialize(CInitOptions(), 44100.0);

    std::unique_ptr<IFilter> clone(chain.Clone());
    // The replacement name "Renamed" must survive cloning, not just the inner names.
    EXPECT_EQ(Names(chain.GetInputParamsInfo()), Names(clone->GetInputParamsInfo()));
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(&chain.GetInputParamsInfo().GetAt(i), &clone->GetInputParamsInfo().GetAt(i)) << i;
    EXPECT_NE(&chain.GetCurves().GetValue(0), &clone->GetCurves().GetValue(0));

    auto& copy = dynamic_cast<CFilterChain&>(*clone);
    auto* inner = dynamic_cast<CProbeFilter*>(copy.GetItem(0).GetFilter());
    ASSERT_NE(nullptr, inner);
    // Index 0 is the switch, so the clone's input 1 is P0 and must be the description held by the
    // clone's own inner filter.
    EXPECT_EQ(&inner->GetInputParamsInfo().GetAt(0), &clone->GetInputParamsInfo().GetAt(1));
    EXPECT_TRUE(copy.GetItem(0).GetBypassManager()->IsActive());

    // 1 keeps the switch on, 7 and 8 go to the clone's probe, and the original's P0 stays at its
    // default 1.
    clone->SetInputParamsValues(Values({1, 7, 8}));
    EXPECT_EQ(7.0f, inner->GetParam(0));
    EXPECT_EQ(8.0f, inner->GetParam(1));
    EXPECT_EQ(1.0f, a.GetParam(0));
    // Set on the clone's probe only, so the original chain's output has to stay at 0.
    inner->SetOutputValue(0, 0.5f);
    clone->UpdateOutputs();
    EXPECT_EQ(0.5f, clone->GetOutputParamsValues().GetValue(0));
    EXPECT_EQ(0.0f, chain.GetOutputParamsValues().GetValue(0));
}

} // namespace

} // namespace AggregateFilterTests
