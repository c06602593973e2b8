/*
 * Samples a curve through its view model on each Draw and paints the samples as a polyline or as
 * separate bars. Draw settles the spacing of the samples, from the x axis's position count or from
 * the sample rate, and then hands over to DrawLine or DrawBars. Both work in terms of a length
 * along the abscissa and an extent across it, so the vertical case differs only in how a point is
 * put together. Sample is the common gate to the curve for drawing and hit testing. Events from
 * the view model cause repaints or announce new extra pixels, and store no curve data.
 */
#include "Zelvo/DataModel/GUIWidgets/GUICurveViewer.h"

#include "Zelvo/DataModel/GUIWidgets/GraphSampling.h"
#include "Zelvo/Graphics/IDrawSurface.h"

#include <algorithm>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using Core::C2DPoint;
using Graphics::C2DPointF;
using namespace GraphSampling;

CCurveGraphics::CCurveGraphics(Controls::CCurveViewer& viewModel)
    : m_viewModel(viewModel),
      m_penStyle(0),
      m_barGraph(false),
      m_sampleRate(1.0f),
      m_antiAlias(false),
      m_zoomOrSizeCommand(this, &CCurveGraphics::OnZoomOrSize),
      m_viewChangedCommand(this, &CCurveGraphics::OnViewChanged)
{
    m_viewModel.GetZoomChangedEvent().AddListener(&m_zoomOrSizeCommand);
    GetSizeChangedEvent().AddListener(&m_zoomOrSizeCommand);
    m_viewModel.GetChangedEvent().AddListener(&m_viewChangedCommand);
}

CCurveGraphics::~CCurveGraphics()
{
    m_viewModel.GetZoomChangedEvent().RemoveListener(&m_zoomOrSizeCommand);
    // This event belongs to the base class, which is destroyed after the command members, so even
    // the listener on the object itself has to be removed.
    GetSizeChangedEvent().RemoveListener(&m_zoomOrSizeCommand);
    m_viewModel.GetChangedEvent().RemoveListener(&m_viewChangedCommand);
}

template <class T>
void CCurveGraphics::Change(T& field, const T& value)
{
    // Relies on a value being equal to itself. A float NaN is not, which is why SetSampleRate does
    // its own comparison.
    if (field == value)
        return;
    field = value;
    RedrawAll();
}

void CCurveGraphics::SetColor(const Graphics::CColor& color)
{
    Change(m_color, color);
}

void CCurveGraphics::SetPenStyle(int style)
{
    Change(m_penStyle, style);
}

void CCurveGraphics::SetBarGraph(bool barGraph)
{
    Change(m_barGraph, barGraph);
}

void CCurveGraphics::SetAntiAlias(bool antiAlias)
{
    Change(m_antiAlias, antiAlias);
}

void CCurveGraphics::SetSampleRate(float samplesPerPixel)
{
    // Compared so that a NaN, which equals nothing, is stored once rather than repainting forever.
    if (samplesPerPixel == m_sampleRate || (samplesPerPixel != samplesPerPixel && m_sampleRate != m_sampleRate))
        return;
    m_sampleRate = samplesPerPixel;
    RedrawAll();
}

float CCurveGraphics::GetXExtraPixels() const
{
    // At zoom 2.5 a widget 200 pixels wide gives 1.5 * 200 = 300 extra pixels; at zoom 1 it gives
    // 0, and below 1 the result is negative.
    return (m_viewModel.GetXConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().x);
}

float CCurveGraphics::GetYExtraPixels() const
{
    return (m_viewModel.GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().y);
}

