/*
 * Checks the widget tree apart from event routing: invalidation, parent and child links,
 * coordinates, opacity, caching, clipping and focus. Repaint requests are read from the list kept
 * by the fake host, and drawing is checked by rendering into a bitmap and reading pixels back, or
 * by counting how often a box's drawer ran. Setting up a tree causes repaints of its own, so tests
 * that count them clear the list just before the step they measure. Tests with a CHostedTree
 * declare the root first, because the tree is built on it.
 */
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"

#include "GUI/LightWidgetTestSupport.h"
#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

namespace LightWidgetTests {

using namespace LightWidgetTest;
using GUITest::CCounter;
using GUITest::Values;
using Zelvo::Graphics::CColor;

namespace {

// Three different channel values make swapped channels show up in a pixel check.
const CColor kRed(200, 100, 50);
const CColor kBlack(0, 0, 0);

// The recursive drawing of the widget into a new 32-bit bitmap of the size, at the origin.
std::unique_ptr<Zelvo::Graphics::CDIBBitmap> DrawToBitmap(ILightWidget& widget, const C2DPoint& size)
{
    std::unique_ptr<Zelvo::Graphics::CDIBBitmap> bitmap(new Zelvo::Graphics::CDIBBitmap(size, 32));
    // Declared after the bitmap, so the surface is gone by the time the caller reads the pixels.
    const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(bitmap->CreateDrawSurface());
    widget.GetRecursiveGraphics().Draw(*surface, nullptr);
    return bitmap;
}

// R, G, B of a pixel.
std::vector<int> RGB(const Zelvo::Graphics::IBitmap& bitmap, int x, int y)
{
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x00C86432 gives 200, 100,
    // 50.
    const std::uint32_t word = GraphicsTest::Word(bitmap.GetPixels(), bitmap.GetSize().x, x, y);
    return {int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)};
}

// Allows a difference of 1 per channel for the rounding of blending. The second vector must be at
// least as long as the first; here both hold three values.
bool Near(const std::vector<int>& a, const std::vector<int>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1)
            return false;
    return true;
}

} // namespace

TEST(LightWidgetTest, InvalidationReachesTheHostTrimmedByOpaqueSiblingsAbove)
{
    const struct
    {
        const char* name;
        bool above, visible, transparent;
        // The child covers 10..50 on both axes. The sibling hides 10..30 over the full height,
        // which leaves x = 30 and a width of 20.
        std::vector<int> expected; // the host's rectangle
    } cases[] = {
        {"an opaque shown sibling above cuts its band away", true, true, false, {30, 10, 20, 40}},
        {"a transparent sibling does not trim", true, true, true, {10, 10, 40, 40}},
        {"a hidden sibling does not trim", true, false, false, {10, 10, 40, 40}},
        {"a sibling below does not trim", false, true, false, {10, 10, 40, 40}},
    };
    for (const auto& c : cases)
    {
        CBoxWidget root(C2DRectangle(0, 0, 100, 100));
        CHostedTree tree(root);
        auto* child = new CBoxWidget(C2DRectangle(10, 10, 40, 40));
        auto* sibling = new CBoxWidget(C2DRectangle(10, 10, 20, 40)); // the left band of the child
        // The child added later lies on top, so the order of adding decides which of the two is
        // above.
        CBoxWidget* const lower = c.above ? child : sibling;
        CBoxWidget* const upper = c.above ? sibling : child;
        root.AddChild(lower, true);
        root.AddChild(upper, true);
        sibling->SetVisible(c.visible);
        sibling->drawer.transparent = c.transparent;
        tree.host.invalidated.clear();
        child->Invalidate();
        // Asserted, because the next line reads the first entry.
        ASSERT_EQ(1u, tree.host.invalidated.size()) << c.name;
        EXPECT_EQ(c.expected, Values(tree.host.invalidated[0])) << c.name;
    }
}

