/*
 * Checks a slider that turns pointer positions along a bar into a parameter's value, by jumping,
 * dragging and resetting, and that picks its images by widget state. Build supplies the images,
 * sizes the slider to them and clears the gesture counters, after which a host delivers the mouse
 * events. The expected values rest on the pixel range, the bar's length less its two margins.
 */
#include "Zelvo/DataModel/GUIWidgets/LinearParamSlider.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include <gtest/gtest.h>

namespace LinearParamSliderTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using GraphicsTest::MakeSharedImage;
using Zelvo::Graphics::ISharedImage;

// A continuous slider over 0..1 (default 0.3) whose bar images are length x 10 (or 10 x length),
// with a 10 x 10 thumb or none.
class Slider : public ::testing::Test
{
protected:
    // The default differs from the start value 0, so a reset cannot be mistaken for an untouched
    // parameter.
    Slider() : param(0.0f, 1.0f, 0.0f), slider(param) { param.GetParamInfo().SetDefault(0.3f); }

    void Build(bool horizontal, int length, int margin, bool withThumb)
    {
        bar.reset(horizontal ? MakeSharedImage(length, 10, 0xFF808080u) : MakeSharedImage(10, length, 0xFF808080u));
        thumb.reset(MakeSharedImage(10, 10, 0xFFFFFFFFu));
        slider.SetHorizontal(horizontal);
        auto& graphics = slider.GetSliderGraphics();
        graphics.GetBarDrawer().SetStartMargin(margin);
        graphics.GetBarDrawer().SetEndMargin(margin);
        for (int slot = 0; slot < 4; ++slot)
        {
            graphics.GetBarDrawer().GetEmptyImages().SetImage(slot, bar.get(), nullptr);
            graphics.GetBarDrawer().GetFullImages().SetImage(slot, bar.get(), nullptr);
            // The image is made in either case; without this step the thumb drawer has none to
            // show.
            if (withThumb)
                graphics.GetThumbDrawer().GetCatalog().SetImage(slot, thumb.get(), nullptr);
        }
        // Both drawers are fitted once their images are in, and the slider's preferred size is
        // read only after that.
        graphics.GetBarDrawer().FitToImages();
        graphics.GetThumbDrawer().FitToImages();
        slider.SetSize(graphics.GetPreferredSize());
        param.beginCalls = param.endCalls = 0;
    }

    CTestParam param;
    CSkinLinearParamSlider slider;
    std::unique_ptr<ISharedImage> bar;
    std::unique_ptr<ISharedImage> thumb;
};

TEST_F(Slider, APressBesideTheThumbJumpsThereAndDrags)
{
    EXPECT_FLOAT_EQ(60.0f, slider.GetPixelRange()); // until the bar is sized
    Build(true, 200, 10, true);
    // 200 - 10 - 10.
    EXPECT_FLOAT_EQ(180.0f, slider.GetPixelRange());
    CHosted hosted(slider);
    hosted.tree.mouse.OnLeftButtonDown(Press(100, 5));
    // (100 - 10) / 180 = 0.5; the start margin is taken off the pointer's position first.
    EXPECT_FLOAT_EQ(0.5f, param.GetValue());
    EXPECT_TRUE(slider.GetState().IsPushed());
    hosted.tree.mouse.OnMouseDrag(Press(190, 5));
    EXPECT_FLOAT_EQ(1.0f, param.GetValue());
    hosted.tree.mouse.OnLeftButtonUp(Release(190, 5));
    // The jump and the drag after it form a single gesture.
    EXPECT_EQ(1, param.beginCalls);
    EXPECT_TRUE(GesturesClosed(param));

    // On the thumb (now at the end): grabbed where it is.
    const C2DPoint thumb = slider.GetSliderGraphics().GetThumbOffset();
    // Pressing 2 px inside the thumb causes no jump, so only the movement counts: 18 / 180 = 0.1
    // down from 1.
    hosted.Drag(thumb.x + 2, 5, thumb.x + 2 - 18, 5);
    EXPECT_NEAR(0.9f, param.GetValue(), 1e-6);

    // Option beside the thumb: only the reset.
    hosted.Click(20, 5, kOption);
    // A jump to x = 20 would have left (20 - 10) / 180, about 0.056, instead.
    EXPECT_FLOAT_EQ(0.3f, param.GetValue());
    EXPECT_TRUE(GesturesClosed(param));
}

TEST_F(Slider, AVerticalBarCountsFromTheBottom)
{
    Build(false, 100, 0, false);
    EXPECT_FLOAT_EQ(100.0f, slider.GetPixelRange());
    CHosted hosted(slider);
    hosted.Click(5, 25);
    // (100 - 25) / 100, measured from the lower end.
    EXPECT_FLOAT_EQ(0.75f, param.GetValue());
    EXPECT_TRUE(GesturesClosed(param));
}

TEST_F(Slider, TheBarLengthOverridesTheSkinsPixelRangeAtEveryResize)
{
    Build(true, 200, 10, true);
    slider.SetPixelRange(500); // the skin's "pixel_range"
    EXPECT_FLOAT_EQ(500.0f, slider.GetPixelRange());
    slider.SetSize(C2DPoint(slider.GetSize().x + 50, 10));
    // The bar grows with the slider to 250, less the margins of 10 each; the 500 set before is
    // gone.
    EXPECT_FLOAT_EQ(230.0f, slider.GetPixelRange()); // kept as it is
}

TEST_F(Slider, ShowsTheImageOfTheWidgetStateAndNoPushedImage)
{
    Build(true, 200, 10, true);
    auto& thumbDrawer = slider.GetSliderGraphics().GetThumbDrawer();
    CHosted hosted(slider);
    // The indices seen here are 1 at rest, 3 under the pointer and 0 when disabled; a push leaves
    // 3 in place.
    EXPECT_EQ(1, thumbDrawer.GetImageIndex());
    hosted.tree.mouse.OnMouseEnter(Release(100, 5));
    EXPECT_EQ(3, thumbDrawer.GetImageIndex());
    hosted.tree.mouse.OnLeftButtonDown(Press(100, 5));
    EXPECT_EQ(3, thumbDrawer.GetImageIndex());
    hosted.tree.mouse.OnLeftButtonUp(Release(100, 5));
    slider.SetEnabled(false);
    EXPECT_EQ(0, thumbDrawer.GetImageIndex());
}

} // namespace

} // namespace LinearParamSliderTests
