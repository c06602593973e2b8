/*
 * Feeds faked mouse, wheel and key events into a small hosted widget tree and checks which widget
 * gets them, in what order and at what coordinates. The routing tests build a fresh CRoutingTree,
 * send events through tree.mouse and tree.keyboard, and compare the text log that the named
 * widgets share with the expected lines. The logged coordinates are local to the receiving widget,
 * while the events carry host coordinates. Focus, capture and hover live in the tree's manager and
 * carry over from one event to the next, so the order of the steps is part of each case.
 */
#include "Zelvo/GUI/LightWidgetInput.h"

#include "GUI/LightWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace LightWidgetInputTests {

using namespace LightWidgetTest;
using GUITest::CFakeKeyEvent;
using GUITest::CFakeMouseEvent;

namespace {

const int kLeft = 1 << eLeftButton;

// A root that takes no mouse input itself, A and B side by side, and a disabled D holding an
// enabled G.
class CRoutingTree
{
public:
    // Host rectangles that the expected values rest on: A covers 10..60 on both axes, B 100..150
    // by 10..60, D 10..90 by 65..95, and G, placed inside D, 15..35 by 70..90.
    CRoutingTree()
        : root(C2DRectangle(0, 0, 200, 100)), tree(root), a(new CBoxWidget(C2DRectangle(10, 10, 50, 50), kColor, "A", &log)),
          b(new CBoxWidget(C2DRectangle(100, 10, 50, 50), kColor, "B", &log)),
          d(new CBoxWidget(C2DRectangle(10, 65, 80, 30), kColor, "D", &log)),
          g(new CBoxWidget(C2DRectangle(5, 5, 20, 20), kColor, "G", &log))
    {
        // With the root insensitive, a point between the boxes hits nothing at all instead of
        // falling back to the root.
        root.SetMouseSensitive(false);
        root.AddChild(a, true);
        root.AddChild(b, true);
        root.AddChild(d, true);
        d->AddChild(g, true);
        d->SetEnabled(false);
    }

    static const Zelvo::Graphics::CColor kColor;
    // Declared before the widgets, which are given its address, so that it is built before them
    // and destroyed after them.
    std::vector<std::string> log;
    CBoxWidget root;
    CHostedTree tree;
    // The parents own these four through the true passed to AddChild, so a test that deletes one
    // has to remove it from its parent first.
    CBoxWidget* a;
    CBoxWidget* b;
    CBoxWidget* d;
    CBoxWidget* g;
};

const Zelvo::Graphics::CColor CRoutingTree::kColor(90, 90, 90);

// The point is in host coordinates; buttons is the mask of those held down, left at 0 for a
// release or a plain move.
CFakeMouseEvent At(int x, int y, int buttons = 0)
{
    return CFakeMouseEvent(C2DPoint(x, y), buttons);
}

} // namespace

