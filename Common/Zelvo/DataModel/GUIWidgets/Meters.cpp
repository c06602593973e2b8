/*
 * Ties a parameter viewer to the graphics that show it, as a bar or as a film strip.
 */
#include "Zelvo/DataModel/GUIWidgets/Meters.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(Controls::TIConstCaptureParam& param)
    : m_viewer(param), m_graphics(m_viewer, GetStateValue())
{
    // Called here because choosing the image needs the finished graphics object.
    m_graphics.UpdateImage();
    m_graphics.UpdatePosition();
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter()
{
    // Runs while the graphics member still exists; members are destroyed after this body.
    DisconnectGraphics();
}

CGUIImageParamMeter::CGUIImageParamMeter(Controls::TIConstCaptureParam& param)
    : m_viewer(param), m_state(*this), m_graphics(m_viewer, m_state)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
