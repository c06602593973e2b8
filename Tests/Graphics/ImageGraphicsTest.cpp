#include "Zelvo/Graphics/ImageGraphics.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageOperations.h"
#include "Zelvo/Graphics/Region.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using GraphicsTest::CDrawableListener;
using GraphicsTest::CRecordingSurface;
using GraphicsTest::MakeSharedImage;
using GraphicsTest::Word;

namespace {

std::unique_ptr<ISharedImage> Image(int width, int height, std::uint32_t word = 0xFFFFFFFF)
{
    return std::unique_ptr<ISharedImage>(MakeSharedImage(width, height, word));
}

} // namespace

TEST(ImageGraphicsTest, TilesAreAlignedOnTheImageSizeFromTheOrigin)
{
    const std::unique_ptr<ISharedImage> image = Image(10, 10);
    CImageGraphics graphics;
    graphics.SetImage(image.get(), nullptr);
    graphics.SetDrawMode(CImageGraphics::eTiled);
    graphics.SetSize(C2DPoint(40, 40));
    const struct
    {
        C2DRectangle clip;
        std::vector<std::vector<int>> sources; // x, y, width, height of each tile in drawing order
        std::vector<std::vector<int>> destinations;
    } cases[] = {
        {C2DRectangle(15, 5, 20, 10),
         {{5, 5, 5, 5}, {0, 5, 10, 5}, {0, 5, 5, 5}, {5, 0, 5, 5}, {0, 0, 10, 5}, {0, 0, 5, 5}},
         {{15, 5}, {20, 5}, {30, 5}, {15, 10}, {20, 10}, {30, 10}}},
        {C2DRectangle(0, 0, 10, 10), {{0, 0, 10, 10}}, {{0, 0}}},
        {C2DRectangle(3, 3, 2, 2), {{3, 3, 2, 2}}, {{3, 3}}},
        {C2DRectangle(-3, 0, 6, 4), {{7, 0, 3, 4}, {0, 0, 3, 4}}, {{-3, 0}, {0, 0}}},
        {C2DRectangle(5, 5, 0, 8), {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.clip.x << ", " << c.clip.y << ", " << c.clip.width << ", " << c.clip.height);
        CRecordingSurface surface;
        CSimple2DRegion clip(c.clip);
        graphics.Draw(surface, &clip);
        EXPECT_EQ(c.sources, surface.Sources());
        std::vector<std::vector<int>> destinations;
        for (const auto& call : surface.calls)
            destinations.push_back(call.destination);
        EXPECT_EQ(c.destinations, destinations);
    }
}

TEST(ImageGraphicsTest, HitTestsFollowTheModeAndTheImage)
{
    // A 10 x 10 image whose left half is opaque, its right half clear, tested through its alpha mask.
    const std::unique_ptr<ISharedImage> image(
        MakeSharedImage(10, 10, [](int x, int) { return x < 5 ? 0xFFFFFFFFu : 0u; }));
    const std::unique_ptr<ISharedBitmap> mask(CreateAlphaMask(*image));
    CImageGraphics graphics;
    graphics.SetSize(C2DPoint(100, 100));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 1))); // no image
    graphics.SetImage(image.get(), mask.get());
    const struct
    {
        int mode;
        C2DPoint point;
        bool hit;
    } cases[] = {
        {CImageGraphics::eNormal, {2, 3}, true},
        {CImageGraphics::eNormal, {7, 3}, false},
        {CImageGraphics::eNormal, {22, 3}, false}, // outside the image
        {CImageGraphics::eTiled, {22, 3}, true},   // tested at (2, 3)
        {CImageGraphics::eTiled, {25, 3}, false},  // tested at (5, 3)
        {CImageGraphics::eTiled, {-8, 3}, false},  // left of the origin: outside
        {CImageGraphics::eStretched, {97, 97}, true},
        {7, {2, 3}, true}, // any other mode is normal
        {7, {22, 3}, false},
    };
    for (const auto& c : cases)
    {
        graphics.SetDrawMode(c.mode);
        EXPECT_EQ(c.hit, graphics.HitTest(c.point)) << c.mode << ": " << c.point.x << ", " << c.point.y;
    }
}

TEST(ImageGraphicsTest, StretchedImagesAreRenderedOnceAndAfterEachChange)
{
    const std::unique_ptr<ISharedImage> red = Image(2, 2, 0xFFFF0000);
    // Half-transparent blue: drawn twice over itself it would grow more opaque.
    const std::unique_ptr<ISharedImage> blue = Image(2, 2, 0x800000FF);
    CImageGraphics graphics;
    graphics.SetDrawMode(CImageGraphics::eStretched);
    graphics.SetSize(C2DPoint(6, 4));

    const auto draw = [&graphics](const char* trace) {
        SCOPED_TRACE(trace);
        CDIBBitmap target(C2DPoint(6, 4), 32);
        graphics.Draw(*std::unique_ptr<IDrawSurface>(target.CreateDrawSurface()), nullptr);
        return Word(target.GetPixels(), 6, 5, 3);
    };
    EXPECT_EQ(0u, draw("no image"));
    graphics.SetImage(red.get(), nullptr);
    EXPECT_EQ(0xFFFF0000u, draw("red"));
    graphics.SetImage(blue.get(), nullptr);
    EXPECT_EQ(0x800000FFu, draw("blue, not over the red"));
    EXPECT_EQ(0x800000FFu, draw("blue again"));
    graphics.SetSize(C2DPoint(3, 3));
    graphics.SetSize(C2DPoint(6, 4));
    EXPECT_EQ(0x800000FFu, draw("blue after resizing"));

    // A constant opacity holds for the stretched image too.
    graphics.SetImage(red.get(), nullptr, 128);
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_NEAR(0x80, int(draw("half-transparent red") >> 24), 1);
}

TEST(ImageGraphicsTest, TheDrawModeRepaintsOnlyWhenItChanges)
{
    const std::unique_ptr<ISharedImage> image = Image(12, 7);
    CImageGraphics graphics;
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_EQ(C2DPoint(0, 0), graphics.GetImageSize());
    graphics.SetImage(image.get(), nullptr);
    EXPECT_FALSE(graphics.IsTransparent());
    graphics.FitToImage();
    EXPECT_EQ(C2DPoint(12, 7), graphics.GetSize());
    CDrawableListener listener(graphics);
    graphics.SetDrawMode(CImageGraphics::eNormal);
    EXPECT_EQ(0, listener.redrawEvents);
    graphics.SetDrawMode(CImageGraphics::eTiled);
    EXPECT_EQ(1, listener.redrawEvents);
    EXPECT_EQ((std::vector<int>{0, 0, 12, 7}), listener.last);
    graphics.SetImage(image.get(), nullptr); // no repaint requested
    EXPECT_EQ(1, listener.redrawEvents);

    // Normal mode draws the clip's part of the image at its place, unscaled.
    graphics.SetDrawMode(CImageGraphics::eNormal);
    CRecordingSurface surface;
    CSimple2DRegion clip(C2DRectangle(4, 2, 20, 3));
    graphics.Draw(surface, &clip);
    EXPECT_EQ((std::vector<std::vector<int>>{{4, 2, 8, 3}}), surface.Sources());
}
