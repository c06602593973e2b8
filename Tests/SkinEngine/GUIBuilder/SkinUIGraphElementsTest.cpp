// The graph elements of a skin: the widgets they build and place, the axis and drawing attributes
// they apply (read back from the view models and from what the graphics draw on a recording
// surface), the properties they publish, and the GRID warning.

#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/DataModel/GUIWidgets/ColorScale.h"
#include "Zelvo/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Zelvo/DataModel/GUIWidgets/GUIGrid.h"
#include "Zelvo/DataModel/GUIWidgets/GUIRuler.h"
#include "Zelvo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Zelvo/DataModel/GUIWidgets/XYCurvesViewer.h"
#include "Zelvo/Layout/GroupLayoutCell.h"

#include "DataModel/GUIWidgets/RecordingDrawSurface.h"
#include "GUI/LightWidgetTestSupport.h"
#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace SkinUIGraphElementsTests {

namespace {

using namespace SkinUITest;
using namespace Zelvo::DataModel::GUIWidgets;
using Containers::CNamedAttributes;
using LightWidgetTest::CBoxWidget;
using SkinTest::Attributes;
typedef CSkinUIElementsHandler H;

// A skin whose widgets go into a light root in a root column, with the elements opened and
// closed as the parser does.
class CGraphFixture : public CDriverFixture
{
public:
    CGraphFixture() : rootCell(0, 0, 0, 0, 0, Layout::eVerticalLayout), root(GUITest::C2DRectangle(0, 0, 400, 300))
    {
        // No SKIN element is parsed in these tests, so this state takes its place: the elements
        // find the cell and the light parent here that an enclosing element would have pushed.
        CSkinUIElementsHandler::CHandlerState state;
        state.cell = &rootCell;
        state.parent.light = &root;
        Handler().SetState(state);
    }
    // This body runs before the members and the base class are destroyed, so the skin's data goes
    // while root and rootCell still exist. Left to the base class, it would be dropped after them.
    ~CGraphFixture() { window.skinData.Clear(); }

    // Opens the element through its handler (referring to the ids first) and closes it; the
    // widget it placed, or null.
    template <class Widget>
    Widget* Build(const char* name, H::OpenMember open, const CNamedAttributes& attributes,
                  std::initializer_list<const char*> referenced = {}, bool expected = true)
    {
        // Pass one isn't run by this fixture, so the references that it would have noted are added
        // by hand. This has to come before the handler runs, which is when it decides what to
        // publish.
        for (const char* id : referenced)
            Model().GetExposure()->AddReference(id);
        Handler().OpenElement(name);
        EXPECT_EQ(expected, (Handler().*open)(attributes)) << name;
        // The parent is read while the element is still open, since its widget is on top of the
        // stack only until the close. The pointer stays usable afterwards because the widget
        // remains a child of root.
        GUI::ILightWidget* placed = Handler().GetCurrentParent().light;
        Handler().CloseElement(name);
        // If the current parent is still root, the handler placed nothing and the result is null.
        // It is also null for a widget of another type than the one asked for, so a test's null
        // check covers both.
        return placed != &root ? dynamic_cast<Widget*>(placed) : nullptr;
    }
    // An id that is absent gives null, and so does one that is published as read only, which
    // ReadOnly has to be used for.
    IParamObject* Published(const char* id) { return GetParameterObject(Model().GetObjects(), id, false); }
    IConstParamObject* ReadOnly(const char* id) { return GetConstParameterObject(Model().GetObjects(), id, false); }

