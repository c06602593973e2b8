#include "Zelvo/GUI/FloatingPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace FloatingPlacementTests {

using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using Zelvo::GUI::PlaceClearOf;

namespace {

// A tooltip of 120 x 17 beside a knob of 40 x 40, with a 2-pixel gap, on a screen of 1000 x 800.
const C2DRectangle kScreen(0, 0, 1000, 800);
const C2DPoint kBox(120, 17);
const C2DRectangle kKnob(100, 300, 40, 40);
// Readouts: the knob's own, right below it, and a neighbour's, right above it (as a gain knob's
// readout sits above the pan knob below it).
const C2DRectangle kOwnReadout(96, 342, 48, 12);
const C2DRectangle kNeighbourReadout(96, 284, 48, 12);

struct SCase
{
    const char* what;
    C2DRectangle area;
    std::vector<C2DRectangle> kept;
    C2DRectangle placed;
};

TEST(FloatingPlacement, GoesNextToTheAreaAndCoversNoKeptArea)
{
    const SCase cases[] = {
        {"nothing kept: right above, centred", kKnob, {}, C2DRectangle(60, 281, 120, 17)},
        {"its own readout below does not matter above", kKnob, {kOwnReadout}, C2DRectangle(60, 281, 120, 17)},
        {"a readout above: right below", kKnob, {kNeighbourReadout}, C2DRectangle(60, 342, 120, 17)},
        {"readouts on both sides: the nearest clear place (below the own one)", kKnob,
         {kNeighbourReadout, kOwnReadout}, C2DRectangle(60, 354, 120, 17)},
        {"a readout off to the side is no obstacle", kKnob, {C2DRectangle(300, 281, 40, 12)}, C2DRectangle(60, 281, 120, 17)},
        {"no room above the screen's top: below", C2DRectangle(100, 5, 40, 40), {}, C2DRectangle(60, 47, 120, 17)},
        {"held on the screen at the right", C2DRectangle(980, 300, 20, 20), {}, C2DRectangle(880, 281, 120, 17)},
        {"and at the left", C2DRectangle(-30, 300, 20, 20), {}, C2DRectangle(0, 281, 120, 17)},
        {"no clear place at all: right above", kKnob, {kScreen}, C2DRectangle(60, 281, 120, 17)},
    };
    for (const SCase& c : cases)
    {
        const C2DRectangle placed = PlaceClearOf(c.area, kBox, c.kept, kScreen, 2);
        EXPECT_EQ(c.placed.x, placed.x) << c.what;
        EXPECT_EQ(c.placed.y, placed.y) << c.what;
        EXPECT_EQ(c.placed.width, placed.width) << c.what;
        EXPECT_EQ(c.placed.height, placed.height) << c.what;
    }
}

TEST(FloatingPlacement, TakesTheNearerSideAndPrefersAboveAtEqualDistance)
{
    // Both sides clear twelve pixels away: above wins the tie.
    const std::vector<C2DRectangle> bothNear = {C2DRectangle(60, 286, 120, 14), C2DRectangle(60, 342, 120, 12)};
    EXPECT_EQ(269, PlaceClearOf(kKnob, kBox, bothNear, kScreen, 2).y);
    // Blocked farther above than below: below.
    const std::vector<C2DRectangle> farAbove = {C2DRectangle(60, 200, 120, 100), C2DRectangle(60, 342, 120, 10)};
    EXPECT_EQ(352, PlaceClearOf(kKnob, kBox, farAbove, kScreen, 2).y);
}

} // namespace

} // namespace FloatingPlacementTests
