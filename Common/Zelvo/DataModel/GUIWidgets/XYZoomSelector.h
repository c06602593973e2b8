#pragma once

// The skin's zoom selector, laid over a graph: dragging with the left button draws a rubber band,
// and on release the x and y zoom parameters are multiplied by the ratio of the selector's size
// to the band's, and the offsets are set so that the band's centre becomes the centre of the
// view. Option-click resets zoom and offsets at once, the right button on its release (a
// parameter at its default already hears of no gesture). The
// current view is read from the viewer configurations of the x and y controls, which, as on the
// XY pad, also receive the pointer position whenever it moves over the selector. An axis of
// 1 pixel has no room to select on and is left alone. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/GUIWidgets/MouseCoordinates.h"
#include "Zelvo/Graphics/RectangleGraphics.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGUIXYZoomSelectorGraphics();
    ~CGUIXYZoomSelectorGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    // Repaints the old band and then the new one, unless nothing changed.
    void SetSelection(const Core::C2DRectangle& selection);
    Core::C2DRectangle GetSelection() const { return Core::C2DRectangle(m_position, m_rectangle.GetSize()); }
    Graphics::C2DRectangleGraphics& GetRectangle() { return m_rectangle; }

private:
    void ForwardRedraw(const Core::C2DRectangle& area) { GetRedrawEvent().Notify(area); }

    Graphics::C2DRectangleGraphics m_rectangle;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> m_redrawForwarder;
    Core::C2DPoint m_position;
};

// The four controls a selection writes, borrowed.
struct CZoomControls
{
    Controls::IParamControl& xZoom;
    Controls::IParamControl& yZoom;
    Controls::IParamControl& xOffset;
    Controls::IParamControl& yOffset;
};

class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl
{
public:
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* target, CGUIXYZoomSelectorGraphics& graphics,
                                   Controls::IParamControl& xControl, Controls::IParamControl& yControl,
                                   const CZoomControls& zoom);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;

private:
    void BeginCapture();
    void BeginCaptureOnChange();
    void EndCapture();
    void ResetToDefault();
    // Zooms one axis onto the pixels first to last (last excluded) of a length-pixel axis;
    // upwards: the axis grows from the bottom.
    void ZoomAxis(Controls::IParamControl& axis, Controls::IParamControl& zoom, Controls::IParamControl& offset,
                  int length, float first, float last, bool upwards);

    CGUIXYZoomSelectorGraphics& m_graphics;
    CZoomControls m_zoom;
    Core::C2DPoint m_start;
    bool m_selecting = false;
};

class CGUIXYZoomSelector : public GUI::CLightWidget
{
public:
    CGUIXYZoomSelector(Controls::TICaptureParam& xParam, Controls::TICaptureParam& yParam,
                       Controls::TICaptureParam& xZoomParam, Controls::TICaptureParam& xOffsetParam,
                       Controls::TICaptureParam& yZoomParam, Controls::TICaptureParam& yOffsetParam);
    ~CGUIXYZoomSelector() override;

    Controls::CParamControl& GetXControl() { return m_xControl; }
    Controls::CParamControl& GetYControl() { return m_yControl; }
    Controls::CParamControl& GetXZoomControl() { return m_xZoomControl; }
    Controls::CParamControl& GetYZoomControl() { return m_yZoomControl; }
    Controls::CParamControl& GetXOffsetControl() { return m_xOffsetControl; }
    Controls::CParamControl& GetYOffsetControl() { return m_yOffsetControl; }
    CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseControl; }

private:
    Controls::CParamControl m_xControl;
    Controls::CParamControl m_yControl;
    Controls::CParamControl m_xZoomControl;
    Controls::CParamControl m_yZoomControl;
    Controls::CParamControl m_xOffsetControl;
    Controls::CParamControl m_yOffsetControl;
    CGUIXYZoomSelectorGraphics m_graphics;
    CGUIXYZoomSelectorMouseControl m_mouseControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