    Layout::CGroupLayoutCell rootCell;
    CBoxWidget root;
};

std::vector<std::string> Draw(Graphics::I2DGraphics& graphics, std::vector<std::string> only = {})
{
    // Each call draws on a new surface, so two results hold one drawing each and can be compared
    // directly. The tests pass the names of the calls they look at, such as "text" or "color".
    GraphTest::CRecordingDrawSurface surface;
    surface.only = std::move(only);
    graphics.Draw(surface, nullptr);
    return surface.calls;
}

TEST(CSkinUIGraphElements, ACurveGraphTakesItsAttributesAndPublishesItsProperties)
{
    CGraphFixture fixture;
    auto* graph = fixture.Build<DataModel::GUIWidgets::CGUICurveViewer>(
        "CURVE_GRAPH", &H::OnCurveGraph,
        Attributes({{"id", "g"}, {"color", "#ff8000"}, {"pen_style", "dash"}, {"anti_alias", "false"},
                    {"x_zoom", "2"}, {"orientation", "vertical"}, {"width", "300"}, {"height", "50"}}),
        {"g.x_extra_pixels", "g.y_extra_pixels", "g.anti_alias", "g.x_zoom", "g.orientation"});
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(&fixture.root, graph->GetParent());
    // The size comes straight from the width and height attributes and, despite the vertical
    // orientation, isn't swapped.
    EXPECT_EQ(Core::C2DPoint(300, 50), graph->GetGraphics().GetSize());
    EXPECT_FLOAT_EQ(2.0f, graph->GetViewModel().GetXConfig().GetZoom());
    EXPECT_TRUE(graph->GetViewModel().IsVertical());
    EXPECT_FALSE(graph->GetCurveGraphics().GetAntiAlias());
    const std::vector<std::string> drawn = Draw(graph->GetGraphics(), {"color", "penstyle"});
    // The colour is read as hexadecimal pairs: in #ff8000, ff is 255, 80 is 128 and 00 is 0.
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), "color 255,128,0"));
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), "penstyle 1"));
    EXPECT_EQ(1u, Draw(graph->GetGraphics(), {"polyline"}).size()) << "one plain line unless \"bargraph\"";

    ASSERT_NE(nullptr, fixture.Published("g.anti_alias"));
    // The published property starts from the attribute: "false" reads as 0.
    EXPECT_EQ(0.0f, fixture.Published("g.anti_alias")->GetValue());
    // The connection works in the other direction too: setting the published parameter changes the
    // graph that was already built.
    fixture.Published("g.anti_alias")->SetValue(1.0f);
    EXPECT_TRUE(graph->GetCurveGraphics().GetAntiAlias());
    ASSERT_NE(nullptr, fixture.Published("g.orientation"));
    ASSERT_NE(nullptr, fixture.Published("g.x_zoom"));
    IConstParamObject* extra = fixture.ReadOnly("g.x_extra_pixels");
    ASSERT_NE(nullptr, extra);
    // A float can't hold 2147483647 exactly; the nearest value is 2147483648, so that is the
    // number to compare with.
    EXPECT_EQ(2147483648.0f, extra->GetInfo().GetMax());
    EXPECT_FLOAT_EQ(300.0f, extra->GetValue()) << "(zoom 2 - 1) x 300 pixels";
    ASSERT_NE(nullptr, fixture.ReadOnly("g.y_extra_pixels"));
    // The y axis has no zoom attribute and stays at 1, so by the same formula there are (1 - 1) x
    // 50 = 0 pixels to spare.
    EXPECT_FLOAT_EQ(0.0f, fixture.ReadOnly("g.y_extra_pixels")->GetValue());
    // The test for an empty log comes first because calling front() on an empty vector is
    // undefined.
    EXPECT_TRUE(fixture.Messages().empty() || fixture.Messages().front()[0] != 'E');
}

TEST(CSkinUIGraphElements, OnlyBargraphMakesBarsAndOnlyCurveJoinsTheXYPoints)
{
    CGraphFixture fixture;
    auto* bars = fixture.Build<CGUICurveViewer>("CURVE_GRAPH", &H::OnCurveGraph,
                                                Attributes({{"graph_style", "bargraph"}, {"width", "20"}, {"height", "10"}}));
    ASSERT_NE(nullptr, bars);
    EXPECT_TRUE(Draw(bars->GetGraphics(), {"polylineF"}).empty());
    EXPECT_GT(Draw(bars->GetGraphics(), {"lineF", "pointF"}).size(), 0u) << "one bar per pixel";

    // The match is exact and case sensitive: "Curve" gives dots like an empty value does.
    // "bargraph" means bars for a curve graph but has no meaning of its own here and also falls to
    // dots.
    const std::pair<const char*, CXYCurvesGraphics::EGraphStyle> styles[] = {
        {"curve", CXYCurvesGraphics::eCurve}, {"bargraph", CXYCurvesGraphics::eDots},
        {"Curve", CXYCurvesGraphics::eDots}, {"", CXYCurvesGraphics::eDots}};
    for (const auto& style : styles)
    {
        auto* xy = fixture.Build<CXYCurvesViewer>("XY_CURVES_GRAPH", &H::OnXyCurvesGraph,
                                                  Attributes({{"graph_style", style.first}}));
        ASSERT_NE(nullptr, xy);
        // All four graphs are built in one fixture. That works because they have no id and so
        // publish nothing that could clash.
        EXPECT_EQ(style.second, xy->GetXYCurvesGraphics().GetGraphStyle()) << style.first;
    }
}

