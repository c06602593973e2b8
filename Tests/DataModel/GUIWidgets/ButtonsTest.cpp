#include "Zelvo/DataModel/GUIWidgets/ActionButtons.h"
#include "Zelvo/DataModel/GUIWidgets/MenuButtons.h"
#include "Zelvo/DataModel/GUIWidgets/ParamButtons.h"
#include "Zelvo/DataModel/GUIWidgets/PopupMenu.h"

#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ButtonsTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::DataModel::Objects::CAction;
using Zelvo::GUI::eKeyDown;
using Zelvo::GUI::eKeyEnd;
using Zelvo::GUI::eKeyHome;
using Zelvo::GUI::eKeyLeft;
using Zelvo::GUI::eKeyPageDown;
using Zelvo::GUI::eKeyPageUp;
using Zelvo::GUI::eKeyReturn;
using Zelvo::GUI::eKeyRight;
using Zelvo::GUI::eKeySpace;
using Zelvo::GUI::eKeyUp;

const C2DPoint Size(20, 10);

// A 20 x 10 widget hosted on its own; the parameter 0..1 at 0, default 0.5.
template <class TWidget>
struct CButtonFixture
{
    CButtonFixture() : param(0.0f, 1.0f, 0.0f), widget(param), hosted(widget)
    {
        param.GetParamInfo().SetDefault(0.5f);
        widget.SetSize(Size);
        widget.SetFocus(true);
        param.beginCalls = param.endCalls = 0;
    }
    void Enter() { hosted.tree.mouse.OnMouseMove(Release(5, 5)); }
    void Click() { hosted.Click(5, 5); }

    CTestParam param;
    TWidget widget;
    CHosted hosted;
};

typedef CButtonFixture<CGUIInvisibleParamButton> CParamButton;

TEST(ParamButton, EachClickStepsToTheNextPosition)
{
    const struct
    {
        bool loop;
        int positions;
        float from;
        std::vector<float> after;
    } cases[] = {
        {true, 3, 0.0f, {0.5f, 1.0f, 0.0f}},
        {false, 3, 0.0f, {0.5f, 1.0f, 1.0f}},
        {true, 3, 0.74f, {1.0f}}, // position index 1 (1.48 + 0.5)
        {true, 2, 0.0f, {1.0f, 0.0f}},
        {true, -1, 0.3f, {0.3f, 0.3f}}, // no positions: never stepped
        {true, 1, 0.0f, {0.0f}},        // one position: never stepped
    };
    for (const auto& c : cases)
    {
        CParamButton b;
        b.widget.SetLoop(c.loop);
        b.widget.GetControl().SetPositionCount(c.positions);
        b.param.SetValue(c.from);
        b.param.beginCalls = b.param.endCalls = 0;
        b.Enter();
        for (float expected : c.after)
        {
            b.Click();
            EXPECT_FLOAT_EQ(expected, b.param.GetValue()) << c.positions << " positions from " << c.from;
        }
        EXPECT_EQ(static_cast<int>(c.after.size()), b.param.beginCalls); // one gesture per click
        EXPECT_TRUE(GesturesClosed(b.param));
    }
}

TEST(ParamButton, ADoubleClickStepsTwice)
{
    CParamButton b;
    b.widget.GetControl().SetPositionCount(5);
    b.Enter();
    b.hosted.DoubleClick(5, 5);
    EXPECT_FLOAT_EQ(0.5f, b.param.GetValue());
    EXPECT_TRUE(GesturesClosed(b.param));
}

