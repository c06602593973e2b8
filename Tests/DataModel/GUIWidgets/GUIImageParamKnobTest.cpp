#include "Zelvo/DataModel/GUIWidgets/GUIImageParamKnob.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace GUIImageParamKnobTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::DataModel::Objects::eParamTypeFloat;
using Zelvo::DataModel::Objects::eParamTypeInteger;
using Zelvo::GUI::eKeyDown;
using Zelvo::GUI::eKeyEnd;
using Zelvo::GUI::eKeyHome;
using Zelvo::GUI::eKeyPageUp;
using Zelvo::GUI::eKeyShift;
using Zelvo::GUI::eKeyUp;

// A knob of 20 x 20 frames on a parameter 0..1 (default 0.5), hosted and focused.
class KnobTest : public ::testing::Test
{
protected:
    explicit KnobTest(int frames = 4, int type = eParamTypeFloat, float max = 1.0f)
        : param(type, 0.0f, max, 0.2f), knob(param), strip(MakeStrip(20, 20, frames)), hosted(knob)
    {
        param.GetParamInfo().SetDefault(0.5f);
        KnobGraphics().SetImagesCount(frames);
        for (int state = 0; state < PushableWidget::eStateCount; ++state)
            KnobGraphics().SetImage(state, strip.get(), nullptr);
        KnobGraphics().FitSizeToImages();
        knob.SetFocus(true);
        param.beginCalls = param.endCalls = 0;
    }

    CParamKnobGraphics& KnobGraphics() { return knob.GetKnobGraphics(); }
    int Frame() { return KnobGraphics().GetDrawer().GetFrameIndex(); }
    void SetContinuous() { knob.GetControl().SetPositionCount(-1); }

    CTestParam param;
    CGUIImageParamKnob knob;
    std::unique_ptr<Zelvo::Graphics::ISharedImage> strip;
    CHosted hosted;
};

TEST_F(KnobTest, DraggingCoversThePixelRangeAndIsOneGesture)
{
    SetContinuous();
    EXPECT_EQ(C2DPoint(20, 20), knob.GetSize());
    const struct
    {
        int fromY, toY;
        float expected;
    } cases[] = {
        {15, -15, 0.7f}, // 30 px up over 60
        {15, 45, 0.0f},  // 30 px down, clamped
        {10, 10, 0.2f},
    };
    for (const auto& c : cases)
    {
        param.SetValue(0.2f);
        hosted.Drag(5, c.fromY, 5, c.toY);
        EXPECT_FLOAT_EQ(c.expected, param.GetValue()) << c.fromY << " to " << c.toY;
        EXPECT_FALSE(knob.GetState().IsPushed());
    }
    EXPECT_EQ(3, param.beginCalls);
    EXPECT_TRUE(GesturesClosed(param));

    // Horizontal: to the right raises; a pixel range of 0 stops the drag.
    knob.SetHorizontal(true);
    param.SetValue(0.2f);
    hosted.Drag(5, 5, 11, 5);
    EXPECT_FLOAT_EQ(0.3f, param.GetValue());
    knob.SetPixelRange(0);
    hosted.Drag(5, 5, 15, 5);
    EXPECT_FLOAT_EQ(0.3f, param.GetValue());
    EXPECT_TRUE(GesturesClosed(param));
}

TEST_F(KnobTest, ShiftDuringADragReBasesAndSlowsDown)
{
    SetContinuous();
    param.SetValue(0.2f);
    hosted.tree.mouse.OnLeftButtonDown(Press(5, 15));
    EXPECT_EQ(PushableWidget::ePushed, knob.GetState().GetValue());
    hosted.tree.mouse.OnMouseDrag(Press(5, 9)); // 6 px up: +0.1
    EXPECT_FLOAT_EQ(0.3f, param.GetValue());
    hosted.tree.mouse.OnMouseDrag(Press(5, 9, kShift)); // Shift pressed here: no jump
    EXPECT_FLOAT_EQ(0.3f, param.GetValue());
    hosted.tree.mouse.OnMouseDrag(Press(5, 3, kShift)); // 6 px more, ten times slower
    EXPECT_NEAR(0.31f, param.GetValue(), 1e-6);
    hosted.tree.mouse.OnLeftButtonUp(Release(5, 3));
    EXPECT_FALSE(knob.GetControl().IsFineMode());
    EXPECT_TRUE(GesturesClosed(param));
}

TEST_F(KnobTest, TheFrameFollowsThePosition)
{
    const struct
    {
        float value;
        int frame;
    } four[] = {{0.0f, 0}, {1.0f / 3, 1}, {2.0f / 3, 2}, {1.0f, 3}};
    for (const auto& c : four)
    {
        param.SetValue(c.value);
        EXPECT_EQ(c.frame, Frame()) << c.value;
    }
    knob.GetControl().SetPositionCount(7); // the skin's own count
    param.SetValue(0.5f);
    EXPECT_EQ(2, Frame());
}

