// Lays out a small editor-like tree and writes it as "GUILayoutDemo.png" in the build folder, so
// that a person can look at it: a column holding a title bar, a row that shares its free width by
// weights 1, 2, 1 beside a fixed box, a free group with a fixed, a bottom-right and a centred
// child, and a table whose first row takes a fraction of the remaining height. Every rectangle is
// checked against the values worked out by hand.

#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/DrawSurface.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Layout/TableLayoutCell.h"

#include "Graphics/GraphicsTestSupport.h"
#include "Layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace LayoutDemoTests {

using namespace LayoutTest;
using namespace Zelvo::Layout;
using Zelvo::Core::C2DRectangle;
using Zelvo::Graphics::CColor;

namespace {

const int kWidth = 480;
const int kHeight = 320;

struct CNamedCell
{
    std::string name;
    CLayoutCell* cell;
    int depth; // 0 the root
    std::vector<int> expected; // x, y, width, height
};

COptionsSpec FullWidth(float weight = 0.0f)
{
    COptionsSpec spec;
    spec.relativeWidth = 1.0f;
    spec.hAlign = 0;
    spec.weight = weight;
    return spec;
}

COptionsSpec Options(int hAlign, int vAlign, float weight = 0.0f)
{
    COptionsSpec spec;
    spec.hAlign = hAlign;
    spec.vAlign = vAlign;
    spec.weight = weight;
    return spec;
}

// Adds a child group or table to the holder with the options; the holder owns it.
template <class T>
T* AddGroup(IGroupLayoutCell& holder, T* group, const COptionsSpec& spec)
{
    CLayoutOptions options;
    spec.ApplyTo(options);
    holder.AddCell(group, options, 1);
    return group;
}

class CDemoTree
{
public:
    CDemoTree() : root(kWidth, kHeight, 8, 8, 6, eVerticalLayout)
    {
        root.SetAutoSize(false, false);
        Name("editor", &root, 0, {0, 0, 480, 320});
        Name("title", AddBox(root, C2DPoint(10, 24), FullWidth()), 1, {8, 8, 464, 24});

        auto* row = AddGroup(root, new CGroupLayoutCell(0, 0, 4, 10, 4, eHorizontalLayout), FullWidth());
        Name("row (weights 1, 2, 1)", row, 1, {8, 38, 464, 52});
        Name("gain 1", AddBox(*row, C2DPoint(40, 32), Options(1, 1, 1)), 2, {12, 48, 106, 32});
        Name("pan 2", AddBox(*row, C2DPoint(40, 32), Options(1, 1, 2)), 2, {122, 48, 172, 32});
        Name("mute 1", AddBox(*row, C2DPoint(40, 32), Options(1, 1, 1)), 2, {298, 48, 106, 32});
        Name("fixed", AddBox(*row, C2DPoint(60, 32), Options(1, 1)), 2, {408, 48, 60, 32});

        auto* free = AddGroup(root, new CGroupLayoutCell(0, 90, 6, 6, 0, eFreeLayout), FullWidth());
        free->SetAutoSize(true, false);
        Name("free group", free, 1, {8, 96, 464, 90});
        COptionsSpec fixed;
        fixed.fixedX = fixed.fixedY = 10;
        Name("meter", AddBox(*free, C2DPoint(44, 70), fixed), 2, {18, 106, 44, 70});
        Name("bottom right", AddBox(*free, C2DPoint(80, 20), Options(2, 2)), 2, {386, 160, 80, 20});
        Name("centre", AddBox(*free, C2DPoint(50, 30), Options(1, 1)), 2, {215, 126, 50, 30});

        auto* table = AddGroup(root, new CTableLayoutCell(0, 0, 4, 4, 4, 4), FullWidth(1.0f));
        Name("table (weight 1)", table, 1, {8, 192, 464, 120});
        CTableLayoutCell::CRowOptions relative;
        relative.relativeHeight = 0.4f;
        table->AddRow(relative);
        COptionsSpec fill = Options(0, 0);
        fill.relativeHeight = 1.0f;
        Name("a1", AddBox(*table, C2DPoint(60, 10), fill), 2, {12, 196, 60, 44});
        Name("a2", AddBox(*table, C2DPoint(80, 10)), 2, {116, 213, 80, 10});
        table->AddRow(CTableLayoutCell::CRowOptions());
        Name("b1", AddBox(*table, C2DPoint(100, 20)), 2, {12, 244, 100, 20});
        Name("b2", AddBox(*table, C2DPoint(30, 14)), 2, {141, 247, 30, 14});
        Name("b3", AddBox(*table, C2DPoint(40, 20)), 2, {200, 244, 40, 20});
        CTableLayoutCell::CRowOptions fixedRow;
        fixedRow.fixedHeight = 24;
        table->AddRow(fixedRow);
        Name("c1", AddBox(*table, C2DPoint(50, 24)), 2, {37, 268, 50, 24});
    }

