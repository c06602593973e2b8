#include "Zelvo/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Zelvo/DataModel/GUIWidgets/GUIGrid.h"
#include "Zelvo/DataModel/GUIWidgets/GUIRuler.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"
#include "Zelvo/DataModel/GUIWidgets/XYCurvesViewer.h"

#include "DataModel/GUIWidgets/GraphTestSupport.h"
#include "DataModel/GUIWidgets/RecordingDrawSurface.h"
#include "Graphics/GraphicsTestSupport.h"
#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

namespace CurveGraphsTests {

using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::Core::C2DPoint;
using Zelvo::DataModel::Objects::CParamInfo;
using Zelvo::Graphics::CColor;
using GraphTest::CCurve;
using GraphTest::CRecordingDrawSurface;
using GraphTest::SetAxis;

namespace {

using Support::kNaN;
using Support::kInf;

// Records the operations named in only, in drawing order. Tests that expect nothing at all to be
// drawn pass an empty list, and so depend on an empty list letting each operation through.
std::vector<std::string> Draw(Zelvo::Graphics::I2DGraphics& graphics, std::vector<std::string> only)
{
    CRecordingDrawSurface surface;
    surface.only = std::move(only);
    graphics.Draw(surface, nullptr);
    return surface.calls;
}

// The points of a recorded polyline or point list.
std::vector<std::string> Points(const std::string& call)
{
    // Splits at white space, so "text 40,0 50" gives "40,0" and "50", and a label with a blank in
    // it would count as several words.
    std::istringstream words(call);
    std::vector<std::string> points;
    std::string word;
    words >> word; // the operation
    while (words >> word)
        points.push_back(word);
    return points;
}

// Counts the redraw requests of a drawing and the notifications of an event.
struct CCounter
{
    // Registers the address of its own member with the graphics and binds both commands to this,
    // so a counter must stay where it was built and not be copied or moved.
    explicit CCounter(Zelvo::Graphics::I2DGraphics& graphics)
        : graphics(graphics), redrawn(this, &CCounter::OnRedraw), notified(this, &CCounter::OnNotify)
    {
        graphics.GetRedrawEvent().AddListener(&redrawn);
    }
    // Detaches both listeners, so the graphics and the event must still exist here. Tests declare
    // the counter after the widget to get that order.
    ~CCounter()
    {
        graphics.GetRedrawEvent().RemoveListener(&redrawn);
        if (event != nullptr)
            event->RemoveListener(&notified);
    }
    // Meant for one call per counter: the destructor detaches from the event stored last.
    void Listen(Zelvo::Core::CEventProvider& e)
    {
        event = &e;
        event->AddListener(&notified);
    }
    void OnRedraw(const Zelvo::Core::C2DRectangle&) { ++redraws; }
    void OnNotify() { ++notifications; }

    Zelvo::Graphics::I2DGraphics& graphics;
    Zelvo::Core::TArgCommand<CCounter, const Zelvo::Core::C2DRectangle&> redrawn;
    Zelvo::Core::TCommand<CCounter> notified;
    // Null until Listen is called; the destructor then has just the redraw listener to remove.
    Zelvo::Core::CEventProvider* event = nullptr;
    // Tests set this back to 0 after their setup, so that what they count starts at a known point.
    int redraws = 0;
    int notifications = 0;
};

// The identity on [0, 10] for both axes.
struct CIdentityGraph
{
    // Passing 0 for positions leaves the axis without a position count, and the curve is then
    // sampled by pixel. At 101 by 51 pixels one unit is 10 columns and 5 rows, with value 0 on the
    // bottom row, 50.
    CIdentityGraph(int width, int height, int positions) : curve([](float x) { return x; }, 0, 10, 0, 10), viewer(curve)
    {
        if (positions > 0)
            viewer.GetViewModel().GetXConfig().SetPositionCount(positions);
        viewer.SetSize(C2DPoint(width, height));
    }
    CCurveGraphics& Graphics() { return viewer.GetCurveGraphics(); }

