#include "Zelvo/GUI/FloatingPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace FloatingPlacementTests {

using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using Zelvo::GUI::PlaceCentredOver;
using Zelvo::GUI::PlaceClearOf;
using Zelvo::GUI::RoomOver;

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

void ExpectRectangle(const C2DRectangle& expected, const C2DRectangle& actual, const char* what)
{
    EXPECT_EQ(expected.x, actual.x) << what;
    EXPECT_EQ(expected.y, actual.y) << what;
    EXPECT_EQ(expected.width, actual.width) << what;
    EXPECT_EQ(expected.height, actual.height) << what;
}

// A value dialog of 182 x 23 over an editor window of 964 x 676.
TEST(FloatingPlacement, ABoxKeepsToTheWindowItBelongsToWhereItFitsAndToTheScreen)
{
    const C2DPoint box(182, 23);
    const struct
    {
        const char* what;
        C2DRectangle window;
        C2DPoint size;
        C2DRectangle room;
    } cases[] = {
        {"a window on the screen: the window", C2DRectangle(20, 100, 964, 676), box, C2DRectangle(20, 100, 964, 676)},
        {"past the left edge: its part on the screen", C2DRectangle(-40, 100, 964, 676), box, C2DRectangle(0, 100, 924, 676)},
        {"past the bottom: its part on the screen", C2DRectangle(80, 500, 964, 676), box, C2DRectangle(80, 500, 920, 300)},
        {"too narrow for the box: the screen across", C2DRectangle(80, 100, 100, 676), box, C2DRectangle(0, 100, 1000, 676)},
        {"too low for the box: the screen down", C2DRectangle(80, 268, 964, 20), box, C2DRectangle(80, 0, 920, 800)},
        {"off the screen: the screen", C2DRectangle(2000, 2000, 964, 676), box, kScreen},
        {"no window: the screen", C2DRectangle(), box, kScreen},
    };
    for (const auto& c : cases)
        ExpectRectangle(c.room, RoomOver(c.window, c.size, kScreen), c.what);

    // The first crossover's knob of an editor at the screen's left edge, partly past it: the
    // dialog centred on the knob would reach past both; it stays on the editor's part of the screen.
    const C2DRectangle editor(-40, 100, 964, 676);
    const C2DRectangle knob(-40 + 88, 100 + 348, 40, 40);
    const C2DRectangle placed = PlaceClearOf(knob, box, {}, RoomOver(editor, box, kScreen), 4);
    EXPECT_EQ(0, placed.x);
    EXPECT_EQ(100 + 348 - 4 - 23, placed.y);
}

TEST(FloatingPlacement, ADialogOpensCentredOverItsOwnerOnTheScreen)
{
    const C2DPoint dialog(688, 581);
    const struct
    {
        const char* what;
        C2DRectangle owner;
        C2DRectangle placed;
    } cases[] = {
        {"over the owner's middle", C2DRectangle(80, 100, 964, 676), C2DRectangle(218, 147, 688, 581)},
        {"a step down and right: the same step", C2DRectangle(104, 124, 964, 676), C2DRectangle(242, 171, 688, 581)},
        {"an owner past the right and the bottom: held on the screen", C2DRectangle(600, 500, 964, 676),
         C2DRectangle(312, 219, 688, 581)},
        {"past the left and the top", C2DRectangle(-800, -600, 964, 676), C2DRectangle(0, 0, 688, 581)},
        {"the screen as the owner: its middle", kScreen, C2DRectangle(156, 109, 688, 581)},
    };
    for (const auto& c : cases)
        ExpectRectangle(c.placed, PlaceCentredOver(c.owner, dialog, kScreen), c.what);
    // Larger than the screen: its top left on the screen's.
    ExpectRectangle(C2DRectangle(0, 0, 1200, 900), PlaceCentredOver(C2DRectangle(80, 100, 964, 676), C2DPoint(1200, 900), kScreen),
                    "larger than the screen");
}

} // namespace

} // namespace FloatingPlacementTests