// Return steps as a click does; the keys a knob takes move the button the way they point, without
// looping, at key up (a held key moves once); a key that moves nothing sends no gesture. Space and
// "D" are not taken.
TEST(ParamButton, KeysMoveItTheWayTheyPointAtKeyUp)
{
    const struct
    {
        Zelvo::GUI::EKeyCode key;
        int positions;
        float from;
        float to;
    } cases[] = {
        {eKeyReturn, 5, 0.0f, 0.25f},  {eKeyReturn, 5, 1.0f, 0.0f},   {eKeyUp, 5, 0.0f, 0.25f},
        {eKeyUp, 5, 1.0f, 1.0f},       {eKeyRight, 5, 0.5f, 0.75f},   {eKeyPageUp, 5, 0.5f, 0.75f},
        {eKeyDown, 5, 0.5f, 0.25f},    {eKeyDown, 5, 0.0f, 0.0f},     {eKeyLeft, 5, 0.25f, 0.0f},
        {eKeyPageDown, 5, 0.75f, 0.5f}, {eKeyHome, 5, 0.75f, 0.0f},   {eKeyHome, 5, 0.0f, 0.0f},
        {eKeyEnd, 5, 0.25f, 1.0f},
        // A switch: Up on, Down off, Return toggles; at 0.5 it is on already.
        {eKeyUp, 2, 0.0f, 1.0f},       {eKeyUp, 2, 1.0f, 1.0f},       {eKeyDown, 2, 1.0f, 0.0f},
        {eKeyDown, 2, 0.0f, 0.0f},     {eKeyReturn, 2, 1.0f, 0.0f},   {eKeyReturn, 2, 0.5f, 0.0f},
        {eKeyUp, 2, 0.5f, 0.5f},       {eKeyDown, 2, 0.5f, 0.0f},     {eKeyDown, 2, 0.49f, 0.49f},
    };
    for (const auto& c : cases)
    {
        CParamButton b;
        b.widget.GetControl().SetPositionCount(c.positions);
        b.param.SetValue(c.from);
        b.param.beginCalls = b.param.endCalls = 0;
        const CKeyEvent key(c.key);
        ASSERT_TRUE(b.hosted.tree.keyboard.AcceptsKey(key)) << c.key;
        b.hosted.tree.keyboard.OnKeyDown(key);
        b.hosted.tree.keyboard.OnKeyDown(key); // held: repeats do not step
        EXPECT_FLOAT_EQ(c.from, b.param.GetValue()) << c.key << " from " << c.from;
        b.hosted.tree.keyboard.OnKeyUp(key);
        EXPECT_FLOAT_EQ(c.to, b.param.GetValue()) << c.key << " from " << c.from;
        EXPECT_EQ(c.to != c.from ? 1 : 0, b.param.beginCalls) << c.key << " from " << c.from;
        EXPECT_TRUE(GesturesClosed(b.param));
    }

    CParamButton b;
    EXPECT_FALSE(b.hosted.tree.keyboard.AcceptsKey(CKeyEvent(eKeySpace)));
    EXPECT_FALSE(b.hosted.tree.keyboard.AcceptsKey(CKeyEvent('D')));
    const int gestures = b.param.beginCalls;
    b.hosted.Key(CKeyEvent('d'));
    EXPECT_FLOAT_EQ(0.5f, b.param.GetValue());
    EXPECT_EQ(gestures + 1, b.param.beginCalls); // one gesture, an undo step
    EXPECT_TRUE(GesturesClosed(b.param));
}

// The key whose press started the hold moves the button at its release: another key pressed
// while it is down moves nothing, and neither does its own release after.
TEST(ParamButton, AKeyPressedWhileAnotherIsHeldDoesNotChangeTheMove)
{
    const struct
    {
        Zelvo::GUI::EKeyCode first;
        Zelvo::GUI::EKeyCode second;
        float to;
    } cases[] = {{eKeyUp, eKeyDown, 0.75f}, {eKeyDown, eKeyEnd, 0.25f}, {eKeyReturn, eKeyHome, 0.75f}};
    for (const auto& c : cases)
    {
        CParamButton b;
        b.widget.GetControl().SetPositionCount(5);
        b.param.SetValue(0.5f);
        b.param.beginCalls = b.param.endCalls = 0;
        Zelvo::GUI::IKeyboardTarget& keyboard = b.hosted.tree.keyboard;
        keyboard.OnKeyDown(CKeyEvent(c.first));
        keyboard.OnKeyDown(CKeyEvent(c.second));
        keyboard.OnKeyUp(CKeyEvent(c.first));
        EXPECT_FLOAT_EQ(c.to, b.param.GetValue()) << c.first << " then " << c.second;
        keyboard.OnKeyUp(CKeyEvent(c.second));
        EXPECT_FLOAT_EQ(c.to, b.param.GetValue()) << c.first << " then " << c.second;
        EXPECT_EQ(1, b.param.beginCalls) << c.first << " then " << c.second;
        EXPECT_TRUE(GesturesClosed(b.param));
    }
}

