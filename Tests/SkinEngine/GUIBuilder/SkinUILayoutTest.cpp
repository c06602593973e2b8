// The layout elements of a skin: the groups and tables they build, the options and sizes they
// read (with bounds), the properties they publish, and the cells of widgets.

#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/LightWidgetLayoutCell.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Layout/TableLayoutCell.h"

#include "GUI/LightWidgetTestSupport.h"
#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace SkinUILayoutTests {

namespace {

using namespace SkinUITest;
using Containers::CNamedAttributes;
using Layout::CGroupLayoutCell;
using Layout::CTableLayoutCell;
using SkinTest::Attributes;

// A handler whose skin builds into a root column, with the elements opened and closed as the
// parser does.
class CLayoutFixture : public CDriverFixture
{
public:
    CLayoutFixture() : root(0, 0, 0, 0, 0, Layout::eVerticalLayout)
    {
        // Only the cell is set on a fresh state; its address points at the fixture's own root, so
        // cells opened by a test end up in root's subtree and root has to outlive their use.
        CSkinUIElementsHandler::CHandlerState state;
        state.cell = &root;
        Handler().SetState(state);
    }
    // A destructor body runs before any member is destroyed, and root goes before the members of
    // the base class. Clearing the skin data here lets go of whatever it still holds while root
    // exists.
    ~CLayoutFixture() { window.skinData.Clear(); }

    // Opens the element through its handler; the cell it pushed, or null.
    template <class Cell>
    Cell* Open(const char* name, bool (CSkinUIElementsHandler::*open)(const Containers::IConstNamedAttributes&),
               const CNamedAttributes& attributes, bool expected = true)
    {
        // The element is opened by name before its handler runs, and Close must follow with the
        // same name. If the handler pushes no cell, the result is the cell that was current
        // before, so a non-null pointer alone does not prove that a new cell was made. A current
        // cell of another type gives null.
        Handler().OpenElement(name);
        EXPECT_EQ(expected, (Handler().*open)(attributes)) << name;
        return dynamic_cast<Cell*>(Handler().GetCurrentCell());
    }
    // Ends one Open, also one whose handler returned false, so that the elements stay balanced.
    void Close(const char* name) { Handler().CloseElement(name); }
    // The id is the element's id, a dot and the property, such as "r1.spacing"; a property that
    // was not published gives null.
    IParamObject* Published(const char* id) { return GetParameterObject(Model().GetObjects(), id, false); }

