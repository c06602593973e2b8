/*
 * Checks how a text drawer follows a text value that it does not own: it measures the text to size
 * itself, reports redraws and size changes to a listener, and paints a background with the text
 * over it. Expected sizes come from measuring the same text with the same format and font, never
 * from fixed numbers, so the tests do not depend on the metrics of the installed fonts. Painting
 * is checked by counting pixels in a bitmap for the same reason. The value is declared before the
 * drawer in each test, so it outlives the drawer that points to it.
 */
#include "Zelvo/Core/Value.h"
#include "Zelvo/Graphics/BitmapSurface.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/TextDrawer.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace TextDrawerTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using Zelvo::Core::TValue;
using GraphicsTest::CDrawableListener;
using GraphicsTest::Word;

namespace {

// Must equal the format of a new drawer, which the first test checks; otherwise Measured would not
// predict the drawer's size.
CTextFormat SingleLine()
{
    CTextFormat format;
    format.SingleLine = 1;
    format.HAlign = CTextFormat::eCentre;
    format.VAlign = CTextFormat::eCentre;
    return format;
}

C2DPoint Measured(const char* text, const IFont& font)
{
    // Measures with no surface at hand.
    return MeasureText(text, SingleLine(), 0, &font, nullptr);
}

} // namespace

TEST(TextDrawerTest, ANewDrawerIsBlackOnOpaqueBlackAndSizedToItsText)
{
    TValue<const char*> text("-12.5 dB");
    CTextDrawer drawer(&text);
    EXPECT_EQ(CColor(0, 0, 0), drawer.GetColor());
    EXPECT_FALSE(drawer.IsTransparent());
    ASSERT_NE(nullptr, drawer.GetFont());
    EXPECT_STREQ(GetDefaultFont().GetFace(), drawer.GetFont()->GetFace());
    // Same face but another address: the drawer holds its own copy of the default font.
    EXPECT_NE(&GetDefaultFont(), drawer.GetFont());
    const CTextFormat format = drawer.GetTextFormat();
    EXPECT_EQ(1u, format.SingleLine);
    EXPECT_EQ(0u, format.WordBreak);
    EXPECT_EQ(CTextFormat::eCentre, format.HAlign);
    EXPECT_EQ(CTextFormat::eCentre, format.VAlign);
    EXPECT_EQ(Measured("-12.5 dB", GetDefaultFont()), drawer.GetSize());
    // The point is far outside the area, yet it hits: the test does not depend on the size.
    EXPECT_TRUE(drawer.HitTest(C2DPoint(-100, 1000)));

    // Drawn: the whole area in the background colour (black, opaque), the text over it.
    drawer.SetColor(CColor(255, 255, 255));
    CDIBBitmap bitmap(drawer.GetSize(), 32);
    // The temporary surface lives until the end of this statement, so it is gone before the pixels
    // are read.
    drawer.Draw(*std::unique_ptr<IDrawSurface>(bitmap.CreateDrawSurface()), nullptr);
    EXPECT_EQ(0xFF000000u, Word(bitmap.GetPixels(), drawer.GetSize().x, 0, 0));
    int white = 0;
    for (int y = 0; y < drawer.GetSize().y; ++y)
        for (int x = 0; x < drawer.GetSize().x; ++x)
            white += Word(bitmap.GetPixels(), drawer.GetSize().x, x, y) == 0xFFFFFFFFu;
    // Only pure white counts, which leaves out smoothed glyph edges; the low limit allows for
    // different glyph shapes.
    EXPECT_GT(white, 10);
}