// Each reset is one gesture of the editor's (its undo step), which reaches the parameter (a host's
// touch) only when the value is not the default already.
TEST_F(KnobTest, EachResetIsOneGestureThatReachesTheParameterOnlyWithAChange)
{
    CEventRecorder gestures;
    gestures.Listen(knob.GetControl().GetBeginCaptureEvent(), "begin");
    gestures.Listen(knob.GetControl().GetEndCaptureEvent(), "end");
    const struct
    {
        const char* how;
        std::function<void()> reset;
    } resets[] = {
        {"Option-click", [&] { hosted.Click(5, 5, kOption); }}, // no drag, not pushed
        {"right button", [&] {
             hosted.tree.mouse.OnRightButtonDown(RightPress(5, 5));
             hosted.tree.mouse.OnRightButtonUp(Release(5, 5));
         }},
        {"D", [&] { hosted.Key(CKeyEvent('D')); }},
        {"d", [&] { hosted.Key(CKeyEvent('d')); }},
    };
    for (const auto& r : resets)
    {
        SCOPED_TRACE(r.how);
        param.SetValue(1.0f);
        param.beginCalls = param.endCalls = param.setCalls = 0;
        r.reset();
        EXPECT_FLOAT_EQ(0.5f, param.GetValue());
        EXPECT_EQ(1, param.beginCalls);
        EXPECT_TRUE(GesturesClosed(param));
        EXPECT_EQ("begin end ", gestures.Take());
        EXPECT_FALSE(knob.GetState().IsPushed());

        param.beginCalls = param.endCalls = param.setCalls = 0;
        r.reset();
        EXPECT_EQ(0, param.beginCalls) << "a reset at the default reached the parameter";
        EXPECT_EQ(0, param.setCalls);
        EXPECT_EQ("begin end ", gestures.Take()) << "the editor's gesture, which keeps no undo step";
    }

    // The right button holds the gesture open until it comes up.
    param.SetValue(1.0f);
    hosted.tree.mouse.OnRightButtonDown(RightPress(5, 5));
    EXPECT_TRUE(param.IsCaptured());
    hosted.tree.mouse.OnRightButtonUp(Release(5, 5));
    EXPECT_TRUE(GesturesClosed(param));
}

// A press may start a drag, and a knob held holds its value in a host's touch automation: the
// parameter hears of it at once, even when nothing moves.
TEST_F(KnobTest, APressTouchesTheParameterAtOnce)
{
    hosted.tree.mouse.OnLeftButtonDown(Press(5, 5));
    EXPECT_TRUE(param.IsCaptured());
    hosted.tree.mouse.OnLeftButtonUp(Release(5, 5));
    EXPECT_EQ(1, param.beginCalls);
    EXPECT_TRUE(GesturesClosed(param));
}

TEST_F(KnobTest, DisabledShowsImageZeroEvenWhilePushed)
{
    hosted.tree.mouse.OnLeftButtonDown(Press(5, 5));
    EXPECT_EQ(PushableWidget::ePushed, KnobGraphics().GetDrawer().GetImageIndex());
    knob.SetEnabled(false);
    EXPECT_TRUE(knob.GetState().IsPushed());
    EXPECT_EQ(PushableWidget::eDisabled, KnobGraphics().GetDrawer().GetImageIndex());
    knob.GetState().SetPushed(false);
    EXPECT_EQ(PushableWidget::eDisabled, KnobGraphics().GetDrawer().GetImageIndex());
}

class ElevenPositionKnob : public KnobTest
{
protected:
    ElevenPositionKnob() : KnobTest(11) {}
};

