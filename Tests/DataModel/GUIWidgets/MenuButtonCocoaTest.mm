// A menu button in a real window: a click shows the toolkit's native pop-up menu with one entry
// per position, the current one checked, and the entry chosen sets the parameter in one gesture.

#include "DataModel/ParamTestHelpers.h"
#include "GUI/LightWidgetTestSupport.h"
#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/DataModel/GUIWidgets/MenuButtons.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"

namespace MenuButtonCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using namespace Zelvo::DataModel::GUIWidgets;
using LightWidgetTest::CBoxWidget;

using CocoaTest::EndTracking;
using CocoaTest::ShownMenu;

class MenuButton : public CWindowFixture
{
};

TEST_F(MenuButton, ShowsANativeMenuOfThePositionsAndSetsTheChosenOne)
{
    CTestParam param(0.0f, 1.0f, 0.62f);
    param.beginCalls = param.endCalls = 0;
    CBoxWidget* root = new CBoxWidget(C2DRectangle(0, 0, 100, 60));
    auto* button = new CGUIInvisibleParamDropDownList(param);
    button->GetDropDownAction().GetControl().SetPositionCount(5);
    button->GetGraphics().SetSize(C2DPoint(40, 20));
    button->SetPosition(C2DPoint(10, 10));
    root->AddChild(button, true);
    CLightWidgetAdapter host(root, true);
    host.SetPosition(C2DPoint(20, 20));
    ASSERT_TRUE(host.CreateInNativeView(*content));

    // Polls until the menu shows, then picks its last entry.
    int entries = -1;
    int checked = -1;
    CocoaTest::CTimedAction choose(
        [&] {
            NSMenu* menu = ShownMenu();
            if (menu == nil)
                return false;
            entries = static_cast<int>([menu numberOfItems]);
            for (int index = 0; index < entries; ++index)
                if ([[menu itemAtIndex:index] state] == NSOnState)
                    checked = index;
            [menu performActionForItemAtIndex:4];
            EndTracking(menu);
            return true;
        },
        0.01, 0.01);
    CocoaTest::CTimedAction watchdog(
        [] {
            if (NSMenu* menu = ShownMenu())
                EndTracking(menu);
        },
        CocoaTest::DefaultTimeoutSeconds);
    Click(NSLeftMouseDown, NSLeftMouseUp, 20 + 10 + 5, 20 + 10 + 5, 1);

    EXPECT_TRUE(choose.Fired());
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(5, entries);
    EXPECT_EQ(2, checked);
    EXPECT_FLOAT_EQ(1.0f, param.GetValue());
    EXPECT_EQ(1, param.beginCalls);
    EXPECT_EQ(1, param.endCalls);
}

} // namespace

} // namespace MenuButtonCocoaTests
