/*
 * Tests a meter that is drawn from an empty and a full image, split at a position. CMeter builds
 * such a drawer with two plain images of its own size, and Parts draws it on a recording surface
 * and reduces the calls to letters and rectangles. The tests compare those parts for several
 * positions, then check which image a hit test consults, and last count the redraw events that the
 * setters raise.
 */
#include "Zelvo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageOperations.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace MultiBitmapLinearDrawerTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using GraphicsTest::CDrawableListener;
using GraphicsTest::CRecordingSurface;
using GraphicsTest::MakeSharedImage;

namespace {

// A drawer whose empty and full images cover its whole area.
struct CMeter
{
    CMeter(bool horizontal, int width, int height)
        : empty(MakeSharedImage(width, height, 0xFF000000)), full(MakeSharedImage(width, height, 0xFFFFFFFF))
    {
        drawer.GetEmptyImages().SetCount(1);
        drawer.GetFullImages().SetCount(1);
        drawer.GetEmptyImages().SetImage(0, empty.get(), nullptr);
        drawer.GetFullImages().SetImage(0, full.get(), nullptr);
        drawer.SetHorizontal(horizontal);
        drawer.FitToImages();
    }

    // Each drawn part that covers pixels as "E" or "F" (which image) followed by its rectangle.
    std::vector<std::pair<char, std::vector<int>>> Parts()
    {
        // Parts of zero width or height are dropped, so at position 0 the list has no full part of
        // size 0 between the margins.
        CRecordingSurface surface;
        drawer.Draw(surface, nullptr);
        std::vector<std::pair<char, std::vector<int>>> parts;
        for (const auto& call : surface.calls)
            if (call.source[2] > 0 && call.source[3] > 0)
                parts.emplace_back(call.image == full->GetNativeImage() ? 'F' : 'E', call.source);
        return parts;
    }

    // The drawer is given raw pointers to these images. They are declared before it, so they are
    // destroyed after it.
    std::unique_ptr<ISharedImage> empty, full;
    CMultiBitmapLinearDrawer drawer;
};

typedef std::vector<std::pair<char, std::vector<int>>> CParts;

} // namespace