TEST(LightWidgetInputTest, RoutesMouseAndKeysByTheRules)
{
    typedef std::function<void(CRoutingTree&)> CSteps;
    const struct
    {
        const char* name;
        CSteps steps;
        // The whole log in order, so an event too many fails a case just as a missing one does.
        std::vector<std::string> expected;
    } cases[] = {
        {"press on A, release over B: A gets down, up and click, B nothing",
         [](CRoutingTree& t) {
             t.tree.mouse.OnLeftButtonDown(At(20, 20, kLeft));
             // The capture taken by the press sends this release to A although it lies over B: 120
             // - 10 gives the local x of 110. The click follows even though the pointer is outside
             // A.
             t.tree.mouse.OnLeftButtonUp(At(120, 20));
             t.tree.mouse.OnLeftButtonDown(At(120, 20, kLeft)); // the capture ended with the release
         },
         {"A LeftButtonDown 10,10", "A FocusGained", "A LeftButtonUp 110,10", "A LeftClick 110,10",
          "B LeftButtonDown 20,10", "A FocusLost", "B FocusGained"}},
        {"a press that hits nothing leaves no capture: the release is hit-tested again",
         [](CRoutingTree& t) {
             t.tree.mouse.OnLeftButtonDown(At(80, 5, kLeft));
             EXPECT_EQ(nullptr, t.tree.manager.GetMouseCapture());
             // A gets the release because it is under the pointer, but no click, since the press
             // did not start on it.
             t.tree.mouse.OnLeftButtonUp(At(20, 20));
         },
         {"A LeftButtonUp 10,10"}},
        {"moves while A holds the capture go to A, which leaves",
         [](CRoutingTree& t) {
             t.tree.mouse.OnLeftButtonDown(At(20, 20, kLeft));
             // The first captured move outside A logs the leave before the move, and the leave
             // comes although no enter was logged.
             t.tree.mouse.OnMouseMove(At(120, 20, kLeft));
             t.tree.mouse.OnMouseMove(At(125, 25, kLeft));
             t.tree.mouse.OnMouseMove(At(30, 30, kLeft)); // back inside: entered again
         },
         {"A LeftButtonDown 10,10", "A FocusGained", "A MouseLeave", "A MouseMove 110,10", "A MouseMove 115,15",
          "A MouseEnter 20,20"}},
        {"enter, move and leave in hover order",
         [](CRoutingTree& t) {
             t.tree.mouse.OnMouseEnter(At(20, 20));
             t.tree.mouse.OnMouseMove(At(25, 25));
             // One move can end one hover and start another: A leaves, then B is entered. The
             // enter stands in for the move, so no MouseMove is logged for B.
             t.tree.mouse.OnMouseMove(At(120, 20));
             t.tree.mouse.OnMouseMove(At(80, 20)); // over nothing
             t.tree.mouse.OnMouseMove(At(121, 21));
             t.tree.mouse.OnMouseLeave(At(121, 21));
         },
         {"A MouseEnter 10,10", "A MouseMove 15,15", "A MouseLeave", "B MouseEnter 20,10", "B MouseLeave",
          "B MouseEnter 21,11", "B MouseLeave"}},
        {"a disabled parent with an enabled child under the point yields the child",
         [](CRoutingTree& t) {
             // The local point takes off both parents' offsets: 20 - 10 - 5 = 5 and 75 - 65 - 5 =
             // 5. A right press gives the focus as a left one does.
             t.tree.mouse.OnRightButtonDown(At(20, 75, 1 << eRightButton));
             t.tree.mouse.OnRightButtonUp(At(20, 75));
             // G ends at x = 35, so this point meets D alone. The press logs nothing, and G does
             // not lose its focus over it.
             t.tree.mouse.OnRightButtonDown(At(60, 75, 1 << eRightButton)); // D itself: disabled
         },
         {"G RightButtonDown 5,5", "G FocusGained", "G RightButtonUp 5,5", "G RightClick 5,5"}},
        {"the wheel and the keys go to the focused widget wherever the pointer is",
         [](CRoutingTree& t) {
             t.b->SetFocus(true);
             t.tree.mouse.OnMouseEnter(At(20, 20));
             t.tree.mouse.OnMouseWheel(GUITest::CFakeWheelEvent());
             const CFakeKeyEvent key(eKeyCharacter, 'x');
             EXPECT_TRUE(t.tree.keyboard.AcceptsKey(key));
             t.tree.keyboard.OnKeyDown(key);
             t.tree.keyboard.OnKeyUp(key);
         },
         {"B FocusGained", "A MouseEnter 10,10", "B MouseWheel", "B KeyDown", "B KeyUp"}},
        {"SetFocus on the focus gains it again and loses nothing; the host resigning clears it",
         [](CRoutingTree& t) {
             t.a->SetFocus(true);
             t.a->SetFocus(true);
             t.tree.host.SetFocus(false);
             EXPECT_EQ(nullptr, t.tree.manager.GetFocus());
             EXPECT_FALSE(t.tree.keyboard.AcceptsKey(CFakeKeyEvent(eKeyCharacter, 'x')));
         },
         {"A FocusGained", "A FocusGained", "A FocusLost"}},
        {"double clicks and drags",
         [](CRoutingTree& t) {
             // A double click by itself gives neither focus nor capture, which is why the drag
             // after it has no receiver.
             t.tree.mouse.OnLeftDoubleClick(At(20, 20, kLeft));
             t.tree.mouse.OnMouseDrag(At(120, 20, kLeft)); // no capture: nothing
             t.tree.mouse.OnLeftButtonDown(At(120, 20, kLeft));
             t.tree.mouse.OnMouseDrag(At(125, 20, kLeft));
             // Drags go on to the captured B with coordinates that may be negative: 20 - 100 =
             // -80. Here the leave follows the drag, whereas a captured move logs it first.
             t.tree.mouse.OnMouseDrag(At(20, 20, kLeft));
         },
         {"A LeftDoubleClick 10,10", "B LeftButtonDown 20,10", "B FocusGained", "B MouseEnter 25,10",
          "B MouseDrag 25,10", "B MouseDrag -80,10", "B MouseLeave"}},
    };
    for (const auto& c : cases)
    {
        // A new tree for each case keeps focus, capture and hover from leaking into the next one.
        CRoutingTree t;
        c.steps(t);
        EXPECT_EQ(c.expected, t.log) << c.name;
    }
}

