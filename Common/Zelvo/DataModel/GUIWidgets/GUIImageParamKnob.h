#pragma once

// The skin's image knob: a film strip whose frame follows a parameter's position, turned by
// dragging (up, or right when horizontal), the wheel and the keys, with Shift for fine steps,
// Option-click or the right button to reset to the default, a double click or "E" for the
// fine-edit dialog (ParamKnob.h). It starts on the parameter it is given (the skin model's
// placeholder) and the skin connects its control to the real one later. It takes the keyboard
// focus when the mouse comes over it. GUI thread only.

#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUIImageParamKnob : public GUI::CLightWidget
{
public:
    explicit CGUIImageParamKnob(Controls::TICaptureParam& param);
    ~CGUIImageParamKnob() override;

    void SetHorizontal(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }
    // Pixels of drag (and of one key step on a continuous parameter) for the whole travel.
    void SetPixelRange(int pixels);

    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetState() { return m_state; }
    CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboardControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CParamKnobGraphics m_graphics;
    CParamKnobMouseControl m_mouseControl;
    CParamKnobKeyboardControl m_keyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