TEST(MultiBitmapLinearDrawerTest, PartsSplitAtThePositionBetweenTheMargins)
{
    // The two margins of 10 leave 80 of the 100 pixels to the position. Horizontally one half
    // takes 40 of them, so the split falls at 10 + 40 = 50. Vertically the full part grows from
    // the bottom: a quarter is 20 pixels, so it starts at 90 - 20 = 70.
    const struct
    {
        const char* name;
        bool horizontal, reverse;
        float position;
        // A margin is a part of its own and is never split: at one half the left one is wholly
        // full and the right one wholly empty.
        CParts parts;
    } cases[] = {
        {"horizontal, half", true, false, 0.5f,
         {{'F', {0, 0, 10, 8}}, {'F', {10, 0, 40, 8}}, {'E', {50, 0, 40, 8}}, {'E', {90, 0, 10, 8}}}},
        {"horizontal, empty", true, false, 0.0f, {{'E', {0, 0, 10, 8}}, {'E', {10, 0, 80, 8}}, {'E', {90, 0, 10, 8}}}},
        {"horizontal, full", true, false, 1.0f, {{'F', {0, 0, 10, 8}}, {'F', {10, 0, 80, 8}}, {'F', {90, 0, 10, 8}}}},
        {"horizontal, half, reversed", true, true, 0.5f,
         {{'E', {0, 0, 10, 8}}, {'E', {10, 0, 40, 8}}, {'F', {50, 0, 40, 8}}, {'F', {90, 0, 10, 8}}}},
        {"vertical, quarter", false, false, 0.25f,
         {{'E', {0, 0, 8, 10}}, {'E', {0, 10, 8, 60}}, {'F', {0, 70, 8, 20}}, {'F', {0, 90, 8, 10}}}},
        {"vertical, full", false, false, 1.0f, {{'F', {0, 0, 8, 10}}, {'F', {0, 10, 8, 80}}, {'F', {0, 90, 8, 10}}}},
        // Values beyond the range (or not numbers) from a skin formula draw without harm.
        {"vertical, not a number", false, false, std::numeric_limits<float>::quiet_NaN(),
         {{'E', {0, 0, 8, 10}}, {'E', {0, 10, 8, 80}}, {'F', {0, 90, 8, 10}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMeter meter(c.horizontal, c.horizontal ? 100 : 8, c.horizontal ? 8 : 100);
        meter.drawer.SetStartMargin(10);
        meter.drawer.SetEndMargin(10);
        meter.drawer.SetReverse(c.reverse);
        meter.drawer.SetPosition(c.position);
        EXPECT_EQ(c.parts, meter.Parts());
    }
}

TEST(MultiBitmapLinearDrawerTest, HitTestsSplitTheImageWithoutMarginsOrReverse)
{
    // The full image has a clear left column, so that a hit there tells which image was tested.
    CMeter meter(true, 10, 4);
    const std::unique_ptr<ISharedImage> full(
        MakeSharedImage(10, 4, [](int x, int) { return x > 0 ? 0xFFFFFFFFu : 0u; }));
    // The mask carries the image's alpha to the hit test, so a clear pixel counts as a miss.
    const std::unique_ptr<ISharedBitmap> mask(CreateAlphaMask(*full));
    meter.drawer.GetFullImages().SetImage(0, full.get(), mask.get());
    meter.drawer.SetStartMargin(3);
    meter.drawer.SetReverse(true);
    meter.drawer.SetPosition(0.5f);
    // The split is at 0.5 * 10 = 5, so column 0 belongs to the full image. Were the reverse
    // setting applied, the opaque empty image would be tested here and would be hit.
    EXPECT_FALSE(meter.drawer.HitTest(C2DPoint(0, 1))); // before the split: the full image's clear column
    EXPECT_TRUE(meter.drawer.HitTest(C2DPoint(6, 1)));  // after it: the empty image
    // At 0 nothing lies before the split, so column 0 now tests the empty image, which is opaque
    // there.
    meter.drawer.SetPosition(0.0f);
    EXPECT_TRUE(meter.drawer.HitTest(C2DPoint(0, 1)));

    // Vertically the split is measured from the top: at 0 every point tests the full images.
    CMeter vertical(false, 4, 10);
    // Without a full image a hit test on it fails, so the result again tells which image was
    // consulted.
    vertical.drawer.GetFullImages().SetImage(0, nullptr, nullptr);
    vertical.drawer.SetPosition(0.0f);
    EXPECT_FALSE(vertical.drawer.HitTest(C2DPoint(1, 1)));
    // At 1 the split lies at the bottom edge, so row 1 comes before it and tests the empty image.
    vertical.drawer.SetPosition(1.0f);
    EXPECT_TRUE(vertical.drawer.HitTest(C2DPoint(1, 1)));
    EXPECT_TRUE(vertical.drawer.IsTransparent()); // one of its images is missing
}

TEST(MultiBitmapLinearDrawerTest, SettersRepaintOnlyOnChange)
{
    CMeter meter(true, 30, 6);
    EXPECT_EQ(C2DPoint(30, 6), meter.drawer.GetSize());
    EXPECT_FALSE(meter.drawer.IsTransparent());
    // The listener is attached after the setup, so the events raised while the meter is built are
    // not counted.
    CDrawableListener listener(meter.drawer);
    meter.drawer.SetPosition(0.5f);
    meter.drawer.SetPosition(0.5f);
    EXPECT_EQ(1, listener.redrawEvents);
    // CMeter already made the drawer horizontal, and the other four values are the ones it starts
    // with, so none of these calls is a change.
    meter.drawer.SetHorizontal(true);
    meter.drawer.SetReverse(false);
    meter.drawer.SetImageIndex(0);
    meter.drawer.SetStartMargin(0);
    meter.drawer.SetEndMargin(0);
    EXPECT_EQ(1, listener.redrawEvents);
    // Two real changes bring the count from 1 to 3, and each repaint covers the whole area.
    meter.drawer.SetEndMargin(2);
    meter.drawer.SetImageIndex(1);
    EXPECT_EQ(3, listener.redrawEvents);
    EXPECT_EQ((std::vector<int>{0, 0, 30, 6}), listener.last);
}

} // namespace MultiBitmapLinearDrawerTests