    // Declared before the viewer, which is constructed from it and destroyed first.
    CCurve curve;
    CGUICurveViewer viewer;
};

} // namespace

// Eleven positions leave ten gaps over pixels 0 to 100, one point every 10 columns, and each step
// climbs 5 rows. "line" is in the filter to prove that no closing segment follows, the last point
// being on the last pixel already.
TEST(CurveViewerTest, ElevenPositionsOn101PixelsDrawElevenPointsWithoutClosingSegment)
{
    CIdentityGraph graph(101, 51, 11);
    EXPECT_EQ(std::vector<std::string>({"polyline 0,50 10,45 20,40 30,35 40,30 50,25 60,20 70,15 80,10 90,5 100,0"}),
              Draw(graph.Graphics(), {"polyline", "line"}));
}

// Without a position count the number of points is width times rate: 200 at rate 1, 400 at rate 2
// and 60 at rate 0.3.
TEST(CurveViewerTest, SampleRateSetsTheSamplesPerPixel)
{
    CIdentityGraph graph(200, 51, 0);
    std::vector<std::string> calls = Draw(graph.Graphics(), {"polyline", "line"});
    ASSERT_EQ(1u, calls.size()) << "the last sample is on the last pixel: no closing segment";
    EXPECT_EQ(200u, Points(calls[0]).size());

    graph.Graphics().SetSampleRate(2.0f);
    calls = Draw(graph.Graphics(), {"polyline"});
    ASSERT_EQ(1u, calls.size());
    std::vector<std::string> points = Points(calls[0]);
    ASSERT_EQ(400u, points.size());
    EXPECT_EQ("1,50", points[1]) << "half a pixel, rounded";
    // Anti-aliasing switches to the fractional operation "polylineF", where the second sample
    // stays at 0.5 instead of being rounded to 1.
    graph.Graphics().SetAntiAlias(true);
    calls = Draw(graph.Graphics(), {"polylineF"});
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("0.5,", Points(calls[0])[1].substr(0, 4)) << "kept fractional";

    graph.Graphics().SetAntiAlias(false);
    // Samples are 1 / 0.3 = 3.33 pixels apart, so the 60th lies at 59 * 3.33 = 196.7, drawn at
    // 197. That is short of pixel 199, and a separate line has to bridge the gap.
    graph.Graphics().SetSampleRate(0.3f);
    calls = Draw(graph.Graphics(), {"polyline", "line"});
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(60u, Points(calls[0]).size());
    EXPECT_EQ("line 197,1 199,0", calls[1]) << "the closing segment to the last pixel";

    // Rates that give no usable sample count draw nothing, rather than falling back to a default.
    for (float rate : {0.0f, -1.0f, kNaN, kInf})
    {
        graph.Graphics().SetSampleRate(rate);
        EXPECT_TRUE(Draw(graph.Graphics(), {}).empty()) << rate;
    }
}

// The bars start at the row of the axis default, here value 0 on row 50. At x = 0 the value equals
// the default, the bar has no length, and a point is drawn so that the position still shows.
TEST(CurveViewerTest, BarsStandOnTheDefaultValueAndCollapseToPointsThere)
{
    CIdentityGraph graph(101, 51, 11);
    graph.Graphics().SetBarGraph(true);
    EXPECT_EQ(std::vector<std::string>({"point 0,50", "line 10,50 10,45", "line 20,50 20,40", "line 30,50 30,35",
                                        "line 40,50 40,30", "line 50,50 50,25", "line 60,50 60,20", "line 70,50 70,15",
                                        "line 80,50 80,10", "line 90,50 90,5", "line 100,50 100,0"}),
              Draw(graph.Graphics(), {"line", "point"}));

    // The same bars go through the fractional operations; whole coordinates are still printed
    // without decimals.
    graph.Graphics().SetAntiAlias(true);
    const std::vector<std::string> calls = Draw(graph.Graphics(), {"lineF", "pointF"});
    ASSERT_EQ(11u, calls.size());
    EXPECT_EQ("pointF 0,50", calls[0]);
    EXPECT_EQ("lineF 100,50 100,0", calls[10]);
}

// The x axis now runs down the 101 rows, 10 rows per position, and the values run across the 51
// columns, 5 per step. Bars become horizontal and start at column 0, the place of the default
// value.
TEST(CurveViewerTest, VerticalGraphsRunFromTheTopRowWithValuesGrowingRight)
{
    CIdentityGraph graph(51, 101, 11);
    graph.viewer.GetViewModel().SetVertical(true);
    EXPECT_EQ(std::vector<std::string>({"polyline 0,0 5,10 10,20 15,30 20,40 25,50 30,60 35,70 40,80 45,90 50,100"}),
              Draw(graph.Graphics(), {"polyline", "line"}));
    graph.Graphics().SetBarGraph(true);
    const std::vector<std::string> bars = Draw(graph.Graphics(), {"line", "point"});
    ASSERT_EQ(11u, bars.size());
    EXPECT_EQ("point 0,0", bars[0]);
    EXPECT_EQ("line 0,100 50,100", bars[10]);
}

// The line can be hit from two rows above it but from just one row below, as rows 23 and 27 show.
// A bar is hit from its top at row 25 down towards the baseline. Nothing is drawn first, so
// HitTest must work out the curve by itself.
TEST(CurveViewerTest, HitTestAroundTheCurve)
{
    CIdentityGraph graph(101, 51, 0);
    // At x = 50 the curve is at 0.5: row 25.
    const struct
    {
        int y;
        bool line;
        bool bar;
    } cases[] = {
        {23, true, false},  // 2 above: hits the line, above the bar
        {24, true, false},
        {25, true, true},
        {26, true, true},   // 1 below
        {27, false, true},  // 2 below: misses the line, inside the bar
        {49, false, true},  // just above the baseline
    };
    for (const auto& c : cases)
    {
        graph.Graphics().SetBarGraph(false);
        EXPECT_EQ(c.line, graph.Graphics().HitTest(C2DPoint(50, c.y))) << c.y;
        graph.Graphics().SetBarGraph(true);
        EXPECT_EQ(c.bar, graph.Graphics().HitTest(C2DPoint(50, c.y))) << c.y;
    }
}

// Extra pixels are size * (zoom - 1), so they change with the zoom and, once zoomed, with the
// size: 300 * (2 - 1) = 300, then 200 after the resize. An offset moves the view without changing
// them and sends no notification.
TEST(CurveViewerTest, ExtraPixelsFollowTheZoomAndSettersRepaintOnlyOnChange)
{
    CIdentityGraph graph(300, 100, 0);
    CCounter counter(graph.Graphics());
    counter.Listen(graph.Graphics().GetChangeNotifier());
    graph.viewer.GetViewModel().GetXConfig().SetZoom(2.0f);
    EXPECT_FLOAT_EQ(300.0f, graph.Graphics().GetXExtraPixels());
    EXPECT_FLOAT_EQ(0.0f, graph.Graphics().GetYExtraPixels());
    EXPECT_EQ(1, counter.notifications);
    graph.viewer.GetViewModel().GetXConfig().SetOffset(0.5f);
    EXPECT_EQ(1, counter.notifications) << "an offset is no zoom";
    graph.viewer.SetSize(C2DPoint(200, 100));
    EXPECT_EQ(2, counter.notifications);

    counter.redraws = 0;
    // Black and a rate of 1 are the values already set, so neither call may repaint.
    graph.Graphics().SetColor(CColor(0, 0, 0));
    graph.Graphics().SetSampleRate(1.0f);
    EXPECT_EQ(0, counter.redraws);
    graph.Graphics().SetColor(CColor(1, 0, 0));
    // Not-a-number differs from itself in a plain comparison, so the second call shows that the
    // setter treats it as unchanged. With the new colour that makes 2 repaints.
    graph.Graphics().SetSampleRate(kNaN);
    graph.Graphics().SetSampleRate(kNaN);
    EXPECT_EQ(2, counter.redraws);
    graph.curve.SetValue(GraphTest::CFunction([](float x) { return 10.0f - x; }));
    EXPECT_EQ(3, counter.redraws) << "a new curve repaints";
}

namespace {

// Each line tagged with its kind by colour: M main, O origin, S subdivision; "v" a vertical line
// at its x, "h" a horizontal one at its y.
std::vector<std::string> GridLines(CGridGraphics& graphics)
{
    // The three colours are markers: their first digit, 1, 2 or 3, is what the loop below uses to
    // name the kind of line. Any colours set on the grid before are overwritten.
    graphics.SetColor(CColor(1, 1, 1));
    graphics.SetOriginColor(CColor(2, 2, 2));
    graphics.SetSubdivColor(CColor(3, 3, 3));
    CRecordingDrawSurface surface;
    surface.only = {"color", "line"};
    graphics.Draw(surface, nullptr);
    std::vector<std::string> lines;
    // Stays "?" until a colour call arrives, which exposes a line drawn before its colour was
    // chosen. A colour holds for the lines after it until the next colour call.
    char kind = '?';
    for (const std::string& call : surface.calls)
    {
        // Position 6 is the first digit after "color ", so "color 2,2,2" picks index 2 of the
        // string, O for an origin line.
        if (call.compare(0, 6, "color ") == 0)
            kind = "?MOS"[call[6] - '0'];
        else
        {
            int x0, y0, x1, y1;
            std::sscanf(call.c_str(), "line %d,%d %d,%d", &x0, &y0, &x1, &y1);
            // Equal x coordinates mean a vertical line, named by its column; other lines count as
            // horizontal and are named by their row.
            lines.push_back(std::string(1, kind) + (x0 == x1 ? " v" + std::to_string(x0) : " h" + std::to_string(y0)));
        }
    }
    return lines;
}

struct CGrid
{
    // Both axes run from 0 to 10 in 11 positions, which at 101 pixels puts a line on every tenth
    // pixel. xDefault sets the column of the vertical origin line, while the horizontal one stays
    // at value 0 on the bottom row.
    CGrid(int size, float xDefault)
    {
        SetAxis(xInfo, 0, 10, xDefault);
        SetAxis(yInfo, 0, 10, 0);
        // Created in the body so that the axis descriptions are filled in before the grid is built
        // on them.
        grid.reset(new CGUIGrid(xInfo, yInfo));
        grid->GetXConfig().SetPositionCount(11);
        grid->GetYConfig().SetPositionCount(11);
        grid->SetSize(C2DPoint(size, size));
    }

