/*
 * Checks a scratch pad that edits three parameters at once: a drag moves x and y, the wheel moves
 * z, and keys step the axes. Synthetic events go through a fake host to the pad, whose axis
 * controls write the parameters. The parameters share one log, which shows how their gestures
 * interleave. Later steps in a test often start from values left by earlier ones, so reordering
 * them changes the expected numbers.
 */
#include "Zelvo/DataModel/GUIWidgets/ScratchPad.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ScratchPadTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::GUI::eKeyPageUp;
using Zelvo::GUI::eKeyRight;
using Zelvo::GUI::eKeyUp;

// A parameter that writes its gesture calls and resets into a log shared by the pad's three.
class CLoggedParam : public CTestParam
{
public:
    CLoggedParam(const char* name, std::vector<std::string>& log) : CTestParam(0.0f, 1.0f, 0.0f), name(name), log(log)
    {
        // The default lies away from the starting value 0, so a reset cannot pass for an untouched
        // parameter.
        GetParamInfo().SetDefault(0.5f);
    }
    void BeginCapture() override
    {
        // The base class keeps the counts and the captured state that GesturesClosed compares, so
        // both overrides must still call it.
        log.push_back(std::string("begin ") + name);
        CTestParam::BeginCapture();
    }
    void EndCapture() override
    {
        log.push_back(std::string("end ") + name);
        CTestParam::EndCapture();
    }

    const char* name;
    std::vector<std::string>& log;
};

class ScratchPad : public ::testing::Test
{
protected:
    ScratchPad() : x("x", log), y("y", log), z("z", log), pad(x, y, z), hosted(pad)
    {
        pad.SetSize(C2DPoint(100, 100));
        // With a count of -1 a step follows the pixel range: one pixel of 40 is 0.025 of the value
        // range.
        for (auto* control : {&pad.GetXControl(), &pad.GetYControl(), &pad.GetZControl()})
            control->SetPositionCount(-1);
        pad.SetFocus(true);
    }
    void Wheel(int delta, int modifiers = 0) { hosted.tree.mouse.OnMouseWheel(CWheelEvent(delta, modifiers)); }
    void ExpectGesturesClosed()
    {
        EXPECT_TRUE(GesturesClosed(x));
        EXPECT_TRUE(GesturesClosed(y));
        EXPECT_TRUE(GesturesClosed(z));
    }

    // Declaration order is construction order: the log comes first because the parameters refer to
    // it, then the pad that takes them, then the host that takes the pad.
    std::vector<std::string> log;
    CLoggedParam x;
    CLoggedParam y;
    CLoggedParam z;
    CParamScratchPad pad;
    CHosted hosted;
};

TEST_F(ScratchPad, ADragMovesXAndYRelativelyOverThePixelRange)
{
    EXPECT_EQ(40, pad.GetXPixelRange());
    EXPECT_EQ(40, pad.GetYPixelRange());
    EXPECT_EQ(40, pad.GetZPixelRange());

    hosted.Drag(10, 50, 50, 50); // 40 px right: the whole range
    EXPECT_FLOAT_EQ(1.0f, x.GetValue());
    EXPECT_FLOAT_EQ(0.0f, y.GetValue());
    // Both axes open and close a gesture, although y does not move.
    EXPECT_EQ((std::vector<std::string>{"begin x", "begin y", "end x", "end y"}), log);

    // Back to 0, since x stands at its maximum and could not show a further move.
    x.SetValue(0.0f);
    pad.GetXControl().SetFineRatio(10);
    hosted.Drag(10, 50, 50, 30, kShift); // a tenth, and 20 px up is half of y's tenth
    EXPECT_NEAR(0.1f, x.GetValue(), 1e-6f);
    EXPECT_NEAR(0.05f, y.GetValue(), 1e-6f);

    // A range of 0 switches x off; a negative one inverts y.
    x.SetValue(0.5f);
    y.SetValue(0.5f);
    pad.SetXPixelRange(0);
    pad.SetYPixelRange(-40);
    // Ten pixels up on a range of -40 is -0.25, so y falls from 0.5 to 0.25.
    hosted.Drag(10, 50, 50, 40);
    EXPECT_FLOAT_EQ(0.5f, x.GetValue());
    EXPECT_FLOAT_EQ(0.25f, y.GetValue());
    ExpectGesturesClosed();
}

TEST_F(ScratchPad, ShiftInTheMiddleOfADragDoesNotJump)
{
    auto& mouse = hosted.tree.mouse;
    mouse.OnLeftButtonDown(Press(0, 50));
    mouse.OnMouseDrag(Press(20, 50));
    EXPECT_FLOAT_EQ(0.5f, x.GetValue());
    mouse.OnMouseDrag(Press(20, 50, kShift)); // re-based here
    EXPECT_FLOAT_EQ(0.5f, x.GetValue());
    // Counted from the new base, 20 of 40 pixels is 0.5, and a tenth of that adds 0.05. Without
    // the new base the tenth would apply to the whole 40 pixels, and x would fall back to 0.1.
    mouse.OnMouseDrag(Press(40, 50, kShift));
    EXPECT_NEAR(0.55f, x.GetValue(), 1e-6f);
    mouse.OnLeftButtonUp(Release(40, 50));
    ExpectGesturesClosed();
}

