/*
 * Checks, byte by byte, what drawing calls leave in a bitmap's memory. Most tests build a fixture,
 * draw white through its surface, collect the pixels that are no longer opaque black and compare
 * them with a table of exact positions or values, so a stray pixel fails as surely as a missing
 * one. Integer calls replace pixels, while the calls that take float coordinates blend by a
 * coverage from 0 to 255, and the expected colours repeat that integer arithmetic with its
 * rounding. The last test covers the other pixel layouts and drives a raster directly, without a
 * surface.
 */
#include "Zelvo/Graphics/BitmapSurface.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <utility>

namespace SoftwareSurfaceTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using GraphicsTest::Word;

namespace {

// Column first, then row, so the tables read as (x, y).
typedef std::pair<int, int> Pixel;
typedef std::map<Pixel, std::uint32_t> Pixels;

const std::uint32_t kBlack = 0xFF000000;

// A bitmap and a software surface over it, drawing white; the 32-bit layout starts opaque black.
struct CFixture
{
    // The surface draws into the bitmap's memory, so the bitmap has to be built first; the order
    // of the two fields below ensures this, not the order written here. The other layouts skip the
    // fill because it writes 32-bit pixels, and tests that use them look at raw bytes instead of
    // calling Written.
    explicit CFixture(int width = 8, int height = 8, int bitsPerPixel = 32)
        : bitmap(C2DPoint(width, height), bitsPerPixel), surface(bitmap.CreateDrawSurface())
    {
        surface->SetColor(CColor(255, 255, 255));
        if (bitsPerPixel == 32)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    CDIB32BGRIterator::Write(bitmap.GetPixels(), width, x, y, kBlack);
    }

    // Every 32-bit pixel that is no longer opaque black.
    Pixels Written() const
    {
        // Black serves as the mark for untouched, so a test that draws opaque black would see
        // nothing here. A changed alpha counts as written too, because whole words are compared.
        Pixels written;
        const C2DPoint size = bitmap.GetSize();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (Word(bitmap.GetPixels(), size.x, x, y) != kBlack)
                    written[Pixel(x, y)] = Word(bitmap.GetPixels(), size.x, x, y);
        return written;
    }

    // Drops the colours, for tests where only the positions matter.
    std::set<Pixel> WrittenSet() const
    {
        std::set<Pixel> set;
        for (const auto& entry : Written())
            set.insert(entry.first);
        return set;
    }

    // Keep the bitmap before the surface: fields are built in this order and destroyed in reverse,
    // so the surface never outlives the memory it draws on.
    CDIBBitmap bitmap;
    std::unique_ptr<IDrawSurface> surface;
};

// White blended over black with coverage c on the 32-bit layout.
std::uint32_t Covered(int coverage)
{
    // The shift by 8 divides by 256 and not 255, so full coverage falls one short of white: 255 *
    // 255 >> 8 is 254, 128 gives 127, 127 gives 126 and 63 gives 62. The multiplication copies the
    // level into red, green and blue.
    return 0xFF000000u | std::uint32_t((255 * coverage) >> 8) * 0x010101u;
}

// Pure white differs from Covered(255), which is 0xFFFEFEFE; the tables below rely on telling a
// replaced pixel from a blended one.
const std::uint32_t kWhite = 0xFFFFFFFF;

} // namespace