bool CCurveGraphics::Sample(float u, float& v) const
{
    // v is written even when the result is false, so callers must test the result before using it.
    v = m_viewModel.GetCurvePosition(false, u);
    return Guard(v);
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const C2DPoint size = GetSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    const bool vertical = m_viewModel.IsVertical();
    const int length = vertical ? size.y : size.x;

    int count;
    double sx, sy;
    const float visible = m_viewModel.GetXConfig().GetVisiblePositionCount();
    // A negative count means that the axis has no discrete positions, so the sample rate decides
    // the spacing.
    if (visible < 0.0f)
    {
        // Written as a negated comparison so that a NaN rate is turned away along with zero and
        // negative ones.
        if (!(m_sampleRate > 0.0f) || !std::isfinite(m_sampleRate))
            return;
        // Capping the rate rather than the count keeps the samples spread over the whole length.
        const double rate = std::min<double>(m_sampleRate, MaxCount(length) / length);
        // For a length of 100 pixels, rate 0.4 gives 40 samples 2.5 pixels apart. Rate 50 is
        // capped at 1600 / 100 = 16, which gives 1600 samples 1/16 pixel apart.
        count = Pix(length * rate);
        sx = sy = 1.0 / rate;
    }
    else
    {
        count = static_cast<int>(LimitCount(visible, length));
        if (count <= 1)
            return;
        // The first and last positions fall on the first and last pixels: 11 positions over 101
        // pixels are 100 / 10 = 10 pixels apart.
        sx = double(size.x - 1) / (count - 1);
        sy = double(size.y - 1) / (count - 1);
    }
    // DrawBars loops until it passes the length, so a step of zero would never end. With discrete
    // positions, a width or height of one pixel gives a zero step and nothing is drawn.
    if (!(sx > 0.0 && count > 1 && sy > 0.0))
        return;

    surface.SetTransparentBackground(true);
    surface.SetColor(m_color);
    surface.SetPenStyle(m_penStyle);
    if (m_barGraph)
        DrawBars(surface, sx, sy, vertical);
    else
        DrawLine(surface, count, sx, sy, vertical);
}

void CCurveGraphics::DrawLine(Graphics::IDrawSurface& surface, int count, double sx, double sy, bool vertical)
{
    const C2DPoint size = GetSize();
    const int w = size.x, h = size.y;
    // The abscissa runs along the length, the curve's values across it.
    const int length = vertical ? h : w;
    const int across = vertical ? w : h;
    const double step = vertical ? sy : sx;

    m_points.clear();
    m_pointsF.clear();
    double last = 0.0;
    for (int i = 0; i < count; ++i)
    {
        // Multiplying instead of adding up the step keeps rounding errors from growing along the
        // curve.
        const double a = i * step;
        last = a;
        float v;
        // A skipped sample leaves no gap in the line: the polyline joins its neighbours directly.
        if (!Sample(PixelToPosition(a, length), v))
            continue;
        if (m_antiAlias)
        {
            const float along = static_cast<float>(a);
            // Rows count downwards, so a horizontal curve's value is flipped: with 101 rows, v =
            // 0.25 gives 101 - 25 - 1 = 75. A vertical one uses v * (across - 1) as its column
            // without a flip.
            m_pointsF.push_back(vertical ? C2DPointF(v * (across - 1), along)
                                         : C2DPointF(along, static_cast<float>(across) - v * (across - 1) - 1.0f));
        }
        else
        {
            const int alongPixel = Pix(a);
            const int acrossPixel = Pix(double(v) * (across - 1));
            m_points.push_back(vertical ? C2DPoint(acrossPixel, alongPixel) : C2DPoint(alongPixel, (across - 1) - acrossPixel));
        }
    }
    if (m_antiAlias)
        surface.DrawPolylineF(m_pointsF.data(), static_cast<int>(m_pointsF.size()));
    else
        surface.DrawPolyline(m_points.data(), static_cast<int>(m_points.size()));

    // The last sample may fall short of the end: join it to the curve at the last pixel.
    float end;
    // With 100 pixels and a step of 2.5 the last of 40 samples lies at 97.5, short of pixel 99, so
    // a closing segment is drawn. At step 1 the last lies at 99 and none is needed. end is set
    // only if the first test lets Sample run.
    if (!(last < length - 1) || !Sample(1.0f, end))
        return;
    if (m_antiAlias)
    {
        // When every sample was skipped there is no last point to join, and back() on an empty
        // vector is undefined.
        if (m_pointsF.empty())
            return;
        const float along = static_cast<float>(length - 1);
        surface.DrawLineF(m_pointsF.back(), vertical ? C2DPointF(end * (across - 1), along)
                                                     : C2DPointF(along, static_cast<float>(across) - end * (across - 1) - 1.0f));
    }
    else
    {
        if (m_points.empty())
            return;
        const int acrossPixel = Pix(double(end) * (across - 1));
        surface.DrawLine(m_points.back(), vertical ? C2DPoint(acrossPixel, length - 1)
                                                   : C2DPoint(length - 1, (across - 1) - acrossPixel));
    }
}

