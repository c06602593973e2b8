/*
 * Turns two axis configurations into grid lines on a drawing surface. For each axis, Draw takes a
 * step count and an origin position and then either walks outward from the origin in both
 * directions (DrawLines) or places lines at given values (DrawMarks). Both convert positions to
 * pixels through AxisPixel and paint through CAxisWalk, which hides the axis's orientation.
 * Setters store a value and repaint through Change, while configuration events repaint and zoom or
 * size events notify the listeners of the extra pixels. The two widgets at the end hold the
 * configurations, or a curve's view model supplying them, and keep the graphics connected for
 * their own lifetime.
 */
#include "Zelvo/DataModel/GUIWidgets/GUIGrid.h"

#include "Zelvo/DataModel/GUIWidgets/GraphSampling.h"
#include "Zelvo/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using Core::C2DPoint;
using namespace GraphSampling;

namespace {

// The step count of an axis of that many pixels: its visible position count, or the length
// itself without one; capped.
double AxisCount(const Controls::CParamViewerConfig& axis, int length)
{
    // A negative count means that the axis has none, so each pixel becomes a position.
    const float visible = axis.GetVisiblePositionCount();
    return LimitCount(visible < 0.0f ? double(length) : double(visible), length);
}

// The pixel of a position along an axis of that many pixels, counted from position 0.
int AxisPixel(double position, int length)
{
    float p = static_cast<float>(position);
    Guard(p);
    // Position 1 lands on the last pixel, not one past it: with 101 pixels, position 0.25 gives
    // pixel 25 and position 1 gives pixel 100.
    return Pix(double(p) * (length - 1));
}

} // namespace

// One axis's lines: positions map to axis pixels counted from position 0; a vertical line stands
// at x = axis pixel, a horizontal one at y = (h - 1) - axis pixel.
struct CGridGraphics::CAxisWalk
{
    // Selects the axis as well as the direction: horizontal lines belong to the y axis, so
    // Length() is then the height.
    bool horizontalLines;
    int width;
    int height;
    // Origin and step are in positions, where 0 to 1 spans the area; DrawMarks passes zeros
    // because it uses only the orientation and the size.
    double origin;
    double step;
    int subdivisions;

    int Length() const { return horizontalLines ? height : width; }
    void Line(Graphics::IDrawSurface& surface, int pixel) const
    {
        if (horizontalLines)
        {
            // Rows count downwards while positions grow upwards: in an area 100 high, axis pixel 0
            // is row 99.
            const int y = (height - 1) - pixel;
            surface.DrawLine(C2DPoint(0, y), C2DPoint(width, y));
        }
        else
            surface.DrawLine(C2DPoint(pixel, 0), C2DPoint(pixel, height));
    }
    // The distance in pixels of subdivision j from its main line.
    int SubdivisionOffset(int j) const { return Pix(j * step / (subdivisions + 1) * (Length() - 1)); }
};

CGridGraphics::CGridGraphics(Controls::CParamViewerConfig& xAxis, Controls::CParamViewerConfig& yAxis)
    : m_xAxis(xAxis),
      m_yAxis(yAxis),
      m_xLinesEnabled(true),
      m_yLinesEnabled(true),
      m_penStyle(0),
      m_originPenStyle(0),
      m_subdivPenStyle(0),
      m_xSubdivCount(0),
      m_ySubdivCount(0),
      m_zoomOrSizeCommand(this, &CGridGraphics::OnZoomOrSize),
      m_configChangedCommand(this, &CGridGraphics::OnConfigChanged)
{
    // The configurations outlive this object, so every listener added here has to be removed in
    // the destructor. One command serves the zoom of both axes and the own size, since each of
    // them changes the extra pixels.
    for (Controls::CParamViewerConfig* axis : {&m_xAxis, &m_yAxis})
    {
        axis->GetConfigChangedEvent().AddListener(&m_configChangedCommand);
        axis->GetZoomChangedEvent().AddListener(&m_zoomOrSizeCommand);
    }
    GetSizeChangedEvent().AddListener(&m_zoomOrSizeCommand);
}

CGridGraphics::~CGridGraphics()
{
    for (Controls::CParamViewerConfig* axis : {&m_xAxis, &m_yAxis})
    {
        axis->GetConfigChangedEvent().RemoveListener(&m_configChangedCommand);
        axis->GetZoomChangedEvent().RemoveListener(&m_zoomOrSizeCommand);
    }
    GetSizeChangedEvent().RemoveListener(&m_zoomOrSizeCommand);
}

