#pragma once

// Background grids whose lines follow one or two parameter axes, so that a grid, a curve graph and
// a ruler on the same axes line up. Per axis: an origin line at the position of the axis
// parameter's default value, main lines every position step away from it on both sides, and
// evenly spaced subdivision lines between neighbouring main lines; each kind has its own colour
// and pen style. Later lines paint over earlier ones: vertical subdivision and main lines, then
// the horizontal origin line, the horizontal subdivision and main lines, and the vertical origin
// line last.
//
// An axis given marks draws its main lines at those values instead, without origin and
// subdivision lines, where a ruler with the same marks writes them (GUIRuler.h).
//
// CGUIGrid draws two parameter descriptions, CGUICurveGridViewer the two axes of a curve. The
// step count of an axis is its visible position count, or its length in pixels when it has none;
// it is capped at 16 per pixel and 65,536, and the walks from the origin stop at the area's
// edges whatever the origin (an origin that is not finite draws nothing on its axis). GUI thread
// only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/DrawTypes.h"
#include "Zelvo/Graphics/GraphicsBase.h"

#include <vector>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGridGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Both kinds of lines on, everything black and solid, no subdivisions. The configurations
    // outlive the graphics.
    CGridGraphics(Controls::CParamViewerConfig& xAxis, Controls::CParamViewerConfig& yAxis);
    ~CGridGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    // Each repaints the whole area when the value changes.
    void SetColor(const Graphics::CColor& color);
    void SetPenStyle(int style);
    void SetOriginColor(const Graphics::CColor& color);
    void SetOriginPenStyle(int style);
    void SetSubdivColor(const Graphics::CColor& color);
    void SetSubdivPenStyle(int style);
    void SetXSubdivCount(int count);
    void SetYSubdivCount(int count);
    void SetXLinesEnabled(bool enabled);
    void SetYLinesEnabled(bool enabled);
    // The values, in axis units, of the main lines of an axis; none: the axis's steps.
    void SetXMarks(std::vector<float> marks);
    void SetYMarks(std::vector<float> marks);

    // (zoom - 1) x width or height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Fired when the extra pixels may have changed (zoom or size).
    Core::CEventProvider& GetChangeNotifier() { return m_changeNotifier; }

private:
    struct CLineStyle
    {
        Graphics::CColor color;
        int penStyle;
    };
    struct CAxisWalk;

    template <class T>
    void Change(T& field, const T& value);
    // The main and subdivision lines of one axis, on both sides of its origin.
    void DrawLines(Graphics::IDrawSurface& surface, const CAxisWalk& walk);
    // The main lines of one axis at its marks.
    void DrawMarks(Graphics::IDrawSurface& surface, const CAxisWalk& walk, const Controls::CParamViewerConfig& axis,
                   const std::vector<float>& marks);
    void Use(Graphics::IDrawSurface& surface, const CLineStyle& style);
    void OnZoomOrSize() { m_changeNotifier.Notify(); }
    void OnConfigChanged() { RedrawAll(); }

    Controls::CParamViewerConfig& m_xAxis;
    Controls::CParamViewerConfig& m_yAxis;
    bool m_xLinesEnabled;
    bool m_yLinesEnabled;
    Graphics::CColor m_color;
    int m_penStyle;
    Graphics::CColor m_originColor;
    int m_originPenStyle;
    Graphics::CColor m_subdivColor;
    int m_subdivPenStyle;
    Core::CEventProvider m_changeNotifier;
    int m_xSubdivCount;
    int m_ySubdivCount;
    Core::TCommand<CGridGraphics> m_zoomOrSizeCommand;
    Core::TCommand<CGridGraphics> m_configChangedCommand;
    std::vector<float> m_xMarks;
    std::vector<float> m_yMarks;
};

class CGUIGrid : public GUI::CLightWidget
{
public:
    // The descriptions outlive the widget or are replaced through the configurations first.
    CGUIGrid(Objects::IConstParamInfo& xInfo, Objects::IConstParamInfo& yInfo);
    ~CGUIGrid() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    CGridGraphics& GetGridGraphics() { return m_graphics; }
    Controls::CParamViewerConfig& GetXConfig() { return m_xConfig; }
    Controls::CParamViewerConfig& GetYConfig() { return m_yConfig; }

private:
    Controls::CParamViewerConfig m_xConfig;
    Controls::CParamViewerConfig m_yConfig;
    CGridGraphics m_graphics;
};

class CGUICurveGridViewer : public GUI::CLightWidget
{
public:
    // The curve outlives the widget or is replaced through GetViewModel().Connect first.
    explicit CGUICurveGridViewer(Controls::TIConstCaptureCurve& curve);
    ~CGUICurveGridViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    CGridGraphics& GetGridGraphics() { return m_graphics; }
    Controls::CCurveViewer& GetViewModel() { return m_viewModel; }

private:
    Controls::CCurveViewer m_viewModel;
    CGridGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
