/*
 * Tests image catalogs, whose numbered slots hold an image with an optional mask and alpha, and
 * the functions that turn alpha and luminance into masks and combined images. Small images are
 * built from literal premultiplied 0xAARRGGBB words and put into slots. The slots are then asked
 * for size, transparency and hits, or drawn into a 32-bit bitmap whose words are read back. A
 * catalog holds shares of its own, so each test keeps owning the images it passes as plain
 * pointers, and share counts show when a slot lets go.
 */
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageCatalog.h"
#include "Zelvo/Graphics/ImageLoading.h"
#include "Zelvo/Graphics/ImageOperations.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace ImageCatalogTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using GraphicsTest::Word;

namespace {

// A shared image of the given premultiplied words, row by row.
std::unique_ptr<ISharedImage> MakeImage(int width, int height, const std::vector<std::uint32_t>& words)
{
    // The pixel at (x, y) is words[y * width + x], so words needs width * height entries; in a 2 x
    // 2 image the third word is (0, 1). The lambda may capture by reference because it is used
    // only during this call.
    return std::unique_ptr<ISharedImage>(
        GraphicsTest::MakeSharedImage(width, height, [&](int x, int y) { return words[y * width + x]; }));
}

// The height follows from the number of levels, which must be a multiple of width: 6 levels at
// width 3 give 2 rows.
std::unique_ptr<ISharedBitmap> GreyMask(const std::vector<unsigned char>& levels, int width)
{
    std::unique_ptr<ISharedBitmap> mask(new CDIBBitmap(C2DPoint(width, int(levels.size()) / width), 8));
    const std::unique_ptr<IRGBPixelAccess> access(mask->CreatePixelAccess());
    // Index 4 at width 3 is the pixel (1, 1). Equal red, green and blue make the stored grey the
    // level itself, however the channels are weighted.
    for (int i = 0; i < int(levels.size()); ++i)
        access->SetPixel(C2DPoint(i % width, i / width), CColor(levels[i], levels[i], levels[i]));
    return mask;
}

} // namespace

TEST(ImageCatalogTest, SharesOfAnImageCountThemselves)
{
    std::unique_ptr<ISharedImage> first = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
    // Taken as the baseline, so the test does not depend on how many holders a new image starts
    // with.
    const int ownCount = first->GetShareCount();
    std::unique_ptr<ISharedImage> second(first->Share());
    EXPECT_EQ(ownCount + 1, second->GetShareCount());
    EXPECT_EQ(first->GetNativeImage(), second->GetNativeImage());
    // The share left over keeps the platform image alive and takes one off the count.
    first.reset();
    EXPECT_EQ(ownCount, second->GetShareCount());
    EXPECT_EQ(C2DPoint(2, 1), second->GetSize());
    EXPECT_EQ(32, second->GetBitsPerPixel());
}

TEST(ImageCatalogTest, SlotsHoldElementsThatDrawAndAnswer)
{
    const std::unique_ptr<ISharedImage> image = MakeImage(2, 2, {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404});
    // Equal pixels in a platform image of its own, to tell sameness of the image from sameness of
    // its contents.
    const std::unique_ptr<ISharedImage> copy = MakeImage(2, 2, {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404});
    CImageCatalog catalog(4);
    EXPECT_EQ(4, catalog.GetCount());
    catalog.SetImage(0, image.get(), nullptr);
    catalog.SetImage(1, image.get(), nullptr, 128);
    catalog.SetImage(2, copy.get(), nullptr);
    catalog.SetImage(4, image.get(), nullptr);  // out of range: nothing
    catalog.SetImage(-1, image.get(), nullptr); // likewise

    // Slot 1 is transparent through its alpha of 128 alone, since its pixels are opaque. Empty
    // slots and indices outside the catalog answer alike: size 0 x 0 and transparent.
    const struct
    {
        int index;
        C2DPoint size;
        bool transparent;
    } slots[] = {{0, {2, 2}, false}, {1, {2, 2}, true}, {3, {0, 0}, true}, {4, {0, 0}, true}, {-1, {0, 0}, true}};
    for (const auto& slot : slots)
    {
        SCOPED_TRACE(slot.index);
        EXPECT_EQ(slot.size, catalog.GetImageSize(slot.index));
        EXPECT_EQ(slot.transparent, catalog.IsTransparent(slot.index));
    }
    // Both slots hold the same platform image; the different alpha does not matter.
    EXPECT_TRUE(catalog.IsSameImage(0, 1));
    EXPECT_FALSE(catalog.IsSameImage(0, 2)); // a separate copy of the same pixels
    EXPECT_FALSE(catalog.IsSameImage(0, 3));
    EXPECT_EQ(nullptr, catalog.GetImage(3));

    // Parts are cut to the image; the alpha element blends.
    CDIBBitmap target(C2DPoint(4, 2), 32);
    const std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
    // Cut to the 2 x 2 image, this leaves column 1 with rows 0 and 1. The row cut off above the
    // image does not push the result down: image row 0 lands at y 0.
    catalog.DrawImagePart(0, *surface, C2DRectangle(1, -1, 5, 5), C2DPoint(0, 0));
    catalog.DrawImagePart(1, *surface, C2DRectangle(0, 0, 1, 1), C2DPoint(3, 1));
    catalog.DrawImagePart(3, *surface, C2DRectangle(0, 0, 2, 2), C2DPoint(2, 0));
    EXPECT_EQ(0xFF020202u, Word(target.GetPixels(), 4, 0, 0));
    EXPECT_EQ(0xFF040404u, Word(target.GetPixels(), 4, 0, 1));
    // The part was asked for 5 wide, but only one column of the image was left, so the pixel
    // beside it stays untouched.
    EXPECT_EQ(0u, Word(target.GetPixels(), 4, 1, 0));
    // An opaque pixel drawn with alpha 128 onto an empty one leaves about 128; the tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(128, int(Word(target.GetPixels(), 4, 3, 1) >> 24), 1);
}

