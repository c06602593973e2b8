/*
 * Checks how CImageGraphics draws, hit-tests and asks for repaints in its normal, tiled and
 * stretched modes. Tests about geometry draw to a CRecordingSurface and compare source and
 * destination rectangles; tests about pixels draw into a CDIBBitmap and read words back. The
 * table-driven tests run their cases on one shared graphics object, so a case also meets whatever
 * state the case before it left behind. Image, size and draw mode are set through separate setters
 * before drawing, and the images are held in locals for the whole test.
 */
#include "Zelvo/Graphics/ImageGraphics.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageOperations.h"
#include "Zelvo/Graphics/Region.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace ImageGraphicsTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using GraphicsTest::CDrawableListener;
using GraphicsTest::CRecordingSurface;
using GraphicsTest::MakeSharedImage;
using GraphicsTest::Word;

namespace {

// Gives the caller ownership of an image filled with one 32-bit word, alpha in the top byte. The
// default word is opaque white.
std::unique_ptr<ISharedImage> Image(int width, int height, std::uint32_t word = 0xFFFFFFFF)
{
    return std::unique_ptr<ISharedImage>(MakeSharedImage(width, height, word));
}

} // namespace

TEST(ImageGraphicsTest, TilesAreAlignedOnTheImageSizeFromTheOrigin)
{
    // Large enough to be tiled as it is, one copy per tile.
    const std::unique_ptr<ISharedImage> image = Image(300, 300);
    CImageGraphics graphics;
    graphics.SetImage(image.get(), nullptr);
    graphics.SetDrawMode(CImageGraphics::eTiled);
    graphics.SetSize(C2DPoint(1200, 1200));
    // For the first clip, x runs from 450 to 1050 and crosses the tiles at 300, 600 and 900. The
    // first tile therefore gives its columns from 450 - 300 = 150 on, the second all 300, the
    // third 150. Rows split the same way at y = 300. A clip starting at -3 takes column 297 of the
    // tile that begins at -300, and a clip of no width must produce no draw call at all.
    const struct
    {
        C2DRectangle clip;
        std::vector<std::vector<int>> sources; // x, y, width, height of each tile in drawing order
        std::vector<std::vector<int>> destinations;
    } cases[] = {
        {C2DRectangle(450, 150, 600, 300),
         {{150, 150, 150, 150}, {0, 150, 300, 150}, {0, 150, 150, 150}, {150, 0, 150, 150}, {0, 0, 300, 150}, {0, 0, 150, 150}},
         {{450, 150}, {600, 150}, {900, 150}, {450, 300}, {600, 300}, {900, 300}}},
        {C2DRectangle(0, 0, 300, 300), {{0, 0, 300, 300}}, {{0, 0}}},
        {C2DRectangle(3, 3, 2, 2), {{3, 3, 2, 2}}, {{3, 3}}},
        {C2DRectangle(-3, 0, 6, 4), {{297, 0, 3, 4}, {0, 0, 3, 4}}, {{-3, 0}, {0, 0}}},
        {C2DRectangle(5, 5, 0, 8), {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.clip.x << ", " << c.clip.y << ", " << c.clip.width << ", " << c.clip.height);
        CRecordingSurface surface;
        CSimple2DRegion clip(c.clip);
        graphics.Draw(surface, &clip);
        EXPECT_EQ(c.sources, surface.Sources());
        // Destinations hold only the corner of each call, since images are drawn unscaled and the
        // size is already checked in the sources.
        std::vector<std::vector<int>> destinations;
        for (const auto& call : surface.calls)
            destinations.push_back(call.destination);
        EXPECT_EQ(c.destinations, destinations);
    }
}

// Small images are repeated into a cached block first: the pixels must be those of one copy of
// the image per tile, drawn over what is there, also after the image, its opacity or the size
// changed.
TEST(ImageGraphicsTest, SmallTilesDrawTheSamePixelsAsOneCopyPerTile)
{
    // Every pixel of a tile different, some half transparent; and a second, differently sized one.
    const std::unique_ptr<ISharedImage> first = std::unique_ptr<ISharedImage>(MakeSharedImage(7, 5, [](int x, int y) {
        // The colours are multiplied by the alpha, as premultiplied words need, so no channel
        // exceeds it. Pixel (1, 0) has alpha 0x80 = 128, red 30 * 128 / 255 = 15 and blue 64.
        const std::uint32_t a = (x + y) % 2 == 0 ? 0xFF : 0x80;
        return a << 24 | std::uint32_t(x * 30 * a / 255) << 16 | std::uint32_t(y * 50 * a / 255) << 8 | (a / 2);
    }));
    const std::unique_ptr<ISharedImage> second = Image(3, 11, 0x80402010);
    const std::uint32_t under = 0xFF204060;
    CImageGraphics graphics;
    graphics.SetDrawMode(CImageGraphics::eTiled);

    const struct
    {
        const ISharedImage* image;
        int alpha; // -1: no constant opacity
        C2DPoint size;
        C2DRectangle clip;
    } cases[] = {
        {first.get(), -1, {600, 300}, {0, 0, 600, 300}},
        {first.get(), -1, {600, 300}, {263, 17, 301, 250}}, // starts inside a tile and a block
        {first.get(), 100, {600, 300}, {11, 3, 500, 280}},
        {first.get(), -1, {20, 9}, {0, 0, 20, 9}},         // a block no larger than the drawable
        {second.get(), -1, {20, 9}, {1, 2, 18, 7}},
        {second.get(), -1, {400, 20}, {-5, 0, 400, 20}},    // left of the origin
    };
    // The cases share one object on purpose: each of them may find a block cached for the one
    // before, with another image, opacity or size.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " alpha " << c.alpha << " clip " << c.clip.x
                                        << ", " << c.clip.y << ", " << c.clip.width << ", " << c.clip.height);
        // The call without an opacity has to bring back full opacity too: the fourth case follows
        // one drawn at 100.
        if (c.alpha < 0)
            graphics.SetImage(c.image, nullptr);
        else
            graphics.SetImage(c.image, nullptr, static_cast<unsigned char>(c.alpha));
        graphics.SetSize(c.size);
        const C2DPoint tile = c.image->GetSize();

        // Ten pixels more than the drawable, with the surfaces moved by (5, 5), leave a border of
        // 5 on each side. Drawing that strays outside the drawable then shows up as a difference,
        // and a clip starting at -5 still lands inside the bitmap, at column 0.
        const C2DPoint extent(c.size.x + 10, c.size.y + 10);
        CDIBBitmap drawn(extent, 32);
        CDIBBitmap expected(extent, 32);
        // Both bitmaps start with the same opaque colour, so half-transparent tiles are compared
        // after blending, and a tile drawn twice would give other pixels.
        for (CDIBBitmap* bitmap : {&drawn, &expected})
            for (int y = 0; y < extent.y; ++y)
                for (int x = 0; x < extent.x; ++x)
                    CDIB32BGRIterator::Write(bitmap->GetPixels(), extent.x, x, y, under);
        {
            // The surface lives only in this block, so it is gone before the bitmap's pixels are
            // compared.
            const std::unique_ptr<IDrawSurface> surface(drawn.CreateDrawSurface());
            surface->Translate(C2DPoint(5, 5));
            CSimple2DRegion clip(c.clip);
            graphics.Draw(*surface, &clip);
        }
        {
            const std::unique_ptr<IDrawSurface> surface(expected.CreateDrawSurface());
            surface->Translate(C2DPoint(5, 5));
            // Rounds down to the tile border at or before the clip, also for negative positions,
            // where % alone would give a negative remainder. With tiles 3 wide and a clip at -5:
            // -5 % 3 = -2, then (-2 + 3) % 3 = 1, so the first tile starts at -6.
            const int firstX = c.clip.x - ((c.clip.x % tile.x) + tile.x) % tile.x;
            const int firstY = c.clip.y - ((c.clip.y % tile.y) + tile.y) % tile.y;
            // The reference draws whole tiles, so this clip has to cut off the parts of the outer
            // ones that the tested object must not draw.
            surface->ClipToRectangle(c.clip);
            for (int y = firstY; y < c.clip.GetBottom(); y += tile.y)
                for (int x = firstX; x < c.clip.GetRight(); x += tile.x)
                {
                    if (c.alpha < 0)
                        surface->DrawImage(*c.image, C2DPoint(0, 0), C2DPoint(x, y), tile);
                    else
                        surface->DrawImageAlpha(*c.image, C2DPoint(0, 0), C2DPoint(x, y), tile,
                                                static_cast<unsigned char>(c.alpha));
                }
        }
        int differing = 0;
        for (int y = 0; y < extent.y; ++y)
            for (int x = 0; x < extent.x; ++x)
                if (Word(drawn.GetPixels(), extent.x, x, y) != Word(expected.GetPixels(), extent.x, x, y) && differing++ == 0)
                    ADD_FAILURE() << "first differing pixel at " << x << ", " << y << ": " << std::hex
                                  << Word(drawn.GetPixels(), extent.x, x, y) << " instead of "
                                  << Word(expected.GetPixels(), extent.x, x, y);
        EXPECT_EQ(0, differing);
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
    // The drawable is 100 x 100 and the image 10 x 10, so most points lie beyond one copy. In
    // stretched mode (97, 97) would scale to column 9, in the clear half, and is still expected to
    // hit: the mask does not decide there.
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

    // Draws into a new bitmap each time, so anything left from an earlier draw can only come from
    // the graphics object itself. The pixel read is the bottom right one of 6 x 4, which a 2 x 2
    // image reaches only when it is really stretched.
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
    // Blue laid over a kept red rendering would come out fully opaque, and blue laid over itself
    // would have an alpha of about 0xC0 instead of 0x80.
    EXPECT_EQ(0x800000FFu, draw("blue, not over the red"));
    EXPECT_EQ(0x800000FFu, draw("blue again"));
    // The size ends where it was at the last draw, with no draw in between. Whether the stretched
    // image is kept or rendered again, the result must be the same.
    graphics.SetSize(C2DPoint(3, 3));
    graphics.SetSize(C2DPoint(6, 4));
    EXPECT_EQ(0x800000FFu, draw("blue after resizing"));

    // A constant opacity holds for the stretched image too.
    graphics.SetImage(red.get(), nullptr, 128);
    EXPECT_TRUE(graphics.IsTransparent());
    // One step of tolerance leaves room for rounding when the opacity is applied.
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
    // The listener is attached after the image and size are set, so the counts below start from
    // zero. Setting eNormal first raises nothing because it is the mode the object starts in.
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
    // The clip reaches to x = 24 but the image is only 12 wide, so 12 - 4 = 8 columns are left to
    // draw; the 3 rows fit whole.
    CSimple2DRegion clip(C2DRectangle(4, 2, 20, 3));
    graphics.Draw(surface, &clip);
    EXPECT_EQ((std::vector<std::vector<int>>{{4, 2, 8, 3}}), surface.Sources());
}

} // namespace ImageGraphicsTests