TEST(ParamButton, LeavingWhileHeldEndsTheGestureAndComingBackStartsAnother)
{
    CParamButton b;
    b.widget.GetControl().SetPositionCount(3);
    b.Enter();
    auto& mouse = b.hosted.tree.mouse;
    mouse.OnLeftButtonDown(Press(5, 5));
    mouse.OnMouseDrag(Press(40, 5)); // out
    EXPECT_FALSE(b.param.IsCaptured());
    EXPECT_FALSE(b.widget.GetState().IsPushed());
    mouse.OnMouseDrag(Press(6, 5)); // back
    EXPECT_TRUE(b.param.IsCaptured());
    EXPECT_EQ(PushableWidget::ePushed, b.widget.GetState().GetValue());
    mouse.OnLeftButtonUp(Release(6, 5));
    EXPECT_FLOAT_EQ(0.5f, b.param.GetValue());
    EXPECT_EQ(2, b.param.beginCalls);

    // A release outside steps nothing.
    mouse.OnLeftButtonDown(Press(5, 5));
    mouse.OnMouseDrag(Press(40, 5));
    mouse.OnLeftButtonUp(Release(40, 5));
    EXPECT_FLOAT_EQ(0.5f, b.param.GetValue());
    EXPECT_TRUE(GesturesClosed(b.param));

    // Disabled while held: letting go still ends the gesture.
    b.Enter();
    mouse.OnLeftButtonDown(Press(5, 5));
    b.widget.SetEnabled(false);
    mouse.OnLeftButtonUp(Release(5, 5));
    EXPECT_TRUE(GesturesClosed(b.param));
    EXPECT_FALSE(b.widget.GetState().IsPushed());
}

// Each reset is one gesture, which reaches the parameter only when it was not at its default.
TEST(ParamButton, ResetsByOptionClickRightButtonAndD)
{
    CParamButton b;
    b.widget.GetControl().SetPositionCount(3);
    b.Enter();
    b.hosted.Click(5, 5, kOption);
    EXPECT_FLOAT_EQ(0.5f, b.param.GetValue());
    EXPECT_EQ(1, b.param.beginCalls);
    b.param.SetValue(1.0f);
    b.hosted.tree.mouse.OnRightButtonDown(RightPress(5, 5));
    EXPECT_FLOAT_EQ(0.5f, b.param.GetValue());
    EXPECT_TRUE(b.param.IsCaptured());
    b.hosted.tree.mouse.OnRightButtonUp(Release(5, 5));
    EXPECT_TRUE(GesturesClosed(b.param));

    b.param.beginCalls = b.param.endCalls = b.param.setCalls = 0;
    b.hosted.Click(5, 5, kOption);
    b.hosted.tree.mouse.OnRightButtonDown(RightPress(5, 5));
    b.hosted.tree.mouse.OnRightButtonUp(Release(5, 5));
    b.hosted.Key(CKeyEvent('d'));
    EXPECT_EQ(0, b.param.beginCalls) << "a reset at the default reached the parameter";
    EXPECT_EQ(0, b.param.setCalls);
}

typedef CButtonFixture<CGUIInvisibleParamToggleSwitch> CToggle;

