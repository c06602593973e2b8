#pragma once

// The XY curves graph: a display-only light widget that draws a curve in parametric form from two
// curve objects, as dots or as a connected curve, plain or anti-aliased. Both curves are sampled
// at the same positions t of their own x axes; the horizontal coordinate is the first curve's
// position on its y axis, the vertical coordinate the second's. The orientation flags of the two
// view models play no part.
//
// The positions count (1024 at first) is stored as given and capped when drawing at 16 points per
// pixel of width plus height and 65,536 in all; a sample where either curve is not finite is
// skipped, the others are held in the guard band of GraphSampling.h. The point buffer is reused
// from draw to draw. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/DrawTypes.h"
#include "Zelvo/Graphics/GraphicsBase.h"

#include <vector>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CXYCurvesGraphics : public Graphics::C2DGraphicsBase
{
public:
    enum EGraphStyle
    {
        eDots = 0,
        eCurve = 1
    };

    // Black, solid, dots, not anti-aliased, 1024 positions. The view models outlive the graphics.
    CXYCurvesGraphics(Controls::CCurveViewer& xViewModel, Controls::CCurveViewer& yViewModel);
    ~CXYCurvesGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    // Each repaints the whole area when the value changes.
    void SetColor(const Graphics::CColor& color);
    void SetPenStyle(int style);
    // Any value other than eCurve draws dots.
    void SetGraphStyle(EGraphStyle style);
    void SetAntiAlias(bool antiAlias);
    void SetPositionsCount(int count);

    EGraphStyle GetGraphStyle() const { return m_graphStyle; }
    // The published form of the style: 1 curve, any other number dots.
    int GetGraphStyleNumber() const { return m_graphStyle; }
    void SetGraphStyleNumber(int style) { SetGraphStyle(style == eCurve ? eCurve : eDots); }
    bool GetAntiAlias() const { return m_antiAlias; }
    int GetPositionsCount() const { return m_positionsCount; }
    // (zoom of the x view model's y axis - 1) x width; the y view model's y axis and the height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Fired when the extra pixels may have changed (zoom or size).
    Core::CEventProvider& GetChangeNotifier() { return m_changeNotifier; }

private:
    template <class T>
    void Change(T& field, const T& value);
    void OnZoomOrSize() { m_changeNotifier.Notify(); }
    void OnViewChanged() { RedrawAll(); }

    Controls::CCurveViewer& m_xViewModel;
    Controls::CCurveViewer& m_yViewModel;
    Graphics::CColor m_color;
    int m_penStyle;
    EGraphStyle m_graphStyle;
    Core::CEventProvider m_changeNotifier;
    bool m_antiAlias;
    int m_positionsCount;
    Core::TCommand<CXYCurvesGraphics> m_zoomOrSizeCommand;
    Core::TCommand<CXYCurvesGraphics> m_viewChangedCommand;
    std::vector<Core::C2DPoint> m_points;
    std::vector<Graphics::C2DPointF> m_pointsF;
};

class CXYCurvesViewer : public GUI::CLightWidget
{
public:
    // The curves outlive the widget or are replaced through the view models' Connect first.
    CXYCurvesViewer(Controls::TIConstCaptureCurve& xCurve, Controls::TIConstCaptureCurve& yCurve);
    ~CXYCurvesViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    CXYCurvesGraphics& GetXYCurvesGraphics() { return m_graphics; }
    Controls::CCurveViewer& GetXViewModel() { return m_xViewModel; }
    Controls::CCurveViewer& GetYViewModel() { return m_yViewModel; }

private:
    Controls::CCurveViewer m_xViewModel;
    Controls::CCurveViewer m_yViewModel;
    CXYCurvesGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
