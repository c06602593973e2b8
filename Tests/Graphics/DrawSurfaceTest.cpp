/*
 * Draws through surfaces over small bitmaps and compares the resulting pixels one by one. The
 * tests cover fills, cropped and stretched images, global alpha, saved state and the platform's
 * own lines, and end with the factory that picks a surface class from the context. Surfaces take
 * over one reference to the context they are given, so a context that someone else still uses is
 * retained before it is passed in.
 */
#include "Zelvo/Graphics/BitmapSurface.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/QuartzUtilities.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace DrawSurfaceTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using GraphicsTest::Word;

namespace {

// An image of the given premultiplied words, row by row.
std::unique_ptr<IImage> MakeImage(int width, int height, const std::vector<std::uint32_t>& words)
{
    // Word y * width + x belongs to pixel (x, y): in a 4-wide image, pixel (1, 1) takes words[5].
    return std::unique_ptr<IImage>(
        GraphicsTest::MakeSharedImage(width, height, [&](int x, int y) { return words[y * width + x]; }));
}

// A vector lets the test framework compare all four numbers at once and print them on failure.
std::vector<int> Fields(const C2DRectangle& r)
{
    return {r.x, r.y, r.width, r.height};
}

// Reads one whole word per pixel, so it is meant for 32-bit bitmaps only.
std::vector<std::uint32_t> Words(const IBitmap& bitmap)
{
    std::vector<std::uint32_t> words;
    const C2DPoint size = bitmap.GetSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            words.push_back(Word(bitmap.GetPixels(), size.x, x, y));
    return words;
}

// A layer of a context, filled with one colour.
class CTestLayer : public IDrawLayer
{
public:
    CTestLayer(CGContextRef context, int width, int height, const CColor& color)
        : m_layer(CGLayerCreateWithContext(context, CGSizeMake(width, height), nullptr)), m_size(width, height)
    {
        // The layer owns this context, so it is not released here; the destructor releases just
        // the layer.
        CGContextRef own = CGLayerGetContext(m_layer);
        CGContextSetRGBFillColor(own, color.r / 255.0, color.g / 255.0, color.b / 255.0, 1);
        CGContextFillRect(own, CGRectMake(0, 0, width, height));
    }
    ~CTestLayer() override { CGLayerRelease(m_layer); }
    CGLayerRef GetNativeLayer() const override { return m_layer; }
    CGLayerRef GetNativeLayer() override { return m_layer; }
    C2DPoint GetSize() const override { return m_size; }

private:
    CGLayerRef m_layer;
    C2DPoint m_size;
};

} // namespace

TEST(DrawSurfaceTest, RectangleFillsCoverWholePixelsInEveryLayout)
{
    // Full red is blue 0, green 0, red 255, alpha 255 in 32 bits, and 31 * 1024 = 0x7C00 with the
    // low byte first in 16 bits. In 8 bits it becomes grey 63, although its green is 0, so a fill
    // does not simply take the green channel.
    const struct
    {
        int bitsPerPixel;
        std::vector<unsigned char> inside; // bytes of a filled pixel
    } layouts[] = {
        {32, {0, 0, 255, 255}},
        {16, {0x00, 0x7C}},
        {8, {63}},
    };
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.bitsPerPixel);
        CDIBBitmap bitmap(C2DPoint(4, 4), layout.bitsPerPixel);
        const std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
        surface->SetFillColor(CColor(255, 0, 0));
        surface->FillRectangle(C2DRectangle(1, 1, 2, 2));
        const int rowBytes = GetRowBytes(layout.bitsPerPixel, 4);
        // The length of the expected bytes doubles as the bytes per pixel for the address below.
        const std::size_t n = layout.inside.size();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const unsigned char* p = bitmap.GetPixels() + y * rowBytes + x * n;
                // A rectangle at 1 with size 2 covers pixels 1 and 2; all the others must keep
                // their zero bytes, alpha included.
                const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                EXPECT_EQ(inside ? layout.inside : std::vector<unsigned char>(n, 0), std::vector<unsigned char>(p, p + n))
                    << x << ", " << y;
            }
    }
}

