/*
 * Checks which state a widget reports when several conditions hold at once. The test adds focus,
 * hover, pushed and disabled in rising priority, so each step must hide the one before while the
 * earlier conditions stay set.
 */
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include <gtest/gtest.h>

namespace WidgetStatesTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using LightWidgetTest::CBoxWidget;

TEST(WidgetStates, DisabledBeatsPushedBeatsHoverBeatsFocus)
{
    CBoxWidget widget(GUITest::C2DRectangle(0, 0, 10, 10));
    CPushableWidgetState pushable(widget);
    CInactiveWidgetState inactive(widget);
    CHosted hosted(widget);
    // Attached before the first change, so it counts each transition from the normal state on.
    GUITest::CCounter changes(pushable.GetValueChangedEvent());
    EXPECT_EQ(PushableWidget::eNormal, pushable.GetValue());

    widget.SetFocus(true);
    EXPECT_EQ(PushableWidget::eFocus, pushable.GetValue());
    hosted.tree.mouse.OnMouseEnter(Release(2, 2));
    EXPECT_EQ(PushableWidget::eHover, pushable.GetValue());
    pushable.SetPushed(true);
    EXPECT_EQ(PushableWidget::ePushed, pushable.GetValue());
    widget.SetEnabled(false);
    EXPECT_EQ(PushableWidget::eDisabled, pushable.GetValue());
    EXPECT_EQ(InactiveWidget::eInactive, inactive.GetValue());
    pushable.SetPushed(true); // unchanged: no notification
    // Focus, hover, pushed and disabled make four; the repeated push adds none.
    EXPECT_EQ(4, changes.count);

    // The push was kept while disabled hid it, so enabling the widget uncovers it.
    widget.SetEnabled(true);
    EXPECT_EQ(PushableWidget::ePushed, pushable.GetValue());
    EXPECT_EQ(InactiveWidget::eActive, inactive.GetValue());
}

} // namespace

} // namespace WidgetStatesTests
