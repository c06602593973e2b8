/*
 * Checks how a table cell arranges boxes in rows and columns, covering sizes, alignment, hidden
 * cells, row heights, the current row, ownership and nesting. Each test builds a table on the
 * stack and calls AddRow before adding boxes, because cells go into the current row. Rectangles
 * are compared as x, y, width, height, after LayoutAt or straight away once auto layout is on. The
 * constructor arguments that matter here are the height (second), the margins (third and fourth)
 * and the spacings (fifth and sixth). The last argument of AddCell is 1 when the table is to
 * delete the cell and 0 when the caller keeps it.
 */
#include "Zelvo/Layout/TableLayoutCell.h"

#include "Layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace TableLayoutCellTests {

using namespace LayoutTest;
using namespace Zelvo::Layout;

namespace {

// Pins a box to the corner of its slot, so expected positions hold no centring offset. With the
// default options a box 5 wide in a column of 20 would sit 7 pixels further right.
COptionsSpec TopLeft()
{
    COptionsSpec spec;
    spec.hAlign = spec.vAlign = 0;
    return spec;
}

// A value of -1 leaves that height unset; with both unset the row is as high as its cells need.
// Row(0.5f) asks for a share of the table's height and Row(-1.0f, 20) for 20 pixels.
CTableLayoutCell::CRowOptions Row(float relative = -1.0f, int fixed = -1)
{
    CTableLayoutCell::CRowOptions options;
    options.relativeHeight = relative;
    options.fixedHeight = fixed;
    return options;
}

} // namespace

TEST(TableLayoutCellTest, RowsOfTwoAndThreeCellsMakeThreeColumns)
{
    CTableLayoutCell table(0, 0, 2, 3, 4, 5);
    table.AddRow(Row());
    CBoxCell* a = AddBox(table, C2DPoint(10, 8), TopLeft());
    CBoxCell* b = AddBox(table, C2DPoint(20, 8), TopLeft());
    table.AddRow(Row());
    CBoxCell* c = AddBox(table, C2DPoint(12, 6), TopLeft());
    CBoxCell* d = AddBox(table, C2DPoint(5, 6), TopLeft());
    CBoxCell* e = AddBox(table, C2DPoint(7, 9), TopLeft());
    EXPECT_EQ(3, table.GetColumnCount());
    EXPECT_EQ(2, table.GetRowCount());

    table.LayoutAt(C2DPoint(100, 200));
    // Columns 12, 20, 7 wide, rows 8 and 9 high; margins 2, 3, spacings 4, 5.
    EXPECT_EQ(C2DPoint(2 + 12 + 4 + 20 + 4 + 7 + 2, 3 + 8 + 5 + 9 + 3), table.GetSize());
    EXPECT_EQ((std::vector<int>{102, 203, 10, 8}), a->Rect());
    // A column is as wide as its widest cell, here the 12 of c, so b starts at 102 + 12 + 4 = 118
    // although a is 10 wide.
    EXPECT_EQ((std::vector<int>{118, 203, 20, 8}), b->Rect());
    // The second row starts below the tallest box of the first plus the spacing: 203 + 8 + 5 =
    // 216.
    EXPECT_EQ((std::vector<int>{102, 216, 12, 6}), c->Rect());
    EXPECT_EQ((std::vector<int>{118, 216, 5, 6}), d->Rect());
    EXPECT_EQ((std::vector<int>{142, 216, 7, 9}), e->Rect());
}

TEST(TableLayoutCellTest, CellsAreAlignedInTheirBoxesAndHiddenCellsFreeTheirColumn)
{
    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    table.AddRow(Row());
    COptionsSpec centred; // the default: centre, centre
    COptionsSpec bottomRight;
    bottomRight.hAlign = bottomRight.vAlign = 2;
    CBoxCell* hidden = AddBox(table, C2DPoint(30, 30), TopLeft());
    CBoxCell* small = AddBox(table, C2DPoint(4, 4), centred);
    CBoxCell* other = AddBox(table, C2DPoint(4, 4), bottomRight);
    table.AddRow(Row());
    AddBox(table, C2DPoint(10, 10), TopLeft());
    AddBox(table, C2DPoint(20, 20), TopLeft());
    // Hidden after both rows are filled, so the column numbers of small and other have to be
    // worked out at layout time, not when they are added.
    hidden->SetVisible(false);

    table.LayoutAt(C2DPoint());
    // Row one now has small in column 0 (10 wide) and other in column 1 (20 wide), 4 high.
    EXPECT_EQ((std::vector<int>{0, 0, 30, 30}), hidden->Rect());
    // Centred in column 0: (10 - 4) / 2 = 3. The row is 4 high, so no vertical slack is left.
    EXPECT_EQ((std::vector<int>{3, 0, 4, 4}), small->Rect());
    // Right-aligned in column 1, which spans 10 to 30: 30 - 4 = 26.
    EXPECT_EQ((std::vector<int>{26, 0, 4, 4}), other->Rect());
    EXPECT_EQ(C2DPoint(30, 24), table.GetSize());
}