TEST(CSkinUIGraphElements, XYCurvesReadEachCurvesAxesUnderItsPrefix)
{
    CGraphFixture fixture;
    auto* xy = fixture.Build<CXYCurvesViewer>(
        "XY_CURVES_GRAPH", &H::OnXyCurvesGraph,
        Attributes({{"id", "xy"}, {"x_curve.x_zoom", "3"}, {"y_curve.y_offset", "0.5"}, {"y_curve.y_zoom", "2"},
                    {"x_zoom", "7"}, {"orientation", "vertical"}, {"graph_style", "curve"}}),
        {"xy.x_curve.x_zoom", "xy.y_curve.y_offset", "xy.x_curve.orientation", "xy.graph_style",
         "xy.positions_count", "xy.x_extra_pixels"});
    ASSERT_NE(nullptr, xy);
    // Both curves have a complete set of axis settings. The attribute x_curve.x_zoom reaches the x
    // curve only, and the plain x_zoom of 7 reaches neither of them.
    EXPECT_FLOAT_EQ(3.0f, xy->GetXViewModel().GetXConfig().GetZoom());
    EXPECT_FLOAT_EQ(1.0f, xy->GetYViewModel().GetXConfig().GetZoom()) << "no unprefixed axis attributes";
    EXPECT_FLOAT_EQ(0.5f, xy->GetYViewModel().GetYConfig().GetOffset());
    // The orientation is the exception to the prefixes: it is read once from the plain attribute
    // and applied to both curves, which have to be drawn the same way round.
    EXPECT_TRUE(xy->GetXViewModel().IsVertical());
    EXPECT_TRUE(xy->GetYViewModel().IsVertical());
    // No positions_count was given, so this is the default, and the published parameter below
    // starts from the same number.
    EXPECT_EQ(1024, xy->GetXYCurvesGraphics().GetPositionsCount());

    ASSERT_NE(nullptr, fixture.Published("xy.x_curve.x_zoom"));
    EXPECT_FLOAT_EQ(3.0f, fixture.Published("xy.x_curve.x_zoom")->GetValue());
    ASSERT_NE(nullptr, fixture.Published("xy.y_curve.y_offset"));
    // Although the orientation attribute is read without a prefix, the property is published under
    // the prefix of the curve.
    ASSERT_NE(nullptr, fixture.Published("xy.x_curve.orientation"));
    EXPECT_EQ(nullptr, fixture.Published("xy.x_zoom"));
    IParamObject* style = fixture.Published("xy.graph_style");
    ASSERT_NE(nullptr, style);
    // The style is published as a number: 1 is the joined curve that the attribute asked for.
    EXPECT_EQ(1.0f, style->GetValue());
    style->SetValue(7.0f);
    EXPECT_EQ(CXYCurvesGraphics::eDots, xy->GetXYCurvesGraphics().GetGraphStyle()) << "anything but 1 is dots";
    IParamObject* count = fixture.Published("xy.positions_count");
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(1024.0f, count->GetValue());
    // 5e9 is beyond the largest int. It has to be limited before the conversion, since converting
    // a float that doesn't fit is undefined in C++.
    count->SetValue(5e9f);
    EXPECT_EQ(2147483647, xy->GetXYCurvesGraphics().GetPositionsCount()) << "saturated, then capped when drawn";
    // The two checks belong together: the id can be read, so the null of the next one means that
    // it can't be written, not that it is missing.
    ASSERT_NE(nullptr, fixture.ReadOnly("xy.x_extra_pixels"));
    EXPECT_EQ(nullptr, fixture.Published("xy.x_extra_pixels")) << "read only";
}

