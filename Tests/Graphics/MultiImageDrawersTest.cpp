/*
 * Checks the two drawers that show one image out of a catalog: CMultiFilmStripDrawer, which cuts a
 * frame out of a strip, and CMultiImageDrawer, which shows a whole image. The catalog gets its
 * count first and its images by index after that; the image or frame index then selects what Draw,
 * HitTest and the repaint events refer to. Drawing goes to a CRecordingSurface, so the tests
 * compare rectangles and opacity, not pixels.
 */
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/MultiImageDrawers.h"
#include "Zelvo/Graphics/Region.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace MultiImageDrawersTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using GraphicsTest::CDrawableListener;
using GraphicsTest::CRecordingSurface;
using GraphicsTest::MakeSharedImage;

namespace {

std::unique_ptr<ISharedImage> Image(int width, int height)
{
    return std::unique_ptr<ISharedImage>(MakeSharedImage(width, height, 0xFFFFFFFF));
}

} // namespace

TEST(MultiImageDrawersTest, FilmStripFramesAreCutAlongTheStrip)
{
    const std::unique_ptr<ISharedImage> across = Image(400, 100); // 4 frames side by side
    const std::unique_ptr<ISharedImage> down = Image(30, 90);     // 3 frames stacked
    // Ninety rows do not divide evenly by 7, which shows how frames are cut: each is 90 / 7 = 12
    // tall, but frame 3 starts at 3 * 90 / 7 = 38 and not at 3 * 12 = 36. Multiplying before
    // dividing keeps the rounding error from adding up along the strip.
    const struct
    {
        const ISharedImage* strip;
        int layout, count, frame;
        C2DPoint fitted;
        std::vector<int> source; // of the whole frame
    } cases[] = {
        {across.get(), CMultiFilmStripDrawer::eSideBySide, 4, 3, {100, 100}, {300, 0, 100, 100}},
        {across.get(), CMultiFilmStripDrawer::eSideBySide, 4, 0, {100, 100}, {0, 0, 100, 100}},
        {down.get(), CMultiFilmStripDrawer::eStacked, 3, 2, {30, 30}, {0, 60, 30, 30}},
        {down.get(), 5, 3, 1, {30, 30}, {0, 30, 30, 30}}, // any layout but 0 is stacked
        {down.get(), CMultiFilmStripDrawer::eStacked, 7, 3, {30, 12}, {0, 38, 30, 12}},
        // Counts from skins below 1 count as 1: no division by zero.
        {down.get(), CMultiFilmStripDrawer::eStacked, 0, 0, {30, 90}, {0, 0, 30, 90}},
        {across.get(), CMultiFilmStripDrawer::eSideBySide, -4, 0, {400, 100}, {0, 0, 400, 100}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << ", " << c.count << " frames, frame " << c.frame);
        CMultiFilmStripDrawer drawer;
        drawer.GetCatalog().SetCount(1);
        drawer.GetCatalog().SetImage(0, c.strip, nullptr);
        drawer.SetFrameLayout(c.layout);
        drawer.SetFrameCount(c.count);
        EXPECT_GE(drawer.GetFrameCount(), 1);
        drawer.SetFrameIndex(c.frame);
        drawer.FitToImages();
        EXPECT_EQ(c.fitted, drawer.GetSize());
        CRecordingSurface surface;
        // Without a clip the whole frame is drawn, in one call.
        drawer.Draw(surface, nullptr);
        EXPECT_EQ(std::vector<std::vector<int>>{c.source}, surface.Sources());
        EXPECT_TRUE(drawer.HitTest(C2DPoint(1, 1)));
    }

    // Only the part to repaint is drawn, from the same place of the frame.
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetImage(0, across.get(), nullptr);
    drawer.SetFrameLayout(CMultiFilmStripDrawer::eSideBySide);
    drawer.SetFrameCount(4);
    drawer.SetFrameIndex(2);
    CRecordingSurface surface;
    // Frame 2 starts at 2 * 100 = 200 in the strip, so column 10 of the frame is read from 210.
    // The destination stays at the clip's own corner.
    CSimple2DRegion clip(C2DRectangle(10, 20, 30, 5));
    drawer.Draw(surface, &clip);
    EXPECT_EQ((std::vector<std::vector<int>>{{210, 20, 30, 5}}), surface.Sources());
    EXPECT_EQ((std::vector<int>{10, 20}), surface.calls[0].destination);
}

