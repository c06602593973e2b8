/*
 * Strokes the drawable's full rectangle from its own origin, whatever the clip, setting the
 * surface's colour and pen style before each stroke.
 */
#include "Zelvo/Graphics/RectangleGraphics.h"

#include "Zelvo/Graphics/IDrawSurface.h"

namespace Zelvo {
namespace Graphics {

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    const Core::C2DPoint size = GetSize();
    if (size.x == 0 || size.y == 0)
        return;
    surface.SetTransparentBackground(true);
    surface.SetColor(m_color);
    surface.SetPenStyle(m_penStyle);
    surface.DrawRectangle(Core::C2DRectangle(0, 0, size.x, size.y));
}

void C2DRectangleGraphics::SetColor(const CColor& color)
{
    // Setting the same colour again returns here and causes no repaint.
    if (color == m_color)
        return;
    m_color = color;
    RedrawAll();
}

} // namespace Graphics
} // namespace Zelvo