    void Name(const char* name, CLayoutCell* cell, int depth, const std::vector<int>& expected)
    {
        cells.push_back({name, cell, depth, expected});
    }

    CGroupLayoutCell root;
    std::vector<CNamedCell> cells;
};

std::vector<int> RectOf(const CLayoutCell& cell)
{
    return {cell.GetPosition().x, cell.GetPosition().y, cell.GetSize().x, cell.GetSize().y};
}

Zelvo::Graphics::CFont Font(int height)
{
    Zelvo::Graphics::CFont font;
    font.SetFace("DejaVu Sans");
    font.SetHeight(height);
    return font;
}

// Groups as outlines with their name in the top-right corner, leaves as filled boxes with their
// name in the middle.
void Draw(Zelvo::Graphics::IDrawSurface& surface, const std::vector<CNamedCell>& cells)
{
    const CColor outlines[] = {CColor(120, 130, 150), CColor(90, 170, 230), CColor(240, 190, 90)};
    const CColor fills[] = {CColor(40, 46, 60), CColor(44, 60, 80), CColor(70, 62, 40)};
    surface.SetFillColor(CColor(24, 28, 38));
    surface.FillRectangle(C2DRectangle(0, 0, kWidth, kHeight));
    for (const CNamedCell& named : cells)
    {
        const std::vector<int> r = RectOf(*named.cell);
        const C2DRectangle rect(r[0], r[1], r[2], r[3]);
        const bool leaf = dynamic_cast<CBoxCell*>(named.cell) != nullptr;
        Zelvo::Graphics::CTextFormat format;
        format.SingleLine = 1;
        if (leaf)
        {
            surface.SetFillColor(fills[named.depth]);
            surface.FillRectangle(rect);
            format.HAlign = format.VAlign = Zelvo::Graphics::CTextFormat::eCentre;
        }
        else
        {
            format.HAlign = Zelvo::Graphics::CTextFormat::eEnd;
        }
        surface.SetColor(outlines[named.depth]);
        surface.DrawRectangle(rect);
        surface.SetFont(Font(leaf ? 11 : 9));
        surface.DrawTextInRect(named.name.c_str(), C2DRectangle(rect.x + 2, rect.y + 1, rect.width - 4, rect.height - 2),
                               format);
    }
}

} // namespace

TEST(LayoutDemoTest, LaysOutANestedTreeAndDrawsItAsPNG)
{
    CDemoTree tree;
    tree.root.SetAutoLayout(true);
    tree.root.LayoutAt(C2DPoint());
    for (const CNamedCell& named : tree.cells)
        EXPECT_EQ(named.expected, RectOf(*named.cell)) << named.name;

    Zelvo::Graphics::CDIBBitmap picture(C2DPoint(kWidth, kHeight), 32);
    {
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(picture.CreateDrawSurface());
        Draw(*surface, tree.cells);
    }
    const std::string path = "GUILayoutDemo.png";
    ASSERT_TRUE(GraphicsTest::SaveBitmapAsPNG(picture, path));
    std::printf("layout demo written to %s\n", path.c_str());

    // The outline of the weighted "pan" box lies where the layout put it.
    const unsigned char* pixels = picture.GetPixels();
    EXPECT_EQ(0xFFF0BE5Au, GraphicsTest::Word(pixels, kWidth, 122, 48));
    EXPECT_EQ(0xFFF0BE5Au, GraphicsTest::Word(pixels, kWidth, 122 + 171, 48 + 31));
}

} // namespace LayoutDemoTests
