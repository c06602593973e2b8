/*
 * Turns pointer moves over an area into two parameter positions. At each move the mouse control
 * reads the size from the graphics, writes the positions through the parameter controls and hands
 * the event on to its base class. The widget owns all of these parts and keeps its graphics
 * connected from construction to destruction.
 */
#include "Zelvo/DataModel/GUIWidgets/MouseCoordinates.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* target, Graphics::IConst2DSize& size,
                                                             Controls::IParamControl& xControl,
                                                             Controls::IParamControl& yControl)
    : CMouseTarget(target), m_size(size), m_xControl(xControl), m_yControl(yControl)
{
}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    const Core::C2DPoint size = m_size.GetSize();
    const Core::C2DPoint at = event.GetPosition();
    if (at.x >= 0 && at.x < size.x && at.y >= 0 && at.y < size.y)
    {
        // The last column gives exactly 1: at width 101, x = 50 gives 0.5 and x = 100 gives 1.
        if (size.x > 1)
            m_xControl.SetPosition(static_cast<float>(at.x) / static_cast<float>(size.x - 1));
        // Rows count downwards, so y is mirrored: at height 101, row 0 gives 1.
        if (size.y > 1)
            m_yControl.SetPosition(static_cast<float>(size.y - 1 - at.y) / static_cast<float>(size.y - 1));
    }
    CMouseTarget::OnMouseMove(event);
}

// The light widget's own targets call these handlers and then its native-event listeners, so the
// control wraps no further target.
CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(Controls::TICaptureParam& xParam,
                                                     Controls::TICaptureParam& yParam)
    : m_xControl(xParam), m_yControl(yParam), m_graphics(true, true),
      m_mouseControl(nullptr, m_graphics, m_xControl, m_yControl)
{
    ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