TEST(TableLayoutCellTest, FixedAndRelativeRowHeights)
{
    CTableLayoutCell table(0, 100, 0, 5, 0, 0);
    // Needed for the height of 100 to hold; the rows add up to 20 + 45 + 7, which is less than the
    // 90 between the margins.
    table.SetAutoHeight(false);
    table.AddRow(Row(-1.0f, 20));
    CBoxCell* tall = AddBox(table, C2DPoint(10, 50), TopLeft());
    table.AddRow(Row(0.5f));
    COptionsSpec half = TopLeft();
    half.relativeHeight = 0.5f;
    CBoxCell* relative = AddBox(table, C2DPoint(10, 3), half);
    table.AddRow(Row());
    CBoxCell* last = AddBox(table, C2DPoint(10, 7), TopLeft());

    table.LayoutAt(C2DPoint());
    EXPECT_EQ((std::vector<int>{0, 5, 10, 50}), tall->Rect()); // the row is 20 high whatever its cell
    // The relative row is 45 high (0.5 of 100 - 2 x 5); its cell takes half of that.
    EXPECT_EQ((std::vector<int>{0, 25, 10, 22}), relative->Rect());
    // The row starts at 5 + 20 + 45 = 70. The first row counts with its fixed 20, not with the 50
    // of the box that overflows it.
    EXPECT_EQ((std::vector<int>{0, 70, 10, 7}), last->Rect());
}

TEST(TableLayoutCellTest, CurrentRowAndInsertPosition)
{
    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    CLayoutOptions options;
    CBoxCell free(C2DPoint(1, 1));
    EXPECT_EQ(nullptr, table.GetCurrentRow());
    EXPECT_EQ(nullptr, table.AddCell(&free, options, 0)); // no row yet

    ITableLayoutRow* first = table.AddRow(Row());
    CBoxCell* a = AddBox(table, C2DPoint(1, 1));
    ITableLayoutRow* second = table.AddRow(Row());
    EXPECT_EQ(second, table.GetCurrentRow());
    // Clearing the selection brings back the state of a table without rows: AddCell returns null
    // and leaves the cell without a parent.
    table.SelectRow(nullptr);
    EXPECT_EQ(nullptr, table.GetCurrentRow());
    EXPECT_EQ(nullptr, table.AddCell(&free, options, 0));
    EXPECT_FALSE(free.HasParent());

    table.SelectRow(first);
    CBoxCell* b = AddBox(table, C2DPoint(1, 1));
    // Adding a cell moves the insert position behind it, so successive cells follow one another in
    // the row.
    EXPECT_EQ(b, table.GetInsertAfter());
    table.SetInsertAfter(nullptr);
    EXPECT_EQ(nullptr, table.GetInsertAfter());
    table.SetInsertAfter(a);
    EXPECT_EQ(a, table.GetInsertAfter());
    EXPECT_EQ(2, table.GetColumnCount());

    // Leaves a alone in the first row, and the column count follows the longest remaining row down
    // to 1.
    table.RemoveCell(b, true);
    EXPECT_EQ(1, table.GetColumnCount());
    // The pointer second dangles from here on. The row was not the current one, so the selection
    // stays on first.
    second->Remove(); // deletes the row
    EXPECT_EQ(1, table.GetRowCount());
    EXPECT_EQ(first, table.GetCurrentRow());
    table.RemoveRow(first);
    EXPECT_EQ(0, table.GetRowCount());
    EXPECT_EQ(0, table.GetColumnCount());
    EXPECT_EQ(nullptr, table.GetCurrentRow());
}

TEST(TableLayoutCellTest, RowsWithoutCellsPlaceNothingAndRemoveAllEmptiesTheTable)
{
    // Declared before the table so that the counter outlives the boxes that report their deletion
    // to it.
    int deaths = 0;
    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    table.AddRow(Row());
    // A relative height without any cell in the row adds nothing to the size of the table.
    table.AddRow(Row(0.5f));
    table.LayoutAt(C2DPoint(5, 5));
    EXPECT_EQ(C2DPoint(0, 0), table.GetSize());

    CBoxCell borrowed(C2DPoint(3, 3));
    CLayoutOptions options;
    table.AddCell(new CBoxCell(C2DPoint(3, 3), "", &deaths), options, 1);
    // Lives on the stack, so the table must detach it and never delete it; the owned box beside it
    // accounts for the single death.
    table.AddCell(&borrowed, options, 0);
    table.RemoveAllCells();
    EXPECT_EQ(1, deaths);
    EXPECT_FALSE(borrowed.HasParent());
    EXPECT_EQ(0, table.GetRowCount());
    EXPECT_EQ(nullptr, table.GetCurrentRow());
}

TEST(TableLayoutCellTest, AutoLayoutAndCycles)
{
    CTableLayoutCell table(0, 0, 0, 0, 2, 0);
    CLayoutOptions options;
    table.AddRow(Row());
    CBoxCell* a = AddBox(table, C2DPoint(10, 10), TopLeft());
    CBoxCell* b = AddBox(table, C2DPoint(10, 10), TopLeft());
    // Lays out at once and passes the setting on to the cells: b lands at 10 + 2 = 12 with no call
    // to LayoutAt.
    table.SetAutoLayout(true);
    EXPECT_TRUE(a->IsAutoLayout());
    EXPECT_EQ(12, b->GetPosition().x);
    // Hiding a triggers a new layout that drops both its width and the spacing after it, which
    // moves b to 0.
    a->SetVisible(false);
    EXPECT_EQ(0, b->GetPosition().x);

    auto* inner = new CTableLayoutCell(0, 0, 0, 0, 0, 0);
    ASSERT_NE(nullptr, table.AddCell(inner, options, 1));
    // Without this row the next AddCell would return null for want of a current row, and the check
    // for cycles would prove nothing.
    inner->AddRow(Row());
    // The table already contains inner, so taking it in as a child would close a loop; the next
    // line tries the shortest loop, a table inside itself.
    EXPECT_EQ(nullptr, inner->AddCell(&table, options, 0));
    EXPECT_EQ(nullptr, table.AddCell(&table, options, 0));
}

} // namespace TableLayoutCellTests