    CGroupLayoutCell root;
};

TEST(CSkinUILayoutElements, GroupsTakeTheirTypeMarginsAndSizes)
{
    typedef CSkinUIElementsHandler H;
    struct CCase
    {
        const char* name;
        // A pointer to a member with the signature Open takes, so one table of cases can drive
        // four different handlers.
        bool (H::*open)(const Containers::IConstNamedAttributes&);
        CNamedAttributes attributes;
        Layout::ELayoutType type;
        // "margin" sets both directions and "v_margin" then replaces the vertical one: margin 4
        // with v_margin 0 gives 4 and 0, while the last case has only "margin" and gets the same
        // bound twice.
        int hMargin, vMargin, spacing;
        // A direction stays automatic unless a usable size is given: width 40 turns it off, a
        // height of -1 leaves it on.
        bool autoWidth, autoHeight;
    };
    // A CELL without "layout_type" is vertical, and the attribute picks another type. In the last
    // case 99999999999 does not fit a 32-bit int and must come out as 16384 rather than wrap;
    // spacing may be negative, so its lower bound is -16384.
    const CCase cases[] = {
        {"ROW", &H::OnRow, Attributes({{"margin", "4"}, {"v_margin", "0"}}), Layout::eHorizontalLayout, 4, 0, 0, true,
         true},
        {"COLUMN", &H::OnColumn, Attributes({{"spacing", "3"}, {"width", "40"}}), Layout::eVerticalLayout, 0, 0, 3,
         false, true},
        {"LAYER_STACK", &H::OnLayerStack, Attributes({{"height", "-1"}}), Layout::eFreeLayout, 0, 0, 0, true, true},
        {"CELL", &H::OnCell, Attributes({}), Layout::eVerticalLayout, 0, 0, 0, true, true},
        {"CELL", &H::OnCell, Attributes({{"layout_type", "row"}}), Layout::eHorizontalLayout, 0, 0, 0, true, true},
        {"CELL", &H::OnCell, Attributes({{"layout_type", "layer_stack"}}), Layout::eFreeLayout, 0, 0, 0, true, true},
        {"CELL", &H::OnCell, Attributes({{"layout_type", "column"}, {"h_margin", "2"}}), Layout::eVerticalLayout, 2, 0,
         0, true, true},
        // Out-of-range numbers are brought into bounds where they are read.
        {"ROW", &H::OnRow, Attributes({{"margin", "99999999999"}, {"spacing", "-99999999999"}, {"height", "1e9"}}),
         Layout::eHorizontalLayout, 16384, 16384, -16384, true, false},
    };
    for (const CCase& test : cases)
    {
        // A new fixture for each case keeps the cells of one case out of the root that the next
        // one checks.
        CLayoutFixture fixture;
        auto* cell = fixture.Open<CGroupLayoutCell>(test.name, test.open, test.attributes);
        // The pointer is dereferenced below, so a null ends the whole test here, with the
        // remaining cases not run.
        ASSERT_NE(nullptr, cell) << test.name;
        // The cell is already attached to its parent while its element is open, not only once it
        // is closed.
        EXPECT_TRUE(fixture.root.HoldsInSubtree(*cell));
        EXPECT_EQ(test.type, cell->GetLayoutType()) << test.name;
        EXPECT_EQ(test.hMargin, cell->GetHMargin()) << test.name;
        EXPECT_EQ(test.vMargin, cell->GetVMargin()) << test.name;
        EXPECT_EQ(test.spacing, cell->GetSpacing()) << test.name;
        EXPECT_EQ(test.autoWidth, cell->IsAutoWidth()) << test.name;
        EXPECT_EQ(test.autoHeight, cell->IsAutoHeight()) << test.name;
        fixture.Close(test.name);
        // Closing has to pop exactly the cell that opening pushed, which makes root current again.
        EXPECT_EQ(&fixture.root, fixture.Handler().GetCurrentCell());
    }
}

TEST(CSkinUILayoutElements, OptionsComeFromTheElementAndStayInBounds)
{
    CLayoutFixture fixture;
    // The row stays open across the whole loop, so each CELL below is opened as a child of the
    // same horizontal group.
    auto* row = fixture.Open<CGroupLayoutCell>("ROW", &CSkinUIElementsHandler::OnRow, Attributes({}));
    ASSERT_NE(nullptr, row);
    struct CCase
    {
        CNamedAttributes attributes;
        // Alignments are compared as numbers: "left" is 0, "middle" is 1 and "bottom" is 2.
        // Without an attribute both directions are 1.
        int hAlign, vAlign;
        // A relative size is a fraction, with -1 meaning that none is set: "50%" gives 0.5, while
        // a plain "50" is a fixed size and leaves -1. A flex of 0 is the default.
        float relativeWidth, relativeHeight, flex;
        // The flag is kept apart from x because 0 is a valid position: "h_position" with the text
        // "x" sets the flag and gives 0, and a missing attribute gives 0 without the flag.
        bool fixedX;
        int x;
    };
    // The last two cases hold the bad input. "nan" falls back to the default, 0 for flex and -1
    // for the width. Huge values are limited: "1e30%" to 100, which is 10000 percent, flex to
    // 1000000 and the position to -16384.
    const CCase cases[] = {
        {Attributes({{"width", "50%"}, {"h_align", "left"}, {"v_align", "bottom"}}), 0, 2, 0.5f, -1.0f, 0.0f, false,
         0},
        {Attributes({{"width", "50"}, {"height", "25%"}, {"flex", "2"}}), 1, 1, -1.0f, 0.25f, 2.0f, false, 0},
        {Attributes({{"h_position", "12"}, {"h_align", "middle"}}), 1, 1, -1.0f, -1.0f, 0.0f, true, 12},
        {Attributes({{"h_position", "x"}, {"flex", "nan"}, {"width", "nan%"}}), 1, 1, -1.0f, -1.0f, 0.0f, true, 0},
        {Attributes({{"h_position", "-99999999"}, {"flex", "1e30"}, {"width", "1e30%"}}), 1, 1, 100.0f, -1.0f,
         1000000.0f, true, -16384},
    };
    for (const CCase& test : cases)
    {
        // The options a group keeps for a child opened with these attributes.
        auto* cell = fixture.Open<CGroupLayoutCell>("CELL", &CSkinUIElementsHandler::OnCell, test.attributes);
        ASSERT_NE(nullptr, cell);
        // Closing first makes the row current again, so the options are read with the parent group
        // as the current cell.
        fixture.Close("CELL");
        // A new object for each case, so values read for one case cannot pass for those of the
        // next.
        Layout::CLayoutOptions options;
        EXPECT_TRUE(fixture.Handler().ReadLayoutOptions(&options, test.attributes));
        EXPECT_EQ(test.hAlign, options.GetHAlign());
        EXPECT_EQ(test.vAlign, options.GetVAlign());
        EXPECT_FLOAT_EQ(test.relativeWidth, options.GetRelativeWidth());
        EXPECT_FLOAT_EQ(test.relativeHeight, options.GetRelativeHeight());
        EXPECT_FLOAT_EQ(test.flex, options.GetWeight());
        EXPECT_EQ(test.fixedX, options.IsFixedXSet());
        EXPECT_EQ(test.x, options.GetFixedX());
    }
    fixture.Close("ROW");
}

TEST(CSkinUILayoutElements, TablesSpaceTheirCellsAndRowsTakeRelativeOrFixedHeights)
{
    CLayoutFixture fixture;
    // The fixed height of 100 is what the 30% row is measured against, and it switches automatic
    // height off. "spacing" covers both directions until "v_spacing" replaces the vertical one,
    // leaving 3 between columns and 5 between rows.
    auto* table = fixture.Open<CTableLayoutCell>(
        "TABLE", &CSkinUIElementsHandler::OnTable,
        Attributes({{"spacing", "3"}, {"v_spacing", "5"}, {"height", "100"}, {"internal_v_align", "top"}}));
    ASSERT_NE(nullptr, table);
    // The handler tracks the open table next to the current cell; this is how a row finds the
    // table it belongs to.
    EXPECT_EQ(table, fixture.Handler().GetCurrentTable());
    EXPECT_FALSE(table->IsAutoHeight());
    // Rows are not cells: what they hold goes to the table's current row.
    fixture.Open<CTableLayoutCell>("TABLE_ROW", &CSkinUIElementsHandler::OnTableRow, Attributes({{"height", "30%"}}));
    // Aligned to the top, the cell of height 10 starts at y 0 of a row 30 high, which makes its
    // whole position predictable.
    auto* first = fixture.Open<CGroupLayoutCell>("CELL", &CSkinUIElementsHandler::OnCell,
                                                 Attributes({{"width", "10"}, {"height", "10"}, {"v_align", "top"}}));
    fixture.Close("CELL");
    // This cell has no "v_align" and takes the default, so only its x is checked below.
    auto* second = fixture.Open<CGroupLayoutCell>("CELL", &CSkinUIElementsHandler::OnCell,
                                                  Attributes({{"width", "10"}, {"height", "10"}}));
    fixture.Close("CELL");
    fixture.Close("TABLE_ROW");
    // A plain number is a fixed row height. This row holds one cell, yet the table still has two
    // columns, because the longest row counts.
    fixture.Open<CTableLayoutCell>("TABLE_ROW", &CSkinUIElementsHandler::OnTableRow, Attributes({{"height", "20"}}));
    auto* third = fixture.Open<CGroupLayoutCell>("CELL", &CSkinUIElementsHandler::OnCell,
                                                 Attributes({{"width", "10"}, {"height", "10"}, {"v_align", "top"}}));
    fixture.Close("CELL");
    fixture.Close("TABLE_ROW");
    fixture.Close("TABLE");
    EXPECT_EQ(nullptr, fixture.Handler().GetCurrentTable());
    // All three are checked together before the first is dereferenced further down.
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(2, table->GetRowCount());
    EXPECT_EQ(2, table->GetColumnCount());

    fixture.root.SetAutoLayout(true);
    // Laying root out from the origin turns the expected positions into plain sums of sizes and
    // spacing.
    fixture.root.LayoutAt(Core::C2DPoint(0, 0));
    // Columns 3 apart; the first row is 30% of 100, the second starts 5 below it.
    EXPECT_EQ(Core::C2DPoint(0, 0), first->GetPosition());
    // The first column is 10 wide and the gap is 3, so the second starts at 13.
    EXPECT_EQ(13, second->GetPosition().x);
    // The first row takes 30 and the gap 5, which puts the second row at 35.
    EXPECT_EQ(Core::C2DPoint(0, 35), third->GetPosition());
}

TEST(CSkinUILayoutElements, ATableRowOutsideATableFailsTheSkin)
{
    // With a cell in a table without rows, the skin keeps the cells.
    CDriverFixture fixture;
    // The skin is parsed from a file here, so the error passes through the parser and the log
    // instead of a direct call to the handler.
    const std::string path =
        fixture.WriteSkin("<SKIN><ROW><TABLE_ROW height=\"30\"/><TABLE><CELL/></TABLE></ROW></SKIN>");
    EXPECT_FALSE(fixture.factory.Parse(path.c_str()));
    const std::vector<std::string> messages = fixture.Messages();
    // The specific error may stand anywhere in the log, but the general failure has to be the last
    // message.
    EXPECT_NE(messages.end(),
              std::find(messages.begin(), messages.end(), "E: Cannot TABLE_ROW element outside a TABLE element."));
    EXPECT_EQ("E: Fatal error: skin parsing failed", messages.back());
    // A parse that stops early must not leave a cell of the failed skin current.
    EXPECT_EQ(fixture.Handler().GetState().cell, fixture.Handler().GetCurrentCell());
}

TEST(CSkinUILayoutElements, PublishesOnlyReferencedLayoutProperties)
{
    // References are registered before the element opens, since publishing depends on them.
    // "r2.h_align" belongs to another id and must not cause "r1.h_align" to appear.
    CLayoutFixture fixture;
    for (const char* name : {"r1.layout_type", "r1.spacing", "r1.h_margin", "r1.display", "r1.flex", "r2.h_align"})
        fixture.Model().GetExposure()->AddReference(name);
    // "max_spacing" does not change the layout's spacing of 6; it becomes the upper limit of the
    // published parameter.
    auto* row = fixture.Open<CGroupLayoutCell>(
        "ROW", &CSkinUIElementsHandler::OnRow,
        Attributes({{"id", "r1"}, {"spacing", "6"}, {"max_spacing", "50"}, {"flex", "3"}, {"margin", "2"}}));
    ASSERT_NE(nullptr, row);
    fixture.Close("ROW");

    IParamObject* layoutType = fixture.Published("r1.layout_type");
    ASSERT_NE(nullptr, layoutType);
    EXPECT_FLOAT_EQ(0.0f, layoutType->GetValue());
    // A published parameter writes through to the live cell: 0 stands for horizontal and 1 for
    // vertical.
    layoutType->SetValue(1.0f);
    EXPECT_EQ(Layout::eVerticalLayout, row->GetLayoutType());

    IParamObject* spacing = fixture.Published("r1.spacing");
    ASSERT_NE(nullptr, spacing);
    EXPECT_FLOAT_EQ(6.0f, spacing->GetValue());
    EXPECT_FLOAT_EQ(50.0f, spacing->GetInfo().GetMax());
    // No attribute gives the lower limit, so -100 is the default.
    EXPECT_FLOAT_EQ(-100.0f, spacing->GetInfo().GetMin());

    IParamObject* margin = fixture.Published("r1.h_margin");
    ASSERT_NE(nullptr, margin);
    // The float value ends up as a whole number in the cell.
    margin->SetValue(9.0f);
    EXPECT_EQ(9, row->GetHMargin());

    IParamObject* display = fixture.Published("r1.display");
    ASSERT_NE(nullptr, display);
    display->SetValue(0.0f);
    EXPECT_FALSE(row->IsVisible());

    ASSERT_NE(nullptr, fixture.Published("r1.flex"));
    EXPECT_FLOAT_EQ(3.0f, fixture.Published("r1.flex")->GetValue());
    // Not referenced: not published.
    EXPECT_EQ(nullptr, fixture.Published("r1.v_margin"));
    EXPECT_EQ(nullptr, fixture.Published("r1.h_align"));

    // A taken name fails the element.
    fixture.Open<CGroupLayoutCell>("ROW", &CSkinUIElementsHandler::OnRow, Attributes({{"id", "r1"}}), false);
    // The failed element is closed as well, because OpenElement had already run for it.
    fixture.Close("ROW");
}

// Each layout property is named for display and shows its value as its kind does: names for
// the alignments, the layout type and the visibility, whole numbers for flex, margins and spacing.
TEST(CSkinUILayoutElements, LayoutPropertiesHaveDisplayNamesAndShowWholeNumbers)
{
    // The texts follow from the attributes of the ROW below, with two exceptions: "center" is the
    // default of "internal_h_align", which is not given, and "horizontal" comes from the element
    // being a ROW.
    const struct
    {
        const char* id;
        const char* name;
        const char* text;
    } cases[] = {
        {"r1.h_align", "H Align", "right"},
        {"r1.v_align", "V Align", "top"},
        {"r1.flex", "Flex", "3"},
        {"r1.h_margin", "H Margin", "2"},
        {"r1.v_margin", "V Margin", "5"},
        {"r1.internal_h_align", "Internal H-Align", "center"},
        {"r1.internal_v_align", "Internal V-Align", "bottom"},
        {"r1.display", "Display", "false"},
        {"r1.layout_type", "Layout", "horizontal"},
        {"r1.spacing", "Spacing", "6"},
    };
    CLayoutFixture fixture;
    for (const auto& c : cases)
        fixture.Model().GetExposure()->AddReference(c.id);
    ASSERT_NE(nullptr, fixture.Open<CGroupLayoutCell>("ROW", &CSkinUIElementsHandler::OnRow,
                                                      Attributes({{"id", "r1"},
                                                                  {"h_align", "right"},
                                                                  {"v_align", "top"},
                                                                  {"flex", "3"},
                                                                  {"margin", "2"},
                                                                  {"v_margin", "5"},
                                                                  {"internal_v_align", "bottom"},
                                                                  {"display", "false"},
                                                                  {"spacing", "6"}})));
    fixture.Close("ROW");
    for (const auto& c : cases)
    {
        IParamObject* published = fixture.Published(c.id);
        ASSERT_NE(nullptr, published) << c.id;
        EXPECT_STREQ(c.name, published->GetInfo().GetName()) << c.id;
        // ValueToText allocates the text and stores it through this pointer; the caller then owns
        // it.
        char* text = nullptr;
        published->GetInfo().GetValueToText()->ValueToText(text, published->GetValue());
        EXPECT_STREQ(c.text, text) << c.id;
        // The array form of delete is needed for the text. The comparison above is an EXPECT, so a
        // mismatch does not skip this line.
        delete[] text;
    }
}

TEST(CSkinUILayoutElements, AWidgetCellPublishesItsVisibilityWhenReferenced)
{
    CLayoutFixture fixture;
    fixture.Model().GetExposure()->AddReference("knob.visible");
    LightWidgetTest::CBoxWidget knob(GUITest::C2DRectangle(0, 0, 30, 20));
    LightWidgetTest::CBoxWidget label(GUITest::C2DRectangle(0, 0, 10, 10));
    // The cell is made without OpenElement, so it is taken off again with PopStyleAndCell instead
    // of Close. The margins and the layout type are read from the attributes as they are for
    // groups.
    GUI::CLightWidgetLayoutCell* cell = fixture.Handler().CreateLightWidgetCell(
        knob, Attributes({{"id", "knob"}, {"margin", "4"}, {"v_margin", "0"}, {"layout_type", "row"}}),
        Core::C2DPoint(30, 20), false, false, true);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(cell, fixture.Handler().GetCurrentCell());
    EXPECT_EQ(Layout::eHorizontalLayout, cell->GetLayoutType());
    EXPECT_EQ(4, cell->GetHMargin());
    EXPECT_EQ(0, cell->GetVMargin());
    fixture.Handler().PopStyleAndCell();

    IParamObject* visible = fixture.Published("knob.visible");
    ASSERT_NE(nullptr, visible);
    EXPECT_FLOAT_EQ(1.0f, visible->GetValue());
    // Zero hides the widget through its cell, and the cell reports the change.
    visible->SetValue(0.0f);
    EXPECT_FALSE(cell->IsWidgetVisible());

    // Without a reference there is a cell and no parameter.
    GUI::CLightWidgetLayoutCell* other = fixture.Handler().CreateLightWidgetCell(
        label, Attributes({{"id", "label"}}), Core::C2DPoint(), true, true, false);
    // An id alone publishes nothing, so the parameter is missing although the cell was made.
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(nullptr, fixture.Published("label.visible"));
    fixture.Handler().PopStyleAndCell();
}

} // namespace

} // namespace SkinUILayoutTests