TEST(CSkinUIGraphElements, GridsDrawTheirLinesInTheirColoursAndAGridWithoutAxesWarns)
{
    CGraphFixture fixture;
    auto* grid = fixture.Build<CGUICurveGridViewer>(
        "CURVE_GRID", &H::OnCurveGrid,
        Attributes({{"x_positions_count", "3"}, {"y_positions_count", "3"}, {"color", "#010203"},
                    {"origin_color", "#0a0b0c"}, {"x_subdiv_count", "1"}, {"width", "101"}, {"height", "101"}}));
    ASSERT_NE(nullptr, grid);
    const std::vector<std::string> colours = Draw(grid->GetGraphics(), {"color"});
    // #0a0b0c is 10,11,12 for the origin lines and #010203 is 1,2,3 for the others; both have to
    // turn up in the drawing.
    for (const char* expected : {"color 10,11,12", "color 1,2,3"})
        EXPECT_NE(colours.end(), std::find(colours.begin(), colours.end(), expected)) << expected;
    // The search is for a colour that is neither of the two. Finding none shows that the
    // subdivisions, which have no colour attribute here, didn't bring in a third.
    EXPECT_EQ(colours.end(), std::find_if(colours.begin(), colours.end(), [](const std::string& c) {
                  return c != "color 10,11,12" && c != "color 1,2,3";
              })) << "subdivisions take the line colour";

    // Without either description a GRID draws nothing and says so; with one it draws that
    // direction only.
    auto* none = fixture.Build<CGUIGrid>("GRID", &H::OnGrid, Attributes({{"width", "50"}, {"height", "50"}}));
    // A GRID without a description is still built and placed; only its drawing is empty.
    ASSERT_NE(nullptr, none);
    EXPECT_TRUE(Draw(none->GetGraphics(), {"line"}).empty());
    // The id p names no object, and no link runs in this fixture. The presence of the attribute is
    // enough to switch its direction on, so the lines are drawn from the description that the grid
    // starts with.
    auto* horizontal = fixture.Build<CGUIGrid>(
        "GRID", &H::OnGrid, Attributes({{"y_param_info_id", "p"}, {"y_positions_count", "3"}, {"width", "50"},
                                        {"height", "50"}}));
    ASSERT_NE(nullptr, horizontal);
    const std::vector<std::string> lines = Draw(horizontal->GetGraphics(), {"line"});
    // Checked before the loop, which would otherwise pass without having looked at a single line.
    EXPECT_FALSE(lines.empty());
    // A recorded call reads "line " followed by its coordinates, so the two characters from
    // position 5 are the start of the first x, and "0," means exactly zero and not a number that
    // begins with 0.
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(5, 2), "0,") << line << ": horizontal lines start at x = 0";

    // The warning names the element the parser is in.
    CDriverFixture parsed;
    // The second GRID names an x description and must stay silent, so exactly one warning is
    // expected for the two elements.
    const std::string path = parsed.WriteSkin("<SKIN><GRID/><GRID x_param_info_id=\"p\"/></SKIN>");
    // The result is ignored because p isn't in the model and its link is bound to fail; the
    // warning is in the log either way.
    parsed.factory.Parse(path.c_str());
    const std::vector<std::string> messages = parsed.Messages();
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(),
                            "W: GRID, not connected to any parameter information (x or y)"));
}

