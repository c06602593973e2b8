/*
 * Checks how a layout cell drives the position, size and visibility of the widget it refers to.
 * The cell keeps a size of its own and gives it back to the widget on a relayout, and it shows the
 * widget only when both the cell's wish and the parent cell allow it. Nested cells turn page
 * positions into coordinates of the enclosing widget.
 */
#include "Zelvo/GUI/LightWidgetLayoutCell.h"

#include "GUI/LightWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace LightWidgetLayoutCellTests {

using namespace LightWidgetTest;
using Zelvo::GUI::CLightWidgetLayoutCell;
using Zelvo::Layout::CGroupLayoutCell;
using Zelvo::Layout::CLayoutOptions;

namespace {

// Zero alignment on both axes keeps spare room out of the results, so the positions follow from
// the layout point and the cells' own offsets.
CLayoutOptions TopLeft()
{
    CLayoutOptions options;
    options.SetHAlign(0);
    options.SetVAlign(0);
    return options;
}

} // namespace

TEST(LightWidgetLayoutCellTest, TheWidgetKeepsTheSizeOfItsFirstLayout)
{
    CBoxWidget widget(C2DRectangle(0, 0, 200, 100));
    CLightWidgetLayoutCell cell(widget, 0, 0, 0, Zelvo::Layout::eHorizontalLayout);
    cell.LayoutAt(C2DPoint(7, 9));
    EXPECT_EQ(C2DPoint(7, 9), widget.GetPosition());
    EXPECT_EQ(C2DPoint(200, 100), widget.GetSize());

    widget.SetSize(C2DPoint(50, 50)); // the widget's own change is not the cell's
    cell.SetAutoLayout(true);
    cell.Relayout();
    EXPECT_EQ(C2DPoint(200, 100), cell.GetSize());
    EXPECT_EQ(C2DPoint(200, 100), widget.GetSize());

    // A new cell size replaces the remembered 200 x 100 and reaches the widget without another
    // Relayout call.
    cell.SetCellSize(C2DPoint(60, 40));
    EXPECT_EQ(C2DPoint(60, 40), widget.GetSize());
    EXPECT_EQ(C2DPoint(7, 9), widget.GetPosition());
}

TEST(LightWidgetLayoutCellTest, AHiddenParentCellHidesTheWidgetWhateverItsWish)
{
    CBoxWidget widget(C2DRectangle(0, 0, 20, 20));
    CGroupLayoutCell parent(0, 0, 0, 0, 0, Zelvo::Layout::eVerticalLayout);
    auto* cell = new CLightWidgetLayoutCell(widget, 0, 0, 0, Zelvo::Layout::eFreeLayout);
    parent.AddCell(cell, CLayoutOptions(), 1);
    parent.SetAutoLayout(true);
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_TRUE(cell->IsWidgetVisible());

    parent.SetVisible(false);
    EXPECT_FALSE(widget.IsVisible());
    // The wish is recorded but has no effect while the parent is hidden.
    cell->SetWidgetVisible(true);
    EXPECT_FALSE(widget.IsVisible());
    parent.SetVisible(true);
    EXPECT_TRUE(widget.IsVisible());
    cell->SetWidgetVisible(false);
    EXPECT_FALSE(widget.IsVisible());
    // A relayout must not bring back a widget whose own wish is to be hidden.
    parent.Relayout();
    EXPECT_FALSE(widget.IsVisible());
}

TEST(LightWidgetLayoutCellTest, ChildCellsArePlacedRelativeToTheWidget)
{
    CBoxWidget outer(C2DRectangle(0, 0, 100, 60));
    auto* inner = new CBoxWidget(C2DRectangle(0, 0, 30, 20));
    // The widget tree and the cell tree have to nest alike: inner is a child of outer here, and
    // its cell is added to outer's cell below.
    outer.AddChild(inner, true);
    CGroupLayoutCell page(0, 0, 10, 10, 0, Zelvo::Layout::eHorizontalLayout);
    auto* outerCell = new CLightWidgetLayoutCell(outer, 4, 5, 0, Zelvo::Layout::eHorizontalLayout);
    page.AddCell(outerCell, TopLeft(), 1);
    outerCell->AddCell(new CLightWidgetLayoutCell(*inner, 0, 0, 0, Zelvo::Layout::eHorizontalLayout), TopLeft(), 1);
    page.LayoutAt(C2DPoint(300, 300));

    // The page is laid out at 300 and its inset of 10 gives 310; outer's cell adds 4 and 5, which
    // puts inner at 314,315 in the native view.
    EXPECT_EQ(C2DPoint(310, 310), outer.GetPosition());
    EXPECT_EQ(C2DPoint(4, 5), inner->GetPosition()); // in the outer widget's coordinates
    EXPECT_EQ(C2DPoint(314, 315), inner->GetPositionInNativeView());
    EXPECT_EQ(C2DPoint(310, 310), outerCell->GetPosition());
}

} // namespace LightWidgetLayoutCellTests