// Repaints only on a real change, so setting the same value again costs nothing. A marks vector
// holding a NaN never equals itself and therefore always repaints.
template <class T>
void CGridGraphics::Change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    RedrawAll();
}

void CGridGraphics::SetColor(const Graphics::CColor& color) { Change(m_color, color); }
void CGridGraphics::SetPenStyle(int style) { Change(m_penStyle, style); }
void CGridGraphics::SetOriginColor(const Graphics::CColor& color) { Change(m_originColor, color); }
void CGridGraphics::SetOriginPenStyle(int style) { Change(m_originPenStyle, style); }
void CGridGraphics::SetSubdivColor(const Graphics::CColor& color) { Change(m_subdivColor, color); }
void CGridGraphics::SetSubdivPenStyle(int style) { Change(m_subdivPenStyle, style); }
void CGridGraphics::SetXSubdivCount(int count) { Change(m_xSubdivCount, count); }
void CGridGraphics::SetYSubdivCount(int count) { Change(m_ySubdivCount, count); }
void CGridGraphics::SetXLinesEnabled(bool enabled) { Change(m_xLinesEnabled, enabled); }
void CGridGraphics::SetYLinesEnabled(bool enabled) { Change(m_yLinesEnabled, enabled); }
void CGridGraphics::SetXMarks(std::vector<float> marks) { Change(m_xMarks, marks); }
void CGridGraphics::SetYMarks(std::vector<float> marks) { Change(m_yMarks, marks); }

float CGridGraphics::GetXExtraPixels() const
{
    // Zoom 1 gives 0; zoom 2.5 on a width of 200 gives 300.
    return (m_xAxis.GetZoom() - 1.0f) * static_cast<float>(GetSize().x);
}

float CGridGraphics::GetYExtraPixels() const
{
    return (m_yAxis.GetZoom() - 1.0f) * static_cast<float>(GetSize().y);
}

void CGridGraphics::Use(Graphics::IDrawSurface& surface, const CLineStyle& style)
{
    surface.SetColor(style.color);
    surface.SetPenStyle(style.penStyle);
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const C2DPoint size = GetSize();
    const int w = size.x, h = size.y;
    // Leaves before SaveState, so the saved and restored states stay balanced, and the code below
    // can rely on at least one pixel per axis.
    if (w <= 0 || h <= 0)
        return;
    surface.SaveState();
    surface.SetTransparentBackground(true);

    const double cx = AxisCount(m_xAxis, w);
    const float px0 = m_xAxis.GetDefaultPosition(false);
    // Kept in a variable because the x axis is drawn in two parts: its steps here, and its origin
    // line after everything of the y axis.
    const bool xLines = m_xLinesEnabled && std::isfinite(px0) && m_xMarks.empty();
    if (m_xLinesEnabled && !m_xMarks.empty())
        DrawMarks(surface, {false, w, h, 0.0, 0.0, 0}, m_xAxis, m_xMarks);
    // The step is the distance between neighbouring positions: 11 positions give 1 / 10 = 0.1. A
    // count of 1 would divide by zero, hence the test.
    if (xLines && cx > 1.0)
        DrawLines(surface, {false, w, h, px0, 1.0 / (cx - 1.0), m_xSubdivCount});

    const double cy = AxisCount(m_yAxis, h);
    const float py0 = m_yAxis.GetDefaultPosition(false);
    if (m_yLinesEnabled && !m_yMarks.empty())
        DrawMarks(surface, {true, w, h, 0.0, 0.0, 0}, m_yAxis, m_yMarks);
    else if (m_yLinesEnabled && std::isfinite(py0) && cy > 1.0)
    {
        const CAxisWalk walk = {true, w, h, py0, 1.0 / (cy - 1.0), m_ySubdivCount};
        Use(surface, {m_originColor, m_originPenStyle});
        walk.Line(surface, AxisPixel(py0, h));
        DrawLines(surface, walk);
    }

    // The origin line needs no step, so a count of 1 is enough for it here.
    if (xLines && cx > 0.0)
    {
        Use(surface, {m_originColor, m_originPenStyle});
        surface.DrawLine(C2DPoint(AxisPixel(px0, w), 0), C2DPoint(AxisPixel(px0, w), h));
    }
    surface.RestoreState();
}

void CGridGraphics::DrawMarks(Graphics::IDrawSurface& surface, const CAxisWalk& walk,
                              const Controls::CParamViewerConfig& axis, const std::vector<float>& marks)
{
    Use(surface, {m_color, m_penStyle});
    for (const float value : marks)
    {
        const float position = axis.ValueToPosition(false, value);
        // A value without a finite position becomes -1, which the range test below rejects
        // together with marks outside the visible part.
        const int pixel = std::isfinite(position) ? AxisPixel(position, walk.Length()) : -1;
        if (pixel >= 0 && pixel < walk.Length())
            walk.Line(surface, pixel);
    }
}

