/*
 * Tests a joystick whose handle image shows the values of x and y and whose wheel edits z. In one
 * direction the tests set parameters and check the handle's position, its pixels, its hit area and
 * the redraw rectangles; in the other they send mouse events through the host and read the
 * parameters back. The fixture gives every state the same handle, while the last test sets only
 * two states to see what the others show.
 */
#include "Zelvo/DataModel/GUIWidgets/ImageJoystick.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include "Zelvo/Graphics/ImageOperations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace ImageJoystickTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using GraphicsTest::MakeSharedImage;

// Keeps every redraw rectangle of a drawable.
struct CRedrawLog
{
    explicit CRedrawLog(Zelvo::Graphics::I2DGraphics& graphics) : graphics(graphics), command(this, &CRedrawLog::On)
    {
        // The event is given the address of a member, so the log must stay where it is and the
        // graphics must outlive it; the destructor takes the listener off again.
        graphics.GetRedrawEvent().AddListener(&command);
    }
    ~CRedrawLog() { graphics.GetRedrawEvent().RemoveListener(&command); }
    // Stored as x, y, width, height in plain vectors, which gtest can compare and print.
    void On(const Zelvo::Core::C2DRectangle& r) { rectangles.push_back({r.x, r.y, r.width, r.height}); }

    Zelvo::Graphics::I2DGraphics& graphics;
    Zelvo::Core::TArgCommand<CRedrawLog, const Zelvo::Core::C2DRectangle&> command;
    std::vector<std::vector<int>> rectangles;
};

// A 200 x 100 joystick with margins 10 and a 21 x 21 handle: a ring, transparent in its middle.
class Joystick : public ::testing::Test
{
protected:
    // The members' order matters: the joystick is built on x, y and z, the mask is computed from
    // the finished handle, and the host comes last because it takes the joystick. The handle's
    // hole is pixels 6 to 14 both ways.
    Joystick()
        : x(0.0f, 1.0f, 0.5f), y(0.0f, 1.0f, 0.5f), z(0.0f, 1.0f, 0.5f), joystick(x, y, z),
          handle(MakeSharedImage(21, 21,
                                 [](int px, int py) { return px > 5 && px < 15 && py > 5 && py < 15 ? 0u : 0xFF2040A0u; })),
          mask(Zelvo::Graphics::CreateAlphaMask(*handle)), hosted(joystick)
    {
        for (int state = 0; state < PushableWidget::eStateCount; ++state)
            Graphics().SetImage(state, handle.get(), mask.get());
        for (auto* control : {&joystick.GetXControl(), &joystick.GetYControl()})
            control->SetPositionCount(-1);
        Graphics().SetHMargin(10);
        Graphics().SetVMargin(10);
        joystick.SetSize(C2DPoint(200, 100));
    }
    CImageJoystickGraphics& Graphics() { return joystick.GetJoystickGraphics(); }

    CTestParam x;
    CTestParam y;
    CTestParam z;
    CGUIImageParamJoystick joystick;
    std::unique_ptr<Zelvo::Graphics::ISharedImage> handle;
    std::unique_ptr<Zelvo::Graphics::ISharedBitmap> mask;
    CHosted hosted;
};

