/*
 * Checks how a group cell sizes and places its children, and how it reacts when children, options
 * or visibility change. The placement cases are rows of a table: a helper builds a group from each
 * row, lays it out and returns the resulting rectangles for comparison. The remaining tests drive
 * one tree step by step, so their expectations depend on the calls before them. Leaf boxes count
 * their layouts and, where given a counter, their deaths, which exposes needless relayouts and
 * shows who deletes a cell.
 */
#include "Zelvo/Layout/GroupLayoutCell.h"

#include "Layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace GroupLayoutCellTests {

using namespace LayoutTest;
using namespace Zelvo::Layout;

namespace {

struct CChildCase
{
    C2DPoint size;
    COptionsSpec options;
    bool visible;
};

struct CGroupCase
{
    const char* name;
    ELayoutType type;
    C2DPoint cellSize; // (0, 0): the size follows the content
    int hMargin, vMargin, spacing;
    int contentHAlign;
    // Expected rectangles are absolute, so they include this offset: a row at (100, 50) puts its
    // first child at (100, 50). A child that gets no place stays at (0, 0) instead, which is why
    // several cases use a non-zero position.
    C2DPoint position;
    std::vector<CChildCase> children;
    std::vector<std::vector<int>> expected; // x, y, width, height of each child
};

// Vertical alignment 0 puts the child at the upper edge. The default of 1 would centre it and mix
// a second rule into the cases about width.
COptionsSpec Weight(float weight)
{
    COptionsSpec spec;
    spec.weight = weight;
    spec.vAlign = 0;
    return spec;
}

COptionsSpec Top()
{
    return Weight(0.0f);
}

COptionsSpec RelativeWidth(float fraction)
{
    COptionsSpec spec = Top();
    spec.relativeWidth = fraction;
    return spec;
}

COptionsSpec Fixed(int x, int y)
{
    COptionsSpec spec = Top();
    spec.fixedX = x;
    spec.fixedY = y;
    return spec;
}

COptionsSpec Aligned(int h, int v)
{
    COptionsSpec spec;
    spec.hAlign = h;
    spec.vAlign = v;
    return spec;
}

const C2DPoint kBox(10, 10);

// Some numbers traced: three boxes of 10 in 40 leave 10 pixels, and 13 + 14 + 13 is 40 again, so
// rounding loses none. Content of 30 in 27 gives -3 / 2 = -1, rounded towards zero. The fixed x of
// 50 counts from the group, so the box lies at 100 + 50 and the next one at 150 + 10 + 2 = 162. In
// the free group, right alignment gives 100 - 4 - 10 = 86, while the fixed (20, 30) ignores the
// margins.
const CGroupCase kGroupCases[] = {
    {"weights 1, 1, 1 share 10 pixels as 3, 4, 3", eHorizontalLayout, {40, 10}, 0, 0, 0, 0, {0, 0},
     {{kBox, Weight(1), true}, {kBox, Weight(1), true}, {kBox, Weight(1), true}},
     {{0, 0, 13, 10}, {13, 0, 14, 10}, {27, 0, 13, 10}}},
    {"free space of -5 shrinks the only weighted child by 5", eHorizontalLayout, {25, 10}, 0, 0, 0, 0, {0, 0},
     {{kBox, Weight(1), true}, {{20, 10}, Weight(0), true}},
     {{0, 0, 5, 10}, {5, 0, 20, 10}}},
    {"relative width 0.5 of an inner width of 101 gives 50, and 0 gives 0", eHorizontalLayout, {105, 10}, 2, 0, 0, 0,
     {0, 0}, {{{7, 10}, RelativeWidth(0.5f), true}, {{7, 10}, RelativeWidth(0.0f), true}},
     {{2, 0, 50, 10}, {52, 0, 0, 10}}},
    {"centred content 3 pixels too wide moves by -1", eHorizontalLayout, {27, 10}, 0, 0, 0, 1, {0, 0},
     {{{30, 10}, Top(), true}}, {{-1, 0, 30, 10}}},
    {"left-aligned content too wide still starts at the margin", eHorizontalLayout, {27, 10}, 0, 0, 0, 0, {0, 0},
     {{{30, 10}, Top(), true}}, {{0, 0, 30, 10}}},
    {"a child at a fixed x restarts the running x after itself", eHorizontalLayout, {0, 0}, 0, 0, 2, 0, {100, 50},
     {{kBox, Top(), true}, {kBox, Fixed(50, 0), true}, {kBox, Top(), true}},
     {{100, 50, 10, 10}, {150, 50, 10, 10}, {162, 50, 10, 10}}},
    {"an invisible child in a row takes no space and lies at (0, 0)", eHorizontalLayout, {0, 0}, 0, 0, 2, 0, {100, 50},
     {{kBox, Top(), true}, {kBox, Top(), false}, {kBox, Top(), true}},
     {{100, 50, 10, 10}, {0, 0, 10, 10}, {112, 50, 10, 10}}},
    {"a column aligns each child across by its horizontal alignment", eVerticalLayout, {40, 50}, 1, 2, 3, 0, {0, 0},
     {{kBox, Aligned(0, 1), true}, {kBox, Aligned(1, 1), true}, {kBox, Aligned(2, 1), true}},
     {{1, 2, 10, 10}, {15, 15, 10, 10}, {29, 28, 10, 10}}},
    {"a free group places every child by its options, hidden ones too", eFreeLayout, {100, 60}, 4, 5, 0, 0, {0, 0},
     {{kBox, Fixed(20, 30), true}, {kBox, Aligned(2, 2), true}, {kBox, Aligned(0, 0), false}},
     {{20, 30, 10, 10}, {86, 45, 10, 10}, {4, 5, 10, 10}}},
    {"an alignment other than 0, 1 or 2 puts the child at 0", eHorizontalLayout, {0, 0}, 3, 0, 0, 0, {10, 10},
     {{kBox, Aligned(1, 7), true}}, {{13, 0, 10, 10}}},
    {"a layout type other than the three places nothing", static_cast<ELayoutType>(5), {0, 0}, 0, 0, 0, 0, {10, 10},
     {{kBox, Top(), true}}, {{0, 0, 10, 10}}},
};

// Builds the case's group (auto layout off), adds its children and lays it out at its position.
std::vector<std::vector<int>> LayOut(const CGroupCase& c)
{
    CGroupLayoutCell group(c.cellSize.x, c.cellSize.y, c.hMargin, c.vMargin, c.spacing, c.type);
    // Each axis is decided separately: an extent of 0 in the case turns automatic sizing on for
    // that axis, any other extent is kept as given.
    group.SetAutoSize(c.cellSize.x == 0, c.cellSize.y == 0);
    group.SetContentHAlign(c.contentHAlign);
    std::vector<CBoxCell*> boxes;
    for (const CChildCase& child : c.children)
    {
        // The group owns the boxes, so these pointers are good only while it lives. The rectangles
        // are therefore copied out before the function returns.
        boxes.push_back(AddBox(group, child.size, child.options));
        boxes.back()->SetVisible(child.visible);
    }
    group.LayoutAt(c.position);
    std::vector<std::vector<int>> rects;
    for (CBoxCell* box : boxes)
        rects.push_back(box->Rect());
    return rects;
}

} // namespace

