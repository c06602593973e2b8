/*
 * Checks that moving the mouse over a two-axis pad writes a pair of parameters, x growing to the
 * right and y growing upwards. Hover sends its moves through the widget tree that hosts the pad.
 * The second test resizes the graphics and calls the mouse handler directly, which lets it try
 * positions outside the area and degenerate sizes.
 */
#include "Zelvo/DataModel/GUIWidgets/MouseCoordinates.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include <gtest/gtest.h>

namespace MouseCoordinatesTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;

class XYPad : public ::testing::Test
{
protected:
    // 101 by 51 pixels give 100 and 50 steps, so the pixel (50, 25) maps to exactly 0.5 on both
    // axes.
    XYPad() : x(0.0f, 1.0f, 0.25f), y(0.0f, 1.0f, 0.25f), pad(x, y), hosted(pad) { pad.SetSize(C2DPoint(101, 51)); }

    // The host's first move over the pad only enters it.
    void Hover(int px, int py)
    {
        hosted.tree.mouse.OnMouseMove(Release(px, py));
        hosted.tree.mouse.OnMouseMove(Release(px, py));
    }

    CTestParam x;
    CTestParam y;
    CGUIParamMouseCoordinates pad;
    CHosted hosted;
};

TEST_F(XYPad, HoverWritesBothPositionsWithoutAGesture)
{
    const struct
    {
        int px, py;
        float x, y;
    } cases[] = {{0, 0, 0.0f, 1.0f}, {100, 50, 1.0f, 0.0f}, {50, 25, 0.5f, 0.5f}};
    for (const auto& c : cases)
    {
        Hover(c.px, c.py);
        EXPECT_FLOAT_EQ(c.x, x.GetValue()) << c.px << ", " << c.py;
        EXPECT_FLOAT_EQ(c.y, y.GetValue()) << c.px << ", " << c.py;
    }
    // Drags and clicks change nothing.
    hosted.Drag(10, 10, 90, 40);
    EXPECT_FLOAT_EQ(0.5f, x.GetValue());
    EXPECT_FLOAT_EQ(0.5f, y.GetValue());
    EXPECT_EQ(0, x.beginCalls + x.endCalls + y.beginCalls + y.endCalls);
}

TEST_F(XYPad, WritesOnlyTheAxesThatHaveRoom)
{
    // Outside the area nothing is written.
    const int setCalls = x.setCalls + y.setCalls;
    pad.GetGraphics().SetSize(C2DPoint(101, 51));
    Zelvo::GUI::IMouseTarget& control = pad.GetMouseHandler();
    // The area is half open: at a width of 101 the last column is 100, so 101 is already outside.
    for (const C2DPoint& outside : {C2DPoint(101, 10), C2DPoint(10, 51), C2DPoint(-1, 10)})
        control.OnMouseMove(Release(outside.x, outside.y));
    EXPECT_EQ(setCalls, x.setCalls + y.setCalls);

    // An axis one pixel long has no distance to spread its range over, so it is left alone while
    // the other is still written.
    const struct
    {
        int width, height;
        bool writesX, writesY;
    } cases[] = {{1, 51, false, true}, {101, 1, true, false}, {0, 0, false, false}};
    for (const auto& c : cases)
    {
        // 0.25 is neither end of the range, so a write from (0, 0), which gives x 0 and y 1, shows
        // as a change.
        x.SetValue(0.25f);
        y.SetValue(0.25f);
        pad.GetGraphics().SetSize(C2DPoint(c.width, c.height));
        control.OnMouseMove(Release(0, 0));
        EXPECT_EQ(c.writesX, x.GetValue() != 0.25f) << c.width << " x " << c.height;
        EXPECT_EQ(c.writesY, y.GetValue() != 0.25f) << c.width << " x " << c.height;
    }

    // A disabled control leaves its parameter alone.
    pad.GetGraphics().SetSize(C2DPoint(101, 51));
    pad.GetXControl().SetEnabled(false);
    x.SetValue(0.25f);
    control.OnMouseMove(Release(100, 0));
    EXPECT_FLOAT_EQ(0.25f, x.GetValue());
    EXPECT_FLOAT_EQ(1.0f, y.GetValue());
}

} // namespace

} // namespace MouseCoordinatesTests