TEST(CSkinUIGraphElements, RulersTakeTheirMarginByOrientationAndScalesIgnoreTheShared)
{
    CGraphFixture fixture;
    // Builds an element and returns the text calls of its drawing, each holding a label with its
    // place, so a changed margin shows as a different list. The lambda returns a value, which
    // rules ASSERT out; a missing widget is reported and gives an empty list instead.
    auto labels = [&fixture](const char* name, H::OpenMember open, const CNamedAttributes& attributes) {
        auto* ruler = fixture.Build<GUI::CLightWidget>(name, open, attributes);
        EXPECT_NE(nullptr, ruler);
        return ruler != nullptr ? Draw(ruler->GetGraphics(), {"text"}) : std::vector<std::string>();
    };
    // Every vertical ruler and scale starts from the same attributes, so the one attribute that is
    // added is the only thing that can change the labels.
    const auto vertical = [](std::initializer_list<std::pair<const char*, const char*>> more) {
        CNamedAttributes attributes = Attributes({{"orientation", "vertical"}, {"height", "101"}, {"width", "40"},
                                                  {"positions_count", "3"}});
        for (const auto& attribute : more)
            attributes.SetValue(attribute.first, attribute.second);
        return attributes;
    };
    const std::vector<std::string> plain = labels("RULER", &H::OnRuler, vertical({}));
    // Two empty lists would be equal, so the comparisons mean something only if the labels are
    // there.
    ASSERT_FALSE(plain.empty());
    // For a vertical ruler, margin and v_margin are two names for the same setting. The next two
    // checks complete this: the margin does move the labels, and h_margin is ignored in this
    // orientation.
    EXPECT_EQ(labels("RULER", &H::OnRuler, vertical({{"v_margin", "7"}})),
              labels("RULER", &H::OnRuler, vertical({{"margin", "7"}})));
    EXPECT_NE(plain, labels("RULER", &H::OnRuler, vertical({{"margin", "7"}})));
    EXPECT_EQ(plain, labels("RULER", &H::OnRuler, vertical({{"h_margin", "7"}})));

    const std::vector<std::string> scale = labels("CURVE_YSCALE", &H::OnCurveYscale, vertical({}));
    // The y scale differs from the ruler: it takes no notice of the shared margin and follows
    // v_margin only.
    EXPECT_EQ(scale, labels("CURVE_YSCALE", &H::OnCurveYscale, vertical({{"margin", "7"}})));
    EXPECT_NE(scale, labels("CURVE_YSCALE", &H::OnCurveYscale, vertical({{"v_margin", "7"}})));

    // A ruler's height fits its labels unless given; its width follows the layout unless given.
    auto* ruler = fixture.Build<CGUIRuler>("RULER", &H::OnRuler, Attributes({{"width", "80"}}));
    ASSERT_NE(nullptr, ruler);
    EXPECT_EQ(80, ruler->GetGraphics().GetSize().x);
    // The height wasn't given and comes from the labels, so the test asks only that there is some;
    // the exact number would depend on the font.
    EXPECT_GT(ruler->GetGraphics().GetSize().y, 0);
}

// "marks" and "x_marks" / "y_marks": values separated by ";" put labels and lines there; anything
// else is an error that names the element and the attribute, and leaves the axis's steps.
TEST(CSkinUIGraphElements, MarksPlaceLabelsAndLinesAndAnythingElseIsAnError)
{
    CGraphFixture fixture;
    // The space after the first separator is accepted, and the three values give three labels.
    auto* ruler = fixture.Build<CGUIRuler>(
        "RULER", &H::OnRuler, Attributes({{"width", "101"}, {"marks", "0.25; 0.5;0.75"}, {"text_h_align", "left"}}));
    ASSERT_NE(nullptr, ruler);
    EXPECT_EQ(3u, Draw(ruler->GetGraphics(), {"text"}).size());
    auto* grid = fixture.Build<CGUICurveGridViewer>(
        "CURVE_GRID", &H::OnCurveGrid,
        Attributes({{"x_marks", "0.5"}, {"width", "101"}, {"height", "101"}}));
    ASSERT_NE(nullptr, grid);
    // Only x_marks was given, so the y axis would still draw the lines of its own steps. They are
    // switched off to leave the single line at the mark 0.5.
    grid->GetGridGraphics().SetYLinesEnabled(false);
    EXPECT_EQ(1u, Draw(grid->GetGraphics(), {"line"}).size());

    CDriverFixture parsed;
    // One bad entry spoils the whole list: in the first, 20 is a number but fifty isn't, and in
    // the second nothing stands between the two separators.
    const std::string path = parsed.WriteSkin(
        "<SKIN><RULER marks=\"20;fifty\"/><CURVE_GRID curve_id=\"c\" y_marks=\"1;;2\"/></SKIN>");
    // The curve c isn't in the model either, so the false result alone doesn't tell what failed;
    // the messages are searched for that.
    EXPECT_FALSE(parsed.factory.Parse(path.c_str()));
    const std::vector<std::string> messages = parsed.Messages();
    // The text is looked for anywhere in the message, so what stands before or after it doesn't
    // matter, and each error must appear exactly once.
    for (const char* expected : {"RULER marks: \"20;fifty\" is not a list", "CURVE_GRID y_marks: \"1;;2\" is not a list"})
        EXPECT_EQ(1, std::count_if(messages.begin(), messages.end(),
                                   [&](const std::string& m) { return m.find(expected) != std::string::npos; }))
            << expected;
}

