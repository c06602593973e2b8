/*
 * Checks that a surface description passes on changes of its three axes as its own, and that a
 * copy has axes and listeners apart from the original's.
 */
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace SurfaceInfoTests {

using namespace Zelvo::DataModel::Objects;

namespace {

TEST(SurfaceInfo, EveryAxisNotifiesTheSurfaceAndCopyFromNotifiesOnce)
{
    CSurfaceInfo info("Sweep", nullptr);
    CEventRecorder events;
    events.Listen(info.GetInfoChangedEvent(), "changed");

    info.GetXInfo().SetMax(1.0f);
    info.GetYInfo().SetMax(1.0f);
    info.GetZInfo().SetMax(1.0f);
    // Replacing the whole Z axis counts as one change, which makes four notices with the three
    // maxima.
    info.SetZInfo(CParamInfo(eParamTypeFloat, "Level", "dB", nullptr, nullptr, -90.0f, 0.0f, 0.0f, 1));
    EXPECT_EQ("changed changed changed changed ", events.Take());

    CSurfaceInfo copy(info);
    CEventRecorder copyEvents;
    copyEvents.Listen(copy.GetInfoChangedEvent(), "copy");
    copy.CopyFrom(info);
    // The copy's axis must report to the copy: one notice for CopyFrom and one for this minimum,
    // none at the original.
    copy.GetZInfo().SetMin(-60.0f);
    EXPECT_EQ("copy copy ", copyEvents.Take());
    EXPECT_EQ("", events.Take());
    EXPECT_STREQ("Level", copy.GetZInfo().GetName());
    EXPECT_STREQ("Sweep", copy.GetName());
    EXPECT_EQ(nullptr, copy.GetDescription());
}

} // namespace

} // namespace SurfaceInfoTests