// A point beyond the ends of the frame shown lies on a neighbouring frame of the strip: it does not
// hit (a drag that leaves a knob above or below it leaves the knob).
TEST(MultiImageDrawersTest, AFilmStripIsHitOnlyOnTheFrameItShows)
{
    const std::unique_ptr<ISharedImage> down = Image(30, 90);     // 3 frames stacked
    const std::unique_ptr<ISharedImage> across = Image(400, 100); // 4 frames side by side
    // Points are relative to the frame shown. With 7 frames, frame 3 covers rows 38 to 50, because
    // frame 4 starts at 4 * 90 / 7 = 51. That makes y = 12 a hit, although the fitted height is
    // only 12 and would end at 11.
    const struct
    {
        const ISharedImage* strip;
        int layout, count, frame;
        C2DPoint point;
        bool hit;
    } cases[] = {
        {down.get(), CMultiFilmStripDrawer::eStacked, 3, 1, {5, 0}, true},
        {down.get(), CMultiFilmStripDrawer::eStacked, 3, 1, {5, 29}, true},
        {down.get(), CMultiFilmStripDrawer::eStacked, 3, 1, {5, -1}, false},  // frame 0's last row
        {down.get(), CMultiFilmStripDrawer::eStacked, 3, 1, {5, 30}, false},  // frame 2's first row
        {down.get(), CMultiFilmStripDrawer::eStacked, 3, 1, {30, 5}, false},  // beside the strip
        {down.get(), CMultiFilmStripDrawer::eStacked, 7, 3, {5, 12}, true},   // rows 38 to 50 of the strip
        {down.get(), CMultiFilmStripDrawer::eStacked, 7, 3, {5, 13}, false},
        {across.get(), CMultiFilmStripDrawer::eSideBySide, 4, 2, {99, 50}, true},
        {across.get(), CMultiFilmStripDrawer::eSideBySide, 4, 2, {-1, 50}, false},
        {across.get(), CMultiFilmStripDrawer::eSideBySide, 4, 2, {100, 50}, false},
        {across.get(), CMultiFilmStripDrawer::eSideBySide, 4, 3, {100, 50}, false}, // past the strip's end
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " frames, frame " << c.frame << ", at " << c.point.x << "," << c.point.y);
        // FitToImages is not called here, so the expected hits can't depend on the drawable having
        // been sized to its frame.
        CMultiFilmStripDrawer drawer;
        drawer.GetCatalog().SetCount(1);
        drawer.GetCatalog().SetImage(0, c.strip, nullptr);
        drawer.SetFrameLayout(c.layout);
        drawer.SetFrameCount(c.count);
        drawer.SetFrameIndex(c.frame);
        EXPECT_EQ(c.hit, drawer.HitTest(c.point));
    }
}

TEST(MultiImageDrawersTest, SettersRepaintOnlyWhenTheShownImageChanges)
{
    // Two separate images of equal size: what counts for a repaint is which image is shown, not
    // whether its measures differ.
    const std::unique_ptr<ISharedImage> strip = Image(20, 60);
    const std::unique_ptr<ISharedImage> other = Image(20, 60);
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, strip.get(), nullptr);
    drawer.GetCatalog().SetImage(1, strip.get(), nullptr); // the same platform image
    drawer.GetCatalog().SetImage(2, other.get(), nullptr);
    // No layout is set, and the strip is taken as stacked: 60 / 3 = 20 rows per frame, which is
    // why the repaint below covers 20 x 20.
    drawer.SetFrameCount(3);
    drawer.FitToImages();
    // Attached only after the setup, so that none of the calls above are counted.
    CDrawableListener listener(drawer);

    // Frame 0 is already the one shown, so this changes nothing and must stay silent.
    drawer.SetFrameIndex(0);
    EXPECT_EQ(0, listener.redrawEvents);
    drawer.SetFrameIndex(1);
    EXPECT_EQ(1, listener.redrawEvents);
    EXPECT_EQ((std::vector<int>{0, 0, 20, 20}), listener.last);
    drawer.SetImageIndex(1); // same image: stored silently
    EXPECT_EQ(1, listener.redrawEvents);
    EXPECT_EQ(1, drawer.GetImageIndex());
    drawer.SetImageIndex(2);
    EXPECT_EQ(2, listener.redrawEvents);
    drawer.SetFrameCount(2); // set by the owner, no repaint
    drawer.SetFrameLayout(0);
    EXPECT_EQ(2, listener.redrawEvents);

    CMultiImageDrawer states;
    states.GetCatalog().SetCount(2);
    // The temporary wrapper is destroyed at the end of this statement, yet the image is measured
    // and drawn further down. The catalog must therefore keep what it needs by itself.
    states.GetCatalog().SetImage(0, Image(20, 10).get(), nullptr);
    states.GetCatalog().SetImage(1, Image(16, 14).get(), nullptr, 200);
    // Width and height are the largest of each taken separately, 20 from the first image and 14
    // from the second, so no single image has to be this big.
    EXPECT_EQ(C2DPoint(20, 14), states.GetMaxImageSize());
    states.FitToImages();
    EXPECT_EQ(C2DPoint(20, 14), states.GetSize());
    CDrawableListener stateListener(states);
    states.SetImageIndex(0);
    EXPECT_EQ(0, stateListener.redrawEvents);
    EXPECT_FALSE(states.IsTransparent());
    states.SetImageIndex(1);
    EXPECT_EQ(1, stateListener.redrawEvents);
    EXPECT_TRUE(states.IsTransparent()); // drawn with a constant opacity
    EXPECT_TRUE(states.HitTest(C2DPoint(15, 13)));
    // The point is inside the 20 x 14 drawable but beyond the 16 columns of the image shown: the
    // current image decides, not the drawable's size.
    EXPECT_FALSE(states.HitTest(C2DPoint(17, 13)));
    CRecordingSurface surface;
    states.Draw(surface, nullptr);
    ASSERT_EQ(1u, surface.calls.size());
    // The source is the image's own 16 x 14, not stretched to the drawable, and the opacity given
    // to the catalog reaches the surface unchanged.
    EXPECT_EQ((std::vector<int>{0, 0, 16, 14}), surface.calls[0].source);
    EXPECT_EQ(200, surface.calls[0].alpha);
}

} // namespace MultiImageDrawersTests
