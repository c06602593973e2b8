/*
 * Covers two display-only widgets: a linear meter that moves a thumb along a bar, and one that
 * shows a frame of a film strip. The tests set the parameter and read back offsets, sizes, frame
 * and image indices. For the linear meter, Build must come first, since the layout follows from
 * the bar, the margins and the thumb's size. Image slot 0 is shown while disabled and slot 1 while
 * enabled.
 */
#include "Zelvo/DataModel/GUIWidgets/Meters.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include <gtest/gtest.h>

namespace MetersTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using GraphicsTest::MakeSharedImage;
using Zelvo::Graphics::ISharedImage;

// A linear meter whose bar images are 100 x 10 (horizontal) or 10 x 100 (vertical), with a
// thumb of the given size.
class LinearMeter : public ::testing::Test
{
protected:
    LinearMeter() : param(0.0f, 1.0f, 0.0f), meter(param) {}

    void Build(bool horizontal, int startMargin, int endMargin, C2DPoint thumbSize)
    {
        bar.reset(horizontal ? MakeSharedImage(100, 10, 0xFF808080u) : MakeSharedImage(10, 100, 0xFF808080u));
        thumb.reset(MakeSharedImage(thumbSize.x, thumbSize.y, 0xFFFFFFFFu));
        auto& graphics = meter.GetMeterGraphics();
        graphics.GetBarDrawer().SetHorizontal(horizontal);
        graphics.GetBarDrawer().SetStartMargin(startMargin);
        graphics.GetBarDrawer().SetEndMargin(endMargin);
        for (int slot = 0; slot < 2; ++slot)
        {
            graphics.GetBarDrawer().GetEmptyImages().SetImage(slot, bar.get(), nullptr);
            graphics.GetBarDrawer().GetFullImages().SetImage(slot, bar.get(), nullptr);
            graphics.GetThumbDrawer().GetCatalog().SetImage(slot, thumb.get(), nullptr);
        }
        // Fitting comes after the images are set, because the sizes are taken from them.
        graphics.GetBarDrawer().FitToImages();
        graphics.GetThumbDrawer().FitToImages();
    }

    CTestParam param;
    CGUIImageParamLinearMeter meter;
    std::unique_ptr<ISharedImage> bar;
    std::unique_ptr<ISharedImage> thumb;
};

TEST_F(LinearMeter, TheThumbTravelsBetweenTheMarginsAndTheBarMakesRoomForIt)
{
    // The thumb is 11 wide, so its middle is pixel 5. With margins of 5 it fits within the bar: at
    // 1 its middle is on 99 - 5 = 94 and its left on 89. Without margins it sticks out 5 px at
    // both ends, so the bar starts at 5, the width becomes 110, and at 1 the middle is on 5 + 99 =
    // 104, the left on 99.
    const struct
    {
        int start, end;
        int barX, thumbAt0, thumbAt1, preferredWidth;
    } cases[] = {
        {5, 5, 0, 0, 89, 100}, // the thumb's middle (5) on pixels 5 and 94
        {0, 0, 5, 0, 99, 110}, // the bar moves in by the half thumb
    };
    for (const auto& c : cases)
    {
        Build(true, c.start, c.end, C2DPoint(11, 15));
        auto& graphics = meter.GetMeterGraphics();
        // From the second case on, the parameter still holds the 1 of the previous round.
        param.SetValue(0.0f);
        EXPECT_EQ(c.barX, graphics.GetBarOffset().x) << c.start;
        EXPECT_EQ(c.thumbAt0, graphics.GetThumbOffset().x);
        param.SetValue(1.0f);
        EXPECT_EQ(c.thumbAt1, graphics.GetThumbOffset().x);
        EXPECT_EQ(c.preferredWidth, graphics.GetPreferredSize().x);
        EXPECT_EQ(15, graphics.GetPreferredSize().y); // the thumb is the taller
        EXPECT_EQ(3, graphics.GetBarOffset().y);       // the bar's middle row (4) on the thumb's (7)

        // Resizing gives the bar the length the thumb leaves.
        meter.SetSize(C2DPoint(c.preferredWidth + 20, 15));
        // The 20 px added go to the bar alone in both cases: 120 - 0 and 130 - 10 both leave 120.
        EXPECT_EQ(120, graphics.GetBarDrawer().GetSize().x);
    }
}