TEST_F(ScratchPad, ResetsAreOneGestureOverTheThreeParameters)
{
    for (auto* p : {&x, &y, &z})
        p->SetValue(0.9f);
    hosted.Click(5, 5, kOption);
    // The begins come before the first end, so the three gestures overlap.
    EXPECT_EQ((std::vector<std::string>{"begin x", "begin y", "begin z", "end x", "end y", "end z"}), log);
    for (auto* p : {&x, &y, &z})
        EXPECT_FLOAT_EQ(0.5f, p->GetValue());
    // No drag follows an Option-click.
    hosted.tree.mouse.OnMouseDrag(Press(45, 5));
    EXPECT_FLOAT_EQ(0.5f, x.GetValue());

    // The right button resets at once and holds the gesture until it is released.
    log.clear();
    for (auto* p : {&x, &y, &z})
        p->SetValue(0.9f);
    hosted.tree.mouse.OnRightButtonDown(RightPress(5, 5));
    EXPECT_FLOAT_EQ(0.5f, z.GetValue());
    EXPECT_TRUE(z.IsCaptured());
    hosted.tree.mouse.OnRightButtonUp(Release(5, 5));
    EXPECT_EQ((std::vector<std::string>{"begin x", "begin y", "begin z", "end x", "end y", "end z"}), log);
    ExpectGesturesClosed();
}

TEST_F(ScratchPad, TheWheelStepsZAndKeysStepEveryAxis)
{
    Wheel(4); // a tenth of the range for 4 of 40 pixels
    EXPECT_NEAR(0.1f, z.GetValue(), 1e-6f);
    // Eleven positions have ten steps between them, so one step is 0.1.
    pad.GetZControl().SetPositionCount(11);
    z.SetValue(0.5f);
    Wheel(1);
    EXPECT_NEAR(0.6f, z.GetValue(), 1e-6f); // one position whatever the range
    pad.GetZControl().SetFineRatio(10);
    // Fine mode divides the step of 0.1 by 10, which takes z from 0.6 to 0.61.
    Wheel(1, kShift);
    EXPECT_NEAR(0.61f, z.GetValue(), 1e-5f);
    // Shift counts for that wheel event alone and leaves no fine mode behind.
    EXPECT_FALSE(pad.GetZControl().IsFineMode());
    // One complete gesture for each of the three wheel events so far.
    EXPECT_EQ(3, z.beginCalls);

    pad.GetZControl().SetPositionCount(-1);
    pad.SetZPixelRange(0);
    z.SetValue(0.5f);
    // Without positions the step depends on the pixel range, so a range of 0 leaves the wheel
    // without effect.
    Wheel(3);
    EXPECT_FLOAT_EQ(0.5f, z.GetValue());

    pad.SetZPixelRange(40);
    hosted.Key(CKeyEvent(eKeyRight));
    hosted.Key(CKeyEvent(eKeyUp));
    EXPECT_NEAR(0.025f, x.GetValue(), 1e-6f);
    EXPECT_NEAR(0.025f, y.GetValue(), 1e-6f);
    hosted.Key(CKeyEvent(eKeyPageUp));
    EXPECT_NEAR(0.15f, y.GetValue(), 1e-6f); // five steps
    // "+" raises z's value also on a reversed control.
    pad.GetZControl().SetReverse(true);
    hosted.Key(CKeyEvent('+'));
    EXPECT_NEAR(0.525f, z.GetValue(), 1e-6f);
    // This key returns x from 0.025 to its default.
    hosted.Key(CKeyEvent('d'));
    EXPECT_FLOAT_EQ(0.5f, x.GetValue());
    ExpectGesturesClosed();
}

TEST_F(ScratchPad, PublishedPixelRangesReadBackAsWritten)
{
    for (int range : {-40, -41, -1, 0, 1, 39, 40})
    {
        pad.SetXPixelRange(range);
        EXPECT_EQ(range, pad.GetXPixelRange());
        // Writing back what was read must change nothing, or repeated round trips would make the
        // range drift.
        pad.SetXPixelRange(pad.GetXPixelRange());
        EXPECT_EQ(range, pad.GetXPixelRange());
    }
    EXPECT_EQ(-2, RoundPixelRange(-1.5f)); // half away from zero
    EXPECT_EQ(2, RoundPixelRange(1.5f));
}

TEST_F(ScratchPad, TheFineEditDialogEditsZUnlessSwitchedOff)
{
    static CFakeDialogs dialogs; // outlives the pad, which closes the last dialogs
    SetFineEditDialogOpener(&dialogs);
    hosted.DoubleClick(5, 6);
    EXPECT_EQ(1, dialogs.opened);
    EXPECT_EQ(C2DPoint(5, 6), dialogs.lastPoint);
    hosted.DoubleClick(5, 6);
    EXPECT_EQ(2, dialogs.opened);
    // The second dialog replaces the first, whose destructor does the counting.
    EXPECT_EQ(1, dialogs.closed);
    hosted.Key(CKeyEvent('E'));
    EXPECT_EQ(3, dialogs.opened);
    EXPECT_EQ(C2DPoint(50, 50), dialogs.lastPoint); // the pad's centre

    pad.SetFineEditEnabled(false);
    hosted.DoubleClick(5, 6);
    hosted.Key(CKeyEvent('e'));
    EXPECT_EQ(3, dialogs.opened);
    // The opener is set through a free function, not on the pad, so the fixture's end would not
    // clear it.
    SetFineEditDialogOpener(nullptr);
    ExpectGesturesClosed();
}

} // namespace

} // namespace ScratchPadTests