TEST_F(Joystick, TheHandleCentreTravelsOverTheInsetArea)
{
    // The margins leave 180 x 80 for the centre. At 0.5 it is at 10 + 90 = 100 and 10 + 40 = 50,
    // and the handle starts 10 px before it, half of 21 rounded down.
    EXPECT_EQ(C2DPoint(90, 40), Graphics().GetHandlePosition());
    x.SetValue(1.0f);
    y.SetValue(0.0f);
    // The y axis runs upwards: 0 puts the centre on row 90, so the handle's top is at 80, and 1
    // puts it on row 10.
    EXPECT_EQ(C2DPoint(180, 80), Graphics().GetHandlePosition());
    x.SetValue(0.0f);
    y.SetValue(1.0f);
    EXPECT_EQ(C2DPoint(0, 0), Graphics().GetHandlePosition());

    // Drawn at the handle, in the image's own colours.
    Zelvo::Graphics::CDIBBitmap bitmap(C2DPoint(200, 100), 32);
    {
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
        Graphics().Draw(*surface, nullptr);
    }
    const auto* pixels = static_cast<const unsigned char*>(bitmap.GetPixels());
    EXPECT_EQ(0xFF2040A0u, GraphicsTest::Word(pixels, 200, 0, 0));
    // The handle covers 0 to 20, so this is its last pixel and (21, 21) is the first one outside.
    EXPECT_EQ(0xFF2040A0u, GraphicsTest::Word(pixels, 200, 20, 20));
    EXPECT_EQ(0u, GraphicsTest::Word(pixels, 200, 21, 21));
    EXPECT_EQ(0u, GraphicsTest::Word(pixels, 200, 10, 10)); // the ring's hole
    // Only the handle's visible pixels hit.
    EXPECT_TRUE(Graphics().HitTest(C2DPoint(2, 2)));
    EXPECT_TRUE(Graphics().HitTest(C2DPoint(20, 20)));
    EXPECT_FALSE(Graphics().HitTest(C2DPoint(10, 10)));
    EXPECT_FALSE(Graphics().HitTest(C2DPoint(21, 21)));
    // Inside the travel area, but the handle is not there.
    EXPECT_FALSE(Graphics().HitTest(C2DPoint(100, 50)));
}

TEST_F(Joystick, MovingRedrawsTheOldHandleThenTheNew)
{
    x.SetValue(0.0f);
    // Created after the first move, which therefore stays out of the log.
    CRedrawLog log(Graphics());
    x.SetValue(1.0f);
    // Two separate handle-sized rectangles, not one spanning the way between them. The top stays
    // 40 because y is still 0.5.
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 40, 21, 21}, {180, 40, 21, 21}}), log.rectangles);

    // A state change repaints everything.
    log.rectangles.clear();
    joystick.SetEnabled(false);
    ASSERT_FALSE(log.rectangles.empty());
    // Only the last rectangle is fixed; smaller ones before it would pass as well.
    EXPECT_EQ((std::vector<int>{0, 0, 200, 100}), log.rectangles.back());
}

TEST_F(Joystick, ADragMovesTheHandleWithThePointer)
{
    x.SetValue(0.0f);
    y.SetValue(0.0f);
    // At 0, 0 the handle's corner is (0, 80), so the press lands on its pixel (5, 5), which is on
    // the visible ring. The pointer then moves 90 / 180 and 40 / 80, half the range on both axes.
    hosted.Drag(5, 85, 95, 45); // 90 px right and 40 up over a 180 x 80 inner area
    EXPECT_FLOAT_EQ(0.5f, x.GetValue());
    EXPECT_FLOAT_EQ(0.5f, y.GetValue());
    EXPECT_TRUE(GesturesClosed(x));

    // A margin change moves the handle and the drag's range.
    Graphics().SetHMargin(50);
    // The middle value gives the same place as before: 50 + 0.5 * 100 - 10 = 90. The new margin
    // shows at the ends of the range, as in the next step.
    EXPECT_EQ(C2DPoint(90, 40), Graphics().GetHandlePosition());
    x.SetValue(0.0f); // the handle at (40, 40)
    hosted.Drag(42, 42, 92, 42);
    EXPECT_FLOAT_EQ(0.5f, x.GetValue()); // 50 of 100 px
    // The wheel edits z.
    joystick.SetFocus(true);
    hosted.tree.mouse.OnMouseWheel(CWheelEvent(4));
    // Four wheel units raise z from 0.5 by 0.1, which is 0.025 each.
    EXPECT_NEAR(0.6f, z.GetValue(), 1e-6f);
}