// Both directions of the shallow line must give the same set. At x = 1 the exact height is 0.5 and
// at x = 3 it is 1.5, and both ties go to the smaller y, whichever end the line starts from.
TEST(SoftwareSurfaceTest, IntegerLinesWriteTheBresenhamPixelsInsideTheClip)
{
    const struct
    {
        const char* name;
        C2DPoint from, to;
        // Given as x, y, width, height: {2, 1, 3, 3} covers columns 2 to 4 and rows 1 to 3, so the
        // diagonal keeps (2, 2) and (3, 3) but loses (4, 4). In the last case the ends lie
        // 4000000000 apart, more than a 32-bit int holds, so the clipping arithmetic needs a wider
        // type.
        C2DRectangle clip; // empty: none
        std::set<Pixel> pixels;
    } cases[] = {
        {"point", {2, 3}, {2, 3}, {}, {{2, 3}}},
        {"shallow", {0, 0}, {4, 2}, {}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"shallow reversed", {4, 2}, {0, 0}, {}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"diagonal", {0, 0}, {3, 3}, {}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"steep", {1, 0}, {2, 4}, {}, {{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"through the sides", {-5, 2}, {12, 2}, {}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}},
        {"cut by a clip", {0, 0}, {7, 7}, {2, 1, 3, 3}, {{2, 2}, {3, 3}}},
        {"wholly outside", {-5, -5}, {-1, 10}, {}, {}},
        {"outside the clip", {0, 0}, {1, 7}, {4, 0, 4, 8}, {}},
        {"far end points", {-2000000000, 3}, {2000000000, 3}, {0, 3, 3, 1}, {{0, 3}, {1, 3}, {2, 3}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that neither pixels nor a clip carry over from the one
        // before.
        CFixture fixture;
        if (c.clip.width != 0)
            fixture.surface->ClipToRectangle(c.clip);
        fixture.surface->DrawLine(c.from, c.to);
        EXPECT_EQ(c.pixels, fixture.WrittenSet());
    }

    CFixture polyline;
    const C2DPoint points[] = {{0, 0}, {3, 0}, {3, 2}};
    polyline.surface->DrawPolyline(points, 3);
    EXPECT_EQ((std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}), polyline.WrittenSet());
    polyline.surface->DrawPolyline(points, 1);
    polyline.surface->DrawRectangle(C2DRectangle(5, 5, 2, 2));
    // Six pixels from the polyline, whose corner (3, 0) counts once, plus the four that make up a
    // 2 x 2 outline.
    EXPECT_EQ(10u, polyline.WrittenSet().size());
}

TEST(SoftwareSurfaceTest, PixelsHonourTheClipTheOriginAndTheColour)
{
    CFixture clipped;
    // The clip spans columns 2 to 4. Column 5 is the first one past it, and column 4 is the last
    // that may be written.
    clipped.surface->ClipToRectangle(C2DRectangle(2, 2, 3, 3));
    clipped.surface->SetPixel(C2DPoint(5, 3));
    clipped.surface->SetPixel(C2DPoint(1, 3));
    EXPECT_TRUE(clipped.Written().empty());
    clipped.surface->SetPixel(C2DPoint(4, 3));
    EXPECT_EQ((std::set<Pixel>{{4, 3}}), clipped.WrittenSet());

    CFixture moved(32, 32);
    moved.surface->Translate(C2DPoint(10, 20));
    EXPECT_EQ(C2DPoint(10, 20), moved.surface->GetOrigin());
    const C2DPoint points[] = {{0, 0}, {1, 1}};
    moved.surface->SetPixels(points, 2);
    // Points are relative to the origin: (1, 1) lands on (10 + 1, 20 + 1).
    EXPECT_EQ((std::set<Pixel>{{10, 20}, {11, 21}}), moved.WrittenSet());

    // The colour replaces the pixel whatever it held, converted to the layout.
    const struct
    {
        int bitsPerPixel;
        CColor color;
        // Bytes in memory order, low byte first. In 16 bits each channel keeps its top five: 255
        // becomes 31, 128 becomes 16 and 7 becomes 0, so the word is 31 << 10 | 16 << 5 = 0x7E00.
        std::vector<unsigned char> bytes;
    } layouts[] = {
        {32, CColor(1, 2, 3), {3, 2, 1, 255}},
        {16, CColor(255, 128, 7), {0x00, 0x7E}},
        {8, CColor(10, 20, 30), {20}},
    };
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.bitsPerPixel);
        CFixture fixture(4, 4, layout.bitsPerPixel);
        // A pattern other than zero shows that every byte of the pixel is replaced, including the
        // alpha of the 32-bit layout.
        std::memset(fixture.bitmap.GetPixels(), 0x5A, GetRowBytes(layout.bitsPerPixel, 4) * 4);
        fixture.surface->SetColor(layout.color);
        fixture.surface->SetPixel(C2DPoint(0, 0));
        const unsigned char* p = fixture.bitmap.GetPixels();
        EXPECT_EQ(layout.bytes, std::vector<unsigned char>(p, p + layout.bytes.size()));
    }
}