TEST(GroupLayoutCellTest, PlacesAndSizesChildren)
{
    for (const CGroupCase& c : kGroupCases)
        EXPECT_EQ(c.expected, LayOut(c)) << c.name;
}

// With margins 4 and 3, an empty row still reports both side margins (2 * 4 = 8) and an empty
// column both upper and lower ones (2 * 3 = 6), each with 0 across. A free group reports nothing,
// and an unknown type one margin per axis. The spacing of 7 must not show up anywhere, since there
// is no gap to count.
TEST(GroupLayoutCellTest, ContentSizeOfEmptyGroups)
{
    const struct
    {
        ELayoutType type;
        C2DPoint content;
    } cases[] = {
        {eHorizontalLayout, {8, 0}},
        {eVerticalLayout, {0, 6}},
        {eFreeLayout, {0, 0}},
        {static_cast<ELayoutType>(9), {4, 3}},
    };
    for (const auto& c : cases)
    {
        CGroupLayoutCell group(0, 0, 4, 3, 7, c.type);
        group.UpdateSize();
        EXPECT_EQ(c.content, group.GetContentSize()) << c.type;
        EXPECT_EQ(c.content, group.GetSize()) << c.type;
    }
}

TEST(GroupLayoutCellTest, ContentSizeCountsFixedOffsetsAndNotRelativeSizes)
{
    CGroupLayoutCell row(0, 0, 4, 3, 2, eHorizontalLayout);
    AddBox(row, C2DPoint(10, 20));
    AddBox(row, C2DPoint(10, 5), Fixed(40, 30));
    // The size of 99 is chosen to stand out: if a relatively sized child counted with its own
    // size, both sums below would be far larger.
    AddBox(row, C2DPoint(99, 99), [] {
        COptionsSpec spec;
        spec.relativeWidth = spec.relativeHeight = 0.5f;
        return spec;
    }());
    // The fixed offset replaces the running width instead of adding to it: the 16 reached after
    // the first box is dropped and counting goes on from 40.
    row.UpdateSize();
    // Width: 4 + 10 + 2, then fixed 40 + 10 + 2, then 0 + 2, less the last gap, plus 4.
    // Height: the largest of 20 + 2 * 3, 5 + 30 + 3 and 0 + 2 * 3.
    EXPECT_EQ(C2DPoint(56, 38), row.GetContentSize());
}

