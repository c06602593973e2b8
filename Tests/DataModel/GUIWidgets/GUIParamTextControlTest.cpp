/*
 * Tests a text control that shows a parameter's value and edits it by mouse drags. The fixture
 * hosts one control on a parameter that runs from 0 to 1 and starts at 0.2, and the tests set its
 * properties or send it mouse events through the host's tree. The results are read from the text
 * drawer's colour and size, from the parameter's value and gesture count, and from the viewer's
 * text.
 */
#include "Zelvo/DataModel/GUIWidgets/GUIParamTextControl.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include "Zelvo/GUI/PlatformOperations.h"

#include <gtest/gtest.h>

#include <string>

namespace GUIParamTextControlTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::Graphics::CColor;

class TextControl : public ::testing::Test
{
protected:
    TextControl() : param(0.0f, 1.0f, 0.2f), control(param, true), hosted(control)
    {
        control.SetSize(C2DPoint(60, 20));
        control.GetControl().SetPositionCount(-1);
    }
    CColor Shown() { return control.GetTextGraphics().GetDrawer().GetColor(); }

    // Members are built in this order and destroyed in reverse: the control needs the parameter
    // and the host needs the control, so moving one would break the initializer list above.
    CTestParam param;
    CGUIParamTextControl control;
    CHosted hosted;
};

TEST_F(TextControl, ShowsTheColourOfItsState)
{
    // The system text colour until the first state change or colour setting.
    EXPECT_TRUE(Shown() == Zelvo::GUI::ColorOfSystemColor(Zelvo::GUI::GetSystemColor(Zelvo::GUI::eTextColor)));
    auto& graphics = control.GetTextGraphics();
    const CColor normal(10, 20, 30), hover(200, 0, 0), pushed(0, 200, 0), disabled(90, 90, 90);
    graphics.SetStateTextColor(PushableWidget::eNormal, normal);
    graphics.SetStateTextColor(PushableWidget::eHover, hover);
    graphics.SetStateTextColor(PushableWidget::ePushed, pushed);
    graphics.SetStateTextColor(PushableWidget::eDisabled, disabled);
    EXPECT_TRUE(Shown() == normal);

    // The same colour again repaints nothing.
    GraphicsTest::CDrawableListener listener(graphics);
    graphics.SetStateTextColor(PushableWidget::eNormal, normal);
    EXPECT_EQ(0, listener.redrawEvents);

    hosted.tree.mouse.OnMouseMove(Release(5, 5));
    EXPECT_TRUE(Shown() == hover);
    hosted.tree.mouse.OnLeftButtonDown(Press(5, 5));
    EXPECT_TRUE(Shown() == pushed);
    hosted.tree.mouse.OnLeftButtonUp(Release(5, 5));
    control.SetEnabled(false);
    EXPECT_TRUE(Shown() == disabled);
    // Focus was never given a colour: black.
    control.SetEnabled(true);
    // The pointer is still over the control from the move above, so it has to leave before the
    // state can come from the focus.
    hosted.tree.mouse.OnMouseLeave(Zelvo::GUI::Private::CDummyEvent());
    control.SetFocus(true);
    EXPECT_EQ(PushableWidget::eFocus, control.GetState().GetValue());
    EXPECT_TRUE(Shown() == CColor(0, 0, 0));
}

TEST_F(TextControl, EditsLikeTheKnobInOneGesture)
{
    control.SetPixelRange(100);
    hosted.Drag(5, 15, 5, -35); // 50 px up over 100
    EXPECT_FLOAT_EQ(0.7f, param.GetValue());
    EXPECT_EQ(1, param.beginCalls);
    EXPECT_TRUE(GesturesClosed(param));
    EXPECT_NE(std::string::npos, std::string(control.GetViewer().GetValue()).find("0.7"));

    control.SetHorizontal(true);
    // Starts from the 0.7 the first drag left: 10 px to the right over the same 100 adds 0.1.
    hosted.Drag(5, 5, 15, 5);
    EXPECT_FLOAT_EQ(0.8f, param.GetValue());
    EXPECT_TRUE(GesturesClosed(param));
}

TEST_F(TextControl, TheGraphicsFollowTheDrawerAndNeverGoNegative)
{
    auto& graphics = control.GetTextGraphics();
    graphics.SetSize(C2DPoint(-5, 12));
    // Just the negative width becomes 0; the height of 12 stays, and the drawer gets the same
    // limited size.
    EXPECT_EQ(C2DPoint(0, 12), graphics.GetSize());
    EXPECT_EQ(C2DPoint(0, 12), graphics.GetDrawer().GetSize());
    graphics.GetDrawer().SetSize(C2DPoint(33, 14)); // as auto size does
    EXPECT_EQ(C2DPoint(33, 14), graphics.GetSize());
    EXPECT_TRUE(graphics.IsTransparent());
}

} // namespace

} // namespace GUIParamTextControlTests