TEST(LightWidgetTest, InvalidationOfNothingOrOfAnUnshownWidgetSendsNothing)
{
    CBoxWidget root(C2DRectangle(0, 0, 100, 100));
    CHostedTree tree(root);
    auto* child = new CBoxWidget(C2DRectangle(10, 10, 40, 40));
    root.AddChild(child, true);
    CCounter redrawn(child->GetRedrawDoneEvent());
    tree.host.invalidated.clear();

    child->InvalidateRect(C2DRectangle(0, 0, 0, 10));
    // A zero width or a negative height must send nothing. The host's list is cleared again below,
    // so it is the redraw count at the end that would show a request from these two calls.
    child->InvalidateRect(C2DRectangle(0, 0, 10, -1));
    child->SetVisible(false);
    tree.host.invalidated.clear(); // hiding repaints the old area
    child->Invalidate();
    child->SetVisible(true);
    tree.host.invalidated.clear();
    // The child is visible again, so here it is the host alone that keeps both requests back.
    tree.host.shown = false;
    child->Invalidate();
    root.Invalidate();
    EXPECT_TRUE(tree.host.invalidated.empty());
    // One from SetVisible(false) and one from SetVisible(true); the empty rectangles and the
    // requests made while unshown add none.
    EXPECT_EQ(2, redrawn.count); // only those of hiding and showing

    // Without a host nothing is shown either.
    CBoxWidget alone(C2DRectangle(0, 0, 5, 5));
    CCounter aloneRedrawn(alone.GetRedrawDoneEvent());
    alone.Invalidate();
    EXPECT_EQ(0, aloneRedrawn.count);
}

TEST(LightWidgetTest, AddingAnExistingChildOnlyChangesItsOwnedFlag)
{
    CBoxWidget root(C2DRectangle(0, 0, 100, 100));
    CHostedTree tree(root);
    // This child lives on the stack, so it must not still be flagged as owned when the root goes
    // through its children to delete them.
    CBoxWidget child(C2DRectangle(1, 1, 10, 10));
    root.AddChild(&child, true);
    EXPECT_EQ(1u, tree.host.invalidated.size());
    root.AddChild(&child, false);
    EXPECT_EQ(1u, tree.host.invalidated.size());
    // The result tells whether the child was owned, not whether it was removed: it is false here
    // although the child does leave the root, and false again below for a widget that is no child.
    EXPECT_FALSE(root.RemoveChild(&child)); // the flag it now has
    EXPECT_EQ(nullptr, child.GetParent());
    EXPECT_FALSE(root.RemoveChild(&child)); // no child any more
}

TEST(LightWidgetTest, RefusesChildrenThatWouldMakeACycle)
{
    CBoxWidget root(C2DRectangle(0, 0, 100, 100));
    auto* middle = new CBoxWidget(C2DRectangle(0, 0, 50, 50));
    auto* leaf = new CBoxWidget(C2DRectangle(0, 0, 10, 10));
    root.AddChild(middle, true);
    middle->AddChild(leaf, true);

    // Five refused links: a widget under itself, the root and middle under their own descendant,
    // and two of the same kind tried through SetParent. None of them may change the tree.
    root.AddChild(&root, false);
    leaf->AddChild(&root, false);
    leaf->AddChild(middle, false);
    middle->SetParent(leaf, false);
    root.SetParent(middle, false);
    EXPECT_EQ(nullptr, root.GetParent());
    EXPECT_EQ(&root, middle->GetParent());
    EXPECT_EQ(middle, leaf->GetParent());
    // The iterator belongs to the caller. Being at the end right after GoToFirst means that leaf
    // took no child.
    const std::unique_ptr<Zelvo::Containers::I2WaysIterator<ILightWidget>> children(leaf->CreateChildrenIterator());
    children->GoToFirst();
    EXPECT_TRUE(children->IsEnd());
    EXPECT_EQ(C2DPoint(0, 0), leaf->GetPositionInNativeView());
}

TEST(LightWidgetTest, PositionsInTheHostAndOnScreen)
{
    CBoxWidget root(C2DRectangle(5, 5, 100, 100));
    CHostedTree tree(root);
    auto* parent = new CBoxWidget(C2DRectangle(10, 20, 30, 30));
    auto* child = new CBoxWidget(C2DRectangle(25, 25, 20, 20));
    root.AddChild(parent, true);
    parent->AddChild(child, true);
    tree.host.SetPosition(C2DPoint(300, 200)); // no view: the screen position is the stored one

    // The offsets add up along the parents: 5 + 10 + 25 = 40 and 5 + 20 + 25 = 50. The host's
    // 300,200 then gives 340,250 on screen.
    EXPECT_EQ(C2DPoint(40, 50), child->GetPositionInNativeView());
    EXPECT_EQ(C2DPoint(340, 250), child->GetScreenPosition());
    // The child sticks out of its parent: what shows is its top-left 5 x 5.
    EXPECT_EQ((std::vector<int>{40, 50, 5, 5}), Values(GetVisibleRectInHost(*child)));
}