// An auto-focus widget keeps the keys only while the pointer is over it, so that keys go to the
// control under the pointer; a drag that leaves it keeps them until the release. A widget without
// auto focus keeps the focus a click gave it.
TEST(LightWidgetInputTest, AnAutoFocusWidgetGivesTheKeysUpWhenThePointerLeaves)
{
    typedef std::function<void(CRoutingTree&)> CSteps;
    const auto click = [](CRoutingTree& t) {
        t.tree.mouse.OnLeftButtonDown(At(20, 20, kLeft));
        t.tree.mouse.OnLeftButtonUp(At(20, 20));
    };
    const struct
    {
        const char* name;
        bool autoFocus;
        CSteps steps;
        std::vector<std::string> expected;
        // What AcceptsKey must answer after the steps: true while a widget still holds the focus.
        bool keysTaken;
    } cases[] = {
        {"clicked, then the pointer goes over nothing", true,
         [&](CRoutingTree& t) {
             click(t);
             // The release has ended the capture, so this move takes the pointer off A, and the
             // focus goes before the leave is logged.
             t.tree.mouse.OnMouseMove(At(80, 20));
         },
         {"A LeftButtonDown 10,10", "A FocusGained", "A LeftButtonUp 10,10", "A LeftClick 10,10", "A FocusLost",
          "A MouseLeave"},
         false},
        {"dragged out: the focus stays until the release away from it", true,
         [](CRoutingTree& t) {
             t.tree.mouse.OnLeftButtonDown(At(20, 20, kLeft));
             t.tree.mouse.OnMouseDrag(At(80, 20, kLeft));
             EXPECT_EQ(t.a, t.tree.manager.GetFocus());
             // The release ends the capture that kept the focus. A loses the focus first, and then
             // still gets its button up and click at 80 - 10 = 70.
             t.tree.mouse.OnLeftButtonUp(At(80, 20));
         },
         {"A LeftButtonDown 10,10", "A FocusGained", "A MouseDrag 70,10", "A MouseLeave", "A FocusLost",
          "A LeftButtonUp 70,10", "A LeftClick 70,10"},
         false},
        {"dragged out and back: the focus stays", true,
         [](CRoutingTree& t) {
             t.tree.mouse.OnLeftButtonDown(At(20, 20, kLeft));
             t.tree.mouse.OnMouseDrag(At(80, 20, kLeft));
             t.tree.mouse.OnMouseDrag(At(20, 20, kLeft));
             t.tree.mouse.OnLeftButtonUp(At(20, 20));
         },
         {"A LeftButtonDown 10,10", "A FocusGained", "A MouseDrag 70,10", "A MouseLeave", "A MouseEnter 10,10",
          "A MouseDrag 10,10", "A LeftButtonUp 10,10", "A LeftClick 10,10"},
         true},
        {"without auto focus the click's focus stays", false,
         [&](CRoutingTree& t) {
             click(t);
             t.tree.mouse.OnMouseMove(At(80, 20));
         },
         {"A LeftButtonDown 10,10", "A FocusGained", "A LeftButtonUp 10,10", "A LeftClick 10,10", "A MouseLeave"},
         true},
    };
    for (const auto& c : cases)
    {
        CRoutingTree t;
        t.a->SetAutoFocus(c.autoFocus);
        // The pointer comes over A first (the host's window is not key: that gives no focus).
        t.tree.mouse.OnMouseMove(At(20, 20));
        // Drops the enter logged by the move above, so that the expected lists start with the
        // press.
        t.log.clear();
        c.steps(t);
        EXPECT_EQ(c.expected, t.log) << c.name;
        EXPECT_EQ(c.keysTaken, t.tree.keyboard.AcceptsKey(CFakeKeyEvent(eKeyCharacter, 'x'))) << c.name;
    }
}

