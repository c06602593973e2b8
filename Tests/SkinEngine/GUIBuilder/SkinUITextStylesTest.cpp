// Text styles of a skin: fonts and colours inherited through the element nesting, text layouts
// handed to drawers, and pen styles.

#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/TextDrawer.h"
#include "Zelvo/Layout/GroupLayoutCell.h"

#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace SkinUITextStylesTests {

namespace {

using namespace SkinUITest;
using Containers::CNamedAttributes;
using SkinTest::Attributes;

// A handler whose current font is 12 px high with width 0, and whose colour is blue.
class CStyleFixture : public CDriverFixture
{
public:
    // The state's default font is copied before it is changed, because it is held by a shared
    // pointer and other holders would see the new height. SetState then makes the copy and the
    // colour the style every later push inherits from.
    CStyleFixture()
    {
        CSkinUIElementsHandler::CHandlerState state;
        auto font = std::make_shared<Graphics::CSharedFont>(*state.font);
        font->SetHeight(12);
        font->SetWidth(0);
        state.font = font;
        // Red is in the lowest byte and blue in the third, so this is the value "#0000ff" is read
        // as.
        state.textColor = 0xFF0000;
        Handler().SetState(state);
    }

    // The font and colour an element with these attributes pushes.
    const Graphics::CSharedFont& Push(const CNamedAttributes& attributes)
    {
        // Nothing pops the style again, so a second Push in the same test inherits from the first.
        Handler().PushTextStyle(attributes);
        return *Handler().GetCurrentFont();
    }
};

TEST(CSkinUITextStyles, FontAttributesChangeTheInheritedFont)
{
    struct CCase
    {
        CNamedAttributes attributes;
        int inheritedHeight;
        int height, width;
    };
    // Percentages and signed numbers work on the inherited height: 150% of 12 is 18, "+2" gives
    // 14. With 3 inherited, "-4" makes -1, which "font_size" raises to 0 and "font_height" keeps.
    // Unreadable text such as "px" changes nothing. Both attributes stop at 16384, also when a
    // percentage of a large height would pass it.
    const CCase cases[] = {
        {Attributes({{"font_size", "150%"}}), 12, 18, 0},
        {Attributes({{"font_size", "20"}}), 12, 20, 0},
        {Attributes({{"font_size", "+2"}}), 12, 14, 0},
        {Attributes({{"font_size", "-4"}}), 3, 0, 0},
        {Attributes({{"font_height", "-4"}}), 3, -1, 0},
        {Attributes({{"font_height", "50%"}, {"font_width", "7"}}), 12, 6, 7},
        {Attributes({{"font_size", "px"}}), 12, 12, 0},
        // Bounded, whatever the file says.
        {Attributes({{"font_size", "99999999999"}}), 12, 16384, 0},
        {Attributes({{"font_height", "10000%"}}), 16384, 16384, 0},
    };
    for (const CCase& test : cases)
    {
        CStyleFixture fixture;
        auto inherited = std::make_shared<Graphics::CSharedFont>(*fixture.Handler().GetCurrentFont());
        inherited->SetHeight(test.inheritedHeight);
        // Puts a font of the case's height on top of the fixture's 12, so the next push has
        // exactly that height to inherit.
        fixture.Handler().PushTextStyle(inherited, 0);
        const Graphics::CSharedFont& font = fixture.Push(test.attributes);
        EXPECT_EQ(test.height, font.GetHeight()) << SkinTest::FormatAttributes(test.attributes);
        EXPECT_EQ(test.width, font.GetWidth()) << SkinTest::FormatAttributes(test.attributes);
    }
}

TEST(CSkinUITextStyles, NamedValuesSetTheirFlagsAndOthersAreIgnored)
{
    CStyleFixture fixture;
    const Graphics::CSharedFont& font =
        fixture.Push(Attributes({{"font_face", "FreeSans"}, {"font_weight", "bold"}, {"font_style", "italic"},
                                 {"text_decoration", "underline"}, {"font_quality", "no_anti_alias"},
                                 {"font_escapement", "nan"}}));
    EXPECT_STREQ("FreeSans", font.GetFace());
    EXPECT_EQ(700, font.GetWeight());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_EQ(3, font.GetQuality());
    // "nan" is refused, so the escapement stays 0 and does not become a value that no comparison
    // would match.
    EXPECT_EQ(0.0f, font.GetEscapement());
    // This push inherits the bold italic font from above. Unknown names must leave those values as
    // they are, so a reset to the defaults would show in the checks below.
    const Graphics::CSharedFont& kept = fixture.Push(
        Attributes({{"font_weight", "heavy"}, {"font_style", "oblique"}, {"font_quality", "best"}}));
    EXPECT_EQ(700, kept.GetWeight());
    EXPECT_TRUE(kept.IsItalic());
    EXPECT_EQ(3, kept.GetQuality());
}

TEST(CSkinUITextStyles, ColoursNeedTheHashAndSiblingsInheritOnlyFromTheirParent)
{
    CDriverFixture fixture;
    CSkinUIElementsHandler& handler = fixture.Handler();
    Layout::CGroupLayoutCell root(0, 0, 0, 0, 0, Layout::eVerticalLayout);
    CSkinUIElementsHandler::CHandlerState state;
    state.cell = &root;
    handler.SetState(state);
    // The test plays the parser: open the element, run its handler, close it. The style pushed by
    // the handler belongs to the open element, and closing it brings back the parent's style.
    handler.OpenElement("ROW");
    ASSERT_TRUE(handler.OnRow(Attributes({{"text_color", "#ff0000"}, {"font_size", "150%"}})));
    // "#ff0000" is read as 255 because red is the lowest byte.
    EXPECT_EQ(255u, handler.GetCurrentTextColor());
    const int rowHeight = handler.GetCurrentFont()->GetHeight();

    handler.OpenElement("CELL");
    // Without the hash the colour is ignored and the row's red stays, while the font size in the
    // same element still applies.
    ASSERT_TRUE(handler.OnCell(Attributes({{"text_color", "00ff00"}, {"font_size", "+5"}})));
    EXPECT_EQ(255u, handler.GetCurrentTextColor());
    EXPECT_EQ(rowHeight + 5, handler.GetCurrentFont()->GetHeight());
    handler.CloseElement("CELL");

    handler.OpenElement("CELL");
    ASSERT_TRUE(handler.OnCell(Attributes({{"text_color", "#0000ff"}})));
    EXPECT_EQ(0xFF0000u, handler.GetCurrentTextColor());
    // The first cell's "+5" is gone: the second cell starts from the row's height again.
    EXPECT_EQ(rowHeight, handler.GetCurrentFont()->GetHeight());
    handler.CloseElement("CELL");
    handler.CloseElement("ROW");
    EXPECT_EQ(0u, handler.GetCurrentTextColor());
    // The root cell is a local declared after the fixture and dies before it, so the skin has to
    // let go of its cells here.
    fixture.window.skinData.Clear();
}

TEST(CSkinUITextStyles, ATextLayoutTakesTheCurrentStyleAndTheElementsFormat)
{
    CStyleFixture fixture;
    fixture.Push(Attributes({{"font_size", "20"}, {"text_color", "#102030"}}));
    // One drawer serves all cases, which shows that each call replaces the whole format: the third
    // case expects no word break right after the second one set it.
    Graphics::CTextDrawer drawer(nullptr);
    struct CCase
    {
        CNamedAttributes attributes;
        unsigned singleLine, wordBreak;
        int hAlign, vAlign;
    };
    // Both alignments default to 1, the centre, with 0 for left or top and 2 for right or bottom.
    // Only "true" is accepted as a flag, so "yes" leaves the text on a single line.
    const CCase cases[] = {
        {Attributes({}), 1, 0, 1, 1},
        {Attributes({{"multiline", "true"}, {"word_break", "true"}, {"text_h_align", "left"},
                     {"text_v_align", "bottom"}}),
         0, 1, 0, 2},
        {Attributes({{"multiline", "yes"}, {"text_h_align", "right"}, {"text_v_align", "top"}}), 1, 0, 2, 0},
    };
    for (const CCase& test : cases)
    {
        EXPECT_TRUE(fixture.Handler().ApplyTextLayout(drawer, test.attributes));
        const Graphics::CTextFormat format = drawer.GetTextFormat();
        EXPECT_EQ(test.singleLine, format.SingleLine);
        EXPECT_EQ(test.wordBreak, format.WordBreak);
        EXPECT_EQ(test.hAlign, format.HAlign);
        EXPECT_EQ(test.vAlign, format.VAlign);
    }
    EXPECT_EQ(20, drawer.GetFont()->GetHeight());
    EXPECT_EQ(Graphics::CColor(0x10, 0x20, 0x30), drawer.GetColor());
    EXPECT_TRUE(drawer.IsTransparent());
}

TEST(CSkinUITextStyles, PenStyles)
{
    // An unknown name, an empty one and, as checked after the loop, a missing attribute all fall
    // back to 0, the solid pen.
    const std::pair<const char*, int> cases[] = {{"dash", 1},     {"dot", 2},   {"dash_dot", 3}, {"dash_dot_dot", 4},
                                                 {"solid", 0},    {"dotted", 0}, {"", 0}};
    for (const auto& test : cases)
        EXPECT_EQ(test.second, CSkinUIElementsHandler::ParsePenStyle(Attributes({{"pen", test.first}}), "pen"))
            << test.first;
    EXPECT_EQ(0, CSkinUIElementsHandler::ParsePenStyle(Attributes({}), "pen"));
}

} // namespace

} // namespace SkinUITextStylesTests