    // Declared before the grid so that they outlive it.
    CParamInfo xInfo, yInfo;
    std::unique_ptr<CGUIGrid> grid;
};

} // namespace

// The order matters because later lines paint over earlier ones where they cross: vertical main
// lines going right from the origin, the horizontal origin, horizontal main lines going up, and
// finally the vertical origin on top of them all.
TEST(GridTest, LinesStartAtTheOriginsAndTheVerticalOriginComesLast)
{
    CGrid grid(101, 0.0f);
    EXPECT_EQ(std::vector<std::string>({"M v10", "M v20", "M v30", "M v40", "M v50", "M v60", "M v70", "M v80",
                                        "M v90", "M v100", "O h100", "M h90", "M h80", "M h70", "M h60", "M h50",
                                        "M h40", "M h30", "M h20", "M h10", "M h0", "O v0"}),
              GridLines(grid.grid->GetGridGraphics()));

    // Switching off the horizontal lines removes their origin line as well.
    grid.grid->GetGridGraphics().SetYLinesEnabled(false);
    EXPECT_EQ(std::vector<std::string>({"M v10", "M v20", "M v30", "M v40", "M v50", "M v60", "M v70", "M v80",
                                        "M v90", "M v100", "O v0"}),
              GridLines(grid.grid->GetGridGraphics()));
}

// The default 5 puts the origin on column 50. One subdivision halves each 10 pixel cell, giving
// 55, 65 and so on. The right side is drawn first, then the left, each outwards from the origin.
TEST(GridTest, SubdivisionsFillEveryCellOnBothSidesOfAMiddleOrigin)
{
    CGrid grid(101, 5.0f);
    grid.grid->GetGridGraphics().SetXSubdivCount(1);
    grid.grid->GetGridGraphics().SetYLinesEnabled(false);
    EXPECT_EQ(std::vector<std::string>({"S v55", "M v60", "S v65", "M v70", "S v75", "M v80", "S v85", "M v90",
                                        "S v95", "M v100", "S v45", "M v40", "S v35", "M v30", "S v25", "M v20",
                                        "S v15", "M v10", "S v5", "M v0", "O v50"}),
              GridLines(grid.grid->GetGridGraphics()));
}

TEST(GridTest, AxisWithoutPositionsGetsALinePerPixelAndZoomGivesExtraPixels)
{
    CGrid grid(20, 0.0f);
    grid.grid->GetXConfig().SetPositionCount(-1);
    grid.grid->GetGridGraphics().SetYLinesEnabled(false);
    // 19 main lines and the origin, and the line one pixel left of the origin, which pix() rounds
    // toward zero onto it.
    EXPECT_EQ(21u, GridLines(grid.grid->GetGridGraphics()).size());

    CCounter counter(grid.grid->GetGridGraphics());
    counter.Listen(grid.grid->GetGridGraphics().GetChangeNotifier());
    // Extra height is 100 * (3 - 1) = 200 pixels. The resize and the zoom together account for two
    // notifications.
    grid.grid->SetSize(C2DPoint(100, 100));
    grid.grid->GetYConfig().SetZoom(3.0f);
    EXPECT_FLOAT_EQ(200.0f, grid.grid->GetGridGraphics().GetYExtraPixels());
    EXPECT_EQ(2, counter.notifications);
}

// Marks put the main lines at their values, here on a log axis of three decades: none at the
// origin or between, and nothing for a mark off the axis.
TEST(GridTest, MarksDrawTheMainLinesAtTheirValues)
{
    CGrid grid(101, 0.0f);
    // The description is changed after the grid was built on it, so the grid has to read it anew
    // when drawing.
    SetAxis(grid.xInfo, 20.0f, 20000.0f, 20.0f);
    grid.grid->GetXConfig().SetLogScale(true);
    // Positions counted in steps would round the marks onto the steps.
    grid.grid->GetXConfig().SetPositionCount(-1);
    grid.grid->GetGridGraphics().SetYLinesEnabled(false);
    // Each decade takes a third of the 100 pixels, so the marks fall at 0, 33.3, 66.7 and 100. The
    // mark at 50000 lies beyond the axis end of 20000 and is dropped.
    grid.grid->GetGridGraphics().SetXMarks({20.0f, 200.0f, 2000.0f, 20000.0f, 50000.0f});
    EXPECT_EQ(std::vector<std::string>({"M v0", "M v33", "M v67", "M v100"}), GridLines(grid.grid->GetGridGraphics()));

    grid.grid->GetGridGraphics().SetYLinesEnabled(true);
    // Value 5 is the middle of the 0 to 10 axis: row 50.
    grid.grid->GetGridGraphics().SetYMarks({5.0f});
    // An empty list ends the marks on x and brings back the ordinary vertical lines with their
    // origin, which is again drawn last. The horizontal mark is therefore the line just before it.
    grid.grid->GetGridGraphics().SetXMarks({});
    const std::vector<std::string> lines = GridLines(grid.grid->GetGridGraphics());
    EXPECT_EQ("M h50", lines[lines.size() - 2]) << "the mark, and no other horizontal line";
    EXPECT_EQ("O v0", lines.back());
}

namespace {

// The corners of the labels drawn.
std::vector<std::string> LabelCorners(CGUIRulerGraphics& graphics)
{
    // Keeps the first word after "text", the corner, and drops the label itself, so these tests do
    // not depend on number formatting.
    CRecordingDrawSurface surface;
    surface.only = {"text"};
    graphics.Draw(surface, nullptr);
    std::vector<std::string> corners;
    for (const std::string& call : surface.calls)
        corners.push_back(Points(call)[0]);
    return corners;
}

} // namespace

// The positions are spread as on the grid, but within the area that the margins leave free.
// Centring is off at first, so that a label's corner is the position itself and not shifted by the
// width of its text.
TEST(RulerTest, LabelsStandWhereTheGridDrawsItsLines)
{
    CParamInfo info;
    SetAxis(info, 0, 10, 0);
    CGUIRuler ruler(info);
    ruler.GetConfig().SetPositionCount(11);
    ruler.SetSize(C2DPoint(101, 20));
    CGUIRulerGraphics& graphics = ruler.GetRulerGraphics();
    graphics.SetTextCentered(false);
    // A margin of 10 at both ends leaves columns 10 to 90, so the labels are 80 / 10 = 8 pixels
    // apart.
    graphics.SetMargin(10);
    std::vector<std::string> corners = LabelCorners(graphics);
    ASSERT_EQ(11u, corners.size());
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(std::to_string(10 + 8 * i) + ",0", corners[i]);

    graphics.SetMargin(0);
    // Upright, the 11 labels run upwards from the minimum: row 101 for the first and row 1 for the
    // last, 10 rows apart.
    graphics.SetVertical(true);
    ruler.SetSize(C2DPoint(40, 101));
    corners = LabelCorners(graphics);
    ASSERT_EQ(11u, corners.size());
    // Compares from the comma on, that is the row alone, leaving the column unchecked.
    EXPECT_EQ(",101", corners[0].substr(corners[0].find(','))) << "the minimum's label just below the area";
    EXPECT_EQ(",1", corners[10].substr(corners[10].find(','))) << "the maximum's on row 1";

    graphics.SetVertical(false);
    // A centred label begins half its width to the left of its position, so the one at column 0
    // gets a negative corner. Just the minus sign is checked, since the amount depends on the
    // text's width.
    graphics.SetTextCentered(true);
    ruler.SetSize(C2DPoint(101, 20));
    corners = LabelCorners(graphics);
    ASSERT_EQ(11u, corners.size());
    EXPECT_EQ('-', corners[0][0]) << "the first centred label starts left of the area";
}

// Marks are labelled with their own values, as the skin formats them, where they lie on the axis:
// a frequency axis as audio tools label it.
TEST(RulerTest, MarksAreLabelledWithTheirValuesWhereTheyLie)
{
    CParamInfo info;
    SetAxis(info, 20.0f, 20000.0f, 20.0f);
    CGUIRuler ruler(info);
    ruler.GetConfig().SetLogScale(true);
    ruler.SetSize(C2DPoint(301, 20));
    CGUIRulerGraphics& graphics = ruler.GetRulerGraphics();
    graphics.SetTextCentered(false);
    Zelvo::DataModel::Objects::CParamValueToText& format = graphics.GetLabelText().GetValueToText();
    format.SetNumberFormat("%.0f");
    // The suffix shortens thousands, so 1000 reads "1k" while 500 keeps its digits.
    format.SetValueSuffix(true);
    format.SetTextTemplate("{value}");
    graphics.SetMarks({20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f, 1e6f});
    EXPECT_EQ(std::vector<std::string>({"text 0,0 20", "text 40,0 50", "text 70,0 100", "text 100,0 200",
                                        "text 140,0 500", "text 170,0 1k", "text 200,0 2k", "text 240,0 5k",
                                        "text 270,0 10k", "text 300,0 20k"}),
              Draw(graphics, {"text"}));
}

// Each ruler is set up through its own axis of the shared curve: the x ruler through the x
// configuration, the y ruler through the y configuration. Three positions over 101 pixels are
// columns 0, 50 and 100.
TEST(RulerTest, CurveRulersFollowTheirAxis)
{
    CCurve curve([](float x) { return x; }, 0, 10, 0, 100);
    CGUIXCurveRuler x(curve);
    CGUIYCurveRuler y(curve);
    x.GetViewModel().GetXConfig().SetPositionCount(3);
    y.GetViewModel().GetYConfig().SetPositionCount(5);
    x.SetSize(C2DPoint(101, 20));
    y.SetSize(C2DPoint(40, 101));
    x.GetRulerGraphics().SetTextCentered(false);
    y.GetRulerGraphics().SetTextCentered(false);
    EXPECT_EQ(std::vector<std::string>({"0,0", "50,0", "100,0"}), LabelCorners(x.GetRulerGraphics()));
    EXPECT_EQ(5u, LabelCorners(y.GetRulerGraphics()).size());
}

namespace {

struct CXYGraph
{
    // Both curves return their parameter, so the graph is the diagonal from bottom left to top
    // right. The first curve supplies the column and the second the row.
    CXYGraph()
        : x([](float t) { return t; }, 0, 1, 0, 1), y([](float t) { return t; }, 0, 1, 0, 1), viewer(x, y)
    {
        viewer.SetSize(C2DPoint(101, 101));
    }
    CXYCurvesGraphics& Graphics() { return viewer.GetXYCurvesGraphics(); }