TEST(LightWidgetInputTest, HitTestIsStrictlyInsideAndTopFirst)
{
    CRoutingTree t;
    const struct
    {
        C2DPoint point;
        ILightWidget* expected;
    } cases[] = {
        {{10, 20}, nullptr}, // A's left edge
        {{20, 10}, nullptr}, // A's top edge
        {{11, 11}, t.a},
        {{59, 59}, t.a},
        {{60, 30}, nullptr}, // A's right edge: outside A
        {{20, 75}, t.g},     // through the disabled D
        {{60, 75}, nullptr}, // D itself is disabled
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, HitTestLightWidgets(t.root, c.point)) << c.point.x << "," << c.point.y;

    // The top child wins where two overlap; a hidden one is skipped; an unshown tree hits nothing.
    auto* over = new CBoxWidget(C2DRectangle(30, 30, 50, 50));
    // Added last, so it lies on top. It covers 30..80 on both axes, and the point 40,40 is inside
    // both it and A.
    t.root.AddChild(over, true);
    EXPECT_EQ(over, HitTestLightWidgets(t.root, C2DPoint(40, 40)));
    over->SetVisible(false);
    EXPECT_EQ(t.a, HitTestLightWidgets(t.root, C2DPoint(40, 40)));
    t.tree.host.shown = false;
    EXPECT_EQ(nullptr, HitTestLightWidgets(t.root, C2DPoint(40, 40)));
}

// A root that does not stand at the host's origin: the hit test and the delivery both take its
// position into account, so the widget under the pointer is the one that gets the event.
TEST(LightWidgetInputTest, ARootAwayFromTheHostsOriginIsHitWhereItIsDrawn)
{
    CRoutingTree t;
    // A now starts at 10 + 30 = 40 and 10 + 20 = 30 in the host, so the point 85,75 is 45,45
    // inside it. Without the root's offset that point would fall on the disabled D.
    t.root.SetPosition(C2DPoint(30, 20));
    EXPECT_EQ(t.a, HitTestLightWidgetsFromHost(t.root, C2DPoint(85, 75)));
    EXPECT_EQ(nullptr, HitTestLightWidgetsFromHost(t.root, C2DPoint(35, 25))); // A's old place

    t.tree.mouse.OnLeftButtonDown(At(35, 25, kLeft));
    t.tree.mouse.OnLeftButtonUp(At(35, 25));
    t.tree.mouse.OnLeftButtonDown(At(85, 75, kLeft));
    EXPECT_EQ((std::vector<std::string>{"A LeftButtonDown 45,45", "A FocusGained"}), t.log);
}

TEST(LightWidgetInputTest, AWidgetRemovedWhileFocusedCapturedAndHoveredLeavesNoTrace)
{
    CRoutingTree t;
    t.tree.mouse.OnMouseEnter(At(20, 20));
    t.tree.mouse.OnLeftButtonDown(At(20, 20, kLeft));
    // Asserted, because the rest proves nothing unless A holds all three roles before it is
    // removed.
    ASSERT_EQ(t.a, t.tree.manager.GetFocus());
    ASSERT_EQ(t.a, t.tree.manager.GetMouseCapture());
    ASSERT_EQ(t.a, t.tree.manager.GetHovered());

    // True reports that the root owned A, which leaves the deletion to the caller.
    EXPECT_TRUE(t.root.RemoveChild(t.a));
    delete t.a;
    t.log.clear();
    // With A's capture gone, the move is hit-tested and enters B even though the button is still
    // held.
    t.tree.mouse.OnMouseMove(At(120, 20, kLeft));
    t.tree.mouse.OnMouseDrag(At(121, 20, kLeft));
    // B gets the release by hit test at 121 - 100 = 21, without a click. The drag before it and
    // the wheel and key after it have no capture or focus to go to.
    t.tree.mouse.OnLeftButtonUp(At(121, 20));
    t.tree.mouse.OnMouseWheel(GUITest::CFakeWheelEvent());
    t.tree.keyboard.OnKeyDown(CFakeKeyEvent(eKeyCharacter, 'x'));
    t.tree.mouse.OnMouseLeave(At(121, 20));
    EXPECT_EQ((std::vector<std::string>{"B MouseEnter 20,10", "B LeftButtonUp 21,10", "B MouseLeave"}), t.log);
}

} // namespace LightWidgetInputTests
