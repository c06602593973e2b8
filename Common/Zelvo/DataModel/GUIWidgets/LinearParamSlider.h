#pragma once

// The skin's image slider: the image knob's control, keys and gestures (ParamKnob.h) on a bar
// with a thumb (LinearMeterGraphics.h, one image per light widget state, no pushed image). A
// press on the thumb grabs it where it is; a press beside it first moves the thumb under the
// pointer, then drags. The drag covers the whole range over the bar's length between its
// margins, so the thumb stays under the pointer: every resize of the bar sets the pixel range
// again, over one the skin gave. GUI thread only.

#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/GUIWidgets/LinearMeterGraphics.h"
#include "Zelvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CParamSliderMouseTarget : public CParamKnobMouseControl
{
public:
    CParamSliderMouseTarget(GUI::IMouseTarget* target, GUI::ILightWidget& widget, CPushableWidgetState& state,
                            Controls::IParamControl& control, CSkinParamLinearSliderGraphics& graphics);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
    CSkinParamLinearSliderGraphics& m_graphics;
};

class CSkinLinearParamSlider : public GUI::CLightWidget
{
public:
    explicit CSkinLinearParamSlider(Controls::TICaptureParam& param);
    ~CSkinLinearParamSlider() override;

    void SetHorizontal(bool horizontal);
    void SetPixelRange(int pixels);
    // The bar's length between its margins.
    virtual void UpdatePixelRange();

    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetState() { return m_state; }
    CSkinParamLinearSliderGraphics& GetSliderGraphics() { return m_graphics; }
    float GetPixelRange() const { return m_mouseControl.GetPixelRange(); }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboardControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CSkinParamLinearSliderGraphics m_graphics;
    CParamSliderMouseTarget m_mouseControl;
    CParamKnobKeyboardControl m_keyboardControl;
    Core::TCommand<CSkinLinearParamSlider> m_pixelRangeCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