TEST(GroupLayoutCellTest, UpdateLaysOutOnlyWithAutoLayoutOn)
{
    CGroupLayoutCell column(0, 0, 0, 0, 5, eVerticalLayout);
    CBoxCell* first = AddBox(column, kBox, Aligned(0, 0));
    CBoxCell* second = AddBox(column, kBox, Aligned(0, 0));
    EXPECT_EQ(0, first->layouts);
    EXPECT_FALSE(column.IsAutoLayout());

    // Switching automatic layout on lays the tree out at once and passes the setting down to the
    // children. The second box lands at 10 + 5 = 15, and the column grows to 10 + 5 + 10 = 25.
    column.SetAutoLayout(true);
    EXPECT_TRUE(first->IsAutoLayout());
    EXPECT_EQ((std::vector<int>{0, 15, 10, 10}), second->Rect());
    EXPECT_EQ(C2DPoint(10, 25), column.GetSize());

    // Hiding a child lays its parent out again: the second moves up.
    first->SetVisible(false);
    EXPECT_EQ((std::vector<int>{0, 0, 10, 10}), second->Rect());
    EXPECT_EQ((std::vector<int>{0, 0, 10, 10}), first->Rect());
    EXPECT_EQ(C2DPoint(10, 10), column.GetSize());

    // A changed option lays the group out again too.
    first->SetVisible(true);
    column.SetAutoLayout(false);
    // Read after automatic layout is off, so that layouts from the earlier steps do not count.
    const int layouts = second->layouts;
    column.SetSpacing(1);
    EXPECT_EQ(layouts, second->layouts); // only marked dirty
    // Switching it on again catches up on the pending change: 10 + 1 = 11.
    column.SetAutoLayout(true);
    EXPECT_EQ((std::vector<int>{0, 11, 10, 10}), second->Rect());
}

// A cell without a parent has nobody to lay it out again, so it does so itself, once and at the
// position it already has. Hiding the row leaves the box's own flag alone; only the answer for the
// whole tree changes.
TEST(GroupLayoutCellTest, HidingATopLevelCellLaysItselfOutAgain)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eHorizontalLayout);
    CBoxCell* box = AddBox(row, kBox);
    row.SetAutoLayout(true);
    row.LayoutAt(C2DPoint(7, 8));
    const int layouts = box->layouts;
    row.SetVisible(false);
    EXPECT_EQ(layouts + 1, box->layouts);
    EXPECT_EQ(C2DPoint(7, 8), row.GetPosition());
    EXPECT_FALSE(box->IsVisibleInTree());
    EXPECT_TRUE(box->IsVisible());
}

// AddCell returns the group's own copy of the options, and changes must go through that copy to
// reach the layout. The box is first centred at (40 - 10) / 2 = 15; with weight 1 it takes the 30
// free pixels and fills the row from 0.
TEST(GroupLayoutCellTest, ChangedOptionsOfAChildLayTheGroupOutAgain)
{
    CGroupLayoutCell row(40, 10, 0, 0, 0, eHorizontalLayout);
    row.SetAutoSize(false, false);
    row.SetContentHAlign(1);
    CLayoutOptions given;
    auto* box = new CBoxCell(kBox);
    ILayoutOptions* copy = row.AddCell(box, given, 1);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&given, copy);
    row.SetAutoLayout(true);
    EXPECT_EQ((std::vector<int>{15, 0, 10, 10}), box->Rect());
    copy->SetWeight(1.0f);
    EXPECT_EQ((std::vector<int>{0, 0, 40, 10}), box->Rect());
    given.SetWeight(2.0f); // the caller's record is not the group's
    EXPECT_EQ(1.0f, copy->GetWeight());
}

