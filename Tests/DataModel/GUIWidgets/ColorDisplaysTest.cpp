/*
 * Checks the colours and image sizes that the colour gradient, the colour scale and the surface
 * colour map produce. Gradients are queried directly, while the two widgets draw into a recording
 * surface that notes each stretched bitmap as text and keeps a pointer to it. Helpers turn the
 * recorded strip or image back into "r,g,b" strings, so expected values can be written as
 * literals. The black to white range used by the widget tests doubles as a position read-out: 0 is
 * black, 1 is white, 0.5 is 127. Extreme widths, rates and values are included to pin down the
 * limits on the sampled images.
 */
#include "Zelvo/DataModel/GUIWidgets/ColorGradient.h"
#include "Zelvo/DataModel/GUIWidgets/ColorScale.h"
#include "Zelvo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Zelvo/Graphics/PixelLayouts.h"

#include "DataModel/GUIWidgets/GraphTestSupport.h"
#include "DataModel/GUIWidgets/RecordingDrawSurface.h"
#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ColorDisplaysTests {

using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::Core::C2DPoint;
using Zelvo::DataModel::Objects::CParamInfo;
using Zelvo::Graphics::CColor;
using Zelvo::Graphics::CDIB32BGRIterator;
using GraphTest::CRecordingDrawSurface;