// The x scale of a curve: labels along the x axis in the element's colour and value format,
// its own margin (not the shared one), the axis attributes and their publications.
TEST(CSkinUIGraphElements, ACurveXScaleLabelsTheCurvesXAxis)
{
    CGraphFixture fixture;
    // The added attributes are the only difference between the scales. The reference to xs.x_zoom
    // is added for each of them, but only the one with the id xs has that property to publish.
    const auto scale = [&fixture](std::initializer_list<std::pair<const char*, const char*>> more) {
        CNamedAttributes attributes = Attributes({{"width", "200"}, {"height", "20"}, {"x_positions_count", "3"},
                                                  {"color", "#00ff00"}, {"content", "{value} Hz"}});
        for (const auto& attribute : more)
            attributes.SetValue(attribute.first, attribute.second);
        return fixture.Build<CGUIXCurveRuler>("CURVE_XSCALE", &H::OnCurveXscale, attributes, {"xs.x_zoom"});
    };
    CGUIXCurveRuler* plain = scale({});
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(Core::C2DPoint(200, 20), plain->GetGraphics().GetSize());
    const std::vector<std::string> labels = Draw(plain->GetGraphics(), {"text"});
    ASSERT_FALSE(labels.empty());
    // In the content, {value} is replaced by the number and the rest is kept, so every label has
    // to contain " Hz".
    for (const std::string& label : labels)
        EXPECT_NE(std::string::npos, label.find(" Hz")) << label;
    const std::vector<std::string> drawn = Draw(plain->GetGraphics(), {"color"});
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), "color 0,255,0"));

    // Each of these three builds changes one attribute and compares with the labels of the plain
    // scale: margin must leave them alone, while h_margin and the text alignment must move or
    // change them.
    EXPECT_EQ(labels, Draw(scale({{"margin", "9"}})->GetGraphics(), {"text"})) << "the shared margin is not its own";
    EXPECT_NE(labels, Draw(scale({{"h_margin", "9"}})->GetGraphics(), {"text"}));
    EXPECT_NE(labels, Draw(scale({{"text_h_align", "center"}})->GetGraphics(), {"text"}));

    CGUIXCurveRuler* zoomed = scale({{"id", "xs"}, {"x_zoom", "2"}});
    ASSERT_NE(nullptr, zoomed);
    EXPECT_FLOAT_EQ(2.0f, zoomed->GetViewModel().GetXConfig().GetZoom());
    ASSERT_NE(nullptr, fixture.Published("xs.x_zoom"));
    // The parameter was published at the zoom of 2 set by the attribute; writing 4 to it must
    // reach the axis of the scale that is already built.
    fixture.Published("xs.x_zoom")->SetValue(4.0f);
    EXPECT_FLOAT_EQ(4.0f, zoomed->GetViewModel().GetXConfig().GetZoom());
}

