/*
 * Checks a selector on which a dragged band sets zoom and offset for two axes, while the pointer's
 * position is published to x and y. Mouse events enter through the fake host; the release of the
 * button turns the band into parameter values. The band covers both end pixels, so its width is
 * the distance plus one, while positions are divided by the size minus one. The y axis runs
 * upwards, with 1 at the top row.
 */
#include "Zelvo/DataModel/GUIWidgets/XYZoomSelector.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace XYZoomSelectorTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;

// Zooms 1 to 16 and offsets 0 to 1 (defaults 1 and 0) on a 200 x 100 selector.
class ZoomSelector : public ::testing::Test
{
protected:
    ZoomSelector()
        : x(0.0f, 1.0f, 0.0f), y(0.0f, 1.0f, 0.0f), xZoom(1.0f, 16.0f, 1.0f), xOffset(0.0f, 1.0f, 0.0f),
          yZoom(1.0f, 16.0f, 1.0f), yOffset(0.0f, 1.0f, 0.0f), selector(x, y, xZoom, xOffset, yZoom, yOffset),
          hosted(selector)
    {
        for (CTestParam* zoom : {&xZoom, &yZoom})
            zoom->GetParamInfo().SetDefault(1.0f);
        selector.SetSize(C2DPoint(200, 100));
        // Clears the counts after the set-up, so a test sees only its own writes.
        for (CTestParam* p : {&xZoom, &yZoom, &xOffset, &yOffset})
            p->setCalls = 0;
    }
    // Leaves out x and y, which follow the pointer without gestures.
    void ExpectGesturesClosed()
    {
        for (CTestParam* p : {&xZoom, &yZoom, &xOffset, &yOffset})
            EXPECT_TRUE(GesturesClosed(*p));
    }

    // The parameters must stay declared before the selector, and the selector before the host,
    // because each is built from the ones above it.
    CTestParam x, y, xZoom, xOffset, yZoom, yOffset;
    CGUIXYZoomSelector selector;
    CHosted hosted;
};

TEST_F(ZoomSelector, ASelectionZoomsOntoItsCentre)
{
    // Columns 0 to 99 are 100 of 200 pixels, hence zoom 2; the band's full height gives y zoom 1.
    // The centre is 50 / 199, and the offset (zoom * centre - 0.5) / (zoom - 1) comes to about
    // 0.0025.
    hosted.Drag(0, 0, 99, 99);
    EXPECT_FLOAT_EQ(2.0f, xZoom.GetValue());
    EXPECT_NEAR((2.0 * 50.0 / 199.0 - 0.5) / 1.0, xOffset.GetValue(), 1e-6);
    EXPECT_FLOAT_EQ(1.0f, yZoom.GetValue());
    EXPECT_EQ(0, yOffset.setCalls); // a zoom of 1 has no offset
    EXPECT_EQ(1, xZoom.beginCalls);
    ExpectGesturesClosed();
    // The band is hidden again.
    EXPECT_EQ(C2DPoint(0, 0), C2DPoint(selector.GetSelectorGraphics().GetSelection().width,
                                       selector.GetSelectorGraphics().GetSelection().height));

    // The right half asks for an offset just above 1, which the parameter's range limits.
    xZoom.SetValue(1.0f);
    // The centre is now 150 / 199, so the formula gives about 1.0075 before the limit.
    hosted.Drag(100, 0, 199, 99);
    EXPECT_FLOAT_EQ(2.0f, xZoom.GetValue());
    EXPECT_FLOAT_EQ(1.0f, xOffset.GetValue());

    // In a view zoomed to the zoom parameter's maximum the zoom stays, and the offset is computed
    // with the zoom kept.
    selector.GetXControl().SetZoom(16.0f);
    selector.GetXControl().SetOffset(0.5f);
    xZoom.SetValue(16.0f);
    hosted.Drag(0, 0, 99, 99);
    EXPECT_FLOAT_EQ(16.0f, xZoom.GetValue());
    // The view begins at 0.5 * 15 = 7.5 view widths. Adding the centre 50 / 199 and taking off
    // half a view leaves 7 + 50 / 199, which is divided by zoom - 1 = 15.
    EXPECT_NEAR((7.0 + 50.0 / 199.0) / 15.0, xOffset.GetValue(), 1e-6);
    ExpectGesturesClosed();
}

TEST_F(ZoomSelector, AReleaseBeyondTheEdgeIsClampedToTheWholeRange)
{
    // Unclamped, the band would be 301 pixels wide and the zoom would not come out as 2.
    hosted.Drag(100, 0, 400, 99); // as if released on the last column
    EXPECT_FLOAT_EQ(2.0f, xZoom.GetValue());
    EXPECT_FLOAT_EQ(1.0f, xOffset.GetValue());
}