TEST_F(LinearMeter, AVerticalBarRunsUpwards)
{
    Build(false, 5, 10, C2DPoint(9, 20)); // thumb middle row 9
    auto& graphics = meter.GetMeterGraphics();
    EXPECT_EQ(0, graphics.GetBarOffset().y);
    // The start margin is at the bottom. At 0 the thumb's middle is on row 99 - 5 = 94 with 10
    // rows below it, so it ends on row 104, 5 rows past the bar. At the top its 9 rows above the
    // middle fit into the margin of 10, so the bar stays at 0.
    EXPECT_EQ(105, graphics.GetPreferredSize().y);
    param.SetValue(0.0f);
    EXPECT_EQ(104, graphics.GetThumbOffset().y + 19); // its lowest row on the last row
    param.SetValue(1.0f);
    EXPECT_EQ(10 - 9, graphics.GetThumbOffset().y); // its middle on the first row under the end margin
}

TEST_F(LinearMeter, ShowsImageZeroWhileDisabledAndIsNotMouseSensitive)
{
    // A thumb without extent takes no room, so the preferred size is the bar's own.
    Build(true, 0, 0, C2DPoint(0, 0));
    EXPECT_FALSE(meter.IsMouseSensitive());
    EXPECT_EQ(C2DPoint(100, 10), meter.GetMeterGraphics().GetPreferredSize()); // no thumb
    EXPECT_EQ(1, meter.GetMeterGraphics().GetThumbDrawer().GetImageIndex());
    meter.SetEnabled(false);
    EXPECT_EQ(0, meter.GetMeterGraphics().GetThumbDrawer().GetImageIndex());
    GraphicsTest::CRecordingSurface surface;
    meter.GetGraphics().Draw(surface, nullptr);
    // A disabled meter still draws.
    EXPECT_FALSE(surface.calls.empty());
    meter.SetEnabled(true);
    EXPECT_EQ(1, meter.GetMeterGraphics().GetThumbDrawer().GetImageIndex());
    param.SetValue(0.5f);
    EXPECT_FLOAT_EQ(0.5f, meter.GetMeterGraphics().GetBarDrawer().GetPosition());
}

TEST(FilmStripMeter, ShowsTheFrameOfThePositionAndTheActiveStrip)
{
    CTestParam param(0.0f, 1.0f, 0.5f);
    CGUIImageParamMeter meter(param);
    const std::unique_ptr<ISharedImage> strip(MakeStrip(10, 10, 8));
    auto& graphics = meter.GetMeterGraphics();
    // The count comes before the fit, which gives the widget the size of one frame and not of the
    // whole strip.
    graphics.SetImagesCount(8);
    graphics.SetImage(0, strip.get(), nullptr);
    graphics.SetImage(1, strip.get(), nullptr);
    graphics.FitSizeToImages();
    EXPECT_EQ(C2DPoint(10, 10), meter.GetSize());
    // The value 0.5 selects frame 4 of 0 to 7.
    EXPECT_EQ(4, graphics.GetDrawer().GetFrameIndex());
    EXPECT_EQ(1, graphics.GetDrawer().GetImageIndex());
    meter.SetEnabled(false);
    EXPECT_EQ(0, graphics.GetDrawer().GetImageIndex());
    EXPECT_FALSE(meter.IsMouseSensitive());

    // A skin's "images_count=0": one frame, and drawing works.
    graphics.SetImagesCount(0);
    EXPECT_EQ(1, graphics.GetImagesCount());
    // With a single frame left, the index is 0 although the parameter is still 0.5.
    EXPECT_EQ(0, graphics.GetDrawer().GetFrameIndex());
    GraphicsTest::CRecordingSurface surface;
    // Nothing is checked afterwards; the call only has to run through with the count raised to
    // one.
    meter.GetGraphics().Draw(surface, nullptr);
}

} // namespace

} // namespace MetersTests