TEST(TextDrawerTest, TextChangesRepaintAndResizeInTheAutoSizedDirections)
{
    TValue<const char*> text("Low");
    CTextDrawer drawer(&text);
    // Attached after construction, so the first measurement is not among the counted events.
    CDrawableListener listener(drawer);
    const C2DPoint low = drawer.GetSize();

    // The drawer reacts within this call: when it returns, the size is new and the events have
    // been sent.
    text.SetValue("Low shelf frequency");
    const C2DPoint longer = Measured("Low shelf frequency", *drawer.GetFont());
    EXPECT_EQ(longer, drawer.GetSize());
    EXPECT_EQ(1, listener.redrawEvents);
    EXPECT_EQ((std::vector<int>{0, 0, low.x, low.y}), listener.last); // the area before the resize
    EXPECT_EQ(1, listener.sizeEvents);

    // Width fixed, height following: a taller font changes only the height.
    drawer.SetAutoSize(false, true);
    CFont tall;
    tall.SetFace("DejaVu Sans");
    tall.SetHeight(40);
    // The drawer copies the font, so the local one may change or go away afterwards.
    drawer.SetFont(tall);
    EXPECT_EQ(longer.x, drawer.GetSize().x);
    EXPECT_EQ(Measured("Low shelf frequency", tall).y, drawer.GetSize().y);
    EXPECT_EQ(40, drawer.GetFont()->GetHeight());
    EXPECT_NE(&tall, drawer.GetFont());

    // The same format again still repaints and measures again.
    const int redraws = listener.redrawEvents;
    // With one argument both directions are switched. The redraw count was taken before this call,
    // so neither it nor SetSize may add a redraw event.
    drawer.SetAutoSize(false);
    drawer.SetSize(C2DPoint(5, 5));
    drawer.SetTextFormat(drawer.GetTextFormat());
    EXPECT_EQ(redraws + 1, listener.redrawEvents);
    EXPECT_EQ(C2DPoint(5, 5), drawer.GetSize()); // no auto size: nothing measured
    // Switching auto size back on measures at once, without waiting for a change of text or font.
    drawer.SetAutoSize(true);
    EXPECT_EQ(Measured("Low shelf frequency", tall), drawer.GetSize());

    // A multi-line format measures nothing: the auto-sized drawer shrinks to nothing.
    CTextFormat multiLine = drawer.GetTextFormat();
    // Auto size must still be on here, or the drawer would keep its last size.
    multiLine.SingleLine = 0;
    drawer.SetTextFormat(multiLine);
    EXPECT_EQ(C2DPoint(0, 0), drawer.GetSize());
}

TEST(TextDrawerTest, SettersRepaintOnlyOnChange)
{
    TValue<const char*> text("Solo");
    CTextDrawer drawer(&text);
    CDrawableListener listener(drawer);
    // These four calls repeat the values a new drawer already has. Unlike SetTextFormat, they
    // compare first and stay silent when nothing changes.
    drawer.SetColor(CColor(0, 0, 0));
    drawer.SetBackgroundColor(CColor(0, 0, 0));
    drawer.SetTransparent(false);
    drawer.SetAutoSize(true, true);
    EXPECT_EQ(0, listener.redrawEvents);
    EXPECT_EQ(0, listener.sizeEvents);
    drawer.SetColor(CColor(1, 2, 3));
    drawer.SetBackgroundColor(CColor(4, 5, 6));
    drawer.SetTransparent(true);
    // One redraw for each of the three changes.
    EXPECT_EQ(3, listener.redrawEvents);
    EXPECT_EQ(CColor(1, 2, 3), drawer.GetColor());
    EXPECT_TRUE(drawer.IsTransparent());
}

TEST(TextDrawerTest, ATransparentDrawerPaintsOnlyTheGlyphs)
{
    TValue<const char*> text("Mute");
    CTextDrawer drawer(&text);
    drawer.SetTransparent(true);
    drawer.SetColor(CColor(255, 0, 0));
    // Green cannot come from the red glyphs at any coverage, so a trace of it would have to be the
    // background.
    drawer.SetBackgroundColor(CColor(0, 255, 0));
    const C2DPoint size = drawer.GetSize();
    CDIBBitmap bitmap(size, 32);
    drawer.Draw(*std::unique_ptr<IDrawSurface>(bitmap.CreateDrawSurface()), nullptr);
    int glyphPixels = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            const std::uint32_t word = Word(bitmap.GetPixels(), size.x, x, y);
            EXPECT_EQ(0u, word & 0x0000FF00u) << x << ", " << y; // no green background anywhere
            // The bitmap starts as all zero words, so partly covered edge pixels count here too.
            glyphPixels += word != 0;
        }
    EXPECT_GT(glyphPixels, 10);
    // An opaque background, even a black one, would have set the alpha of this corner.
    EXPECT_EQ(0u, Word(bitmap.GetPixels(), size.x, 0, 0));
}

TEST(TextDrawerTest, ANullTextValueDrawsAndMeasuresNothing)
{
    // Two ways to have no text: no value object at all, and a value that holds a null pointer.
    CTextDrawer drawer(nullptr);
    EXPECT_EQ(C2DPoint(0, 0), drawer.GetSize());
    TValue<const char*> empty;
    CTextDrawer nullText(&empty);
    EXPECT_EQ(C2DPoint(0, 0), nullText.GetSize());
    CDIBBitmap bitmap(C2DPoint(4, 4), 32);
    nullText.SetSize(C2DPoint(4, 4));
    // Turning auto size off does not measure again, so the 4 x 4 size set just before remains and
    // the fill reaches the last pixel, (3, 3).
    nullText.SetAutoSize(false);
    nullText.Draw(*std::unique_ptr<IDrawSurface>(bitmap.CreateDrawSurface()), nullptr);
    EXPECT_EQ(0xFF000000u, Word(bitmap.GetPixels(), 4, 3, 3)); // the background only
}

} // namespace TextDrawerTests