TEST(LightWidgetTest, SizeChangesOfTheDrawingAreNotifiedAndRepainted)
{
    CBoxWidget root(C2DRectangle(0, 0, 100, 100));
    CHostedTree tree(root);
    CCounter sized(root.GetSizeChangedEvent());
    tree.host.invalidated.clear();
    root.SetSize(C2DPoint(120, 80));
    EXPECT_EQ(1, sized.count);
    EXPECT_EQ(C2DPoint(120, 80), root.GetSize());
    ASSERT_EQ(1u, tree.host.invalidated.size());
    // A single request with the new bounds, although the width grew and the height shrank.
    EXPECT_EQ((std::vector<int>{0, 0, 120, 80}), Values(tree.host.invalidated[0]));
}

TEST(LightWidgetTest, OpacityChoosesTheAlphaAndTheCache)
{
    const struct
    {
        float opacity;
        std::vector<int> pixel; // red over black
        // Blending through the cache may round by 1, so those rows are compared with Near; the
        // fully opaque and the undrawn ones must match exactly.
        bool exact;
    } cases[] = {
        {0.999f, {200, 100, 50}, true},  // alpha 255: drawn directly
        {0.998f, {199, 100, 50}, false}, // alpha 254, through the cache
        {0.5f, {100, 50, 25}, false},    // alpha 128
        {1.5f, {200, 100, 50}, true},    // stored as given, drawn at most opaque
        {-1.0f, {0, 0, 0}, true},        // drawn not at all
    };
    for (const auto& c : cases)
    {
        CBoxWidget back(C2DRectangle(0, 0, 20, 20), kBlack);
        auto* front = new CBoxWidget(C2DRectangle(0, 0, 20, 20), kRed);
        back.AddChild(front, true);
        front->SetOpacity(c.opacity);
        // The getter returns the value as set, even 1.5 or -1; the limits apply when drawing.
        EXPECT_EQ(c.opacity, front->GetOpacity());
        const auto bitmap = DrawToBitmap(back, C2DPoint(20, 20));
        const std::vector<int> pixel = RGB(*bitmap, 10, 10);
        if (c.exact)
            EXPECT_EQ(c.pixel, pixel) << c.opacity;
        else
            EXPECT_TRUE(Near(c.pixel, pixel)) << c.opacity << ": " << pixel[0] << "," << pixel[1] << "," << pixel[2];
    }
}

TEST(LightWidgetTest, OnlyADifferentOpacityIsStoredRepaintedAndNotified)
{
    // NaN compares unequal to everything, itself included, so a plain test for a different value
    // would let it through and store it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        float before, set;
        float stored;
        int repaints, notifications;
        std::vector<int> pixel; // red over black
    } cases[] = {
        {"the same value", 1.0f, 1.0f, 1.0f, 0, 0, {200, 100, 50}},
        {"a new value", 1.0f, 0.5f, 0.5f, 1, 1, {100, 50, 25}},
        {"NaN on an opaque widget", 1.0f, nan, 1.0f, 0, 0, {200, 100, 50}},
        {"NaN on a half-transparent widget", 0.5f, nan, 0.5f, 0, 0, {100, 50, 25}},
    };
    for (const auto& c : cases)
    {
        CBoxWidget back(C2DRectangle(0, 0, 20, 20), kBlack);
        CHostedTree tree(back);
        auto* front = new CBoxWidget(C2DRectangle(0, 0, 20, 20), kRed);
        back.AddChild(front, true);
        front->SetOpacity(c.before);
        tree.host.invalidated.clear();
        // Created after the starting opacity is set, so that this first change is not counted.
        CCounter notified(front->GetOpacityChangedEvent());

        front->SetOpacity(c.set);
        // Would also fail if NaN had been stored, since NaN never equals the expected number.
        EXPECT_EQ(c.stored, front->GetOpacity()) << c.name;
        EXPECT_EQ(c.repaints, static_cast<int>(tree.host.invalidated.size())) << c.name;
        EXPECT_EQ(c.notifications, notified.count) << c.name;
        const auto bitmap = DrawToBitmap(back, C2DPoint(20, 20));
        EXPECT_TRUE(Near(c.pixel, RGB(*bitmap, 10, 10))) << c.name;
    }
}

