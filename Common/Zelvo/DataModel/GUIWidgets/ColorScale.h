#pragma once

// The colour scale: the legend of a colour-coded display, a bar that shows along its length the
// colour each value of a parameter description gets, usually beside a surface colour map with
// the same colours. It follows the description (range, steps) and its viewer configuration
// (response curve, reverse, zoom, offset) but never the parameter's value.
//
// One gradient lookup per sample, not per pixel: the samples fill a one-pixel strip of a bitmap
// that the surface stretches over the area. A horizontal scale has the low values on the left,
// a vertical one at the bottom. Samples: one per pixel of the length, or one per step of a
// stepped description, capped at 16 per pixel and 65,536; a scale of fewer than two samples draws
// nothing. The strip's bitmap is reused and only grows. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/GUIWidgets/ColorGradient.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/GraphicsBase.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CColorScaleGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Horizontal, black to white. The configuration outlives the graphics.
    explicit CColorScaleGraphics(Controls::CParamViewerConfig& config);
    ~CColorScaleGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }

    // Always repaint.
    void SetLowColor(const Graphics::CColor& color);
    void SetHighColor(const Graphics::CColor& color);
    // 0 horizontal, any other value vertical; repaints when changed.
    void SetOrientation(int orientation);

private:
    void OnConfigChanged() { RedrawAll(); }

    Core::TCommand<CColorScaleGraphics> m_refreshCommand;
    int m_orientation;
    Controls::CParamViewerConfig& m_config;
    CColorGradient m_gradient;
    Graphics::CDIBBitmap m_bitmap;
};

class CGUIColorScaleViewer : public GUI::CLightWidget
{
public:
    // The description outlives the widget or is replaced through the configuration first.
    explicit CGUIColorScaleViewer(Objects::IConstParamInfo& info);
    ~CGUIColorScaleViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    CColorScaleGraphics& GetColorScaleGraphics() { return m_graphics; }
    Controls::CParamViewerConfig& GetConfig() { return m_config; }

private:
    Controls::CParamViewerConfig m_config;
    CColorScaleGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