TEST_F(ElevenPositionKnob, KeysStepByPositionsAndShiftMakesThemFine)
{
    const struct
    {
        CKeyEvent key;
        float from, expected;
    } cases[] = {
        {CKeyEvent(eKeyUp), 0.2f, 0.3f},
        {CKeyEvent(eKeyDown), 0.2f, 0.1f},
        {CKeyEvent(eKeyPageUp), 0.2f, 0.7f},
        {CKeyEvent(eKeyUp, -1, kShift), 0.2f, 0.21f}, // 101 positions with fine ratio 10
        {CKeyEvent('+'), 0.2f, 0.3f},
        {CKeyEvent('-'), 0.2f, 0.1f},
        {CKeyEvent(eKeyHome), 0.7f, 0.0f},
        {CKeyEvent(eKeyEnd), 0.2f, 1.0f},
    };
    for (const auto& c : cases)
    {
        param.SetValue(c.from);
        hosted.Key(c.key);
        EXPECT_NEAR(c.expected, param.GetValue(), 1e-5) << c.key.code << " " << int(c.key.character);
        EXPECT_TRUE(GesturesClosed(param));
    }
    EXPECT_FALSE(knob.GetControl().IsFineMode());

    // Reversed: "+" lowers, Up still raises.
    knob.GetControl().SetReverse(true);
    param.SetValue(0.5f);
    hosted.Key(CKeyEvent('+'));
    EXPECT_NEAR(0.6f, param.GetValue(), 1e-5); // the position went down: the value up
    param.SetValue(0.5f);
    const float before = knob.GetControl().GetPosition();
    hosted.Key(CKeyEvent(eKeyUp));
    EXPECT_NEAR(before + 0.1f, knob.GetControl().GetPosition(), 1e-5);

    // Keys the knob does not take are left to the platform; Shift alone is taken.
    EXPECT_FALSE(hosted.tree.keyboard.AcceptsKey(CKeyEvent('x')));
    EXPECT_TRUE(hosted.tree.keyboard.AcceptsKey(CKeyEvent(eKeyShift)));
}

TEST_F(ElevenPositionKnob, TheWheelIsOneGesturePerEventAndLeavesFineModeOff)
{
    const struct
    {
        int delta, modifiers;
        float from, expected;
        int touches;
    } cases[] = {
        {2, 0, 0.2f, 0.4f, 1},
        {-1, 0, 0.2f, 0.1f, 1},
        {0, 0, 0.2f, 0.2f, 0}, // a scroll below one notch
        {1, kShift, 0.2f, 0.21f, 1},
        // From where the value is, between two positions.
        {1, 0, 0.25f, 0.35f, 1},
        {-1, 0, 0.25f, 0.15f, 1},
        // At the ends: nothing to change, nothing for the parameter.
        {1, 0, 1.0f, 1.0f, 0},
        {-3, 0, 0.0f, 0.0f, 0},
    };
    for (const auto& c : cases)
    {
        param.SetValue(c.from);
        param.beginCalls = param.endCalls = 0;
        hosted.tree.mouse.OnMouseWheel(CWheelEvent(c.delta, c.modifiers));
        EXPECT_NEAR(c.expected, param.GetValue(), 1e-5) << c.delta << " from " << c.from;
        EXPECT_EQ(c.touches, param.beginCalls) << c.delta << " from " << c.from;
        EXPECT_TRUE(GesturesClosed(param));
        EXPECT_FALSE(knob.GetControl().IsFineMode());
    }
}

// A step goes one step from where the value is: a value between two positions (a host's, one typed)
// keeps its offset, one on a position stays on them; the range limits it. A key that can change
// nothing (at an end) sends the parameter no gesture.
TEST_F(ElevenPositionKnob, KeysStepFromWhereTheValueIsAndAtAnEndSendNothing)
{
    const struct
    {
        CKeyEvent key;
        float from, expected;
        int touches;
    } cases[] = {
        {CKeyEvent(eKeyUp), 0.25f, 0.35f, 1},
        {CKeyEvent(eKeyDown), 0.25f, 0.15f, 1},
        {CKeyEvent('+'), 0.87f, 0.97f, 1},
        {CKeyEvent(eKeyPageUp), 0.25f, 0.75f, 1},
        {CKeyEvent(eKeyUp, -1, kShift), 0.255f, 0.265f, 1}, // fine steps of 0.01
        {CKeyEvent(eKeyUp), 0.95f, 1.0f, 1},                  // limited to the range
        {CKeyEvent(eKeyPageUp), 0.8f, 1.0f, 1},
        {CKeyEvent(eKeyUp), 1.0f, 1.0f, 0},
        {CKeyEvent('+'), 1.0f, 1.0f, 0},
        {CKeyEvent(eKeyPageUp), 1.0f, 1.0f, 0},
        {CKeyEvent(eKeyEnd), 1.0f, 1.0f, 0},
        {CKeyEvent(eKeyDown), 0.0f, 0.0f, 0},
        {CKeyEvent(eKeyHome), 0.0f, 0.0f, 0},
    };
    for (const auto& c : cases)
    {
        param.SetValue(c.from);
        param.beginCalls = param.endCalls = param.setCalls = 0;
        hosted.Key(c.key);
        const std::string what = std::to_string(c.key.code) + " " + std::to_string(int(c.key.character)) + " from " +
                                 std::to_string(c.from);
        EXPECT_NEAR(c.expected, param.GetValue(), 1e-5) << what;
        EXPECT_EQ(c.touches, param.beginCalls) << what;
        EXPECT_EQ(c.touches, param.setCalls) << what;
        EXPECT_TRUE(GesturesClosed(param));
    }

    // A key held at the end, repeating: the gesture reaches the parameter with the first change.
    param.SetValue(1.0f);
    param.beginCalls = param.endCalls = 0;
    hosted.Key(CKeyEvent(eKeyUp), false);
    EXPECT_FALSE(param.IsCaptured());
    hosted.Key(CKeyEvent(eKeyDown), false);
    EXPECT_TRUE(param.IsCaptured());
    hosted.tree.keyboard.OnKeyUp(CKeyEvent(eKeyDown));
    EXPECT_NEAR(0.9f, param.GetValue(), 1e-5);
    EXPECT_EQ(1, param.beginCalls);
    EXPECT_TRUE(GesturesClosed(param));
}