namespace {

// Leaves alpha out; DrawScale therefore checks the alpha byte on the raw pixel word.
std::string Text(const CColor& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

using Support::kNaN;
using Support::kInf;

} // namespace

// Hue, saturation and value are mixed separately, with hue counted from 0 to 6. Black to yellow at
// 0.5 gives hue 0.5, saturation 0.5 and value 0.5: the largest component is 127.5, the smallest
// half of that, 63.75, and the middle one 95.6. Components are cut, not rounded, hence
// "127,95,63".
TEST(ColorGradientTest, InterpolatesInHSV)
{
    const struct
    {
        CColor low, high;
        float x;
        const char* expected;
    } cases[] = {
        {CColor(0, 0, 0), CColor(255, 255, 255), 0.0f, "0,0,0"},
        {CColor(0, 0, 0), CColor(255, 255, 255), 0.5f, "127,127,127"},
        {CColor(0, 0, 0), CColor(255, 255, 255), 1.0f, "255,255,255"},
        {CColor(255, 0, 0), CColor(0, 0, 255), 0.5f, "0,255,0"},       // red to blue passes through green
        {CColor(0, 0, 255), CColor(255, 255, 0), 0.5f, "0,255,127"},   // hue 4 down to 1: 2.5, not 5.5
        {CColor(0, 0, 0), CColor(255, 255, 0), 0.5f, "127,95,63"},     // black's hue 0 takes part
        {CColor(200, 100, 50), CColor(0, 0, 0), 0.0f, "200,100,50"},   // round trip
        {CColor(0, 0, 0), CColor(200, 100, 50), 1.0f, "200,100,50"},
        {CColor(255, 255, 255), CColor(255, 0, 0), 0.5f, "255,127,127"}, // white has hue 0, not 0 / 0
        {CColor(128, 128, 128), CColor(64, 64, 64), 0.5f, "96,96,96"},
    };
    for (const auto& c : cases)
    {
        CColorGradient gradient;
        gradient.SetLowColor(c.low);
        gradient.SetHighColor(c.high);
        EXPECT_EQ(c.expected, Text(gradient.GetColor(c.x))) << Text(c.low) << " to " << Text(c.high) << " at " << c.x;
    }
    // No setter has been called here, so the default end colours must meet in mid grey.
    CColorGradient defaults;
    EXPECT_EQ("127,127,127", Text(defaults.GetColor(0.5f)));
}

// White and red share hue 0 and value 1, so just the saturation moves along this gradient.
// Not-a-number counts as the low end, along with the values below 0.
TEST(ColorGradientTest, EveryXGivesAColourHeldToTheEnds)
{
    CColorGradient gradient;
    gradient.SetLowColor(CColor(255, 255, 255));
    gradient.SetHighColor(CColor(255, 0, 0));
    const struct
    {
        float x;
        const char* expected;
    } cases[] = {{-1.0f, "255,255,255"}, {-kInf, "255,255,255"}, {kNaN, "255,255,255"},
                 {2.0f, "255,0,0"},      {kInf, "255,0,0"},       {1e30f, "255,0,0"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, Text(gradient.GetColor(c.x))) << c.x;
        // Starting at -1 makes a component that GetColorF leaves unwritten fail the range check.
        float rgb[3] = {-1, -1, -1};
        gradient.GetColorF(c.x, rgb);
        for (float component : rgb)
            EXPECT_TRUE(component >= 0.0f && component <= 1.0f) << c.x;
    }
    // Red is the full component at both ends and must stay at 1 for the 1001 steps between,
    // without rounding drift.
    for (int i = 0; i <= 1000; ++i)
    {
        float rgb[3];
        gradient.GetColorF(i / 1000.0f, rgb);
        EXPECT_FLOAT_EQ(1.0f, rgb[0]) << i;
    }
}

namespace {

// The colours of the strip the scale drew, and the recorded stretch.
struct CScaleDrawing
{
    // In strip order: left to right for a horizontal scale, top to bottom for a vertical one.
    std::vector<std::string> colours;
    // Empty when the scale drew no bitmap.
    std::string stretch;
};

// Draws the scale and reads its strip back, using the source rectangle in the recorded call to
// learn how many samples there are. Works for both orientations, because the strip is one pixel
// thick across its length.
CScaleDrawing DrawScale(CGUIColorScaleViewer& scale)
{
    CRecordingDrawSurface surface;
    surface.only = {"bitmapstretched"};
    scale.GetGraphics().Draw(surface, nullptr);
    CScaleDrawing drawing;
    if (surface.calls.empty())
        return drawing;
    drawing.stretch = surface.calls[0];
    int x, y, n, m;
    // The first four numbers are the source rectangle: n samples wide and m high. "0,0,5,1" is a
    // horizontal strip of 5 and "0,0,1,5" a vertical one.
    std::sscanf(surface.calls[0].c_str(), "bitmapstretched %d,%d,%d,%d", &x, &y, &n, &m);
    const Zelvo::Graphics::IBitmap& bitmap = *surface.bitmaps[0];
    for (int i = 0; i < std::max(n, m); ++i)
    {
        // n > 1 tells the direction, so the index runs along x for a horizontal strip and along y
        // for a vertical one.
        const std::uint32_t word = CDIB32BGRIterator::Read(bitmap.GetPixels(), bitmap.GetSize().x, n > 1 ? i : 0,
                                                           n > 1 ? 0 : i);
        EXPECT_EQ(0xFF000000u, word & 0xFF000000u) << "opaque";
        drawing.colours.push_back(Text(CDIB32BGRIterator::ToColor(word)));
    }
    return drawing;
}

} // namespace

// Five positions sample the gradient at 0, 0.25, 0.5, 0.75 and 1, and 0.25 * 255 = 63.75 is cut to
// 63. The bar's width changes the target rectangle but not the strip, even at 3 pixels, fewer than
// the samples.
TEST(ColorScaleTest, StepsFillOneSampleEachStretchedOverTheWholeBar)
{
    CParamInfo info;
    GraphTest::SetAxis(info, 0, 1, 0);
    CGUIColorScaleViewer scale(info);
    scale.GetConfig().SetPositionCount(5);
    for (int width : {3, 200, 1000})
    {
        scale.SetSize(C2DPoint(width, 10));
        const CScaleDrawing drawing = DrawScale(scale);
        EXPECT_EQ(std::vector<std::string>({"0,0,0", "63,63,63", "127,127,127", "191,191,191", "255,255,255"}),
                  drawing.colours);
        EXPECT_EQ("bitmapstretched 0,0,5,1 0,0," + std::to_string(width) + ",10", drawing.stretch);
    }

    // Orientation 1 is vertical and turns the 5 by 1 strip into 1 by 5.
    scale.GetColorScaleGraphics().SetOrientation(1);
    scale.SetSize(C2DPoint(10, 50));
    const CScaleDrawing vertical = DrawScale(scale);
    EXPECT_EQ("bitmapstretched 0,0,1,5 0,0,10,50", vertical.stretch);
    ASSERT_EQ(5u, vertical.colours.size());
    EXPECT_EQ("255,255,255", vertical.colours.front()) << "the high colour on top";
    EXPECT_EQ("0,0,0", vertical.colours.back());

    scale.GetConfig().SetReverse(true);
    EXPECT_EQ("0,0,0", DrawScale(scale).colours.front()) << "reversed: the low colour on top";
}

// With no position count set, the strip has one sample per pixel of the bar's length.
TEST(ColorScaleTest, ContinuousScaleSamplesEachPixelAndRepaintsOnEveryColour)
{
    CParamInfo info;
    GraphTest::SetAxis(info, 0, 1, 0);
    CGUIColorScaleViewer scale(info);
    scale.SetSize(C2DPoint(200, 8));
    CScaleDrawing drawing = DrawScale(scale);
    ASSERT_EQ(200u, drawing.colours.size());
    EXPECT_EQ("0,0,0", drawing.colours.front());
    EXPECT_EQ("255,255,255", drawing.colours.back());

    int redraws = 0;
    struct CCount
    {
        int& n;
        void On(const Zelvo::Core::C2DRectangle&) { ++n; }
    } count{redraws};
    // Declared after the scale and so destroyed before it; it must be removed from the event
    // before the test ends.
    Zelvo::Core::TArgCommand<CCount, const Zelvo::Core::C2DRectangle&> listener(&count, &CCount::On);
    scale.GetGraphics().GetRedrawEvent().AddListener(&listener);
    scale.GetColorScaleGraphics().SetLowColor(CColor(0, 0, 0));
    scale.GetColorScaleGraphics().SetLowColor(CColor(0, 0, 0));
    scale.GetConfig().SetZoom(2.0f);
    EXPECT_EQ(3, redraws) << "the same colour twice, then the configuration";
    scale.GetGraphics().GetRedrawEvent().RemoveListener(&listener);

    // A constant description gives the low colour; one pixel or a one-step scale draws nothing.
    info.SetMax(0.0f);
    EXPECT_EQ("0,0,0", DrawScale(scale).colours.back());
    scale.SetSize(C2DPoint(1, 8));
    EXPECT_TRUE(DrawScale(scale).stretch.empty());
    // The cap bounds the memory: one 32-bit word for each of a billion pixels would take 4 GB.
    scale.SetSize(C2DPoint(1000000000, 8));
    EXPECT_EQ(65536u, DrawScale(scale).colours.size()) << "capped";
}

namespace {

struct CMap
{
    // The map is built on the surface, so surface has to stay declared first: members are
    // constructed in declaration order and destroyed in reverse.
    explicit CMap(std::function<float(float, float)> f) : surface(std::move(f)), map(surface) {}

