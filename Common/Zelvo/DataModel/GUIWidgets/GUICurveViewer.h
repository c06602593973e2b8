#pragma once

// The curve graph: a display-only light widget that draws one curve object (a function of one
// variable, such as a band's frequency response) across its area, as a polyline or as one bar per
// sample, plain or anti-aliased, with the abscissa left to right or (vertical) top to bottom. The
// widget owns the curve view model (the curve with one viewer configuration per axis) and the
// graphics that samples the curve through it; the skin binds the curve and sets the axes later.
//
// Samples: one per position when the x axis has a position count, else the sample rate per
// pixel; a rate that is not positive and finite draws nothing. The count is capped at 16 per pixel
// and 65,536 in all. Non-finite curve positions are skipped; the others are held in the guard
// band of GraphSampling.h. Nothing is cached between draws: a change of the curve, its axes or
// the orientation repaints the whole area, and a zoom or size change announces that the extra
// pixels may have changed. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/DrawTypes.h"
#include "Zelvo/Graphics/GraphicsBase.h"

#include <vector>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CCurveGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Black, solid, line, not anti-aliased, sample rate 1. The view model outlives the graphics.
    explicit CCurveGraphics(Controls::CCurveViewer& viewModel);
    ~CCurveGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    // Maps the point horizontally whatever the orientation: a line hits 2 pixels above the
    // curve to 1 below; a bar hits between the baseline and the curve.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

    // Each repaints the whole area when the value changes.
    void SetColor(const Graphics::CColor& color);
    void SetPenStyle(int style);
    void SetBarGraph(bool barGraph);
    void SetAntiAlias(bool antiAlias);
    void SetSampleRate(float samplesPerPixel);

    bool GetAntiAlias() const { return m_antiAlias; }
    // The pixels by which the zoomed curve exceeds the widget: (zoom - 1) x width or height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Fired when the extra pixels may have changed (zoom or size).
    Core::CEventProvider& GetChangeNotifier() { return m_extraPixelsChanged; }

private:
    template <class T>
    void Change(T& field, const T& value);
    // The curve's position at u, guarded; false for a non-finite one.
    bool Sample(float u, float& v) const;
    void DrawLine(Graphics::IDrawSurface& surface, int count, double sx, double sy, bool vertical);
    void DrawBars(Graphics::IDrawSurface& surface, double sx, double sy, bool vertical);
    void OnZoomOrSize() { m_extraPixelsChanged.Notify(); }
    void OnViewChanged() { RedrawAll(); }

    Controls::CCurveViewer& m_viewModel;
    Graphics::CColor m_color;
    int m_penStyle;
    bool m_barGraph;
    Core::CEventProvider m_extraPixelsChanged;
    float m_sampleRate;
    bool m_antiAlias;
    Core::TCommand<CCurveGraphics> m_zoomOrSizeCommand;
    Core::TCommand<CCurveGraphics> m_viewChangedCommand;
    // Reused from draw to draw; they only grow.
    std::vector<Core::C2DPoint> m_points;
    std::vector<Graphics::C2DPointF> m_pointsF;
};

class CGUICurveViewer : public GUI::CLightWidget
{
public:
    // The curve outlives the widget or is replaced through GetViewModel().Connect first.
    explicit CGUICurveViewer(Controls::TIConstCaptureCurve& curve);
    ~CGUICurveViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    CCurveGraphics& GetCurveGraphics() { return m_graphics; }
    Controls::CCurveViewer& GetViewModel() { return m_viewModel; }

private:
    Controls::CCurveViewer m_viewModel;
    CCurveGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
