/*
 * Draws one curve through points whose two coordinates come from two separate curve view models.
 * The graphics listen to both view models: a change of view repaints, while a change of zoom or of
 * size only tells the listeners of the extra pixels. Draw samples both curves at the same
 * positions, turns each pair into a pixel and hands the collected points to the surface in one
 * call. The widget owns the view models and the graphics and ties their lifetimes together.
 */
#include "Zelvo/DataModel/GUIWidgets/XYCurvesViewer.h"

#include "Zelvo/DataModel/GUIWidgets/GraphSampling.h"
#include "Zelvo/Graphics/IDrawSurface.h"

#include <algorithm>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using Core::C2DPoint;
using Graphics::C2DPointF;
using namespace GraphSampling;

CXYCurvesGraphics::CXYCurvesGraphics(Controls::CCurveViewer& xViewModel, Controls::CCurveViewer& yViewModel)
    : m_xViewModel(xViewModel),
      m_yViewModel(yViewModel),
      m_penStyle(0),
      m_graphStyle(eDots),
      m_antiAlias(false),
      m_positionsCount(1024),
      m_zoomOrSizeCommand(this, &CXYCurvesGraphics::OnZoomOrSize),
      m_viewChangedCommand(this, &CXYCurvesGraphics::OnViewChanged)
{
    for (Controls::CCurveViewer* viewModel : {&m_xViewModel, &m_yViewModel})
    {
        // One pair of commands serves both view models, so the destructor has to take each command
        // off both of them; they outlive the graphics and would otherwise call a destroyed object.
        viewModel->GetZoomChangedEvent().AddListener(&m_zoomOrSizeCommand);
        viewModel->GetChangedEvent().AddListener(&m_viewChangedCommand);
    }
    GetSizeChangedEvent().AddListener(&m_zoomOrSizeCommand);
}

CXYCurvesGraphics::~CXYCurvesGraphics()
{
    for (Controls::CCurveViewer* viewModel : {&m_xViewModel, &m_yViewModel})
    {
        viewModel->GetZoomChangedEvent().RemoveListener(&m_zoomOrSizeCommand);
        viewModel->GetChangedEvent().RemoveListener(&m_viewChangedCommand);
    }
    GetSizeChangedEvent().RemoveListener(&m_zoomOrSizeCommand);
}

template <class T>
void CXYCurvesGraphics::Change(T& field, const T& value)
{
    // Setting the value already held costs no repaint.
    if (field == value)
        return;
    field = value;
    RedrawAll();
}

void CXYCurvesGraphics::SetColor(const Graphics::CColor& color) { Change(m_color, color); }
void CXYCurvesGraphics::SetPenStyle(int style) { Change(m_penStyle, style); }
void CXYCurvesGraphics::SetGraphStyle(EGraphStyle style) { Change(m_graphStyle, style); }
void CXYCurvesGraphics::SetAntiAlias(bool antiAlias) { Change(m_antiAlias, antiAlias); }
void CXYCurvesGraphics::SetPositionsCount(int count) { Change(m_positionsCount, count); }

float CXYCurvesGraphics::GetXExtraPixels() const
{
    // Zoom 3 on a width of 200 gives 400 extra pixels, zoom 1 gives none.
    return (m_xViewModel.GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().x);
}

float CXYCurvesGraphics::GetYExtraPixels() const
{
    return (m_yViewModel.GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().y);
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const C2DPoint size = GetSize();
    const int w = size.x, h = size.y;
    // A negative width or height counts as 0. An area of 20 by 10 pixels caps the count at 480,
    // below the 1024 set at first.
    const int count = static_cast<int>(LimitCount(m_positionsCount, std::max(w, 0) + std::max(h, 0)));
    // A single point would make the divisor count - 1 below zero. Returning before SaveState
    // leaves nothing to restore.
    if (count <= 1)
        return;
    surface.SaveState();
    surface.SetTransparentBackground(true);
    surface.SetColor(m_color);
    surface.SetPenStyle(m_penStyle);

    m_points.clear();
    m_pointsF.clear();
    for (int i = 0; i < count; ++i)
    {
        // Both ends are included: a count of 5 gives 0, 0.25, 0.5, 0.75 and 1.
        const float t = static_cast<float>(double(i) / (count - 1));
        float a = m_xViewModel.GetCurvePosition(false, t);
        float b = m_yViewModel.GetCurvePosition(false, t);
        // A skipped sample leaves no gap in the curve style: the polyline joins its neighbours
        // directly.
        if (!Guard(a) || !Guard(b))
            continue;
        // Pixel rows count downwards, so the vertical position is turned over: with a height of
        // 101, b = 0 lands on row 100 and b = 1 on row 0, in both branches.
        if (m_antiAlias)
            m_pointsF.push_back(C2DPointF(a * (w - 1), static_cast<float>(h) - b * (h - 1) - 1.0f));
        else
            m_points.push_back(C2DPoint(Pix(double(a) * (w - 1)), (h - 1) - Pix(double(b) * (h - 1))));
    }
    // May be less than count, even 0, when samples were skipped.
    const int drawn = static_cast<int>(m_antiAlias ? m_pointsF.size() : m_points.size());
    if (m_graphStyle == eCurve)
    {
        if (m_antiAlias)
            surface.DrawPolylineF(m_pointsF.data(), drawn);
        else
            surface.DrawPolyline(m_points.data(), drawn);
    }
    else if (m_antiAlias)
        surface.SetPixelsF(m_pointsF.data(), drawn);
    else
        surface.SetPixels(m_points.data(), drawn);
    surface.RestoreState();
}

CXYCurvesViewer::CXYCurvesViewer(Controls::TIConstCaptureCurve& xCurve, Controls::TIConstCaptureCurve& yCurve)
    : m_xViewModel(xCurve), m_yViewModel(yCurve), m_graphics(m_xViewModel, m_yViewModel)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CXYCurvesViewer::~CXYCurvesViewer()
{
    // The members are destroyed after this body, so m_graphics still exists while it is
    // disconnected.
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
