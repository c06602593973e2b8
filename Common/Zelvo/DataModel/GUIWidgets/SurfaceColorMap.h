#pragma once

// The surface colour map: a function of two variables drawn flat, seen from above, x to the
// right and y upwards, each point coloured by the function's value through a colour gradient. The
// function comes from a surface object through a surface viewer, which owns one viewer
// configuration per axis (x, y and z).
//
// Samples per axis: one per step of a stepped axis, else the sample rate per pixel (a rate that
// is not positive and finite gives none), capped at 4 per pixel and 2,048 per axis; the values
// are clamped to the z axis. A map of fewer than two samples either way draws nothing. Each
// drawing samples the whole function again into a bitmap, one pixel per sample, reused and only
// grown, that the surface stretches over the area. The anti-alias flag is only stored. GUI thread
// only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/DataModel/GUIWidgets/ColorGradient.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/GraphicsBase.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase
{
public:
    // Samples in each direction of a map, at most: per pixel and in all.
    static constexpr int kMaxSamplesPerPixel = 4;
    static constexpr int kMaxSamples = 2048;

    // Black to white, sample rate 1. The surface viewer outlives the drawer.
    explicit CGUISurfaceColorMapDrawer(Controls::CSurfaceViewer& viewer);
    ~CGUISurfaceColorMapDrawer() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }

    // Stored when changed; the next drawing uses them.
    void SetLowColor(const Graphics::CColor& color);
    void SetHighColor(const Graphics::CColor& color);
    void SetAntiAlias(bool antiAlias) { m_antiAlias = antiAlias; }
    bool GetAntiAlias() const { return m_antiAlias; }
    void SetSampleRate(float samplesPerPixel) { m_sampleRate = samplesPerPixel; }

    // (zoom of the x configuration - 1) x width; the y configuration and the height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Fired when the extra pixels may have changed (zoom or size).
    Core::CEventProvider& GetExtraPixelsChangedEvent() { return m_extraPixelsChanged; }

private:
    void OnExtraPixelsMayChange() { m_extraPixelsChanged.Notify(); }
    void OnSurfaceChanged() { RedrawAll(); }

    Controls::CSurfaceViewer& m_viewer;
    Graphics::CColor m_lowColor;
    Graphics::CColor m_highColor;
    Core::CEventProvider m_extraPixelsChanged;
    float m_sampleRate;
    bool m_antiAlias;
    Graphics::CDIBBitmap m_bitmap;
    Core::TCommand<CGUISurfaceColorMapDrawer> m_extraPixelsCommand;
    Core::TCommand<CGUISurfaceColorMapDrawer> m_refreshCommand;
    CColorGradient m_gradient;
};

class CGUISurfaceColorMap : public GUI::CLightWidget
{
public:
    // The surface outlives the widget or is replaced through GetSurfaceViewer().Connect first.
    explicit CGUISurfaceColorMap(Controls::TIConstCaptureSurface& surface);
    ~CGUISurfaceColorMap() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }
    using GUI::CLightWidget::GetGraphics;
    CGUISurfaceColorMapDrawer& GetDrawer() { return m_drawer; }
    Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }

private:
    Controls::CSurfaceViewer m_viewer;
    CGUISurfaceColorMapDrawer m_drawer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