    // The sampled image as the recorded stretch and its bitmap.
    std::string Draw(const Zelvo::Graphics::IBitmap** bitmap = nullptr)
    {
        CRecordingDrawSurface recorder;
        map.GetGraphics().Draw(recorder, nullptr);
        // Callers read the bitmap after the recorder is gone, which relies on the recorder not
        // being its owner. The pointer is null when nothing was drawn.
        if (bitmap != nullptr)
            *bitmap = recorder.bitmaps.empty() ? nullptr : recorder.bitmaps[0];
        // Of returns the matching calls without the operation name, so expected strings hold just
        // the source and target rectangles.
        const std::vector<std::string> calls = recorder.Of("bitmapstretched");
        return calls.empty() ? "" : calls[0];
    }

    GraphTest::CSurface surface;
    CGUISurfaceColorMap map;
};

// Row 0 is the top of the image; the bitmap's width serves as the row length.
CColor Pixel(const Zelvo::Graphics::IBitmap& bitmap, int x, int y)
{
    return CDIB32BGRIterator::ToColor(CDIB32BGRIterator::Read(bitmap.GetPixels(), bitmap.GetSize().x, x, y));
}

} // namespace

// The first and last samples lie exactly on the ends of an axis, so column 99 of 100 is already x
// = 1 and fully white.
TEST(SurfaceColorMapTest, LeftToRightAndBottomToTop)
{
    CMap xMap([](float x, float) { return x; });
    xMap.map.SetSize(C2DPoint(100, 100));
    const Zelvo::Graphics::IBitmap* bitmap = nullptr;
    EXPECT_EQ("0,0,100,100 0,0,100,100", xMap.Draw(&bitmap));
    ASSERT_NE(nullptr, bitmap);
    for (int y = 0; y < 100; y += 33)
    {
        EXPECT_EQ("0,0,0", Text(Pixel(*bitmap, 0, y)));
        EXPECT_EQ("255,255,255", Text(Pixel(*bitmap, 99, y)));
    }

    CMap yMap([](float, float y) { return y; });
    yMap.map.SetSize(C2DPoint(50, 40));
    // Two samples per pixel turn 50 by 40 pixels into an image of 100 by 80, stretched back onto
    // the widget.
    yMap.map.GetDrawer().SetSampleRate(2.0f);
    EXPECT_EQ("0,0,100,80 0,0,50,40", yMap.Draw(&bitmap));
    EXPECT_EQ("255,255,255", Text(Pixel(*bitmap, 7, 0))) << "the top row is y = 1";
    EXPECT_EQ("0,0,0", Text(Pixel(*bitmap, 7, 79)));

    // Runs from -5 at the bottom row to 5 at the top, far past both end colours.
    yMap.surface.SetValue(GraphTest::CBinaryFunction([](float, float y) { return 10.0f * y - 5.0f; }));
    yMap.Draw(&bitmap);
    EXPECT_EQ("255,255,255", Text(Pixel(*bitmap, 3, 0))) << "beyond the z range: the end colours";
    EXPECT_EQ("0,0,0", Text(Pixel(*bitmap, 3, 79)));

    // A position count replaces the pixel-based sample count on its own axis: 4 columns, while the
    // rows stay at 40 * 2 = 80.
    yMap.map.GetSurfaceViewer().GetXConfig().SetPositionCount(4);
    EXPECT_EQ("0,0,4,80 0,0,50,40", yMap.Draw());
}

TEST(SurfaceColorMapTest, ExtraPixelsAndHostileRates)
{
    CMap map([](float x, float y) { return x * y; });
    map.map.SetSize(C2DPoint(300, 200));
    map.map.GetSurfaceViewer().GetXConfig().SetZoom(2.0f);
    // Extra pixels are size * (zoom - 1): 300 * (2 - 1) = 300 across, and 0 down, where the zoom
    // is still 1.
    EXPECT_FLOAT_EQ(300.0f, map.map.GetDrawer().GetXExtraPixels());
    EXPECT_FLOAT_EQ(0.0f, map.map.GetDrawer().GetYExtraPixels());

    // A huge finite rate is held to 4 samples per pixel, 300 * 4 by 200 * 4, whereas an infinite
    // one draws nothing, just like zero, negative and not-a-number rates. An empty string means no
    // bitmap was drawn.
    const struct
    {
        float rate;
        const char* expected;
    } cases[] = {
        {1e9f, "0,0,1200,800 0,0,300,200"}, {kInf, ""}, {kNaN, ""}, {0.0f, ""}, {-2.0f, ""}, {0.5f, "0,0,150,100 0,0,300,200"},
    };
    for (const auto& c : cases)
    {
        map.map.GetDrawer().SetSampleRate(c.rate);
        EXPECT_EQ(c.expected, map.Draw()) << c.rate;
    }
    map.map.GetDrawer().SetSampleRate(1.0f);
    map.map.SetSize(C2DPoint(100000, 100000));
    EXPECT_EQ("0,0,2048,2048 0,0,100000,100000", map.Draw()) << "capped per axis";
    map.surface.SetValue(GraphTest::CBinaryFunction([](float, float) { return kNaN; }));
    map.map.SetSize(C2DPoint(20, 20));
    const Zelvo::Graphics::IBitmap* bitmap = nullptr;
    map.Draw(&bitmap);
    EXPECT_EQ("0,0,0", Text(Pixel(*bitmap, 10, 10))) << "a value that is not a number shows the low colour";
}

} // namespace ColorDisplaysTests