TEST(ToggleSwitch, IsOnExactlyWhileHeld)
{
    CToggle t;
    t.Enter();
    auto& mouse = t.hosted.tree.mouse;
    mouse.OnLeftButtonDown(Press(5, 5));
    EXPECT_FLOAT_EQ(1.0f, t.param.GetValue());
    EXPECT_TRUE(t.param.IsCaptured());
    mouse.OnMouseDrag(Press(40, 5)); // leaving while held: off
    EXPECT_FLOAT_EQ(0.0f, t.param.GetValue());
    EXPECT_FALSE(t.param.IsCaptured());
    mouse.OnMouseDrag(Press(5, 5)); // back, held: on again, a new gesture
    EXPECT_FLOAT_EQ(1.0f, t.param.GetValue());
    EXPECT_EQ(2, t.param.beginCalls);
    mouse.OnMouseDrag(Press(40, 5));
    mouse.OnLeftButtonUp(Release(40, 5)); // released outside: stays off
    mouse.OnMouseMove(Release(5, 5));
    EXPECT_FLOAT_EQ(0.0f, t.param.GetValue());
    EXPECT_TRUE(GesturesClosed(t.param));

    t.param.beginCalls = t.param.endCalls = 0;
    t.hosted.DoubleClick(5, 5); // two cycles
    EXPECT_EQ(2, t.param.beginCalls);
    EXPECT_FLOAT_EQ(0.0f, t.param.GetValue());
    EXPECT_TRUE(GesturesClosed(t.param));

    // The keys that point on hold it; those that point where it rests are not taken.
    for (auto code : {eKeyReturn, eKeyUp, eKeyRight, eKeyPageUp, Zelvo::GUI::eKeyEnd})
    {
        const CKeyEvent key(code);
        ASSERT_TRUE(t.hosted.tree.keyboard.AcceptsKey(key)) << code;
        t.hosted.tree.keyboard.OnKeyDown(key);
        EXPECT_FLOAT_EQ(1.0f, t.param.GetValue()) << code;
        t.hosted.tree.keyboard.OnKeyUp(key);
        EXPECT_FLOAT_EQ(0.0f, t.param.GetValue()) << code;
    }
    for (auto code : {eKeySpace, eKeyDown, eKeyLeft, eKeyPageDown, Zelvo::GUI::eKeyHome})
        EXPECT_FALSE(t.hosted.tree.keyboard.AcceptsKey(CKeyEvent(code))) << code;
}

// Return held over the switch, the pointer out, Return let go out there, the pointer back: off,
// every gesture ended. An auto-focus switch loses the keyboard with the pointer, so the release
// goes elsewhere; one that keeps the keyboard hears the release wherever the pointer is.
TEST(ToggleSwitch, AKeyLetGoOutsideLeavesItOffWhenThePointerComesBack)
{
    for (bool autoFocus : {true, false})
    {
        SCOPED_TRACE(autoFocus ? "the focus follows the pointer" : "the focus stays");
        CToggle t;
        t.widget.SetAutoFocus(autoFocus);
        t.widget.SetFocus(true);
        t.Enter();
        auto& mouse = t.hosted.tree.mouse;
        auto& keyboard = t.hosted.tree.keyboard;
        const CKeyEvent key(eKeyReturn);
        ASSERT_TRUE(keyboard.AcceptsKey(key));
        keyboard.OnKeyDown(key);
        EXPECT_FLOAT_EQ(1.0f, t.param.GetValue());
        mouse.OnMouseMove(Release(40, 5)); // out
        EXPECT_FLOAT_EQ(0.0f, t.param.GetValue());
        EXPECT_EQ(autoFocus, !t.widget.HasFocus());
        keyboard.OnKeyUp(key);
        mouse.OnMouseMove(Release(5, 5)); // back, nothing held
        EXPECT_FLOAT_EQ(0.0f, t.param.GetValue());
        EXPECT_FALSE(t.widget.GetState().IsPushed());
        EXPECT_EQ(1, t.param.beginCalls);
        EXPECT_TRUE(GesturesClosed(t.param));
        for (int i = 0; i < 2; ++i) // and every leave and return after
        {
            mouse.OnMouseMove(Release(40, 5));
            mouse.OnMouseMove(Release(5, 5));
        }
        EXPECT_FLOAT_EQ(0.0f, t.param.GetValue());
        EXPECT_EQ(1, t.param.beginCalls);

        // The left button still holds it across a leave and a return, and the key holds it again.
        mouse.OnLeftButtonDown(Press(5, 5));
        mouse.OnMouseDrag(Press(40, 5));
        mouse.OnMouseDrag(Press(5, 5));
        EXPECT_FLOAT_EQ(1.0f, t.param.GetValue());
        mouse.OnLeftButtonUp(Release(5, 5));
        t.widget.SetFocus(true);
        keyboard.OnKeyDown(key);
        EXPECT_FLOAT_EQ(1.0f, t.param.GetValue());
        keyboard.OnKeyUp(key);
        EXPECT_FLOAT_EQ(0.0f, t.param.GetValue());
        EXPECT_EQ(4, t.param.beginCalls);
        EXPECT_TRUE(GesturesClosed(t.param));
    }
}