void CGridGraphics::DrawLines(Graphics::IDrawSurface& surface, const CAxisWalk& given)
{
    // A copy, so that the capped subdivision count stays local to this call.
    CAxisWalk walk = given;
    const int length = walk.Length();
    // The inverse of the step gives back the count minus one, the number of cells between main
    // lines across the area. Each cell costs one main line plus its subdivisions: if MaxCount
    // gives 1600 and there are 400 cells, 1600 / 400 - 1 = 3 subdivisions remain.
    const double cells = 1.0 / walk.step;
    // Subdivisions are capped with the main lines: all lines of the axis within the count limit.
    const double maxSubdivisions = std::floor(MaxCount(length) / std::max(cells, 1.0)) - 1.0;
    // A negative limit means that the main lines alone use up the allowance. The cast below runs
    // only when the limit is smaller than an int, so it cannot overflow.
    if (walk.subdivisions < 0 || maxSubdivisions < 0.0)
        walk.subdivisions = 0;
    else if (walk.subdivisions > maxSubdivisions)
        walk.subdivisions = static_cast<int>(maxSubdivisions);
    const CLineStyle mainStyle = {m_color, m_penStyle};
    const CLineStyle subdivStyle = {m_subdivColor, m_subdivPenStyle};
    // The visible main lines are at most cells + 1; the walks start a few lines before the
    // visible range, however far the origin lies, and never take more than this many steps.
    const int maxSteps = static_cast<int>(cells) + 8;

    // Forward walks towards position 1, backward towards 0. Both begin at step 1, or later,
    // because the origin line itself is drawn by Draw.
    for (const int direction : {1, -1})
    {
        // The first step whose line can touch the area: the range below 0 (forward) or above 1
        // (backward) is skipped whole.
        const double distance = direction > 0 ? -walk.origin : walk.origin - 1.0;
        // With origin -5 and step 0.1 the forward distance is 5, about 50 steps, so the walk
        // starts near step 48 at position -0.2. An origin inside the area gives a negative
        // distance and starts at 1. The value stays a double because a far origin can need a step
        // number too large for an int.
        const double first = std::max(1.0, std::floor(distance / walk.step) - 2.0);
        for (int i = 0; i < maxSteps; ++i)
        {
            // Computed from the origin each time instead of adding up steps, so rounding errors do
            // not accumulate along the walk.
            const int main = AxisPixel(walk.origin + direction * (first + i) * walk.step, length);
            const bool beyond = direction > 0 ? main >= length : main < 0;
            if (walk.subdivisions > 0)
            {
                Use(surface, subdivStyle);
                for (int j = 1; j <= walk.subdivisions; ++j)
                {
                    // Subdivisions lie between the main line and the one before it.
                    const int pixel = main - direction * walk.SubdivisionOffset(j);
                    // The last cell may be cut by the edge, so the subdivisions of the first main
                    // line beyond it are still tried one by one. With 101 pixels, step 0.4, origin
                    // 0 and 3 subdivisions, the main line at 120 is outside; of its subdivisions
                    // at 110, 100 and 90, the last two are drawn.
                    if (!beyond || (pixel >= 0 && pixel < length))
                        walk.Line(surface, pixel);
                }
            }
            if (beyond)
                break;
            // The subdivisions changed the colour and pen, so the main style is set again for each
            // line. Coming after them, the main line covers a subdivision that falls on its pixel.
            Use(surface, mainStyle);
            walk.Line(surface, main);
        }
    }
}

// The configurations are declared before the graphics, which refer to them and listen to them;
// they are thus built first and destroyed last.
CGUIGrid::CGUIGrid(Objects::IConstParamInfo& xInfo, Objects::IConstParamInfo& yInfo)
    : m_xConfig(xInfo), m_yConfig(yInfo), m_graphics(m_xConfig, m_yConfig)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIGrid::~CGUIGrid()
{
    // Done in the body, while m_graphics still exists; members are destroyed only afterwards.
    DisconnectGraphics();
}

// The same member order matters here: the graphics take references to the axes inside m_viewModel,
// so the view model must be built first and go last.
CGUICurveGridViewer::CGUICurveGridViewer(Controls::TIConstCaptureCurve& curve)
    : m_viewModel(curve), m_graphics(m_viewModel.GetXConfig(), m_viewModel.GetYConfig())
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