TEST(SoftwareSurfaceTest, RestoreBringsBackTheColourAndDetachStopsDrawing)
{
    CFixture fixture;
    fixture.surface->SetColor(CColor(0, 0, 255));
    fixture.surface->SaveState();
    fixture.surface->SetColor(CColor(255, 0, 0));
    fixture.surface->RestoreState();
    fixture.surface->SetPixel(C2DPoint(1, 1));
    // There is no saved state left at this point, and the call must be harmless.
    fixture.surface->RestoreState(); // unmatched: the colour stays
    fixture.surface->SetPixel(C2DPoint(2, 1));
    EXPECT_EQ((Pixels{{{1, 1}, 0xFF0000FF}, {{2, 1}, 0xFF0000FF}}), fixture.Written());

    auto* adapted = dynamic_cast<IAdaptedDrawSurface*>(fixture.surface.get());
    ASSERT_NE(nullptr, adapted);
    // Detaching passes the surface's reference on the context to the caller, which must release
    // it. The surface object stays usable, but its calls draw nothing from here on, so the count
    // remains at the two pixels drawn before.
    CGContextRef context = adapted->DetachContext();
    ASSERT_EQ(fixture.bitmap.GetContext(), context);
    fixture.surface->DrawLine(C2DPoint(0, 5), C2DPoint(7, 5));
    fixture.surface->SetPixel(C2DPoint(5, 5));
    fixture.surface->SetPixelF(C2DPointF(5, 6));
    EXPECT_EQ(2u, fixture.Written().size());
    CGContextRelease(context); // the reference the surface held
}