// Return held over a button, the pointer out, Return let go out there, the pointer back: not
// pushed, every gesture ended, and nothing stepped. An auto-focus button loses the keyboard with
// the pointer before it hears of the leave, and that loss cancels the stroke; one that keeps the
// keyboard hears the leave first, which ends the push without a step as for the mouse, and the
// release then has nothing to step.
TEST(ParamButton, AKeyLetGoOutsideLeavesItUnpushedWhenThePointerComesBack)
{
    for (bool autoFocus : {true, false})
    {
        SCOPED_TRACE(autoFocus ? "the focus follows the pointer" : "the focus stays");
        CParamButton b;
        b.widget.GetControl().SetPositionCount(3);
        b.widget.SetAutoFocus(autoFocus);
        b.widget.SetFocus(true);
        b.Enter();
        auto& mouse = b.hosted.tree.mouse;
        auto& keyboard = b.hosted.tree.keyboard;
        const CKeyEvent key(eKeyReturn);
        keyboard.OnKeyDown(key);
        EXPECT_TRUE(b.widget.GetState().IsPushed());
        EXPECT_FALSE(b.param.IsCaptured()) << "a stroke touches the parameter only as it changes it";
        mouse.OnMouseMove(Release(40, 5)); // out
        EXPECT_FALSE(b.param.IsCaptured());
        EXPECT_EQ(autoFocus, !b.widget.HasFocus());
        keyboard.OnKeyUp(key);
        for (int i = 0; i < 3; ++i) // back with nothing held, out, and back again
            mouse.OnMouseMove(Release(i % 2 == 0 ? 5 : 40, 5));
        EXPECT_FLOAT_EQ(0.0f, b.param.GetValue()); // three positions, none stepped
        EXPECT_FALSE(b.widget.GetState().IsPushed());
        EXPECT_EQ(0, b.param.beginCalls) << "the cancelled stroke sent nothing";
        EXPECT_TRUE(GesturesClosed(b.param));

        // The left button still holds it across a leave and a return, and a key steps it again.
        mouse.OnLeftButtonDown(Press(5, 5));
        mouse.OnMouseDrag(Press(40, 5));
        mouse.OnMouseDrag(Press(5, 5));
        EXPECT_TRUE(b.widget.GetState().IsPushed());
        mouse.OnLeftButtonUp(Release(5, 5));
        EXPECT_FLOAT_EQ(0.5f, b.param.GetValue());
        b.param.SetValue(0.0f);
        b.widget.SetFocus(true);
        keyboard.OnKeyDown(key);
        keyboard.OnKeyUp(key);
        EXPECT_FLOAT_EQ(0.5f, b.param.GetValue());
        EXPECT_EQ(3, b.param.beginCalls);
        EXPECT_TRUE(GesturesClosed(b.param));
    }
}

typedef CButtonFixture<CGUIInvisibleParamButton> CInvisible;

TEST(InvisibleWidgets, AreHitOverTheirWholeRectangleAndDrawNothing)
{
    CInvisible b;
    EXPECT_TRUE(b.widget.HitTest(C2DPoint(19, 9)));
    EXPECT_FALSE(b.widget.HitTest(C2DPoint(20, 9)));
    EXPECT_FALSE(b.widget.HitTest(C2DPoint(19, 10)));
    EXPECT_TRUE(b.widget.IsTransparent());
    GraphicsTest::CRecordingSurface surface;
    b.widget.GetGraphics().Draw(surface, nullptr);
    EXPECT_TRUE(surface.calls.empty());
}

// Counts the runs of an enabled action.
class CCountingCommand : public Zelvo::Core::ICommand
{
public:
    void Execute() override { ++runs; }
    int runs = 0;
};

struct CActionFixture
{
    CActionFixture() : action(&command, 0), button(action), hosted(button)
    {
        button.SetSize(Size);
        button.SetFocus(true);
    }

    CCountingCommand command;
    CAction action;
    CGUIInvisibleActionButton button;
    CHosted hosted;
};

