#pragma once

// The skin's XY pad: an invisible widget whose hovering pointer drives two parameters, the
// horizontal position x (0 at the left column, 1 at the right) and the vertical position y (0 at
// the bottom row, 1 at the top). It needs no button and opens no edit gesture: every move over
// the pad writes both positions as they are; drags change nothing. The mouse control is also the
// base of the zoom selector's. GUI thread only.

#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/GUI/InputTargets.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/EmptyGraphics.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CMouseCoordinatesMouseControl : public GUI::CMouseTarget
{
public:
    // size: the pad's area.
    CMouseCoordinatesMouseControl(GUI::IMouseTarget* target, Graphics::IConst2DSize& size,
                                  Controls::IParamControl& xControl, Controls::IParamControl& yControl);

    // A pad 1 pixel wide (high) writes no x (y); a pointer outside the area writes nothing.
    void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
    Graphics::IConst2DSize& GetSizeSource() const { return m_size; }
    Controls::IParamControl& GetXControl() const { return m_xControl; }
    Controls::IParamControl& GetYControl() const { return m_yControl; }

private:
    Graphics::IConst2DSize& m_size;
    Controls::IParamControl& m_xControl;
    Controls::IParamControl& m_yControl;
};

class CGUIParamMouseCoordinates : public GUI::CLightWidget
{
public:
    CGUIParamMouseCoordinates(Controls::TICaptureParam& xParam, Controls::TICaptureParam& yParam);
    ~CGUIParamMouseCoordinates() override;

    Controls::CParamControl& GetXControl() { return m_xControl; }
    Controls::CParamControl& GetYControl() { return m_yControl; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseControl; }

private:
    Controls::CParamControl m_xControl;
    Controls::CParamControl m_yControl;
    Graphics::C2DEmptyGraphics m_graphics;
    CMouseCoordinatesMouseControl m_mouseControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