TEST(LightWidgetTest, ACachedWidgetRepaintsItsBitmapOnlyAfterAChange)
{
    CBoxWidget root(C2DRectangle(0, 0, 40, 40));
    CHostedTree tree(root);
    auto* child = new CBoxWidget(C2DRectangle(5, 5, 10, 10), kRed);
    root.AddChild(child, true);
    root.SetCached(true);
    EXPECT_TRUE(root.IsCached());

    DrawToBitmap(root, C2DPoint(40, 40));
    DrawToBitmap(root, C2DPoint(40, 40));
    // Two drawings but one painting: the second is served from the cached bitmap, and the child is
    // not painted again either.
    EXPECT_EQ(1, root.drawer.draws);
    EXPECT_EQ(1, child->drawer.draws);

    // The request starts at the child, yet it must make the bitmap of its cached ancestor stale,
    // so the root's drawer runs again.
    child->Invalidate(); // a change in the subtree
    const auto after = DrawToBitmap(root, C2DPoint(40, 40));
    EXPECT_EQ(2, root.drawer.draws);
    EXPECT_EQ((std::vector<int>{200, 100, 50}), RGB(*after, 6, 6));

    root.SetSize(C2DPoint(30, 30)); // a new size of the drawing
    DrawToBitmap(root, C2DPoint(40, 40));
    EXPECT_EQ(3, root.drawer.draws);

    root.SetCached(false); // uncached and opaque: straight onto the surface every time
    DrawToBitmap(root, C2DPoint(40, 40));
    DrawToBitmap(root, C2DPoint(40, 40));
    // The three paintings so far plus one for each of the two uncached drawings.
    EXPECT_EQ(5, root.drawer.draws);
}

TEST(LightWidgetTest, ACachedWidgetChangedWhileItsHostIsHiddenShowsTheChangeOnceShown)
{
    const struct
    {
        const char* name;
        bool changeTheChild; // else the cached widget's own drawing
    } cases[] = {{"its own drawing", false}, {"a child's drawing", true}};
    for (const auto& c : cases)
    {
        CBoxWidget root(C2DRectangle(0, 0, 40, 40), kBlack);
        CHostedTree tree(root);
        auto* child = new CBoxWidget(C2DRectangle(10, 10, 10, 10), kRed);
        root.AddChild(child, true);
        root.SetCached(true);
        // Fills the cache with the old colours; without this there would be no stale bitmap to
        // detect.
        DrawToBitmap(root, C2DPoint(40, 40));

        tree.host.shown = false;
        tree.host.invalidated.clear();
        CBoxWidget& changed = c.changeTheChild ? *child : root;
        // No repaint request gets out while the host is hidden, but the cache must still be marked
        // stale, or the next drawing would show the old colour.
        changed.drawer.SetColor(CColor(0, 200, 0));
        EXPECT_TRUE(tree.host.invalidated.empty()) << c.name; // nothing is repainted while hidden

        tree.host.shown = true;
        const auto shown = DrawToBitmap(root, C2DPoint(40, 40));
        // 15 lies inside the child, which covers 10..20, while 5 lies on the root alone.
        const int x = c.changeTheChild ? 15 : 5;
        EXPECT_EQ((std::vector<int>{0, 200, 0}), RGB(*shown, x, x)) << c.name;
    }
}

TEST(LightWidgetTest, AChildIsClippedToItsParent)
{
    CBoxWidget root(C2DRectangle(0, 0, 30, 30), kBlack);
    auto* parent = new CBoxWidget(C2DRectangle(0, 0, 10, 10), CColor(0, 0, 255));
    auto* child = new CBoxWidget(C2DRectangle(5, 5, 20, 20), CColor(0, 255, 0));
    root.AddChild(parent, true);
    parent->AddChild(child, true);
    const auto bitmap = DrawToBitmap(root, C2DPoint(30, 30));
    EXPECT_EQ((std::vector<int>{0, 0, 255}), RGB(*bitmap, 2, 2));
    // The child covers 5..25 and its parent 0..10, so 7 is in both and 12 is in the child only.
    EXPECT_EQ((std::vector<int>{0, 255, 0}), RGB(*bitmap, 7, 7));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), RGB(*bitmap, 12, 12)); // inside the child, outside its parent

    // An empty drawing makes no cache and draws nothing.
    CBoxWidget empty(C2DRectangle(0, 0, 0, 0));
    empty.SetCached(true);
    DrawToBitmap(empty, C2DPoint(4, 4));
    EXPECT_EQ(0, empty.drawer.draws);
}