TEST(ActionButton, RunsOnAReleaseOverItOrOnReturnUp)
{
    CActionFixture a;
    auto& mouse = a.hosted.tree.mouse;
    mouse.OnMouseMove(Release(5, 5));
    mouse.OnLeftButtonDown(Press(5, 5));
    EXPECT_EQ(PushableWidget::ePushed, a.button.GetState().GetValue());
    EXPECT_EQ(0, a.command.runs);
    mouse.OnLeftButtonUp(Release(5, 5));
    EXPECT_EQ(1, a.command.runs);

    mouse.OnLeftButtonDown(Press(5, 5));
    mouse.OnMouseDrag(Press(40, 5));
    mouse.OnLeftButtonUp(Release(40, 5)); // outside: nothing
    EXPECT_EQ(1, a.command.runs);

    mouse.OnMouseMove(Release(5, 5));
    mouse.OnLeftButtonDown(Press(5, 5));
    mouse.OnMouseDrag(Press(40, 5));
    mouse.OnMouseDrag(Press(5, 5)); // back in: pushed again
    EXPECT_EQ(PushableWidget::ePushed, a.button.GetState().GetValue());
    mouse.OnLeftButtonUp(Release(5, 5));
    EXPECT_EQ(2, a.command.runs);

    a.hosted.DoubleClick(5, 5);
    EXPECT_EQ(4, a.command.runs);

    // Return counts wherever the pointer is, for a button that keeps the keyboard when the pointer
    // leaves it (an auto-focus one gives the keyboard up with the pointer).
    a.button.SetAutoFocus(false);
    a.button.SetFocus(true);
    mouse.OnMouseLeave(Release(40, 40));
    const CKeyEvent key(eKeyReturn);
    a.hosted.tree.keyboard.OnKeyDown(key);
    a.hosted.tree.keyboard.OnKeyDown(key);
    EXPECT_EQ(4, a.command.runs);
    a.hosted.tree.keyboard.OnKeyUp(key);
    EXPECT_EQ(5, a.command.runs);
    for (auto code : {eKeySpace, eKeyUp, Zelvo::GUI::eKeyEscape})
        EXPECT_FALSE(a.hosted.tree.keyboard.AcceptsKey(CKeyEvent(code))) << code;
}

// Return held over the button, the pointer out, Return let go out there, the pointer back: not
// pushed, and the stroke ran nothing, as it stepped no parameter button. An auto-focus button
// loses the keyboard with the pointer before it hears of the leave, and that loss cancels the
// stroke; one that keeps the keyboard hears the leave first, which ends the push as for the
// mouse, and the release then has nothing to run.
TEST(ActionButton, AKeyLetGoOutsideLeavesItUnpushedWhenThePointerComesBack)
{
    for (bool autoFocus : {true, false})
    {
        SCOPED_TRACE(autoFocus ? "the focus follows the pointer" : "the focus stays");
        CActionFixture a;
        a.button.SetAutoFocus(autoFocus);
        a.button.SetFocus(true);
        auto& mouse = a.hosted.tree.mouse;
        auto& keyboard = a.hosted.tree.keyboard;
        mouse.OnMouseMove(Release(5, 5));
        const CKeyEvent key(eKeyReturn);
        ASSERT_TRUE(keyboard.AcceptsKey(key));
        keyboard.OnKeyDown(key);
        EXPECT_EQ(PushableWidget::ePushed, a.button.GetState().GetValue());
        mouse.OnMouseMove(Release(40, 5)); // out
        EXPECT_FALSE(a.button.GetState().IsPushed());
        EXPECT_EQ(autoFocus, !a.button.HasFocus());
        keyboard.OnKeyUp(key);
        for (int i = 0; i < 3; ++i) // back with nothing held, out, and back again
        {
            mouse.OnMouseMove(Release(i % 2 == 0 ? 5 : 40, 5));
            EXPECT_FALSE(a.button.GetState().IsPushed()) << i;
        }
        EXPECT_NE(PushableWidget::ePushed, a.button.GetState().GetValue());
        EXPECT_EQ(0, a.command.runs);

        // The left button still holds it across a leave and a return, and Return runs it again.
        mouse.OnLeftButtonDown(Press(5, 5));
        mouse.OnMouseDrag(Press(40, 5));
        mouse.OnMouseDrag(Press(5, 5));
        EXPECT_EQ(PushableWidget::ePushed, a.button.GetState().GetValue());
        mouse.OnLeftButtonUp(Release(5, 5));
        EXPECT_EQ(1, a.command.runs);
        a.button.SetFocus(true);
        keyboard.OnKeyDown(key);
        keyboard.OnKeyUp(key);
        EXPECT_EQ(2, a.command.runs);
        EXPECT_FALSE(a.button.GetState().IsPushed());
    }
}

