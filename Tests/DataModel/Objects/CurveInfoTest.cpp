/*
 * Tests the description of a curve: its name, its two axis descriptions and its default function.
 * The axes are edited through references the curve hands out, and such edits must raise the
 * curve's own change event. The tests also follow the default function, which tracks the y axis
 * default until a function is given or copied in, and check that copies are wired to their own
 * axes and not to those of the source.
 */
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"

#include "Math/MathTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace CurveInfoTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// Builds a float axis from 0 to 1, so that a test states only the name and the default it cares
// about.
CParamInfo Axis(const char* name, float defaultValue)
{
    return CParamInfo(eParamTypeFloat, name, nullptr, nullptr, nullptr, 0.0f, 1.0f, defaultValue, 1);
}

TEST(CurveInfo, TheDefaultCurveFollowsTheYDefaultUntilOneIsGiven)
{
    CCurveInfo info("Response", "Band response");
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");
    EXPECT_EQ(0.0f, info.GetDefaultFunction().Evaluate(123.0f));

    info.SetYInfo(Axis("Level", 0.5f));
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(0.5f, info.GetDefaultFunction().Evaluate(123.0f));

    // The description keeps a clone of the function it is given.
    auto doubling = std::make_unique<CTrackedFunction>(2.0f);
    // The given function wins over the y default of 0.5: twice 3 is 6, still readable after the
    // caller's function has been destroyed.
    const CCurveInfo explicitCurve("Response", nullptr, Axis("Frequency", 0.0f), Axis("Level", 0.5f), doubling.get());
    doubling.reset();
    EXPECT_EQ(6.0f, explicitCurve.GetDefaultFunction().Evaluate(3.0f));
}

TEST(CurveInfo, ChangesMadeThroughAnAxisNotifyTheCurve)
{
    CCurveInfo info("Response", "Band response");
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");

    info.GetXInfo().SetMin(20.0f);
    info.GetYInfo().SetName("dB");
    info.GetYInfo().SetDefault(0.25f);
    EXPECT_EQ("changed changed changed ", events.Take());
    EXPECT_EQ(0.25f, info.GetDefaultFunction().Evaluate(0.0f));

    // The name is already "Response", yet setting it notifies: the setters do not compare with the
    // old text.
    info.SetName("Response");
    info.SetDescription(nullptr);
    EXPECT_EQ("changed changed ", events.Take());
    EXPECT_EQ(nullptr, info.GetDescription());
}

TEST(CurveInfo, CopyFromNotifiesOnceAndKeepsTheCopiedDefaultCurve)
{
    CCurveInfo source("Spectrum", "Analyser", Axis("Frequency", 0.0f), Axis("Level", 0.75f));
    CCurveInfo info;
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");

    // One event covers the whole copy, although name, description, axes and default curve are all
    // replaced.
    info.CopyFrom(source);
    EXPECT_EQ("changed ", events.Take());
    EXPECT_STREQ("Spectrum", info.GetName());
    EXPECT_STREQ("Level", info.GetYInfo().GetName());

    // After CopyFrom the default curve is a fixed copy at 0.75 and no longer follows the y
    // default, unlike in a copy-constructed description, where the next test sees it follow.
    info.GetYInfo().SetDefault(0.1f);
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(0.75f, info.GetDefaultFunction().Evaluate(0.0f));

    // Copying onto itself must not drop the default curve before it has been read.
    info.CopyFrom(info);
    EXPECT_EQ(0.75f, info.GetDefaultFunction().Evaluate(0.0f));
}

TEST(CurveInfo, CopiesListenToTheirOwnAxes)
{
    const CCurveInfo source("Response", nullptr, Axis("Frequency", 0.0f), Axis("Level", 0.5f));
    CCurveInfo copy(source);
    CEventRecorder events;
    events.Listen(copy.GetInfoChangedEvent(), "copy");

    copy.GetYInfo().SetDefault(0.2f);
    EXPECT_EQ("copy ", events.Take());
    EXPECT_EQ(0.2f, copy.GetDefaultFunction().Evaluate(0.0f));
    EXPECT_EQ(0.5f, source.GetDefaultFunction().Evaluate(0.0f));

    // Elements of a collection are reassigned into new storage when it grows; each must still
    // hear its own axes.
    Zelvo::CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo> curves;
    curves.GetStorage().SetSize(1, true);
    curves.GetStorage()[0] = source;
    curves.GetStorage().SetSize(5, true);
    events.Listen(curves.GetAt(0).GetInfoChangedEvent(), "first");
    // The listener sits on element 0 only, so the matching change to element 1 must add no second
    // "first". A stale connection left from the growth to five elements would show up here.
    curves.GetStorage()[0].GetXInfo().SetMax(2.0f);
    curves.GetStorage()[1].GetXInfo().SetMax(2.0f);
    EXPECT_EQ("first ", events.Take());
}

} // namespace

} // namespace CurveInfoTests