TEST(CSkinUIGraphElements, ColourDisplaysAndARefusedPublication)
{
    CGraphFixture fixture;
    auto* scale = fixture.Build<CGUIColorScaleViewer>(
        "COLOR_SCALE", &H::OnColorScale,
        Attributes({{"low_color", "#ff0000"}, {"high_color", "#0000ff"}, {"orientation", "vertical"},
                    {"positions_count", "2"}, {"width", "4"}, {"height", "10"}}));
    ASSERT_NE(nullptr, scale);
    EXPECT_EQ(Core::C2DPoint(4, 10), scale->GetGraphics().GetSize());

    auto* map = fixture.Build<CGUISurfaceColorMap>(
        "SURFACE_COLORMAP_2DPLOT", &H::OnSurfaceColormap2DPlot,
        Attributes({{"id", "m"}, {"x_zoom", "2"}, {"z_scale", "log"}, {"anti_alias", "false"}, {"sample_rate", "0.5"},
                    {"width", "100"}, {"height", "40"}}),
        {"m.x_extra_pixels", "m.z_zoom"});
    ASSERT_NE(nullptr, map);
    EXPECT_FALSE(map->GetDrawer().GetAntiAlias());
    EXPECT_FLOAT_EQ(2.0f, map->GetSurfaceViewer().GetXConfig().GetZoom());
    ASSERT_NE(nullptr, fixture.ReadOnly("m.x_extra_pixels"));
    // With a zoom of 2 and a width of 100 there are (2 - 1) x 100 = 100 pixels beyond what fits.
    EXPECT_FLOAT_EQ(100.0f, fixture.ReadOnly("m.x_extra_pixels")->GetValue());
    ASSERT_NE(nullptr, fixture.Published("m.z_zoom"));

    // The same id again: the model refuses the name, the element fails and is still placed.
    auto* again = fixture.Build<CGUISurfaceColorMap>("SURFACE_COLORMAP_2DPLOT", &H::OnSurfaceColormap2DPlot,
                                                     Attributes({{"id", "m"}}), {}, false);
    // Build returned a widget although the handler reported a failure, so the refused element was
    // still the current parent while it was open.
    EXPECT_NE(nullptr, again);
}

TEST(CSkinUIGraphElements, HostileNumbersAreBoundedWhereTheyAreRead)
{
    CGraphFixture fixture;
    // The values are chosen to go past the range of an int, below zero or far beyond a useful
    // size, one kind for each attribute.
    auto* graph = fixture.Build<CGUICurveViewer>(
        "CURVE_GRAPH", &H::OnCurveGraph,
        Attributes({{"width", "99999999999"}, {"height", "-7"}, {"sample_rate", "1e9"}, {"x_zoom", "1e30"},
                    {"x_positions_count", "2147483648"}}));
    ASSERT_NE(nullptr, graph);
    // The width is cut to 16384 and the negative height is raised to 0, so the size is limited at
    // both ends.
    EXPECT_EQ(Core::C2DPoint(16384, 0), graph->GetGraphics().GetSize());
    // With a height of 0 there would be little to draw, so the graph is given one before the
    // amount of drawing is measured.
    graph->GetGraphics().SetSize(Core::C2DPoint(16384, 20));
    // The number of drawing calls has to stay small at full width, whatever the sample rate and
    // the number of positions asked for.
    EXPECT_LE(Draw(graph->GetGraphics()).size(), 16u);

    auto* ruler = fixture.Build<CGUIRuler>(
        "RULER", &H::OnRuler, Attributes({{"margin", "-99999999999"}, {"positions_count", "2147483647"}, {"width", "50"}}));
    ASSERT_NE(nullptr, ruler);
    // The ruler is 50 pixels wide, so the two thousand million positions asked for must come down
    // to 50 labels or fewer.
    EXPECT_LE(Draw(ruler->GetGraphics(), {"text"}).size(), 50u) << "at most a label per pixel";

    auto* xy = fixture.Build<CXYCurvesViewer>(
        "XY_CURVES_GRAPH", &H::OnXyCurvesGraph,
        Attributes({{"positions_count", "2147483647"}, {"width", "30"}, {"height", "20"}}));
    ASSERT_NE(nullptr, xy);
    // The points have to go out together in one call at most, so the number of calls doesn't grow
    // with the number of positions.
    EXPECT_LE(Draw(xy->GetGraphics(), {"points", "pointsF"}).size(), 1u);
}

} // namespace

} // namespace SkinUIGraphElementsTests