void CCurveGraphics::DrawBars(Graphics::IDrawSurface& surface, double sx, double sy, bool vertical)
{
    const C2DPoint size = GetSize();
    const int w = size.x, h = size.y;
    const int length = vertical ? h : w;
    const int across = vertical ? w : h;
    const double step = vertical ? sy : sx;
    // Bars grow from the y axis's default position, not from the edge of the widget, so they can
    // extend to either side of it.
    const float d = GuardOrigin(m_viewModel.GetYConfig().GetDefaultPosition(false));

    // Pixel coordinates across the abscissa, 0 at the values' lowest end; plain bars sample at the
    // rounded pixel, anti-aliased ones at the exact abscissa.
    const int basePixel = Pix(double(d) * (across - 1));
    const float baseF = d * (across - 1);
    for (int i = 0;; ++i)
    {
        const double a = i * step;
        if (!(a < length))
            break;
        if (m_antiAlias)
        {
            const float along = static_cast<float>(a);
            float v;
            if (!Sample(PixelToPosition(a, length), v))
                continue;
            const float value = v * (across - 1);
            const C2DPointF from = vertical ? C2DPointF(baseF, along) : C2DPointF(along, across - baseF - 1.0f);
            const C2DPointF to = vertical ? C2DPointF(value, along) : C2DPointF(along, across - value - 1.0f);
            // A value exactly on the baseline gives a line of no length, so a single pixel marks
            // the sample instead.
            if (value != baseF)
                surface.DrawLineF(from, to);
            else
                surface.SetPixelF(to);
        }
        else
        {
            const int along = Pix(a);
            float v;
            // Sampling at the rounded pixel makes bars that share a pixel identical: at a rate
            // above 1 they repeat the same bar instead of overlaying different heights.
            if (!Sample(PixelToPosition(along, length), v))
                continue;
            const int value = Pix(double(v) * (across - 1));
            const C2DPoint from = vertical ? C2DPoint(basePixel, along) : C2DPoint(along, (across - 1) - basePixel);
            const C2DPoint to = vertical ? C2DPoint(value, along) : C2DPoint(along, (across - 1) - value);
            if (value != basePixel)
                surface.DrawLine(from, to);
            else
                surface.SetPixel(to);
        }
    }
}

bool CCurveGraphics::HitTest(const C2DPoint& point)
{
    const C2DPoint size = GetSize();
    float v;
    if (!Sample(PixelToPosition(point.x, size.x), v))
        return false;
    // The same flip as in the horizontal drawing: with a height of 101, v = 0.25 gives row 75, and
    // a line is then hit on rows 73 to 76.
    const int y = Pix((1.0 - v) * (size.y - 1));
    if (!m_barGraph)
        return y - 2 <= point.y && point.y < y + 2;
    const float d = GuardOrigin(m_viewModel.GetYConfig().GetDefaultPosition(false));
    const int base = Pix((1.0 - d) * (size.y - 1));
    // The side of the baseline on which the point lies decides the test. With the base at row 50,
    // a curve at row 20 is hit on rows 20 to 49, and a curve at row 75 on rows 50 to 75.
    return point.y < base ? point.y >= y : point.y <= y;
}

CGUICurveViewer::CGUICurveViewer(Controls::TIConstCaptureCurve& curve) : m_viewModel(curve), m_graphics(m_viewModel)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUICurveViewer::~CGUICurveViewer()
{
    // Done in the destructor's body, while m_graphics still exists; the members are destroyed
    // after it.
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