// The last argument of AddCell tells whether the group owns the cell. A new cell goes behind the
// insert position, which then moves on to it; a null position means the front. With boxes 10 wide
// and no spacing, x / 10 is a child's index in the row.
TEST(GroupLayoutCellTest, InsertPositionAndRemoval)
{
    // Declared before the row, because boxes still owned by it would write to this counter when
    // the row is destroyed.
    int deaths = 0;
    CGroupLayoutCell row(0, 0, 0, 0, 0, eHorizontalLayout);
    CLayoutOptions options;
    auto* a = new CBoxCell(kBox, "a", &deaths);
    auto* b = new CBoxCell(kBox, "b", &deaths);
    auto* c = new CBoxCell(kBox, "c", &deaths);
    CBoxCell borrowed(kBox, "borrowed");
    CBoxCell stranger(kBox, "stranger");
    row.AddCell(a, options, 1);
    row.AddCell(c, options, 1);
    row.SetInsertAfter(a);
    row.AddCell(b, options, 1); // between a and c
    EXPECT_EQ(b, row.GetInsertAfter());
    row.SetInsertAfter(nullptr);
    EXPECT_EQ(nullptr, row.GetInsertAfter());
    row.AddCell(&borrowed, options, 0); // at the front
    EXPECT_TRUE(borrowed.HasParent());
    EXPECT_EQ(&row, borrowed.GetParent());
    row.LayoutAt(C2DPoint());
    EXPECT_EQ(0, borrowed.GetPosition().x);
    EXPECT_EQ(10, a->GetPosition().x);
    EXPECT_EQ(20, b->GetPosition().x);
    EXPECT_EQ(30, c->GetPosition().x);

    // Passing false releases even an owned cell without deleting it, so the caller has to delete
    // it.
    row.RemoveCell(b, false); // kept alive
    EXPECT_EQ(0, deaths);
    EXPECT_FALSE(b->HasParent());
    delete b;
    row.RemoveCell(c, true);
    EXPECT_EQ(2, deaths);
    row.RemoveCell(&borrowed, true); // not owned: not deleted
    EXPECT_FALSE(borrowed.HasParent());
    // Moves the position to the front first, so that the jump to the last child, a, can be seen.
    row.SetInsertAfter(nullptr);
    row.RemoveCell(&stranger, false); // not a child: only the insert position goes to the end
    EXPECT_EQ(a, row.GetInsertAfter());

    // Detaching also leaves deletion to the caller. The row is now empty, so it has no cell left
    // to insert after.
    a->Detach();
    EXPECT_FALSE(a->HasParent());
    EXPECT_EQ(nullptr, row.GetInsertAfter());
    delete a;
    EXPECT_EQ(3, deaths);
}

TEST(GroupLayoutCellTest, RemoveAllCellsEmptiesTheSubtreeAndTheDestructorDeletesOwnedChildren)
{
    int deaths = 0;
    // Lives outside the block, as the counter does, so both can still be examined after the group
    // is gone.
    CBoxCell borrowed(kBox);
    {
        CGroupLayoutCell outer(0, 0, 0, 0, 0, eVerticalLayout);
        auto* inner = new CGroupLayoutCell(0, 0, 0, 0, 0, eHorizontalLayout);
        CLayoutOptions options;
        inner->AddCell(new CBoxCell(kBox, "", &deaths), options, 1);
        outer.AddCell(inner, options, 1);
        outer.AddCell(new CBoxCell(kBox, "", &deaths), options, 1);
        outer.AddCell(&borrowed, options, 0);
        outer.SetAutoLayout(true); // emptying the inner group then updates it
        outer.RemoveAllCells();
        // One box from the inner group and one from the outer; the inner group itself is not
        // counted.
        EXPECT_EQ(2, deaths);
        EXPECT_FALSE(borrowed.HasParent());
        outer.UpdateSize();
        EXPECT_EQ(C2DPoint(0, 0), outer.GetSize());

        // The emptied group can be filled again. These two cells stay in it, so that its
        // destructor has to delete the owned one and merely release the borrowed one.
        outer.AddCell(new CBoxCell(kBox, "", &deaths), options, 1);
        outer.AddCell(&borrowed, options, 0);
    }
    EXPECT_EQ(3, deaths);
    EXPECT_FALSE(borrowed.HasParent());
}

// Covers a cell added to itself, to its child and to its grandchild, plus a null cell. Refusal is
// reported by a null result, and a cycle would leave walks up or down the tree without an end.
TEST(GroupLayoutCellTest, RefusesCellsThatWouldMakeACycle)
{
    CGroupLayoutCell outer(0, 0, 0, 0, 0, eVerticalLayout);
    auto* middle = new CGroupLayoutCell(0, 0, 0, 0, 0, eVerticalLayout);
    auto* inner = new CGroupLayoutCell(0, 0, 0, 0, 0, eVerticalLayout);
    CLayoutOptions options;
    ASSERT_NE(nullptr, outer.AddCell(middle, options, 1));
    ASSERT_NE(nullptr, middle->AddCell(inner, options, 1));

    EXPECT_EQ(nullptr, outer.AddCell(&outer, options, 0));
    EXPECT_EQ(nullptr, inner->AddCell(&outer, options, 0));
    EXPECT_EQ(nullptr, inner->AddCell(middle, options, 0));
    EXPECT_EQ(nullptr, middle->AddCell(middle, options, 0));
    EXPECT_EQ(nullptr, outer.AddCell(nullptr, options, 1));

    // The tree is intact and still lays out and answers.
    outer.SetAutoLayout(true);
    // Hiding works downwards only: the hidden cell's parent remains visible.
    inner->SetVisible(false);
    EXPECT_FALSE(inner->IsVisibleInTree());
    EXPECT_TRUE(middle->IsVisibleInTree());
}

} // namespace GroupLayoutCellTests