TEST(ImageCatalogTest, HitTestsUseTheMaskLuminanceOrTheImageBounds)
{
    const std::unique_ptr<ISharedImage> image = MakeImage(3, 2, std::vector<std::uint32_t>(6, 0xFFFFFFFF));
    // The levels 50 and 51 lie on either side of kImageHitThreshold: the first misses and the
    // second hits.
    const std::unique_ptr<ISharedBitmap> mask = GreyMask({50, 51, 255, 0, 128, 255}, 3);
    CImageCatalog catalog(2);
    catalog.SetImage(0, image.get(), nullptr);
    catalog.SetImage(1, image.get(), mask.get());

    // Points share the coordinates of the image's origin, (10, 20). So (12, 21) is pixel (2, 1),
    // the last of the 3 x 2 image, and (13, 20) is just outside. In slot 1 the mask decides: (11,
    // 21) is pixel (1, 1) with level 128, a hit, while (10, 21) has level 0. Slot 5 does not exist
    // and is never hit.
    const struct
    {
        int index;
        C2DPoint point;
        bool hit;
    } cases[] = {
        {0, {10, 20}, true},  {0, {12, 21}, true},  {0, {13, 20}, false}, {0, {10, 22}, false},
        {0, {9, 20}, false},  {1, {10, 20}, false}, {1, {11, 20}, true},  {1, {12, 20}, true},
        {1, {10, 21}, false}, {1, {11, 21}, true},  {1, {13, 21}, false}, {5, {10, 20}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, catalog.HitTest(c.index, c.point, C2DPoint(10, 20), kImageHitThreshold))
            << c.index << " at " << c.point.x << ", " << c.point.y;
}

// A skin that gives a widget only its normal image: the other states show that image, hit where it
// is hit, and a state image given later is its own.
TEST(ImageCatalogTest, EmptySlotsStandInForTheStandInSlot)
{
    // The two images differ in size, so the size a slot reports tells which image answered.
    const std::unique_ptr<ISharedImage> normal = MakeImage(2, 1, {0xFF0000FF, 0xFF0000FF});
    const std::unique_ptr<ISharedImage> pushed = MakeImage(1, 1, {0xFF00FF00});
    CDynamicImageCatalog catalog(5);
    catalog.SetImage(1, normal.get(), nullptr);
    EXPECT_EQ(C2DPoint(0, 0), catalog.GetImageSize(4)) << "no stand-in by default";
    catalog.SetStandInSlot(1);
    catalog.SetImage(4, pushed.get(), nullptr);

    const struct
    {
        int index;
        C2DPoint size;
        bool hit;
    } slots[] = {{0, {2, 1}, true}, {1, {2, 1}, true}, {3, {2, 1}, true}, {4, {1, 1}, true}, {5, {0, 0}, false}};
    for (const auto& slot : slots)
    {
        SCOPED_TRACE(slot.index);
        EXPECT_EQ(slot.size, catalog.GetImageSize(slot.index));
        EXPECT_EQ(slot.hit, catalog.HitTest(slot.index, C2DPoint(0, 0), C2DPoint(0, 0), kImageHitThreshold));
    }
    EXPECT_TRUE(catalog.IsSameImage(3, 1));
    CDIBBitmap target(C2DPoint(2, 1), 32);
    const std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
    catalog.DrawImagePart(3, *surface, C2DRectangle(0, 0, 2, 1), C2DPoint(0, 0));
    EXPECT_EQ(0xFF0000FFu, Word(target.GetPixels(), 2, 1, 0));

    // A stand-in that is itself empty, or outside the catalog, stands for nothing.
    catalog.SetImage(1, nullptr, nullptr);
    EXPECT_EQ(C2DPoint(0, 0), catalog.GetImageSize(3));
    catalog.SetStandInSlot(7);
    EXPECT_EQ(C2DPoint(0, 0), catalog.GetImageSize(3));
}

TEST(ImageCatalogTest, DynamicCatalogsDeleteTheElementsTheyDrop)
{
    const std::unique_ptr<ISharedImage> image = MakeImage(1, 1, {0xFFFFFFFF});
    const int alone = image->GetShareCount();
    CDynamicImageCatalog catalog(3);
    for (int i = 0; i < 3; ++i)
        catalog.SetImage(i, image.get(), nullptr);
    // Each of the three elements holds one share, so the share count shows how many elements are
    // alive.
    EXPECT_EQ(alone + 3, image->GetShareCount());
    // Shrinking drops slots 1 and 2 and with them two shares; slot 0 keeps its element.
    catalog.SetCount(1);
    EXPECT_EQ(1, catalog.GetCount());
    EXPECT_EQ(alone + 1, image->GetShareCount());
    // Growing again adds empty slots. The elements dropped before do not come back.
    catalog.SetCount(3);
    EXPECT_EQ(C2DPoint(1, 1), catalog.GetImageSize(0));
    EXPECT_EQ(C2DPoint(0, 0), catalog.GetImageSize(1));
    EXPECT_EQ(C2DPoint(0, 0), catalog.GetImageSize(2));
    // A negative count is taken as 0, which drops the last element too.
    catalog.SetCount(-4);
    EXPECT_EQ(0, catalog.GetCount());
    EXPECT_EQ(alone, image->GetShareCount());
}

TEST(ImageCatalogTest, MasksAndCombinedImagesComeFromAlphaAndLuminance)
{
    // Alpha 128 becomes grey 128, fully transparent grey 0.
    const std::unique_ptr<ISharedImage> translucent = MakeImage(2, 1, {0x80404040, 0x00000000});
    const std::unique_ptr<ISharedBitmap> mask(CreateAlphaMask(*translucent));
    EXPECT_EQ(8, mask->GetBitsPerPixel());
    EXPECT_EQ(CColor(128, 128, 128), GetBitmapPixel(*mask, C2DPoint(0, 0)));
    EXPECT_EQ(CColor(0, 0, 0), GetBitmapPixel(*mask, C2DPoint(1, 0)));
    // This point and the next lie outside the 2 x 1 mask, where GetBitmapPixel answers black.
    EXPECT_EQ(CColor(0, 0, 0), GetBitmapPixel(*mask, C2DPoint(2, 0)));
    EXPECT_EQ(CColor(0, 0, 0), GetBitmapPixel(*mask, C2DPoint(0, 1)));

    // The luminance of the second picture becomes the alpha, and the colour is premultiplied with
    // it. For mid grey, 0x80 or 128, red is 255 * 128 / 255 = 128 (0x80), green 128 * 128 / 255 =
    // 64 (0x40) and blue 64 * 128 / 255 = 32 (0x20).
    const struct
    {
        std::uint32_t alphaPixel;
        std::uint32_t result;
    } cases[] = {
        {0xFFFFFFFF, 0xFFFF8040}, // white keeps the colour, alpha 255
        {0xFF000000, 0x00000000}, // black: nothing
        {0xFF808080, 0x80804020}, // mid grey halves the colour
    };
    const std::unique_ptr<ISharedImage> color = MakeImage(1, 1, {0xFFFF8040});
    for (const auto& c : cases)
    {
        // Each case runs twice, through CombineAlpha on bitmaps and through CombineImages on
        // platform images, and both have to give the same word.
        CDIBBitmap colorBitmap(C2DPoint(1, 1), 32), alphaBitmap(C2DPoint(1, 1), 32);
        CDIB32BGRIterator::Write(colorBitmap.GetPixels(), 1, 0, 0, 0xFFFF8040);
        CDIB32BGRIterator::Write(alphaBitmap.GetPixels(), 1, 0, 0, c.alphaPixel);
        const std::unique_ptr<ISharedBitmap> combined(CombineAlpha(colorBitmap, alphaBitmap));
        EXPECT_EQ(c.result, Word(combined->GetPixels(), 1, 0, 0));

        const std::unique_ptr<ISharedImage> alpha = MakeImage(1, 1, {c.alphaPixel});
        const std::unique_ptr<ISharedImage> image(CombineImages(*color, *alpha));
        ASSERT_NE(nullptr, image);
        // The combined image is drawn into a fresh bitmap to get at its pixels. That bitmap starts
        // at 0, so the premultiplied word arrives unchanged.
        CDIBBitmap drawn(C2DPoint(1, 1), 32);
        DrawImageIntoBitmap(*image, drawn, C2DPoint(0, 0));
        EXPECT_EQ(c.result, Word(drawn.GetPixels(), 1, 0, 0));
    }
}

} // namespace ImageCatalogTests
