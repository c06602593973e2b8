// Draws a scene through the drawing interface and writes it as "GraphicsSampleScene.png" in the
// build folder, so that a person can look at it: shapes, lines and a loaded PNG with alpha (top
// left), text in the nine alignments, several fonts and two escapements (top right), and the
// drawables: a tiled background, film-strip knobs, linear meters, a state image and a text
// drawer (bottom). The pixels that the drawing rules define are checked too.

#include "Zelvo/Core/Value.h"
#include "Zelvo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Zelvo/Graphics/BitmapSurface.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageGraphics.h"
#include "Zelvo/Graphics/ImageLoading.h"
#include "Zelvo/Graphics/MultiImageDrawers.h"
#include "Zelvo/Graphics/Region.h"
#include "Zelvo/Graphics/TextDrawer.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace SampleSceneTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using Zelvo::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using namespace GraphicsTest;

namespace {

const int kWidth = 360;
const int kHeight = 224;
const CColor kBackground(32, 40, 56);
const std::uint32_t kBackgroundWord = 0xFF202838;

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

CFont Font(const char* face, int height, int weight = 400, bool italic = false, float escapement = 0)
{
    CFont font;
    font.SetFace(face);
    font.SetHeight(height);
    font.SetWeight(weight);
    font.SetItalic(italic);
    font.SetEscapement(escapement);
    return font;
}

void DrawShapesAndImages(IDrawSurface& surface, const IImage& disc)
{
    surface.SetFillColor(CColor(200, 200, 210));
    surface.FillRectangle(C2DRectangle(4, 4, 40, 24));
    surface.SetColor(CColor(255, 255, 255));
    surface.DrawRectangle(C2DRectangle(2, 2, 44, 28));
    surface.DrawLine(C2DPoint(4, 40), C2DPoint(44, 60));
    surface.SetColor(CColor(0, 220, 120));
    const C2DPointF curve[] = {{50.0f, 60.0f}, {60.0f, 40.0f}, {70.0f, 55.0f}, {90.0f, 34.0f}};
    surface.DrawPolylineF(curve, 4);
    surface.DrawImage(disc, C2DPoint(0, 0), C2DPoint(52, 6), disc.GetSize());
    surface.DrawImage(disc, C2DPoint(8, 0), C2DPoint(72, 6), C2DPoint(8, 16)); // right half
    surface.DrawImageAlpha(disc, C2DPoint(0, 0), C2DPoint(20, 8), disc.GetSize(), 128);
}

// The nine alignments of "Ag", each in a 60 x 20 cell at (100 + 60 h, 4 + 20 v).
C2DRectangle AlignmentCell(int h, int v)
{
    return C2DRectangle(100 + 60 * h, 4 + 20 * v, 60, 20);
}

void DrawTexts(IDrawSurface& surface)
{
    surface.SetFont(Font("DejaVu Sans", 13));
    for (int h = 0; h < 3; ++h)
        for (int v = 0; v < 3; ++v)
        {
            const C2DRectangle cell = AlignmentCell(h, v);
            surface.SetColor(CColor(90, 100, 120));
            surface.DrawRectangle(cell);
            CTextFormat format;
            format.SingleLine = 1;
            format.HAlign = h;
            format.VAlign = v;
            surface.SetColor(CColor(255, 255, 255));
            surface.DrawTextInRect("Ag", C2DRectangle(cell.x + 1, cell.y + 1, cell.width - 2, cell.height - 2), format);
        }

    const struct
    {
        CFont font;
        const char* text;
        C2DPoint position;
    } samples[] = {
        {Font("DejaVu Sans", 16), "Sans", {100, 70}},
        {Font("DejaVu Sans", 16, 700), "Bold", {150, 70}},
        {Font("DejaVu Sans", 16, 400, true), "Italic", {200, 70}},
        {Font("DejaVu Serif", 16), "Serif", {100, 90}},
        {Font("DejaVu Sans Mono", 16), "Mono", {150, 90}},
        {Font("No Such Face", 16), "Fallback", {200, 90}},
    };
    surface.SetColor(CColor(250, 220, 120));
    for (const auto& sample : samples)
    {
        surface.SetFont(sample.font);
        surface.DrawText(sample.text, sample.position);
    }
    CFont underlined = Font("DejaVu Sans", 12);
    underlined.SetUnderline(true);
    surface.SetFont(underlined);
    surface.DrawText("-6.0 dB", C2DPoint(270, 70));
    surface.SetTransparentBackground(false);
    surface.SetFillColor(CColor(120, 20, 20));
    surface.SetFont(Font("DejaVu Sans", 12, 700));
    surface.DrawText("CLIP", C2DPoint(270, 90));
    surface.SetTransparentBackground(true);

    // Turned text: up the right edge, and diagonally.
    CTextFormat centred;
    centred.SingleLine = 1;
    centred.HAlign = centred.VAlign = CTextFormat::eCentre;
    surface.SetColor(CColor(140, 220, 255));
    surface.SetFont(Font("DejaVu Sans", 14, 400, false, 90));
    surface.DrawTextInRect("Frequency", C2DRectangle(340, 4, 18, 100), centred);
    surface.SetFont(Font("DejaVu Sans", 12, 400, false, 30));
    surface.DrawTextInRect("Spread", C2DRectangle(300, 40, 40, 60), centred);
}

// A knob strip: frames stacked top to bottom, each a ring with an indicator turned by 270 degrees
// over the frames.
ISharedImage* MakeKnobStrip(int side, int frames)
{
    CDIBBitmap strip(C2DPoint(side, side * frames), 32);
    {
        const std::unique_ptr<IDrawSurface> surface(strip.CreateDrawSurface());
        for (int k = 0; k < frames; ++k)
        {
            const float cx = side / 2.0f - 0.5f, cy = k * side + side / 2.0f - 0.5f, r = side / 2.0f - 2;
            surface->SetFillColor(CColor(60, 70, 90));
            surface->FillRectangle(C2DRectangle(4, k * side + 4, side - 8, side - 8));
            std::vector<C2DPointF> ring;
            for (int i = 0; i <= 48; ++i)
                ring.emplace_back(cx + r * std::cos(i * 0.1309f), cy + r * std::sin(i * 0.1309f));
            surface->SetColor(CColor(180, 190, 210));
            surface->DrawPolylineF(ring.data(), int(ring.size()));
            const float angle = 2.356f + 4.712f * k / (frames - 1);
            surface->SetColor(CColor(255, 160, 40));
            surface->DrawLine(C2DPoint(int(cx + 0.5f), int(cy + 0.5f)),
                              C2DPoint(int(cx + (r - 3) * std::cos(angle) + 0.5f), int(cy + (r - 3) * std::sin(angle) + 0.5f)));
        }
    }
    return dynamic_cast<ISharedImage*>(strip.CreateImage());
}

// Draws a drawable with its top-left corner at the position.
void Place(I2DDrawer& drawer, IDrawSurface& surface, const C2DPoint& position)
{
    surface.SaveState();
    surface.Translate(position);
    drawer.Draw(surface, nullptr);
    surface.RestoreState();
}

void DrawDrawables(IDrawSurface& surface)
{
    // A tiled background of 8 x 8 checks.
    const std::unique_ptr<ISharedImage> check(
        MakeSharedImage(8, 8, [](int x, int y) { return (x < 4) == (y < 4) ? 0xFF303848u : 0xFF283040u; }));
    CImageGraphics background;
    background.SetImage(check.get(), nullptr);
    background.SetDrawMode(CImageGraphics::eTiled);
    background.SetSize(C2DPoint(kWidth, 112));
    Place(background, surface, C2DPoint(0, 112));

    // Four knobs at frames 0, 5, 10 and 15 of a 16-frame strip.
    const std::unique_ptr<ISharedImage> strip(MakeKnobStrip(32, 16));
    CMultiFilmStripDrawer knob;
    knob.GetCatalog().SetCount(1);
    knob.GetCatalog().SetImage(0, strip.get(), nullptr);
    knob.SetFrameLayout(CMultiFilmStripDrawer::eStacked);
    knob.SetFrameCount(16);
    knob.FitToImages();
    for (int i = 0; i < 4; ++i)
    {
        knob.SetFrameIndex(5 * i);
        Place(knob, surface, C2DPoint(8 + 40 * i, 120));
    }

    // Meters: a horizontal one at 0.7 and a vertical one at 0.4, with margins.
    const std::unique_ptr<ISharedImage> emptyBar(MakeSharedImage(120, 12, 0xFF404850));
    const std::unique_ptr<ISharedImage> fullBar(MakeSharedImage(120, 12, 0xFF30D060));
    CMultiBitmapLinearDrawer horizontal;
    horizontal.GetEmptyImages().SetCount(1);
    horizontal.GetFullImages().SetCount(1);
    horizontal.GetEmptyImages().SetImage(0, emptyBar.get(), nullptr);
    horizontal.GetFullImages().SetImage(0, fullBar.get(), nullptr);
    horizontal.SetHorizontal(true);
    horizontal.SetStartMargin(4);
    horizontal.SetEndMargin(4);
    horizontal.SetPosition(0.7f);
    horizontal.FitToImages();
    Place(horizontal, surface, C2DPoint(8, 164));

    const std::unique_ptr<ISharedImage> emptyColumn(MakeSharedImage(12, 96, 0xFF404850));
    const std::unique_ptr<ISharedImage> fullColumn(MakeSharedImage(12, 96, 0xFFE0B030));
    CMultiBitmapLinearDrawer vertical;
    vertical.GetEmptyImages().SetCount(1);
    vertical.GetFullImages().SetCount(1);
    vertical.GetEmptyImages().SetImage(0, emptyColumn.get(), nullptr);
    vertical.GetFullImages().SetImage(0, fullColumn.get(), nullptr);
    vertical.SetPosition(0.4f);
    vertical.FitToImages();
    Place(vertical, surface, C2DPoint(180, 120));

    // A two-state image showing its second state, half transparent.
    CMultiImageDrawer led;
    led.GetCatalog().SetCount(2);
    const std::unique_ptr<ISharedImage> off(MakeSharedImage(16, 16, 0xFF402020));
    const std::unique_ptr<ISharedImage> on(MakeSharedImage(16, 16, 0xFFFF3030));
    led.GetCatalog().SetImage(0, off.get(), nullptr);
    led.GetCatalog().SetImage(1, on.get(), nullptr, 160);
    led.FitToImages();
    led.SetImageIndex(1);
    Place(led, surface, C2DPoint(140, 164));

    // A text drawer sized to its text, on its own background.
    Zelvo::Core::TValue<const char*> text("Band 3: 1.2 kHz");
    CTextDrawer label(&text);
    label.SetColor(CColor(20, 20, 30));
    label.SetBackgroundColor(CColor(230, 230, 200));
    Place(label, surface, C2DPoint(210, 130));
}

// The inclusive box {left, top, right, bottom} of the pixels in the rectangle that are not the
// given word; all -1 for none.
std::vector<int> InkBox(const IBitmap& bitmap, const C2DRectangle& area, std::uint32_t blank)
{
    std::vector<int> box = {-1, -1, -1, -1};
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (Word(bitmap.GetPixels(), kWidth, x, y) != blank)
            {
                box[0] = box[0] < 0 ? x : std::min(box[0], x);
                box[1] = box[1] < 0 ? y : box[1];
                box[2] = std::max(box[2], x);
                box[3] = y;
            }
    return box;
}

} // namespace