class IntegerKnob : public KnobTest
{
protected:
    IntegerKnob() : KnobTest(11, eParamTypeInteger, 10.0f) {}
};

TEST_F(IntegerKnob, RefusesFineMode)
{
    param.SetValue(2.0f);
    hosted.Key(CKeyEvent(eKeyUp, -1, kShift));
    EXPECT_FLOAT_EQ(3.0f, param.GetValue());
    EXPECT_FALSE(knob.GetControl().IsFineMode());
}

// A key held while the knob loses the keyboard (the pointer left it) ends its gesture there: the key
// up goes elsewhere. A key up ends no gesture the keys did not begin: the value dialog's stays
// open while the E that opened it comes up.
TEST_F(KnobTest, KeyGesturesEndWithTheFocusAndLeaveTheDialogsGestureAlone)
{
    hosted.Key(CKeyEvent(eKeyUp), false);
    EXPECT_TRUE(param.IsCaptured());
    knob.SetFocus(false);
    EXPECT_TRUE(GesturesClosed(param));

    static CFakeDialogs dialogs; // outlives the knob, which closes the last dialog
    SetFineEditDialogOpener(&dialogs);
    knob.SetFocus(true);
    knob.GetControl().BeginCapture(); // as the dialog does when it opens
    hosted.Key(CKeyEvent('e'));
    EXPECT_EQ(1, dialogs.opened);
    EXPECT_TRUE(param.IsCaptured()) << "the E key's release ended the dialog's gesture";
    knob.GetControl().EndCapture();
    SetFineEditDialogOpener(nullptr);

    // An arrow key pressed and released during a drag steps the value inside the drag's gesture.
    knob.GetControl().BeginCapture(); // as a drag does
    const int touches = param.beginCalls;
    hosted.Key(CKeyEvent(eKeyUp));
    EXPECT_TRUE(param.IsCaptured()) << "the key's release ended the drag's gesture";
    EXPECT_EQ(touches, param.beginCalls);
    knob.GetControl().EndCapture();
    EXPECT_TRUE(GesturesClosed(param));
}

TEST_F(KnobTest, ADoubleClickReplacesTheDialogAndLeavesNoGestureOpen)
{
    static CFakeDialogs dialogs; // outlives the knob, which closes the last dialog
    SetFineEditDialogOpener(&dialogs);
    hosted.DoubleClick(5, 6);
    EXPECT_EQ(1, dialogs.opened);
    // Beside the whole knob, wherever it was clicked (the fake host lies at the screen's origin).
    EXPECT_EQ(C2DPoint(0, 0), dialogs.lastPoint);
    EXPECT_EQ(knob.GetSize(), C2DPoint(dialogs.lastArea.width, dialogs.lastArea.height));
    hosted.DoubleClick(5, 6);
    EXPECT_EQ(2, dialogs.opened);
    EXPECT_EQ(1, dialogs.closed); // the first, before the second opened
    EXPECT_TRUE(GesturesClosed(param));
    hosted.Key(CKeyEvent('E'));
    EXPECT_EQ(3, dialogs.opened);
    EXPECT_EQ(C2DPoint(0, 0), dialogs.lastPoint); // the knob's area, as for a double click
    EXPECT_EQ(1, dialogs.closed); // each control keeps its own
    SetFineEditDialogOpener(nullptr);
    EXPECT_TRUE(GesturesClosed(param));
}

TEST(KnobWithoutDialogs, ADoubleClickOpensNothing)
{
    CTestParam param(0.0f, 1.0f, 0.2f);
    CGUIImageParamKnob knob(param);
    knob.SetSize(C2DPoint(10, 10));
    knob.GetKnobGraphics().SetImagesCount(0); // a skin's "images_count" of 0
    EXPECT_EQ(1, knob.GetKnobGraphics().GetImagesCount());
    CHosted hosted(knob);
    hosted.DoubleClick(2, 2);
    EXPECT_TRUE(GesturesClosed(param));
}

} // namespace

} // namespace GUIImageParamKnobTests