TEST(LightWidgetTest, WidgetsLeavingTheTreeLeaveNoTraceInTheInputManager)
{
    // Each way takes the inner widget (or its parent) out of the tree; the widget taken out is
    // returned for deletion, null when the tree deleted it already.
    const struct
    {
        const char* name;
        std::function<ILightWidget*(CBoxWidget& root, CBoxWidget* group, CBoxWidget* inner)> remove;
    } ways[] = {
        {"its parent removed", [](CBoxWidget& root, CBoxWidget* group, CBoxWidget*) {
             // The group is owned, so removing it hands it back for deletion, and it takes inner
             // along as its own child.
             root.RemoveChild(group);
             return group;
         }},
        {"moved out with SetParent", [](CBoxWidget&, CBoxWidget*, CBoxWidget* inner) {
             inner->SetParent(nullptr, false);
             return inner;
         }},
        {"made a root of its own", [](CBoxWidget&, CBoxWidget*, CBoxWidget* inner) {
             inner->SetHost(nullptr, nullptr);
             return inner;
         }},
        {"deleted with its siblings", [](CBoxWidget&, CBoxWidget* group, CBoxWidget*) {
             // Deletes inner, which the group owns, so there is nothing to return; deleting the
             // null pointer later does nothing.
             group->RemoveAllChildren();
             return static_cast<ILightWidget*>(nullptr);
         }},
    };
    for (const auto& way : ways)
    {
        CBoxWidget root(C2DRectangle(0, 0, 200, 100));
        CHostedTree tree(root);
        auto* group = new CBoxWidget(C2DRectangle(10, 10, 80, 80));
        auto* inner = new CBoxWidget(C2DRectangle(10, 10, 20, 20));
        root.AddChild(group, true);
        group->AddChild(inner, true);
        // All three roles go to inner, so each way of leaving has to clear focus, capture and
        // hover together.
        tree.manager.SetFocus(inner);
        tree.manager.SetMouseCapture(inner);
        tree.manager.SetHovered(inner);

        ILightWidget* removed = way.remove(root, group, inner);
        EXPECT_EQ(nullptr, tree.manager.GetFocus()) << way.name;
        EXPECT_EQ(nullptr, tree.manager.GetMouseCapture()) << way.name;
        EXPECT_EQ(nullptr, tree.manager.GetHovered()) << way.name;
        // Deleted after the checks, so that in the first three ways it is leaving the tree, not
        // the destructor, that must have cleared the manager.
        delete removed;
        // Events after it reach nothing that is gone.
        const GUITest::CFakeMouseEvent move(C2DPoint(25, 25));
        const GUITest::CFakeKeyEvent key(eKeyCharacter, 'k');
        // The point 25,25 is where inner stood, at 20..40 in the host. A pointer left behind in
        // the manager would be used by these events after the deletion.
        tree.mouse.OnMouseMove(move);
        tree.mouse.OnLeftButtonUp(move);
        tree.keyboard.OnKeyDown(key);
    }

    // A root destroyed while one of its widgets holds the focus and the capture clears them.
    CBoxWidget root(C2DRectangle(0, 0, 200, 100));
    CHostedTree tree(root);
    auto* other = new CBoxWidget(C2DRectangle(0, 0, 50, 50));
    auto* inner = new CBoxWidget(C2DRectangle(0, 0, 10, 10));
    other->AddChild(inner, true);
    // Makes other a second root on the same host and manager. It is no child of root, so the test
    // deletes it itself.
    other->SetHost(&tree.host, &tree.manager);
    tree.manager.SetFocus(inner);
    tree.manager.SetMouseCapture(inner);
    delete other;
    EXPECT_EQ(nullptr, tree.manager.GetFocus());
    EXPECT_EQ(nullptr, tree.manager.GetMouseCapture());
}

TEST(LightWidgetTest, FocusThroughTheInputManager)
{
    std::vector<std::string> log;
    CBoxWidget root(C2DRectangle(0, 0, 100, 100));
    CHostedTree tree(root);
    auto* a = new CBoxWidget(C2DRectangle(0, 0, 10, 10), kRed, "A", &log);
    auto* b = new CBoxWidget(C2DRectangle(20, 0, 10, 10), kRed, "B", &log);
    root.AddChild(a, true);
    root.AddChild(b, true);

    b->SetFocus(false); // not the focus: nothing
    a->SetFocus(true);
    // Giving a widget the focus also gives it to the host, and the host loses it again when b lets
    // go below.
    EXPECT_TRUE(tree.host.focused);
    EXPECT_TRUE(a->HasFocus());
    EXPECT_EQ(IWidgetBase::eFocusedState, a->GetStateValue().GetValue());
    a->SetFocus(true); // again: gained again, never lost
    // The old focus hears of its loss before the new one hears of its gain.
    b->SetFocus(true);
    a->BringToFront(); // reordering keeps the focus where it is
    EXPECT_TRUE(b->HasFocus());
    b->SetFocus(false);
    EXPECT_FALSE(tree.host.focused);
    EXPECT_EQ((std::vector<std::string>{"A FocusGained", "A FocusGained", "A FocusLost", "B FocusGained",
                                        "B FocusLost"}),
              log);
}

} // namespace LightWidgetTests
