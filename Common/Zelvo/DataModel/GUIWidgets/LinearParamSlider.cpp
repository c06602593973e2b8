/*
 * Turns presses on the slider into parameter positions and keeps the drag range equal to the bar's
 * usable length. A press passes through CParamSliderMouseTarget, which may first move the
 * parameter and then hands on to the knob's mouse control for the drag. A resize of the bar
 * reaches UpdatePixelRange through a command, which sets mouse and keyboard control together.
 */
#include "Zelvo/DataModel/GUIWidgets/LinearParamSlider.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* target, GUI::ILightWidget& widget,
                                                 CPushableWidgetState& state, Controls::IParamControl& control,
                                                 CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(target, widget, state, control), m_graphics(graphics)
{
}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    const Core::C2DPoint point = event.GetPosition();
    const Core::C2DPoint thumb = m_graphics.GetThumbOffset();
    // With the option modifier down the jump is skipped, and the press goes straight to the knob's
    // handler.
    if (!m_graphics.GetThumbDrawer().HitTest(Core::C2DPoint(point.x - thumb.x, point.y - thumb.y)) &&
        !event.IsModifierDown(GUI::eModifierOption))
    {
        // Beside the thumb: it jumps under the pointer, and the drag starts from there.
        CMultiBitmapLinearDrawer& bar = m_graphics.GetBarDrawer();
        const Core::C2DPoint origin = m_graphics.GetBarOffset();
        const Core::C2DPoint size = bar.GetSize();
        const int s = bar.GetStartMargin(), e = bar.GetEndMargin();
        const int travel = (bar.IsHorizontal() ? size.x : size.y) - s - e;
        // Stays 0 when the margins use up the whole bar, which also avoids a division by zero.
        // With a bar offset of 6, a start margin of 4 and a travel of 92, a press at x = 56 gives
        // 46 / 92 = 0.5.
        float position = 0.0f;
        if (travel > 0)
            position = bar.IsHorizontal()
                           ? static_cast<float>(point.x - s - origin.x) / static_cast<float>(travel)
                           : 1.0f - static_cast<float>(point.y - e - origin.y) / static_cast<float>(travel);
        // Opened before the position is set, so that the jump belongs to an edit gesture.
        GetControl().BeginCapture();
        GetControl().SetPosition(position);
    }
    CParamKnobMouseControl::OnLeftButtonDown(event);
}

// The light widget's own targets call these handlers and then its native-event listeners, so the
// controls wrap no further target.
CSkinLinearParamSlider::CSkinLinearParamSlider(Controls::TICaptureParam& param)
    : m_control(param), m_state(*this), m_graphics(m_control, GetStateValue()),
      m_mouseControl(nullptr, *this, m_state, m_control, m_graphics), m_keyboardControl(nullptr, *this, m_control),
      m_pixelRangeCommand(this, &CSkinLinearParamSlider::UpdatePixelRange)
{
    m_graphics.UpdateImage();
    m_graphics.UpdatePosition();
    SetAutoFocus(true);
    ConnectGraphics();
    // UpdatePixelRange is virtual, so a subclass's override is what a resize calls.
    m_graphics.GetBarDrawer().GetSizeChangedEvent().AddListener(&m_pixelRangeCommand);
}

CSkinLinearParamSlider::~CSkinLinearParamSlider()
{
    DisconnectGraphics();
    m_graphics.GetBarDrawer().GetSizeChangedEvent().RemoveListener(&m_pixelRangeCommand);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal)
{
    m_graphics.GetBarDrawer().SetHorizontal(horizontal);
    m_mouseControl.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels)
{
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}

void CSkinLinearParamSlider::UpdatePixelRange()
{
    const CMultiBitmapLinearDrawer& bar = m_graphics.GetBarDrawer();
    const Core::C2DPoint size = bar.GetSize();
    // A bar of 100 with margins of 4 gives 92, the same travel that OnLeftButtonDown divides by.
    SetPixelRange((bar.IsHorizontal() ? size.x : size.y) - bar.GetStartMargin() - bar.GetEndMargin());
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