TEST(DrawSurfaceTest, CroppedImagesMatchThePartsOfTheWholeImage)
{
    // Each pixel has its own value, so a shifted or flipped copy cannot pass.
    const std::vector<std::uint32_t> words = {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404,
                                              0xFF050505, 0xFF060606, 0xFF070707, 0xFF080808};
    const std::unique_ptr<IImage> image = MakeImage(4, 2, words);

    CDIBBitmap whole(C2DPoint(4, 2), 32);
    std::unique_ptr<IDrawSurface>(whole.CreateDrawSurface())
        ->DrawImage(*image, C2DPoint(0, 0), C2DPoint(0, 0), C2DPoint(4, 2));
    EXPECT_EQ(words, Words(whole)); // upright: the first row stays on top

    CDIBBitmap part(C2DPoint(4, 2), 32);
    const std::unique_ptr<IDrawSurface> surface(part.CreateDrawSurface());
    // The first point is the source, the second the target: columns 2 and 3 of the image land in
    // columns 0 and 1.
    surface->DrawImage(*image, C2DPoint(2, 0), C2DPoint(0, 0), C2DPoint(2, 2));
    // Takes the single pixel (1, 1), 0xFF060606, to (3, 0); column 2 is never drawn and stays 0.
    surface->DrawImage(*image, C2DPoint(1, 1), C2DPoint(3, 0), C2DPoint(1, 1));
    surface->DrawImage(*image, C2DPoint(5, 5), C2DPoint(3, 1), C2DPoint(1, 1)); // outside: nothing
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF030303, 0xFF040404, 0, 0xFF060606, 0xFF070707, 0xFF080808, 0, 0}),
              Words(part));

    // A one-colour part stretched over a larger area keeps its colour everywhere.
    CDIBBitmap stretched(C2DPoint(6, 6), 32);
    std::unique_ptr<IDrawSurface>(stretched.CreateDrawSurface())
        ->DrawImageStretched(*image, C2DRectangle(0, 0, 1, 1), C2DRectangle(1, 1, 4, 4));
    EXPECT_EQ(0xFF010101u, Word(stretched.GetPixels(), 6, 1, 1));
    EXPECT_EQ(0xFF010101u, Word(stretched.GetPixels(), 6, 4, 4));
    // The target covers pixels 1 to 4 in both directions, so 5 is the first one outside.
    EXPECT_EQ(0u, Word(stretched.GetPixels(), 6, 5, 5));
}

TEST(DrawSurfaceTest, GlobalAlphaBlendsImagesBitmapsAndLayers)
{
    const std::unique_ptr<IImage> white = MakeImage(2, 2, std::vector<std::uint32_t>(4, 0xFFFFFFFF));
    CDIBBitmap source(C2DPoint(2, 2), 32);
    std::unique_ptr<IDrawSurface>(source.CreateDrawSurface())->DrawImage(*white, C2DPoint(0, 0), C2DPoint(0, 0), C2DPoint(2, 2));

    // The same steps run on a colour and a grey target, since the blending must agree in both
    // layouts.
    for (int bitsPerPixel : {32, 8})
    {
        SCOPED_TRACE(bitsPerPixel);
        CDIBBitmap target(C2DPoint(8, 2), bitsPerPixel);
        const std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
        surface->SetFillColor(CColor(0, 0, 0));
        // White over opaque black at alpha a gives about a, so the expected channel values below
        // are the alphas themselves.
        surface->FillRectangle(C2DRectangle(0, 0, 8, 2));
        // Created from the target's own context, and anew for each bit depth.
        CTestLayer layer(surface->GetContext(), 2, 2, CColor(255, 255, 255));
        surface->DrawImageAlpha(*white, C2DPoint(0, 0), C2DPoint(0, 0), C2DPoint(2, 2), 128);
        surface->DrawBitmapAlpha(source, C2DPoint(0, 0), C2DPoint(2, 0), C2DPoint(2, 2), 64);
        surface->DrawLayerAlpha(layer, C2DPoint(4, 0), 191);
        // Drawn last and without alpha: it would come out darker than 255 if the layer's 191 were
        // still in force.
        surface->DrawImage(*white, C2DPoint(0, 0), C2DPoint(6, 0), C2DPoint(2, 2)); // alpha back to 1
        const std::unique_ptr<IRGBPixelAccess> access(target.CreatePixelAccess());
        const int expected[] = {128, 64, 191, 255};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(expected[i], access->GetPixel(C2DPoint(2 * i + 1, 1)).g, 1) << i;
    }
}

TEST(DrawSurfaceTest, StateRestoreBringsBackClipColoursAndOrigin)
{
    CDIBBitmap bitmap(C2DPoint(6, 6), 32);
    const std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
    // Set before SaveState, so blue is the colour that RestoreState must bring back.
    surface->SetFillColor(CColor(0, 0, 255));
    surface->SaveState();
    surface->Translate(C2DPoint(2, 2));
    // The clip is given in translated coordinates, so it covers bitmap pixels 2 and 3 in both
    // directions.
    surface->ClipToRectangle(C2DRectangle(0, 0, 2, 2));
    EXPECT_EQ(C2DPoint(2, 2), surface->GetOrigin());
    EXPECT_EQ(Fields(C2DRectangle(0, 0, 2, 2)), Fields(surface->GetClipBox()));
    surface->SetFillColor(CColor(255, 0, 0));
    // From the moved origin this reaches over the whole bitmap, so the clip alone limits the red.
    surface->FillRectangle(C2DRectangle(-2, -2, 10, 10));
    surface->RestoreState();
    EXPECT_EQ(C2DPoint(0, 0), surface->GetOrigin());
    EXPECT_EQ(Fields(C2DRectangle(0, 0, 6, 6)), Fields(surface->GetClipBox()));
    // One fill tests all three: blue shows the old colour, column 0 the old origin, and the reach
    // down to row 5 the old clip.
    surface->FillRectangle(C2DRectangle(0, 0, 1, 6));
    EXPECT_EQ(0xFFFF0000u, Word(bitmap.GetPixels(), 6, 2, 2));
    EXPECT_EQ(0xFFFF0000u, Word(bitmap.GetPixels(), 6, 3, 3));
    EXPECT_EQ(0u, Word(bitmap.GetPixels(), 6, 4, 4));
    EXPECT_EQ(0xFF0000FFu, Word(bitmap.GetPixels(), 6, 0, 5));
}

