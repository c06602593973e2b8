// Text drawn and measured by the draw surfaces. Metrics come from the installed DejaVu fonts, so
// the tests compare the ink with the boxes the same metrics give, rather than with fixed pixels.

#include "Zelvo/Graphics/BitmapSurface.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/TextLine.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace TextLineTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using GraphicsTest::Word;

namespace {

// A font of DejaVu Sans at the height, not anti-aliased so that ink pixels are clear-cut.
CFont MakeFont(int height, float escapement = 0)
{
    CFont font;
    font.SetFace("DejaVu Sans");
    font.SetHeight(height);
    font.SetQuality(3);
    font.SetEscapement(escapement);
    return font;
}

CTextFormat Format(int hAlign, int vAlign, bool singleLine = true)
{
    CTextFormat format;
    format.SingleLine = singleLine ? 1 : 0;
    format.HAlign = hAlign;
    format.VAlign = vAlign;
    return format;
}

// The inclusive box {left, top, right, bottom} of the pixels that are not zero; all -1 for none.
std::vector<int> InkBox(const IBitmap& bitmap)
{
    const C2DPoint size = bitmap.GetSize();
    std::vector<int> box = {-1, -1, -1, -1};
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (Word(bitmap.GetPixels(), size.x, x, y) != 0)
            {
                box[0] = box[0] < 0 ? x : std::min(box[0], x);
                box[1] = box[1] < 0 ? y : box[1];
                box[2] = std::max(box[2], x);
                box[3] = y;
            }
    return box;
}

struct CCanvas
{
    explicit CCanvas(int width = 160, int height = 80)
        : bitmap(C2DPoint(width, height), 32), surface(bitmap.CreateDrawSurface())
    {
    }
    CDIBBitmap bitmap;
    std::unique_ptr<IDrawSurface> surface;
};

} // namespace

TEST(TextLineTest, AlignmentPutsTheLineAtTheStartCentreOrEndOfTheRectangle)
{
    const CFont font = MakeFont(20);
    const char* text = "Hg";
    const CTextLine line(text, font.GetNativeFont(), CColor(), false);
    const double w = line.GetWidth(), a = line.GetAscent(), d = line.GetDescent();
    const C2DRectangle rect(10, 10, 120, 50);
    for (int h = 0; h < 3; ++h)
        for (int v = 0; v < 3; ++v)
        {
            SCOPED_TRACE(testing::Message() << "HAlign " << h << ", VAlign " << v);
            CCanvas canvas;
            canvas.surface->SetFont(font);
            canvas.surface->SetColor(CColor(255, 255, 255));
            canvas.surface->DrawTextInRect(text, rect, Format(h, v));
            // The line's box: start, centre or end of the rectangle along each axis.
            const double left = rect.x + (h == 0 ? 0 : h == 2 ? rect.width - w : (rect.width - w) / 2);
            const double top = rect.y + (v == 0 ? 0 : v == 2 ? rect.height - a - d : (rect.height - a - d) / 2);
            const std::vector<int> ink = InkBox(canvas.bitmap);
            ASSERT_NE(-1, ink[0]);
            EXPECT_GE(ink[0], std::floor(left));
            EXPECT_LE(ink[2], std::ceil(left + w));
            EXPECT_GE(ink[1], std::floor(top));
            EXPECT_LE(ink[3], std::ceil(top + a + d));
            // "g" reaches well below the baseline, "H" up to the cap height.
            EXPECT_GT(ink[3], top + a);
            EXPECT_LT(ink[1], top + a / 2);
        }
}

TEST(TextLineTest, EscapementTurnsTheExtentAndTheDrawnLine)
{
    CCanvas canvas;
    const char* text = "Level";
    const C2DPoint flat = canvas.surface->GetTextExtent(text); // no font: the default font
    ASSERT_GT(flat.x, flat.y);
    canvas.surface->SetFont(MakeFont(20));
    const C2DPoint line = canvas.surface->GetTextExtent(text);
    const struct
    {
        float escapement;
        int width, height; // -1: computed from the line below
    } cases[] = {
        {0, line.x, line.y},   {90, line.y, line.x},  {-90, line.y, line.x}, {180, line.x, line.y},
        {270, line.y, line.x}, {360, line.x, line.y}, {45, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.escapement);
        canvas.surface->SetFont(MakeFont(20, c.escapement));
        const C2DPoint extent = canvas.surface->GetTextExtent(text);
        const int diagonal = int((line.x + line.y) * std::sqrt(0.5) + 0.5);
        EXPECT_NEAR(c.width < 0 ? diagonal : c.width, extent.x, 1);
        EXPECT_NEAR(c.height < 0 ? diagonal : c.height, extent.y, 1);
    }

    // Turned by 90 degrees the line runs upwards inside the rectangle, from its bottom-left corner.
    CCanvas turned(80, 120);
    turned.surface->SetFont(MakeFont(20, 90));
    turned.surface->SetColor(CColor(255, 255, 255));
    turned.surface->DrawTextInRect(text, C2DRectangle(10, 10, 40, 100), Format(0, 0));
    const std::vector<int> ink = InkBox(turned.bitmap);
    ASSERT_NE(-1, ink[0]);
    EXPECT_GT(ink[3] - ink[1], 2 * (ink[2] - ink[0])); // tall, not wide
    EXPECT_GE(ink[0], 10);
    EXPECT_LE(ink[2], 10 + line.y);
    EXPECT_LE(ink[3], 110);
    EXPECT_GE(ink[3], 110 - 4); // the line starts at the bottom
}