TEST_F(ZoomSelector, ResetsFromOptionClickAndOnRightRelease)
{
    for (CTestParam* p : {&xZoom, &yZoom})
        p->SetValue(4.0f);
    for (CTestParam* p : {&xOffset, &yOffset})
        p->SetValue(0.5f);
    // Unlike the scratch pad, the selector resets on the release of the right button, not on the
    // press.
    hosted.tree.mouse.OnRightButtonDown(RightPress(5, 5));
    EXPECT_FLOAT_EQ(4.0f, xZoom.GetValue()); // not yet
    EXPECT_FALSE(xZoom.IsCaptured()) << "the parameter hears of the gesture with the change";
    hosted.tree.mouse.OnRightButtonUp(Release(5, 5));
    EXPECT_FLOAT_EQ(1.0f, xZoom.GetValue());
    EXPECT_FLOAT_EQ(0.0f, yOffset.GetValue());
    EXPECT_EQ(1, xZoom.beginCalls);

    xZoom.SetValue(4.0f);
    hosted.Click(5, 5, kOption);
    EXPECT_FLOAT_EQ(1.0f, xZoom.GetValue());
    EXPECT_EQ(2, xZoom.beginCalls);
    // The one begin is from the right-button reset; only xZoom was moved away from its default
    // since then.
    EXPECT_EQ(1, yZoom.beginCalls) << "at its default already: no gesture";
    EXPECT_EQ(C2DPoint(0, 0), C2DPoint(selector.GetSelectorGraphics().GetSelection().width,
                                       selector.GetSelectorGraphics().GetSelection().height));
    ExpectGesturesClosed();
}

TEST_F(ZoomSelector, AOnePixelAxisGetsNoOffset)
{
    // With a width of 1 the divisor, size minus one, is 0, so no position can be computed along x.
    selector.SetSize(C2DPoint(1, 100));
    // A zoom of 2 makes sure that the missing offset comes from the width and not from a zoom of
    // 1.
    xZoom.SetValue(2.0f);
    selector.GetXControl().SetZoom(2.0f);
    xOffset.setCalls = 0;
    hosted.Drag(0, 0, 0, 49);
    EXPECT_EQ(0, xOffset.setCalls);
    EXPECT_FLOAT_EQ(2.0f, yZoom.GetValue()); // the other axis still zooms
    // Rows 0 to 49 have their centre at 25 / 99 from the top, which is turned round because y runs
    // upwards.
    EXPECT_NEAR(2.0 * (1.0 - 25.0 / 99.0) - 0.5, yOffset.GetValue(), 1e-6);
    ExpectGesturesClosed();
}

TEST_F(ZoomSelector, HoverAndDragPublishThePointer)
{
    hosted.tree.mouse.OnMouseMove(Release(199, 0)); // enters
    hosted.tree.mouse.OnMouseMove(Release(199, 0));
    EXPECT_FLOAT_EQ(1.0f, x.GetValue());
    EXPECT_FLOAT_EQ(1.0f, y.GetValue());
    hosted.tree.mouse.OnLeftButtonDown(Press(0, 0));
    hosted.tree.mouse.OnMouseDrag(Press(0, 99));
    EXPECT_FLOAT_EQ(0.0f, x.GetValue());
    EXPECT_FLOAT_EQ(0.0f, y.GetValue());
    hosted.tree.mouse.OnLeftButtonUp(Release(0, 99));
    EXPECT_EQ(0, x.beginCalls);
}

TEST_F(ZoomSelector, TheBandRedrawsOldAndNewAndDrawsItsOutline)
{
    auto& graphics = selector.GetSelectorGraphics();
    GraphicsTest::CDrawableListener listener(graphics);
    graphics.SetSelection(Zelvo::Core::C2DRectangle(10, 20, 30, 5));
    // One event for the old area and one for the new; the listener's last rectangle is the new
    // one.
    EXPECT_EQ(2, listener.redrawEvents);
    EXPECT_EQ((std::vector<int>{10, 20, 30, 5}), listener.last);
    graphics.SetSelection(Zelvo::Core::C2DRectangle(10, 20, 30, 5));
    EXPECT_EQ(2, listener.redrawEvents); // the same selection again

    graphics.GetRectangle().SetColor(Zelvo::Graphics::CColor(255, 0, 0));
    Zelvo::Graphics::CDIBBitmap bitmap(C2DPoint(200, 100), 32);
    {
        // The inner scope ends the draw surface before the pixels are read.
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
        graphics.Draw(*surface, nullptr);
    }
    const auto* pixels = static_cast<const unsigned char*>(bitmap.GetPixels());
    // The far corners are inclusive: 10 + 30 - 1 = 39 and 20 + 5 - 1 = 24. Column 40 below must
    // therefore stay untouched.
    for (const C2DPoint& corner : {C2DPoint(10, 20), C2DPoint(39, 20), C2DPoint(39, 24), C2DPoint(10, 24)})
        EXPECT_EQ(0xFFFF0000u, GraphicsTest::Word(pixels, 200, corner.x, corner.y)) << corner.x << ", " << corner.y;
    EXPECT_EQ(0u, GraphicsTest::Word(pixels, 200, 20, 22)); // inside the outline
    EXPECT_EQ(0u, GraphicsTest::Word(pixels, 200, 40, 20));
    GraphicsTest::SaveBitmapAsPNG(bitmap, "XYZoomSelectorBand.png");

    // A band without width draws nothing.
    Zelvo::Graphics::CDIBBitmap empty(C2DPoint(50, 50), 32);
    // The height of 5 is kept, so one empty dimension has to be enough to suppress the outline.
    graphics.SetSelection(Zelvo::Core::C2DRectangle(10, 10, 0, 5));
    {
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(empty.CreateDrawSurface());
        graphics.Draw(*surface, nullptr);
    }
    EXPECT_EQ(0u, GraphicsTest::Word(static_cast<const unsigned char*>(empty.GetPixels()), 50, 10, 10));
}

} // namespace

} // namespace XYZoomSelectorTests
