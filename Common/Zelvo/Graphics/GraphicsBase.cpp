/*
 * Keeps a drawable's size and its two events, and builds the full-area repaint request from the
 * virtual GetSize.
 */
#include "Zelvo/Graphics/GraphicsBase.h"

namespace Zelvo {
namespace Graphics {

Core::TArgEventProvider<const Core::C2DRectangle&>& C2DGraphicsBase::GetRedrawEvent()
{
    return m_redraw;
}

void C2DGraphicsBase::SetSize(const Core::C2DPoint& size)
{
    if (size == m_size)
        return;
    // Stored before the event fires, so a listener calling GetSize sees the new size; (-3, 5) is
    // kept as (0, 5).
    m_size = Core::C2DPoint(size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y);
    m_sizeChanged.Notify();
}

Core::C2DPoint C2DGraphicsBase::GetSize() const
{
    return m_size;
}

Core::CEventProvider& C2DGraphicsBase::GetSizeChangedEvent()
{
    return m_sizeChanged;
}

void C2DGraphicsBase::RedrawAll()
{
    const Core::C2DPoint size = GetSize();
    m_redraw.Notify(Core::C2DRectangle(0, 0, size.x, size.y));
}

} // namespace Graphics
} // namespace Zelvo