TEST(ActionButton, FollowsTheEnabledFlagOfTheConnectedAction)
{
    CCountingCommand otherCommand;
    CAction other(&otherCommand, 0); // outlives the button connected to it
    CActionFixture a;
    a.action.SetEnabled(false);
    EXPECT_FALSE(a.button.IsEnabled());
    EXPECT_EQ(PushableWidget::eDisabled, a.button.GetState().GetValue());
    a.hosted.tree.keyboard.OnKeyDown(CKeyEvent(eKeyReturn));
    a.hosted.tree.keyboard.OnKeyUp(CKeyEvent(eKeyReturn));
    EXPECT_EQ(0, a.command.runs);
    a.action.SetEnabled(true);
    EXPECT_TRUE(a.button.IsEnabled());
    EXPECT_EQ(PushableWidget::eFocus, a.button.GetState().GetValue()); // not left pushed

    other.SetEnabled(false);
    a.button.GetAction().Connect(other);
    EXPECT_FALSE(a.button.IsEnabled());
    a.action.SetEnabled(false);
    a.action.SetEnabled(true); // the old action no longer counts
    EXPECT_FALSE(a.button.IsEnabled());
    other.SetEnabled(true);
    EXPECT_TRUE(a.button.IsEnabled());
    a.hosted.tree.keyboard.OnKeyDown(CKeyEvent(eKeyReturn));
    a.hosted.tree.keyboard.OnKeyUp(CKeyEvent(eKeyReturn));
    EXPECT_EQ(1, otherCommand.runs);
    EXPECT_EQ(0, a.command.runs);
}

// A menu that records what it was given and answers a scripted choice.
class CScriptedMenus : public IPopupMenuFactory
{
public:
    class CMenu : public IPopupMenu
    {
    public:
        explicit CMenu(CScriptedMenus& owner) : owner(owner) {}
        ~CMenu() override
        {
            for (auto* action : owned)
                delete action;
        }
        void AddActionItem(Zelvo::DataModel::Objects::IConstAction* action, bool own) override
        {
            owner.entries.push_back(action->GetInfo().GetName());
            if (own)
                owned.push_back(action);
        }
        void CheckItem(int index, bool checked) override
        {
            if (checked)
                owner.checked = index;
        }
        int TrackPopup(Zelvo::GUI::IWidget&, const C2DPoint& point) override
        {
            owner.point = point;
            owner.paramCapturedWhileShown = owner.param != nullptr && owner.param->IsCaptured();
            owner.gestureWhileShown = owner.gesture != nullptr && owner.gesture->IsCaptured();
            return owner.choice;
        }
        CScriptedMenus& owner;
        std::vector<Zelvo::DataModel::Objects::IConstAction*> owned;
    };

    IPopupMenu* CreatePopupMenu() override
    {
        entries.clear();
        checked = -1;
        return new CMenu(*this);
    }

    std::vector<std::string> entries;
    int checked = -1;
    int choice = -1;
    C2DPoint point;
    const CTestParam* param = nullptr;
    // The control's own gesture: the editor's undo step.
    const Zelvo::Core::IConstCapture* gesture = nullptr;
    bool paramCapturedWhileShown = false;
    bool gestureWhileShown = false;
};

struct CMenuFixture : CButtonFixture<CGUIInvisibleParamDropDownList>
{
    CMenuFixture()
    {
        menus.param = &param;
        menus.gesture = &widget.GetDropDownAction().GetControl();
        SetPopupMenuFactory(&menus);
        Enter();
        gestures.Listen(widget.GetDropDownAction().GetControl().GetBeginCaptureEvent(), "begin");
        gestures.Listen(widget.GetDropDownAction().GetControl().GetEndCaptureEvent(), "end");
    }
    ~CMenuFixture() { SetPopupMenuFactory(nullptr); }
    void Positions(int count)
    {
        widget.GetDropDownAction().GetControl().SetPositionCount(count);
        param.beginCalls = param.endCalls = 0;
    }

    CScriptedMenus menus;
    CEventRecorder gestures;
};

