// Layout values come from skin files: relative sizes, weights, margins, spacings, fixed offsets
// and sizes may be NaN, infinite, huge or negative. Every combination below lays out a whole tree
// (a column holding a weighted row, a free group and a table with relative rows) without a
// sanitizer report, and the arithmetic saturates instead of wrapping.

#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Layout/TableLayoutCell.h"

#include "Layout/LayoutTestSupport.h"
#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace HostileLayoutValuesTests {

using namespace LayoutTest;
using namespace Zelvo::Layout;

namespace {

using Support::kInf;
const float kFloats[] = {std::nanf(""), kInf, -kInf, 1e30f, -1e30f, 3e38f, -0.0f, 0.5f};
const int kInts[] = {INT_MIN, INT_MAX, -1000000, 0, 7};

COptionsSpec Hostile(float f, int i)
{
    COptionsSpec spec;
    spec.weight = f;
    spec.relativeWidth = f;
    spec.relativeHeight = f;
    spec.fixedX = i;
    spec.fixedY = i;
    spec.hAlign = i;
    spec.vAlign = i;
    return spec;
}

// Builds the tree with every value hostile, lays it out, changes it and lays it out again.
void Exercise(float f, int i)
{
    CGroupLayoutCell root(i, i, i, i, i, eVerticalLayout);
    root.SetAutoSize(false, f != f);
    root.SetContentAlignment(1, 2);

    auto* row = new CGroupLayoutCell(i, i, i, i, i, eHorizontalLayout);
    root.AddCell(row, CLayoutOptions(), 1);
    AddBox(*row, C2DPoint(i, i), Hostile(f, i));
    AddBox(*row, C2DPoint(10, 10), Hostile(f, 0));
    COptionsSpec weighted;
    weighted.weight = f;
    AddBox(*row, C2DPoint(INT_MAX, INT_MAX), weighted);
    row->SetContentAlignment(2, 1);

    auto* free = new CGroupLayoutCell(0, 0, i, i, 0, eFreeLayout);
    root.AddCell(free, CLayoutOptions(), 1);
    AddBox(*free, C2DPoint(i, i / -2), Hostile(f, i));
    AddBox(*free, C2DPoint(INT_MAX, INT_MIN), Hostile(-f, i));

    auto* table = new CTableLayoutCell(i, i, i, i, i, i);
    root.AddCell(table, CLayoutOptions(), 1);
    table->SetAutoSize(f == f, false);
    CTableLayoutCell::CRowOptions rowOptions;
    rowOptions.relativeHeight = f;
    table->AddRow(rowOptions);
    AddBox(*table, C2DPoint(i, i), Hostile(f, i));
    AddBox(*table, C2DPoint(INT_MAX, 1), Hostile(f, i));
    rowOptions.relativeHeight = -1.0f;
    rowOptions.fixedHeight = i;
    table->AddRow(rowOptions);
    AddBox(*table, C2DPoint(INT_MIN, INT_MAX), Hostile(f, i));
    rowOptions.fixedHeight = -1;
    table->AddRow(rowOptions);
    AddBox(*table, C2DPoint(i, i), Hostile(-f, i));

    // A cell added into its own subtree is refused, however deep.
    EXPECT_EQ(nullptr, table->AddCell(&root, CLayoutOptions(), 0));
    EXPECT_EQ(nullptr, row->AddCell(row, CLayoutOptions(), 0));

    root.SetAutoLayout(true);
    root.LayoutAt(C2DPoint(i, i / -3));
    free->SetVisible(false);
    row->SetSpacing(i / -2);
    table->SetHMargin(INT_MIN);
    free->SetVisible(true);
    root.SetCellSize(C2DPoint(INT_MAX, INT_MIN));
    root.Relayout();
    EXPECT_TRUE(root.IsVisibleInTree());
    root.RemoveAllCells();
}

} // namespace

TEST(HostileLayoutValuesTest, EveryCombinationLaysOutWithoutASanitizerReport)
{
    for (float f : kFloats)
        for (int i : kInts)
        {
            SCOPED_TRACE(testing::Message() << "float " << f << ", int " << i);
            Exercise(f, i);
        }
}

TEST(HostileLayoutValuesTest, AWeightThatIsNotFiniteTakesNoShare)
{
    for (float weight : {std::nanf(""), kInf, -kInf})
    {
        CGroupLayoutCell row(30, 10, 0, 0, 0, eHorizontalLayout);
        row.SetAutoSize(false, false);
        COptionsSpec hostile, normal;
        hostile.weight = weight;
        normal.weight = 1.0f;
        CBoxCell* ignored = AddBox(row, C2DPoint(10, 10), hostile);
        CBoxCell* grows = AddBox(row, C2DPoint(10, 10), normal);
        row.LayoutAt(C2DPoint());
        EXPECT_EQ(10, ignored->GetSize().x) << weight;
        EXPECT_EQ(20, grows->GetSize().x) << weight;
    }
}

TEST(HostileLayoutValuesTest, SizesAndPositionsSaturate)
{
    CGroupLayoutCell row(0, 0, INT_MAX, INT_MAX, INT_MAX, eHorizontalLayout);
    AddBox(row, C2DPoint(INT_MAX, INT_MAX));
    AddBox(row, C2DPoint(INT_MAX, INT_MAX));
    row.LayoutAt(C2DPoint(INT_MAX, INT_MAX));
    EXPECT_EQ(C2DPoint(INT_MAX, INT_MAX), row.GetSize());

    // A relative width of an infinite fraction saturates; the fraction of a zero extent is 0.
    CGroupLayoutCell wide(100, 10, 0, 0, 0, eHorizontalLayout);
    wide.SetAutoSize(false, false);
    COptionsSpec infinite;
    infinite.relativeWidth = kInf;
    CBoxCell* box = AddBox(wide, C2DPoint(1, 1), infinite);
    wide.LayoutAt(C2DPoint());
    EXPECT_EQ(INT_MAX, box->GetSize().x);
    CGroupLayoutCell empty(0, 10, 0, 0, 0, eHorizontalLayout);
    empty.SetAutoSize(false, false);
    CBoxCell* none = AddBox(empty, C2DPoint(1, 1), infinite);
    empty.LayoutAt(C2DPoint());
    EXPECT_EQ(0, none->GetSize().x);
}

} // namespace HostileLayoutValuesTests
