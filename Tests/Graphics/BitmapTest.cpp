/*
 * Checks bitmaps at the level of their bytes: row layout, channel order, zeroed memory and the
 * lifetime of shared pixels. Pixels are written through an accessor or a draw surface and then
 * read back both raw and through the accessor, so storage and conversion are tested separately.
 * Shares and images made from a bitmap hold the same pixel block, and the share count shows who
 * still keeps it alive.
 */
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Image.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace BitmapTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using GraphicsTest::Word;

TEST(BitmapTest, LayoutsFollowTheBitsPerPixelAskedFor)
{
    // A request for 24 bits yields 32 and a request for 1 yields 8. Rows are padded to a multiple
    // of four bytes: three 16-bit pixels take 6 bytes and occupy 8.
    const struct
    {
        int asked;
        int width;
        int bitsPerPixel;
        std::size_t bytesPerRow;
    } cases[] = {
        {32, 10, 32, 40}, {24, 3, 32, 12}, {16, 3, 16, 8}, {16, 4, 16, 8}, {8, 5, 8, 8}, {1, 5, 8, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        CDIBBitmap bitmap(C2DPoint(c.width, 2), c.asked);
        EXPECT_EQ(c.bitsPerPixel, bitmap.GetBitsPerPixel());
        EXPECT_EQ(c.bytesPerRow, CGBitmapContextGetBytesPerRow(bitmap.GetContext()));
        EXPECT_EQ(C2DPoint(c.width, 2), bitmap.GetSize());
        // Both rows are compared with their padding, so the whole block must start out zeroed.
        const std::string zeros(c.bytesPerRow * 2, '\0');
        EXPECT_EQ(zeros, std::string(reinterpret_cast<const char*>(bitmap.GetPixels()), zeros.size()));
    }
}

TEST(BitmapTest, AnEmptyBitmapAnswersNeutrallyAndGetsPixelsLater)
{
    CDIBBitmap bitmap(C2DPoint(0, 0), 32);
    EXPECT_EQ(nullptr, bitmap.GetContext());
    EXPECT_EQ(C2DPoint(0, 0), bitmap.GetSize());
    EXPECT_EQ(32, bitmap.GetBitsPerPixel());
    EXPECT_EQ(nullptr, bitmap.GetPixels());
    EXPECT_EQ(nullptr, bitmap.CreateDrawSurface());
    EXPECT_EQ(nullptr, bitmap.CreatePixelAccess());
    bitmap.Clear();
    const std::unique_ptr<IImage> image(bitmap.CreateImage());
    // An empty bitmap still gives an image object; only the native image inside it is null.
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(nullptr, image->GetNativeImage());
    EXPECT_EQ(C2DPoint(0, 0), image->GetSize());

    bitmap.SetSize(C2DPoint(10, 5));
    EXPECT_EQ(C2DPoint(10, 5), bitmap.GetSize());
    EXPECT_EQ(40u, CGBitmapContextGetBytesPerRow(bitmap.GetContext()));
    // 10 pixels of 4 bytes in 5 rows make the 200 bytes compared.
    EXPECT_EQ(std::string(200, '\0'), std::string(reinterpret_cast<const char*>(bitmap.GetPixels()), 200));

    // One dimension that is zero or negative is enough to drop the pixels, while the bit depth is
    // kept for a later resize.
    for (const C2DPoint& empty : {C2DPoint(0, 5), C2DPoint(10, -1)})
    {
        CDIBBitmap sized(C2DPoint(4, 4), 8);
        sized.SetSize(empty);
        EXPECT_EQ(nullptr, sized.GetContext());
        EXPECT_EQ(8, sized.GetBitsPerPixel());
    }
}

TEST(BitmapTest, PixelReadersConvertColoursAsTheirLayoutSays)
{
    // The 8-bit layout keeps only green and reads it back as grey. The 16-bit one keeps the top
    // five bits of each channel: 255, 128 and 7 become 31, 16 and 0, packed as 31 * 1024 + 16 * 32
    // = 0x7E00 with the low byte first. Reading returns these five-bit values without scaling them
    // up. The 32-bit layout stores blue, green, red and a full alpha.
    const struct
    {
        int bitsPerPixel;
        CColor written;
        std::vector<unsigned char> bytes; // of pixel (1, 1)
        CColor read;
    } cases[] = {
        {8, CColor(10, 20, 30), {20}, CColor(20, 20, 20)},
        {16, CColor(255, 128, 7), {0x00, 0x7E}, CColor(31, 16, 0)},
        {32, CColor(1, 2, 3), {3, 2, 1, 255}, CColor(1, 2, 3)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bitsPerPixel);
        CDIBBitmap bitmap(C2DPoint(3, 2), c.bitsPerPixel);
        const std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        ASSERT_NE(nullptr, access);
        access->SetPixel(C2DPoint(1, 1), c.written);
        const int bytesPerPixel = c.bitsPerPixel / 8;
        // Pixel (1, 1) lies one padded row plus one pixel into the block.
        const unsigned char* pixel = bitmap.GetPixels() + GetRowBytes(c.bitsPerPixel, 3) + bytesPerPixel;
        EXPECT_EQ(c.bytes, std::vector<unsigned char>(pixel, pixel + bytesPerPixel));
        EXPECT_EQ(c.read, access->GetPixel(C2DPoint(1, 1)));
        EXPECT_EQ(CColor(0, 0, 0), access->GetPixel(C2DPoint(0, 1)));
        bitmap.Clear();
        // The accessor made before Clear sees the zeros, so it works on the bitmap's own memory
        // and not on a copy.
        EXPECT_EQ(CColor(0, 0, 0), access->GetPixel(C2DPoint(1, 1)));
    }

    // The 24-bit layout (no platform context has it) through its reader directly.
    unsigned char memory[2 * 12] = {};
    TDIBPixelAccess<CDIB24BGRIterator> access(memory, 3, 2);
    access.SetPixel(C2DPoint(2, 1), CColor(1, 2, 3));
    EXPECT_EQ(3, memory[12 + 6]);
    EXPECT_EQ(2, memory[12 + 7]);
    EXPECT_EQ(1, memory[12 + 8]);
    EXPECT_EQ(CColor(1, 2, 3), access.GetPixel(C2DPoint(2, 1)));
}

TEST(BitmapTest, SharesAndImagesKeepThePixelsAliveUntilTheLastIsGone)
{
    // A raw pointer, because this sharer is deleted halfway through the test.
    auto* first = new CDIBBitmap(C2DPoint(2, 2), 32);
    std::unique_ptr<IRGBPixelAccess>(first->CreatePixelAccess())->SetPixel(C2DPoint(1, 0), CColor(9, 8, 7));
    std::unique_ptr<ISharedBitmap> second(first->Share());
    EXPECT_EQ(2, second->GetShareCount());
    EXPECT_EQ(first->GetPixels(), second->GetPixels());
    std::unique_ptr<IImage> image(first->CreateImage());
    // The image counts as a sharer like the two bitmaps, so deleting the first bitmap brings the
    // count from 3 to 2.
    EXPECT_EQ(3, second->GetShareCount());
    delete first;
    EXPECT_EQ(2, second->GetShareCount());
    // The word reads alpha, red, green, blue from its high byte down.
    EXPECT_EQ(0xFF090807u, Word(second->GetPixels(), 2, 1, 0));
    second.reset();

    // The image alone still shows the pixels; releasing it frees them (checked by the sanitizer).
    CDIBBitmap target(C2DPoint(2, 2), 32);
    const std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
    surface->DrawImage(*image, C2DPoint(0, 0), C2DPoint(0, 0), image->GetSize());
    EXPECT_EQ(0xFF090807u, Word(target.GetPixels(), 2, 1, 0));
    image.reset();

    // Resizing one sharer gives it new pixels and leaves the other on the old ones.
    CDIBBitmap resized(C2DPoint(2, 2), 32);
    std::unique_ptr<ISharedBitmap> other(resized.Share());
    resized.SetSize(C2DPoint(3, 3));
    // The resize gave up its share of the old block, leaving the other sharer alone on it with the
    // old size.
    EXPECT_EQ(1, other->GetShareCount());
    EXPECT_EQ(C2DPoint(2, 2), other->GetSize());
    EXPECT_NE(resized.GetPixels(), other->GetPixels());
}

} // namespace BitmapTests
