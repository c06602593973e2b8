#pragma once

// Rulers: the values of an axis written as text labels at the positions where a grid on the same
// axis draws its origin and main lines (GUIGrid.h), up to half a step beyond either end of the
// visible range. The first label is at the position of the axis parameter's default value. Each
// label is the axis value at its position, formatted by a parameter text viewer with the axis
// parameter's unit and formatter and the value format the skin gives (GetLabelText).
//
// A ruler given marks labels those values instead, wherever they lie on the axis (a frequency
// axis as audio tools label it: 20, 50, 100, 200, 500, 1k ...), and a grid given the same marks
// draws its lines there.
//
// CGUIRuler draws one parameter description, horizontally or vertically; CGUIXCurveRuler and
// CGUIYCurveRuler the x axis (horizontal) and the y axis (vertical) of a curve. The label count
// is capped at one per pixel of the axis, and an origin that is not finite draws no label. GUI
// thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/DataModel/Controls/ParamTextViewer.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/GraphicsBase.h"
#include "Zelvo/Graphics/TextDrawer.h"

#include <vector>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUIRulerGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Horizontal, no margin, centred labels on a transparent background. The configuration
    // outlives the graphics.
    explicit CGUIRulerGraphics(Controls::CParamViewerConfig& axis);
    ~CGUIRulerGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    // Each repaints the whole area when the value changes.
    void SetVertical(bool vertical);
    // Pixels kept free at both ends of the axis.
    void SetMargin(int margin);
    void SetTextCentered(bool centered);
    void SetColor(const Graphics::CColor& color);
    // Always repaints.
    void SetFont(const Graphics::IFont& font);
    // Makes the ruler as high as a label.
    void FitHeightToLabel();
    // The values to label, in axis units, instead of the steps of the axis; none: the steps.
    void SetMarks(std::vector<float> marks);

    Controls::CParamTextViewer& GetLabelText() { return m_labelText; }

private:
    template <class T>
    void Change(T& field, const T& value);
    // The label's top-left corner for a position.
    Core::C2DPoint LabelCorner(float position, int firstLabelHeight) const;
    void DrawLabel(Graphics::IDrawSurface& surface, float position, float value, int firstLabelHeight);
    // The labels of the marks that lie within half a label of the axis.
    void DrawMarks(Graphics::IDrawSurface& surface);
    void OnConfigChanged() { RedrawAll(); }

    bool m_vertical;
    Controls::CParamViewerConfig& m_axis;
    Objects::CCaptureParam m_labelValue;
    int m_margin;
    bool m_textCentered;
    Controls::CParamTextViewer m_labelText;
    Graphics::CTextDrawer m_labelDrawer;
    Core::TCommand<CGUIRulerGraphics> m_configChangedCommand;
    std::vector<float> m_marks;
};

class CGUIRuler : public GUI::CLightWidget
{
public:
    // The description outlives the widget or is replaced through the configuration first.
    explicit CGUIRuler(Objects::IConstParamInfo& info);
    ~CGUIRuler() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }
    Controls::CParamViewerConfig& GetConfig() { return m_config; }

private:
    Controls::CParamViewerConfig m_config;
    CGUIRulerGraphics m_graphics;
};

// A ruler on one axis of a curve: the x axis, horizontal, or the y axis, vertical.
class CGUICurveRuler : public GUI::CLightWidget
{
public:
    ~CGUICurveRuler() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }
    Controls::CCurveViewer& GetViewModel() { return m_viewModel; }

protected:
    // The curve outlives the widget or is replaced through GetViewModel().Connect first.
    CGUICurveRuler(Controls::TIConstCaptureCurve& curve, bool yAxis);

private:
    Controls::CCurveViewer m_viewModel;
    CGUIRulerGraphics m_graphics;
};

class CGUIXCurveRuler : public CGUICurveRuler
{
public:
    explicit CGUIXCurveRuler(Controls::TIConstCaptureCurve& curve) : CGUICurveRuler(curve, false) {}
};

class CGUIYCurveRuler : public CGUICurveRuler
{
public:
    explicit CGUIYCurveRuler(Controls::TIConstCaptureCurve& curve) : CGUICurveRuler(curve, true) {}
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
