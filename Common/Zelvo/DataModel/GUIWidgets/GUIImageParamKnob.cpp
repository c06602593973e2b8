#include "Zelvo/DataModel/GUIWidgets/GUIImageParamKnob.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

// The light widget's own targets call these handlers and then its native-event listeners, so the
// controls wrap no further target.
CGUIImageParamKnob::CGUIImageParamKnob(Controls::TICaptureParam& param)
    : m_control(param), m_state(*this), m_graphics(m_control, m_state),
      m_mouseControl(nullptr, *this, m_state, m_control), m_keyboardControl(nullptr, *this, m_control)
{
    ConnectGraphics();
    SetAutoFocus(true);
    m_graphics.SetImagesCount(2);
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
    DisconnectGraphics();
}

void CGUIImageParamKnob::SetPixelRange(int pixels)
{
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