TEST(SampleSceneTest, DrawsTheSceneAndWritesItAsPNG)
{
    bool hasAlpha = false;
    const std::unique_ptr<IImage> disc(new CSharedImage(LoadImageFile(WriteDisc().c_str(), &hasAlpha)));
    ASSERT_NE(nullptr, disc->GetNativeImage());
    EXPECT_TRUE(hasAlpha);

    CDIBBitmap scene(C2DPoint(kWidth, kHeight), 32);
    {
        const std::unique_ptr<IDrawSurface> surface(scene.CreateDrawSurface());
        surface->SetFillColor(kBackground);
        surface->FillRectangle(C2DRectangle(0, 0, kWidth, kHeight));
        DrawShapesAndImages(*surface, *disc);
        DrawTexts(*surface);
        DrawDrawables(*surface);
    }
    const std::string path = "GraphicsSampleScene.png";
    ASSERT_TRUE(SaveBitmapAsPNG(scene, path));
    std::printf("sample scene written to %s\n", path.c_str());
    const unsigned char* pixels = scene.GetPixels();
    const auto at = [pixels](int x, int y) { return Word(pixels, kWidth, x, y); };

    {
        SCOPED_TRACE("shapes and images");
        EXPECT_EQ(kBackgroundWord, at(0, 0));
        EXPECT_EQ(0xFFC8C8D2u, at(5, 5));   // panel
        EXPECT_EQ(0xFFFFFFFFu, at(2, 2));   // outline corners
        EXPECT_EQ(0xFFFFFFFFu, at(45, 29));
        EXPECT_EQ(0xFFFFFFFFu, at(4, 40));  // both ends of the integer line
        EXPECT_EQ(0xFFFFFFFFu, at(44, 60));
        EXPECT_EQ(0xFFFF8000u, at(60, 14)); // the disc's opaque centre
        EXPECT_EQ(kBackgroundWord, at(52, 6)); // its clear corner shows the background
        // Its half-transparent ring over the background: 128/255 of the colour over the rest.
        EXPECT_NEAR(128 + 32 * 127 / 255, int((at(52 + 7, 6) >> 16) & 0xFF), 2);
        // The cropped copy is the right half of the whole one.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(at(60 + x, 6 + y), at(72 + x, 6 + y)) << x << ", " << y;
        // The half-transparent copy over the panel.
        EXPECT_NEAR((255 + 200) / 2, int((at(28, 16) >> 16) & 0xFF), 2);
        EXPECT_NEAR((0 + 210) / 2, int(at(28, 16) & 0xFF), 2);
    }
    {
        SCOPED_TRACE("text alignments");
        // Inside each cell's border, the ink sits at the start, centre or end along each axis.
        for (int h = 0; h < 3; ++h)
            for (int v = 0; v < 3; ++v)
            {
                const C2DRectangle cell = AlignmentCell(h, v);
                const C2DRectangle inside(cell.x + 1, cell.y + 1, cell.width - 2, cell.height - 2);
                const std::vector<int> ink = InkBox(scene, inside, kBackgroundWord);
                ASSERT_NE(-1, ink[0]) << h << ", " << v;
                const int left = ink[0] - inside.x, right = inside.x + inside.width - 1 - ink[2];
                const int top = ink[1] - inside.y, bottom = inside.y + inside.height - 1 - ink[3];
                if (h == 0)
                    EXPECT_LT(left, 3) << h << ", " << v;
                else if (h == 2)
                    EXPECT_LT(right, 3) << h << ", " << v;
                else
                    EXPECT_NEAR(left, right, 3) << h << ", " << v;
                if (v == 0)
                    EXPECT_LT(top, 5) << h << ", " << v;
                else if (v == 2)
                    EXPECT_LT(bottom, 2) << h << ", " << v; // the descent of "g" touches the bottom
                else
                    EXPECT_NEAR(top, bottom, 4) << h << ", " << v;
            }
    }
    {
        SCOPED_TRACE("fonts");
        // The background of "CLIP" is filled around the glyphs; the turned text stands upright.
        EXPECT_EQ(0xFF781414u, at(270, 90));
        const std::vector<int> turned = InkBox(scene, C2DRectangle(340, 4, 18, 100), kBackgroundWord);
        ASSERT_NE(-1, turned[0]);
        EXPECT_GT(turned[3] - turned[1], 3 * (turned[2] - turned[0]));
        const std::vector<int> bold = InkBox(scene, C2DRectangle(150, 70, 48, 20), kBackgroundWord);
        const std::vector<int> sans = InkBox(scene, C2DRectangle(100, 70, 48, 20), kBackgroundWord);
        EXPECT_NE(-1, bold[0]);
        EXPECT_NE(-1, sans[0]);
    }
    {
        SCOPED_TRACE("drawables");
        EXPECT_EQ(0xFF303848u, at(1, 113));      // tiled checks, aligned on the drawable's origin
        EXPECT_EQ(0xFF283040u, at(5, 113));
        EXPECT_EQ(0xFF303848u, at(357, 221));
        EXPECT_EQ(0xFF30D060u, at(8 + 4 + 50, 170)); // meter fill: 4 + 78 pixels from the left
        EXPECT_EQ(0xFF30D060u, at(8 + 4 + 77, 170));
        EXPECT_EQ(0xFF404850u, at(8 + 4 + 78, 170));
        EXPECT_EQ(0xFF404850u, at(8 + 118, 170));   // end margin, empty below 1
        EXPECT_EQ(0xFFE0B030u, at(186, 120 + 95));  // vertical meter fills from the bottom
        EXPECT_EQ(0xFFE0B030u, at(186, 120 + 58));
        EXPECT_EQ(0xFF404850u, at(186, 120 + 57));
        EXPECT_EQ(0xFFE6E6C8u, at(210, 130));       // the label's background
        // The film-strip knobs differ only in their indicators.
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                differing += at(8 + x, 120 + y) != at(48 + x, 120 + y);
        EXPECT_GT(differing, 5);
        EXPECT_LT(differing, 60);
    }
}

} // namespace SampleSceneTests