// Only the normal handle (the blue ring) and a disabled one (a red square) are given: every other
// state shows the normal handle in its place, drawn and hit as the normal state is.
TEST(JoystickStandIn, AStateWithoutAHandleOfItsOwnShowsTheNormalOne)
{
    CTestParam x(0.0f, 1.0f, 0.5f), y(0.0f, 1.0f, 0.5f), z(0.0f, 1.0f, 0.5f);
    CGUIImageParamJoystick joystick(x, y, z);
    const std::unique_ptr<Zelvo::Graphics::ISharedImage> ring(MakeSharedImage(
        21, 21, [](int px, int py) { return px > 5 && px < 15 && py > 5 && py < 15 ? 0u : 0xFF2040A0u; }));
    const std::unique_ptr<Zelvo::Graphics::ISharedBitmap> ringMask(Zelvo::Graphics::CreateAlphaMask(*ring));
    const std::unique_ptr<Zelvo::Graphics::ISharedImage> square(MakeSharedImage(21, 21, 0xFFC02020u));
    CImageJoystickGraphics& graphics = joystick.GetJoystickGraphics();
    graphics.SetImage(PushableWidget::eNormal, ring.get(), ringMask.get());
    graphics.SetImage(PushableWidget::eDisabled, square.get(), nullptr);
    CHosted hosted(joystick);
    joystick.SetSize(C2DPoint(200, 100));
    // No margins are set here, but with equal margins on both sides the middle value always
    // centres the handle: 100 - 10 and 50 - 10. The probe points below rely on this corner.
    ASSERT_EQ(C2DPoint(90, 40), graphics.GetHandlePosition());

    // The steps run in this order on one joystick, and each adds to what the earlier ones left:
    // the focus is still set when the pointer arrives, and the push comes on top of both.
    const struct
    {
        const char* step;
        std::function<void()> act;
        int state;
        std::uint32_t colour; // at the handle's edge and in its middle
        std::uint32_t middle;
    } steps[] = {
        {"normal", [] {}, PushableWidget::eNormal, 0xFF2040A0u, 0u},
        {"focused", [&] { joystick.SetFocus(true); }, PushableWidget::eFocus, 0xFF2040A0u, 0u},
        {"hovered", [&] { hosted.tree.mouse.OnMouseMove(Release(92, 42)); }, PushableWidget::eHover, 0xFF2040A0u, 0u},
        {"pushed", [&] { joystick.GetState().SetPushed(true); }, PushableWidget::ePushed, 0xFF2040A0u, 0u},
        {"disabled", [&] { joystick.SetEnabled(false); }, PushableWidget::eDisabled, 0xFFC02020u, 0xFFC02020u},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        step.act();
        // Stops the test if the state was not reached, since the picture would then say nothing
        // about it.
        ASSERT_EQ(step.state, joystick.GetState().GetValue());
        // A fresh bitmap for each step, so that no pixel of the previous handle can remain.
        Zelvo::Graphics::CDIBBitmap bitmap(C2DPoint(200, 100), 32);
        {
            const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
            graphics.Draw(*surface, nullptr);
        }
        const auto* pixels = static_cast<const unsigned char*>(bitmap.GetPixels());
        // With the handle at (90, 40), this is its pixel (2, 2) on the ring and (100, 50) is its
        // middle (10, 10). Its last pixel is (110, 60), so (111, 61) is just outside.
        EXPECT_EQ(step.colour, GraphicsTest::Word(pixels, 200, 92, 42));
        EXPECT_EQ(step.middle, GraphicsTest::Word(pixels, 200, 100, 50));
        EXPECT_EQ(0u, GraphicsTest::Word(pixels, 200, 111, 61)) << "nothing beside the handle";
        EXPECT_TRUE(graphics.HitTest(C2DPoint(92, 42)));
        // Only the disabled square has a visible middle; it was given without a mask and is hit
        // there too.
        EXPECT_EQ(step.middle != 0u, graphics.HitTest(C2DPoint(100, 50)));
        EXPECT_FALSE(graphics.HitTest(C2DPoint(112, 42)));
    }
}

} // namespace

} // namespace ImageJoystickTests