TEST(DrawSurfaceTest, PlatformLinesJoinPixelCentres)
{
    // The platform's own lines (view contexts): a plain surface over a bitmap context.
    CGContextRef context = CreateFlippedBitmapContext(C2DPoint(8, 8), 32);
    // The pixel memory is not freed with the context: it is read after the surface is gone and
    // deleted at the end of the test.
    unsigned char* pixels = GetBitmapData(context);
    {
        CDrawSurface surface(context);
        surface.SetColor(CColor(255, 255, 255));
        // The ends are the pixel centres 1.5 and 4.5, so the line covers half of pixel 1, all of 2
        // and 3, and half of 4.
        surface.DrawLine(C2DPoint(1, 1), C2DPoint(4, 1));
        surface.DrawRectangle(C2DRectangle(2, 4, 0, 3)); // no width: nothing
        const C2DPoint single[] = {{6, 6}};
        // A polyline of one point has no segment and must draw nothing.
        surface.DrawPolyline(single, 1);
        EXPECT_NE(nullptr, surface.GetBitmap());
    }
    // Pixels 2 and 3 are covered, the end pixels half (a butt cap at the centre).
    EXPECT_EQ(0xFFFFFFFFu, Word(pixels, 8, 2, 1));
    EXPECT_EQ(0xFFFFFFFFu, Word(pixels, 8, 3, 1));
    EXPECT_NEAR(128, int(Word(pixels, 8, 1, 1) >> 24), 1);
    EXPECT_NEAR(128, int(Word(pixels, 8, 4, 1) >> 24), 1);
    EXPECT_EQ(0u, Word(pixels, 8, 2, 0));
    EXPECT_EQ(0u, Word(pixels, 8, 2, 2));
    // Rows 3 to 7 hold the places of the empty rectangle and the single point, so this shows that
    // both left no mark.
    for (int y = 3; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(0u, Word(pixels, 8, x, y)) << x << ", " << y;
    delete[] pixels;
}

TEST(DrawSurfaceTest, TheFactoryPicksTheSurfaceForTheContext)
{
    EXPECT_EQ(nullptr, CreateDrawSurface(nullptr));
    const struct
    {
        int bitsPerPixel;
        const std::type_info& type;
    } cases[] = {
        {32, typeid(TDIBSurface<CDIB32BGRIterator>)},
        {16, typeid(TDIBSurface<CDIB16BGRIterator>)},
        {8, typeid(TDIBSurface<CDIB8MonoIterator>)},
    };
    for (const auto& c : cases)
    {
        CDIBBitmap bitmap(C2DPoint(2, 2), c.bitsPerPixel);
        // The surface releases the context it is given; the extra reference keeps the bitmap's own
        // one valid.
        const std::unique_ptr<IAdaptedDrawSurface> surface(CreateDrawSurface(CGContextRetain(bitmap.GetContext())));
        ASSERT_NE(nullptr, surface);
        // Compares the dynamic type exactly, so a class derived from the expected one would fail.
        EXPECT_TRUE(typeid(*surface) == c.type) << c.bitsPerPixel;
        ASSERT_NE(nullptr, surface->GetBitmap());
        // The same address means the surface's bitmap is a view of the pixels, not a copy.
        EXPECT_EQ(bitmap.GetPixels(), surface->GetBitmap()->GetPixels());
    }

    // A context without pixels (a layer's) gets the platform surface, without a bitmap.
    CDIBBitmap bitmap(C2DPoint(2, 2), 32);
    CTestLayer layer(bitmap.GetContext(), 2, 2, CColor(1, 2, 3));
    const std::unique_ptr<IAdaptedDrawSurface> surface(CreateDrawSurface(CGContextRetain(CGLayerGetContext(layer.GetNativeLayer()))));
    ASSERT_NE(nullptr, surface);
    EXPECT_TRUE(typeid(*surface) == typeid(CDrawSurface));
    EXPECT_EQ(nullptr, surface->GetBitmap());

    // The plain surface hands out the pixels of a bitmap context too, and gives them back on detach.
    CDrawSurface plain(CGContextRetain(bitmap.GetContext()));
    ASSERT_NE(nullptr, plain.GetBitmap());
    EXPECT_EQ(bitmap.GetPixels(), plain.GetBitmap()->GetPixels());
    // Detaching hands the reference back to the caller, who has to release it; the surface is left
    // without a context.
    CGContextRelease(plain.DetachContext());
    EXPECT_EQ(nullptr, plain.GetContext());
}

} // namespace DrawSurfaceTests