TEST(TextLineTest, NothingIsDrawnWithoutFontOrSingleLineFormat)
{
    CCanvas canvas;
    canvas.surface->SetTransparentBackground(false);
    canvas.surface->SetFillColor(CColor(0, 0, 255));
    canvas.surface->DrawText("Gain", C2DPoint(5, 5)); // no font: not even the background
    canvas.surface->DrawTextInRect("Gain", C2DRectangle(0, 0, 100, 40), Format(1, 1));
    EXPECT_EQ(-1, InkBox(canvas.bitmap)[0]);

    canvas.surface->SetFont(MakeFont(16));
    canvas.surface->DrawTextInRect("Gain", C2DRectangle(0, 0, 100, 40), Format(1, 1, false));
    EXPECT_EQ(-1, InkBox(canvas.bitmap)[0]);
    EXPECT_EQ(C2DPoint(0, 0), canvas.surface->GetTextExtent("Gain", Format(1, 1, false), 100));
    EXPECT_EQ(canvas.surface->GetTextExtent("Gain"), canvas.surface->GetTextExtent("Gain", Format(0, 0), 3));

    // With the background on, the text's box is filled first, then the glyphs drawn over it.
    canvas.surface->SetColor(CColor(255, 255, 255));
    canvas.surface->DrawText("Gain", C2DPoint(5, 5));
    const C2DPoint size = canvas.surface->GetTextExtent("Gain");
    EXPECT_EQ((std::vector<int>{5, 5, 5 + size.x - 1, 5 + size.y - 1}), InkBox(canvas.bitmap));
    EXPECT_EQ(0xFF0000FFu, Word(canvas.bitmap.GetPixels(), 160, 5, 5 + size.y - 1));
}

TEST(TextLineTest, HostileTextsDrawAndMeasureSafely)
{
    CCanvas canvas(64, 32);
    canvas.surface->SetFont(MakeFont(16));
    canvas.surface->SetColor(CColor(255, 255, 255));
    const std::string longText(1 << 20, 'W');
    const struct
    {
        const char* name;
        const char* text;
        bool measured; // a size above zero
    } cases[] = {
        {"null", nullptr, false},
        {"truncated sequence", "Gain \xc3", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"empty", "", false},
        {"controls only", "\t\n\r", false},
        {"long", longText.c_str(), true},
        {"accents", "R\xc3\xa9glage", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const C2DPoint extent = canvas.surface->GetTextExtent(c.text);
        EXPECT_EQ(c.measured, extent.x > 0);
        EXPECT_GE(extent.y, 0);
        canvas.surface->DrawText(c.text, C2DPoint(0, 0));
        canvas.surface->DrawTextInRect(c.text, C2DRectangle(0, 0, 64, 32), Format(2, 1));
        EXPECT_EQ(C2DPoint(0, 0), MeasureText(c.text, Format(0, 0, false), 0, nullptr, nullptr));
    }
    // The long line measures to the width of the part that is laid out, far beyond the bitmap.
    EXPECT_GT(canvas.surface->GetTextExtent(longText.c_str()).x, 1000000);
}

TEST(TextLineTest, MeasureTextUsesTheGivenFontOnATemporarySurface)
{
    const CFont small = MakeFont(12), large = MakeFont(24);
    const C2DPoint a = MeasureText("Pan", Format(0, 0), 0, &small, nullptr);
    const C2DPoint b = MeasureText("Pan", Format(0, 0), 0, &large, nullptr);
    EXPECT_GT(a.x, 0);
    EXPECT_NEAR(2 * a.x, b.x, 2);
    EXPECT_NEAR(2 * a.y, b.y, 2);

    // On a given surface the font stays set afterwards; the colour comes back.
    CCanvas canvas;
    canvas.surface->SetColor(CColor(1, 2, 3));
    EXPECT_EQ(b, MeasureText("Pan", Format(0, 0), 0, &large, canvas.surface.get()));
    EXPECT_EQ(b, canvas.surface->GetTextExtent("Pan"));
}

} // namespace TextLineTests