TEST(SoftwareSurfaceTest, AntiAliasedLinesBlendTheWuCoverages)
{
    const struct
    {
        const char* name;
        C2DPointF from, to;
        // The two coverages across the line share 255: halfway between rows they are 128 and 127.
        // End points get half of that, 127 on a row or 63 on each of two rows. Full pixels of a
        // horizontal or vertical line are plain white, while the sloped line blends even its full
        // pixel (2, 1), giving 254. A line cut by the sides has its end coverage at the cut, in
        // columns 0 and 7.
        Pixels pixels;
    } cases[] = {
        {"on a row",
         {1.0f, 2.0f},
         {5.0f, 2.0f},
         {{{1, 2}, Covered(127)}, {{2, 2}, kWhite}, {{3, 2}, kWhite}, {{4, 2}, kWhite}, {{5, 2}, Covered(127)}}},
        {"between two rows",
         {1.0f, 2.5f},
         {5.0f, 2.5f},
         {{{1, 2}, Covered(63)}, {{1, 3}, Covered(63)}, {{2, 2}, Covered(128)}, {{2, 3}, Covered(127)},
          {{3, 2}, Covered(128)}, {{3, 3}, Covered(127)}, {{4, 2}, Covered(128)}, {{4, 3}, Covered(127)},
          {{5, 2}, Covered(63)}, {{5, 3}, Covered(63)}}},
        {"slope one half",
         {0.0f, 0.0f},
         {4.0f, 2.0f},
         {{{0, 0}, Covered(127)}, {{1, 0}, Covered(128)}, {{1, 1}, Covered(127)}, {{2, 1}, Covered(255)},
          {{3, 1}, Covered(128)}, {{3, 2}, Covered(127)}, {{4, 2}, Covered(127)}}},
        {"steep",
         {2.0f, 0.0f},
         {2.0f, 4.0f},
         {{{2, 0}, Covered(127)}, {{2, 1}, kWhite}, {{2, 2}, kWhite}, {{2, 3}, kWhite}, {{2, 4}, Covered(127)}}},
        {"clipped to the sides",
         {-10.0f, 2.0f},
         {20.0f, 2.0f},
         {{{0, 2}, Covered(127)}, {{1, 2}, kWhite}, {{2, 2}, kWhite}, {{3, 2}, kWhite}, {{4, 2}, kWhite},
          {{5, 2}, kWhite}, {{6, 2}, kWhite}, {{7, 2}, Covered(127)}}},
        {"wholly outside", {-10.0f, -2.0f}, {20.0f, -1.0f}, {}},
        {"not a number", {0.0f, 0.0f}, {std::nanf(""), 3.0f}, {}},
        {"huge", {-3e38f, 2.0f}, {3e38f, 2.5f}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFixture fixture;
        fixture.surface->DrawLineF(c.from, c.to);
        // The difference of the x values, 6e38, is beyond the range of a float, so no exact pixels
        // are expected; the case passes if drawing returns.
        if (std::string(c.name) == "huge")
            continue; // anything inside the pixels will do, as long as nothing breaks
        EXPECT_EQ(c.pixels, fixture.Written());
    }

    CFixture polyline;
    const C2DPointF one[] = {{1.0f, 1.0f}};
    polyline.surface->DrawPolylineF(one, 1);
    EXPECT_TRUE(polyline.Written().empty());
    const C2DPointF corner[] = {{1.0f, 1.0f}, {5.0f, 1.0f}, {5.0f, 5.0f}};
    // The second blend starts from the result of the first: 126 + (129 * 127 >> 8) = 126 + 63 =
    // 189. Looking up a pixel that was not written would yield 0, which cannot match because its
    // alpha is 0.
    polyline.surface->DrawPolylineF(corner, 3);
    // The shared vertex receives the end coverage of both segments.
    EXPECT_EQ(0xFF000000u | 0x010101u * std::uint32_t(126 + ((255 - 126) * 127 >> 8)),
              polyline.Written()[Pixel(5, 1)]);
}

TEST(SoftwareSurfaceTest, AntiAliasedPointsSpreadOverFourPixelsInsideTheStrictBounds)
{
    CFixture fixture(32, 32);
    // Whole coordinates put the full weight on one pixel, and the three neighbours with weight
    // zero stay black.
    fixture.surface->SetPixelF(C2DPointF(10.0f, 20.0f));
    EXPECT_EQ((Pixels{{{10, 20}, Covered(255)}}), fixture.Written());

    CFixture quarter(32, 32);
    // Half-way in both directions each pixel gets a quarter of 255, cut down from 63.75 to 63.
    quarter.surface->SetPixelF(C2DPointF(10.5f, 20.5f));
    EXPECT_EQ((Pixels{{{10, 20}, Covered(63)}, {{11, 20}, Covered(63)}, {{10, 21}, Covered(63)},
                      {{11, 21}, Covered(63)}}),
              quarter.Written());

    CFixture edges(8, 8);
    // A point is dropped entirely, not trimmed, unless both coordinates lie strictly between 0 and
    // 7, the last column and row. This keeps the 2 x 2 spread inside the memory, and it also
    // excludes points exactly on 0.
    const C2DPointF border[] = {{0.0f, 4.0f}, {7.0f, 4.0f}, {4.0f, 0.0f}, {4.0f, 7.0f}, {-0.5f, 3.0f}};
    edges.surface->SetPixelsF(border, 5);
    EXPECT_TRUE(edges.Written().empty());
    const C2DPointF three[] = {{2.0f, 2.0f}, {4.0f, 4.0f}, {6.0f, 6.0f}};
    edges.surface->SetPixelsF(three, 3);
    EXPECT_EQ(3u, edges.Written().size());
}

TEST(SoftwareSurfaceTest, EveryLayoutBlendsItsOwnChannels)
{
    // Full coverage of white over black in each layout: 254 of 255, or 30 of 31.
    const struct
    {
        int bitsPerPixel;
        // The five-bit channels blend in their own range: 31 * 255 >> 8 is 30.
        std::vector<unsigned char> bytes;
    } layouts[] = {
        {32, {254, 254, 254, 255}},
        {16, {0xDE, 0x7B}}, // 30 << 10 | 30 << 5 | 30
        {8, {254}},
    };
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.bitsPerPixel);
        CFixture fixture(8, 8, layout.bitsPerPixel);
        fixture.surface->SetPixelF(C2DPointF(1.0f, 1.0f));
        const std::size_t bytesPerPixel = layout.bytes.size();
        // Skips one row and one pixel to reach (1, 1), since points on the border are not drawn.
        const unsigned char* p = fixture.bitmap.GetPixels() + GetRowBytes(layout.bitsPerPixel, 8) + bytesPerPixel;
        EXPECT_EQ(layout.bytes, std::vector<unsigned char>(p, p + bytesPerPixel));
    }

    // The 24-bit layout, which no platform context has, through its raster.
    unsigned char memory[8 * 24] = {};
    // Each row takes 8 * 3 = 24 bytes, which is why the array holds 8 * 24.
    TDIBRaster<CDIB24BGRIterator> raster;
    raster.Attach(memory, 8, 8);
    raster.DrawLine(0, 0, 2, 0, CDIB24BGRIterator::FromColor(CColor(1, 2, 3)));
    raster.SetPixelF(4.0f, 4.0f, CDIB24BGRIterator::FromColor(CColor(255, 255, 255)));
    // Three pixels take nine bytes; the tenth must stay 0, so a write of four bytes per pixel
    // would be caught.
    EXPECT_EQ((std::vector<unsigned char>{3, 2, 1, 3, 2, 1, 3, 2, 1, 0}),
              std::vector<unsigned char>(memory, memory + 10));
    // Pixel (4, 4) starts at 4 rows of 24 bytes plus 4 * 3.
    EXPECT_EQ((std::vector<unsigned char>{254, 254, 254}),
              std::vector<unsigned char>(memory + 4 * 24 + 12, memory + 4 * 24 + 15));
}

} // namespace SoftwareSurfaceTests
