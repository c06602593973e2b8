// Draws a small scene through the drawing interface and writes it as
// "GraphicsSampleScene.png" in the build folder, so that a person can look at it: a background,
// a filled panel, integer and anti-aliased lines, a loaded PNG with alpha drawn whole and
// cropped, and a half-transparent copy. The pixels the drawing rules define are checked too.

#include "Zelvo/Graphics/BitmapSurface.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageLoading.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using namespace GraphicsTest;

namespace {

// A 16 x 16 disc: opaque orange inside radius 6, half-transparent ring to radius 8, clear outside.
std::string WriteDisc()
{
    CPNGSpec spec;
    spec.width = spec.height = 16;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < 16; ++y)
    {
        std::vector<unsigned char> row;
        for (int x = 0; x < 16; ++x)
        {
            const int d = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15); // 4 r^2
            const unsigned char alpha = d <= 144 ? 255 : d <= 256 ? 128 : 0;
            row.insert(row.end(), {255, 128, 0, alpha});
        }
        spec.rows.push_back(row);
    }
    return WritePNG("disc.png", spec);
}

} // namespace

TEST(SampleSceneTest, DrawsTheSceneAndWritesItAsPNG)
{
    bool hasAlpha = false;
    const std::unique_ptr<IImage> disc(new CSharedImage(LoadImageFile(WriteDisc().c_str(), &hasAlpha)));
    ASSERT_NE(nullptr, disc->GetNativeImage());
    EXPECT_TRUE(hasAlpha);

    CDIBBitmap scene(C2DPoint(96, 64), 32);
    {
        const std::unique_ptr<IDrawSurface> surface(scene.CreateDrawSurface());
        surface->SetFillColor(CColor(32, 40, 56));
        surface->FillRectangle(C2DRectangle(0, 0, 96, 64));
        surface->SetFillColor(CColor(200, 200, 210));
        surface->FillRectangle(C2DRectangle(4, 4, 40, 24));

        surface->SetColor(CColor(255, 255, 255));
        surface->DrawRectangle(C2DRectangle(2, 2, 44, 28));
        surface->DrawLine(C2DPoint(4, 40), C2DPoint(44, 60));
        surface->SetColor(CColor(0, 220, 120));
        const C2DPointF curve[] = {{50.0f, 60.0f}, {60.0f, 40.0f}, {70.0f, 55.0f}, {90.0f, 34.0f}};
        surface->DrawPolylineF(curve, 4);

        surface->DrawImage(*disc, C2DPoint(0, 0), C2DPoint(52, 6), disc->GetSize());
        surface->DrawImage(*disc, C2DPoint(8, 0), C2DPoint(72, 6), C2DPoint(8, 16)); // right half
        surface->DrawImageAlpha(*disc, C2DPoint(0, 0), C2DPoint(20, 8), disc->GetSize(), 128);
    }
    const std::string path = "GraphicsSampleScene.png";
    ASSERT_TRUE(SaveBitmapAsPNG(scene, path));
    std::printf("sample scene written to %s\n", path.c_str());

    const unsigned char* pixels = scene.GetPixels();
    EXPECT_EQ(0xFF202838u, Word(pixels, 96, 0, 0));   // background
    EXPECT_EQ(0xFFC8C8D2u, Word(pixels, 96, 5, 5));   // panel
    EXPECT_EQ(0xFFFFFFFFu, Word(pixels, 96, 2, 2));   // outline corners
    EXPECT_EQ(0xFFFFFFFFu, Word(pixels, 96, 45, 29));
    EXPECT_EQ(0xFFFFFFFFu, Word(pixels, 96, 4, 40));  // both ends of the integer line
    EXPECT_EQ(0xFFFFFFFFu, Word(pixels, 96, 44, 60));
    EXPECT_EQ(0xFFFF8000u, Word(pixels, 96, 60, 14)); // the disc's opaque centre
    EXPECT_EQ(0xFF202838u, Word(pixels, 96, 52, 6));  // its clear corner shows the background
    // Its half-transparent ring over the background: 128/255 of the colour over the rest.
    const std::uint32_t ring = Word(pixels, 96, 52 + 7, 6);
    EXPECT_NEAR(128 + 32 * 127 / 255, int((ring >> 16) & 0xFF), 2);
    // The cropped copy is the right half of the whole one.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Word(pixels, 96, 60 + x, 6 + y), Word(pixels, 96, 72 + x, 6 + y)) << x << ", " << y;
    // The half-transparent copy over the panel.
    const std::uint32_t blended = Word(pixels, 96, 28, 16);
    EXPECT_NEAR((255 + 200) / 2, int((blended >> 16) & 0xFF), 2);
    EXPECT_NEAR((0 + 210) / 2, int(blended & 0xFF), 2);
}