// The menu is the editor's gesture while it shows; the parameter (a host) hears of it only when the
// choice changes it.
TEST(MenuButton, ShowsOneEntryPerPositionAndSetsTheChosenOne)
{
    CMenuFixture m;
    m.Positions(5);
    m.param.SetValue(0.62f);
    m.param.setCalls = 0;
    m.menus.choice = 4;
    m.Click();
    EXPECT_EQ(5u, m.menus.entries.size());
    EXPECT_EQ("0.00", m.menus.entries.front().substr(0, 4));
    EXPECT_EQ(2, m.menus.checked); // 2.48 + 0.5
    EXPECT_EQ(C2DPoint(20, 0), m.menus.point); // the top-right corner
    EXPECT_TRUE(m.menus.gestureWhileShown);
    EXPECT_FALSE(m.menus.paramCapturedWhileShown) << "a host would hear of a menu that may change nothing";
    EXPECT_FLOAT_EQ(1.0f, m.param.GetValue());
    EXPECT_EQ(1, m.param.beginCalls);
    EXPECT_EQ(1, m.param.setCalls);
    EXPECT_TRUE(GesturesClosed(m.param));
    EXPECT_EQ("begin end ", m.gestures.Take());

    for (int unchanging : {-1, 4}) // dismissed; the entry checked
    {
        m.param.beginCalls = m.param.endCalls = m.param.setCalls = 0;
        m.menus.choice = unchanging;
        m.Click();
        EXPECT_FLOAT_EQ(1.0f, m.param.GetValue()) << unchanging;
        EXPECT_EQ(0, m.param.beginCalls) << unchanging;
        EXPECT_EQ(0, m.param.setCalls) << unchanging;
        EXPECT_TRUE(GesturesClosed(m.param));
        EXPECT_EQ("begin end ", m.gestures.Take()) << "the editor's gesture still closes";
    }
}

TEST(MenuButton, OneEntryIsPositionZeroAndAnUnboundedCountIsCapped)
{
    CMenuFixture m;
    m.Positions(1);
    m.param.SetValue(0.7f);
    m.menus.choice = 0;
    m.Click();
    EXPECT_EQ(1u, m.menus.entries.size());
    EXPECT_EQ(0, m.menus.checked);
    EXPECT_FLOAT_EQ(0.0f, m.param.GetValue());

    m.Positions(100000); // a float parameter's "positions_count"
    m.menus.choice = MaxMenuEntries - 1;
    m.Click();
    EXPECT_EQ(static_cast<std::size_t>(MaxMenuEntries), m.menus.entries.size());
    EXPECT_FLOAT_EQ(1.0f, m.param.GetValue());

    m.Positions(-1); // no positions: no menu, no gesture
    m.menus.entries.clear();
    m.Click();
    EXPECT_TRUE(m.menus.entries.empty());
    EXPECT_EQ(0, m.param.beginCalls);
}

// A right click, "d" and "D" reset in one gesture each (an undo step); at the default the
// parameter hears nothing.
TEST(MenuButton, ARightClickAndDResetInOneGestureThatReachesTheParameterOnlyWithAChange)
{
    const struct
    {
        const char* how;
        std::function<void(CMenuFixture&)> reset;
    } resets[] = {
        {"right click", [](CMenuFixture& m) {
             m.hosted.tree.mouse.OnRightButtonDown(RightPress(5, 5));
             m.hosted.tree.mouse.OnRightButtonUp(Release(5, 5));
         }},
        {"D", [](CMenuFixture& m) { m.hosted.Key(CKeyEvent('D')); }},
        {"d", [](CMenuFixture& m) { m.hosted.Key(CKeyEvent('d')); }},
    };
    for (const auto& r : resets)
    {
        SCOPED_TRACE(r.how);
        CMenuFixture m;
        m.Positions(5);
        m.param.SetValue(1.0f);
        r.reset(m);
        EXPECT_FLOAT_EQ(0.5f, m.param.GetValue());
        EXPECT_EQ(1, m.param.beginCalls);
        EXPECT_TRUE(GesturesClosed(m.param));
        EXPECT_EQ("begin end ", m.gestures.Take());

        m.param.setCalls = 0;
        r.reset(m);
        EXPECT_EQ(1, m.param.beginCalls) << "a reset at the default reached the parameter";
        EXPECT_EQ(0, m.param.setCalls);
        EXPECT_TRUE(GesturesClosed(m.param));
        EXPECT_TRUE(m.menus.entries.empty()); // no menu on a right click or a key
    }
}

} // namespace

} // namespace ButtonsTests