    // Declared before the viewer, which is constructed from both.
    CCurve x, y;
    CXYCurvesViewer viewer;
};

} // namespace

// The positions are spread over the parameter range with both ends included: 2 give t = 0 and 1, 3
// add t = 0.5 at pixel 50,50. A single position gives no range to step through and draws nothing.
TEST(XYCurvesViewerTest, SamplesBothCurvesAtTheSameParameter)
{
    CXYGraph graph;
    EXPECT_EQ(CXYCurvesGraphics::eDots, graph.Graphics().GetGraphStyle());
    EXPECT_EQ(1024, graph.Graphics().GetPositionsCount());
    graph.Graphics().SetPositionsCount(2);
    EXPECT_EQ(std::vector<std::string>({"points 0,100 100,0"}), Draw(graph.Graphics(), {"points", "polyline"}));
    graph.Graphics().SetGraphStyle(CXYCurvesGraphics::eCurve);
    EXPECT_EQ(std::vector<std::string>({"polyline 0,100 100,0"}), Draw(graph.Graphics(), {"points", "polyline"}));
    graph.Graphics().SetAntiAlias(true);
    graph.Graphics().SetPositionsCount(3);
    EXPECT_EQ(std::vector<std::string>({"polylineF 0,100 50,50 100,0"}), Draw(graph.Graphics(), {"polylineF"}));
    graph.Graphics().SetPositionsCount(1);
    EXPECT_TRUE(Draw(graph.Graphics(), {}).empty());

    graph.viewer.SetSize(C2DPoint(200, 50));
    // Horizontal zoom is set on the y axis of the x curve, since that curve's values are what is
    // laid out across the graph: 200 * (2 - 1) = 200 extra pixels.
    graph.viewer.GetXViewModel().GetYConfig().SetZoom(2.0f);
    EXPECT_FLOAT_EQ(200.0f, graph.Graphics().GetXExtraPixels());
    EXPECT_FLOAT_EQ(0.0f, graph.Graphics().GetYExtraPixels());
}

namespace {

// Every number in the recorded calls is a pixel within the guard band of a graph of that size.
void ExpectBounded(const std::vector<std::string>& calls, int width, int height, size_t maxCalls, size_t maxPoints,
                   const char* name)
{
    EXPECT_LE(calls.size(), maxCalls) << name;
    size_t points = 0;
    // For 300 by 100 pixels this allows 6 * 400 + 10 = 2410 in either direction.
    const double limit = 6.0 * (width + height) + 10.0;
    for (const std::string& call : calls)
    {
        // Searches the whole call, so a label that prints such a value fails too, not just a
        // coordinate.
        EXPECT_EQ(std::string::npos, call.find("nan")) << name << ": " << call;
        EXPECT_EQ(std::string::npos, call.find("inf")) << name << ": " << call;
        const std::vector<std::string> words = Points(call);
        points += words.size();
        for (const std::string& word : words)
        {
            double a = 0, b = 0;
            // Words that are not a pair of numbers, such as most labels, are skipped here but
            // still count towards points.
            if (std::sscanf(word.c_str(), "%lf,%lf", &a, &b) == 2)
            {
                EXPECT_LE(std::fabs(a), limit) << name << ": " << call.substr(0, 80);
                EXPECT_LE(std::fabs(b), limit) << name << ": " << call.substr(0, 80);
            }
        }
    }
    // Catches a single polyline with a huge number of points, which the limit on calls would let
    // through.
    EXPECT_LE(points, maxPoints) << name;
}

} // namespace

// The first part runs each hostile curve with each setting and drawing style; the second puts
// extreme settings on the grid, the rulers and the XY graph. Passing takes both bounded output and
// an end to the loops: stepping through INT_MAX positions one by one would already make the test
// very slow.
TEST(GraphsHostileTest, HostileCountsRatesValuesAndZoomsStayBounded)
{
    const int w = 300, h = 100;
    // Curves on a log x axis [20, 20000], each with a hostile value somewhere.
    const std::function<float(float)> values[] = {
        [](float x) { return x < 1000 ? kNaN : x; },
        [](float x) { return x < 1000 ? kInf : -kInf; },
        [](float) { return 1e38f; },
        [](float) { return -200.0f; }, // a muted band in dB
        [](float) { return 0.0f; },    // 0 on the log y axis
    };
    const struct
    {
        const char* name;
        std::function<void(CGUICurveViewer&)> set;
    } settings[] = {
        {"sample rate 1e9", [](CGUICurveViewer& v) { v.GetCurveGraphics().SetSampleRate(1e9f); }},
        {"positions 2^31 - 1", [](CGUICurveViewer& v) { v.GetViewModel().GetXConfig().SetPositionCount(INT_MAX); }},
        {"zoom 1e30", [](CGUICurveViewer& v) {
             v.GetViewModel().GetXConfig().SetZoom(1e30f);
             v.GetViewModel().GetYConfig().SetZoom(1e30f);
             v.GetViewModel().GetYConfig().SetOffset(0.5f);
         }},
        {"log y axis", [](CGUICurveViewer& v) { v.GetViewModel().GetYConfig().SetLogScale(true); }},
    };
    for (const auto& value : values)
        for (const auto& setting : settings)
            for (int style = 0; style < 4; ++style)
            {
                CCurve curve(value, 20, 20000, 1, 100);
                // Puts the foot of the bars immensely far below the axis range of 1 to 100, so a
                // bar has to be cut short before it is drawn.
                curve.GetCurveInfo().GetYInfo().SetDefault(-1e30f);
                CGUICurveViewer viewer(curve);
                viewer.GetViewModel().GetXConfig().SetLogScale(true);
                viewer.SetSize(C2DPoint(w, h));
                // The style number holds two switches: bit 0 for bars and bit 1 for anti-aliasing,
                // so style 3 draws anti-aliased bars.
                viewer.GetCurveGraphics().SetBarGraph(style & 1);
                viewer.GetCurveGraphics().SetAntiAlias(style & 2);
                setting.set(viewer);
                CRecordingDrawSurface surface;
                viewer.GetCurveGraphics().Draw(surface, nullptr);
                // Allows 17 * 300 = 5100 calls and twice as many points, a limit that follows the
                // width and not the requested count or rate.
                ExpectBounded(surface.calls, w, h, 17 * w, 2 * 17 * w, setting.name);
                // Starts and ends outside the widget, from -5 to 303. The results are not checked;
                // the calls just have to return for each setting.
                for (int x = -5; x < w + 5; x += 7)
                    viewer.GetCurveGraphics().HitTest(C2DPoint(x, 10));
            }

    for (const auto& setting : settings)
    {
        CCurve curve([](float x) { return x; }, 0, 1, 0, 1);
        // The grid's vertical origin is taken from this default, so it has no valid place on the
        // axis.
        curve.GetCurveInfo().GetXInfo().SetDefault(kNaN);
        CGUICurveGridViewer grid(curve);
        CGUIXCurveRuler xRuler(curve);
        CGUIYCurveRuler yRuler(curve);
        CXYCurvesViewer xy(curve, curve);
        CGUICurveViewer viewer(curve);
        setting.set(viewer);
        for (Zelvo::DataModel::Controls::CCurveViewer* model :
             {&grid.GetViewModel(), &xRuler.GetViewModel(), &yRuler.GetViewModel(), &xy.GetXViewModel()})
        {
            for (Zelvo::DataModel::Controls::CParamViewerConfig* axis : {&model->GetXConfig(), &model->GetYConfig()})
            {
                axis->SetPositionCount(INT_MAX);
                // The zoom is picked by the setting's name, so renaming the "zoom 1e30" entry
                // above would quietly leave the zoom at 1 here.
                axis->SetZoom(std::string(setting.name) == "zoom 1e30" ? 1e30f : 1.0f);
                axis->SetOffset(-3e7f);
            }
        }
        // Subdivisions multiply with the positions, which are already at INT_MAX, so the line
        // count must be limited by the pixels available.
        grid.GetGridGraphics().SetXSubdivCount(INT_MAX);
        grid.GetGridGraphics().SetYSubdivCount(INT_MAX);
        xy.GetXYCurvesGraphics().SetPositionsCount(INT_MAX);
        xy.GetXYCurvesGraphics().SetGraphStyle(CXYCurvesGraphics::eCurve);
        Zelvo::GUI::CLightWidget* widgets[] = {&grid, &xRuler, &yRuler, &xy};
        for (Zelvo::GUI::CLightWidget* widget : widgets)
        {
            widget->SetSize(C2DPoint(w, h));
            CRecordingDrawSurface surface;
            surface.only = {"line", "polyline", "text", "points"};
            widget->GetGraphics().Draw(surface, nullptr);
            // Allows 4 * 16 * 400 = 25600 calls and as many words for each widget.
            ExpectBounded(surface.calls, w, h, 4 * 16 * (w + h), 4 * 16 * (w + h), setting.name);
        }
    }
}

// A grid, an anti-aliased curve, a bar graph and two rulers drawn for real into a bitmap, written
// as "CurveGraphsDemo.png" in the build folder to look at.
TEST(CurveGraphsDemoTest, DrawsIntoABitmap)
{
    // Swings between 10 and 90, so the curve stays inside the 0 to 100 axis and nothing is cut
    // off.
    CCurve curve([](float x) { return 50.0f + 40.0f * std::sin(x / 10.0f); }, 0, 100, 0, 100);
    CGUICurveGridViewer grid(curve);
    CGUICurveViewer line(curve);
    CGUICurveViewer bars(curve);
    CGUIXCurveRuler xRuler(curve);
    CGUIYCurveRuler yRuler(curve);
    // The grid and both rulers get the same counts so that the labels line up with the grid lines.
    for (Zelvo::DataModel::Controls::CCurveViewer* model :
         {&grid.GetViewModel(), &xRuler.GetViewModel(), &yRuler.GetViewModel()})
    {
        model->GetXConfig().SetPositionCount(11);
        model->GetYConfig().SetPositionCount(5);
    }
    // 41 positions over 401 pixels put a bar on every tenth pixel, while the line keeps one sample
    // per pixel.
    bars.GetViewModel().GetXConfig().SetPositionCount(41);
    grid.GetGridGraphics().SetColor(CColor(90, 90, 90));
    grid.GetGridGraphics().SetSubdivColor(CColor(50, 50, 50));
    grid.GetGridGraphics().SetOriginColor(CColor(160, 160, 160));
    grid.GetGridGraphics().SetXSubdivCount(1);
    line.GetCurveGraphics().SetColor(CColor(80, 220, 120));
    line.GetCurveGraphics().SetAntiAlias(true);
    bars.GetCurveGraphics().SetColor(CColor(60, 90, 200));
    bars.GetCurveGraphics().SetBarGraph(true);
    xRuler.GetRulerGraphics().SetColor(CColor(230, 230, 230));
    yRuler.GetRulerGraphics().SetColor(CColor(230, 230, 230));
    // The casts give the list a single element type; pointers to different widget classes could
    // not be deduced as one.
    for (Zelvo::GUI::CLightWidget* widget : {static_cast<Zelvo::GUI::CLightWidget*>(&grid), static_cast<Zelvo::GUI::CLightWidget*>(&line),
                                             static_cast<Zelvo::GUI::CLightWidget*>(&bars)})
        widget->SetSize(C2DPoint(401, 201));
    xRuler.SetSize(C2DPoint(401, 16));
    yRuler.SetSize(C2DPoint(40, 201));

    // Leaves room for the y ruler left of the graph and the x ruler below it.
    Zelvo::Graphics::CDIBBitmap picture(C2DPoint(470, 240), 32);
    {
        // The surface lives in its own block so that it is released before the pixels are read and
        // the picture is saved.
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(picture.CreateDrawSurface());
        surface->SetFillColor(CColor(20, 20, 24));
        surface->FillRectangle(Zelvo::Core::C2DRectangle(0, 0, 470, 240));
        // Saved before the first move, so that RestoreState below returns to the bitmap's own
        // corner for the y ruler.
        surface->SaveState();
        surface->Translate(C2DPoint(50, 10));
        // The line comes last so that bars and grid cannot cover it; the pixel check below relies
        // on finding its colour.
        for (Zelvo::GUI::CLightWidget* widget : {static_cast<Zelvo::GUI::CLightWidget*>(&grid), static_cast<Zelvo::GUI::CLightWidget*>(&bars),
                                                 static_cast<Zelvo::GUI::CLightWidget*>(&line)})
            widget->GetGraphics().Draw(*surface, nullptr);
        // Moves add up: 50,10 and 0,205 put the x ruler at 50,215, below the graph's last row at
        // 210.
        surface->Translate(C2DPoint(0, 205));
        xRuler.GetGraphics().Draw(*surface, nullptr);
        surface->RestoreState();
        // Counted from the corner again: the 40 pixel wide ruler ends at column 45, just left of
        // the graph, and its rows match the graph's.
        surface->Translate(C2DPoint(5, 10));
        yRuler.GetGraphics().Draw(*surface, nullptr);
    }
    // At x = 16 the curve is near its top, 90 of 100: the curve's colour about row 20 of the graph.
    int greenRow = -1;
    for (int y = 0; y < 201 && greenRow < 0; ++y)
    {
        // The graph has 4 columns per unit of x, so x = 16 is column 64, and its corner sits at
        // 50,10 in the picture. The value there is 50 + 40 * sin(1.6) = 90, and with 2 rows per
        // unit that is row 200 - 180 = 20.
        const CColor c = Zelvo::Graphics::CDIB32BGRIterator::ToColor(
            Zelvo::Graphics::CDIB32BGRIterator::Read(picture.GetPixels(), 470, 50 + 64, 10 + y));
        // Matches the line's 80,220,120 but not the bars, whose green is 90, nor the grid's greys,
        // whose green is too low or whose blue is 160.
        if (c.g > 150 && c.b < 150)
            greenRow = y;
    }
    EXPECT_NEAR(20, greenRow, 2);
    ASSERT_TRUE(GraphicsTest::SaveBitmapAsPNG(picture, "CurveGraphsDemo.png"));
}

} // namespace CurveGraphsTests
