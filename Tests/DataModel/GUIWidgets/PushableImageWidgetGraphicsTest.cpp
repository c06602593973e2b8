/*
 * Tests widget graphics that show one image per value of an integer state. The graphics listen to
 * the state: when it changes they pick another image and pass the redraw on to their own
 * listeners. The first test follows size, drawing, transparency and hit tests through three
 * states. The second uses a state that notifies on every set, to show that only a different index
 * causes a repaint.
 */
#include "Zelvo/Core/Value.h"
#include "Zelvo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Zelvo/Graphics/Image.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace PushableImageWidgetGraphicsTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::TValue;
using Zelvo::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using GraphicsTest::CDrawableListener;
using GraphicsTest::CRecordingSurface;
using GraphicsTest::MakeSharedImage;

TEST(PushableImageWidgetGraphicsTest, ShowsTheImageOfTheStateAndForwardsRedraws)
{
    const std::unique_ptr<ISharedImage> normal(MakeSharedImage(20, 10, 0xFF111111));
    const std::unique_ptr<ISharedImage> pushed(MakeSharedImage(16, 14, 0xFF222222));
    TValue<int> state(1);
    CPushableImageWidgetGraphics graphics(&state);
    graphics.SetImage(1, normal.get(), nullptr);
    graphics.SetImage(4, pushed.get(), nullptr, 128);
    graphics.UpdateSize();
    // The size is the larger of each dimension over both images: max(20, 16) by max(10, 14).
    EXPECT_EQ(C2DPoint(20, 14), graphics.GetSize());
    EXPECT_FALSE(graphics.IsTransparent());

    CDrawableListener listener(graphics);
    state.SetValue(4);
    EXPECT_EQ(1, listener.redrawEvents);
    EXPECT_EQ((std::vector<int>{0, 0, 20, 14}), listener.last); // the inner drawer's area
    EXPECT_TRUE(graphics.IsTransparent());
    CRecordingSurface surface;
    graphics.Draw(surface, nullptr);
    ASSERT_EQ(1u, surface.calls.size());
    EXPECT_EQ(pushed->GetNativeImage(), surface.calls[0].image);
    EXPECT_EQ(128, surface.calls[0].alpha);
    // (15, 13) is the last pixel of the 16 by 14 image. (17, 2) is inside the 20 by 14 area but to
    // the right of that image.
    EXPECT_TRUE(graphics.HitTest(C2DPoint(15, 13)));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(17, 2)));

    // A state with no image of its own (disabled here) shows the normal image, and is hit there:
    // a skin that gives only the normal image keeps its button drawn and usable in every state.
    state.SetValue(0);
    EXPECT_EQ(2, listener.redrawEvents);
    CRecordingSurface standIn;
    graphics.Draw(standIn, nullptr);
    ASSERT_EQ(1u, standIn.calls.size());
    EXPECT_EQ(normal->GetNativeImage(), standIn.calls[0].image);
    EXPECT_TRUE(graphics.HitTest(C2DPoint(1, 1)));
    // Row 12 is within the area but below the 10 rows of the normal image.
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 12)));
}

namespace {

// A state whose event fires on every set, changed or not.
class CNotifyingState : public Zelvo::Core::TIConstValue<int>
{
public:
    Zelvo::Core::IEventProvider& GetValueChangedEvent() override { return changed; }
    int GetValue() const override { return value; }
    void Set(int newValue)
    {
        // The value is stored before the event fires, because a listener reads it back through
        // GetValue while being notified.
        value = newValue;
        changed.Notify();
    }

private:
    int value = 2;
    Zelvo::Core::CEventProvider changed;
};

} // namespace

TEST(PushableImageWidgetGraphicsTest, AStateChangeToTheShownIndexRepaintsNothing)
{
    CNotifyingState state;
    CPushableImageWidgetGraphics graphics(&state);
    CDrawableListener listener(graphics);
    state.Set(2);
    EXPECT_EQ(0, listener.redrawEvents);
    state.Set(3);
    state.Set(3);
    state.Set(2);
    // From 2, the sets to 3 and back to 2 each change the index; the repeated 3 does not. No image
    // is set, yet a changed index still repaints.
    EXPECT_EQ(2, listener.redrawEvents);
}

} // namespace PushableImageWidgetGraphicsTests
