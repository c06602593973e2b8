/*
 * Fills an area in one solid colour that it first sets as the surface's fill colour; a colour
 * change stores the new value and then redraws everything, while setting an equal colour does
 * nothing.
 */
#include "Zelvo/Graphics/ColorDrawer.h"

#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Region.h"

namespace Zelvo {
namespace Graphics {

CColorDrawer::CColorDrawer(const CColor& color, bool hit) : m_color(color), m_hit(hit)
{
}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    surface.SetFillColor(m_color);
    surface.FillRectangle(GetDrawArea(clip, GetSize()));
}

bool CColorDrawer::HitTest(const Core::C2DPoint&)
{
    return m_hit;
}

bool CColorDrawer::IsTransparent()
{
    return false;
}

void CColorDrawer::SetColor(const CColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    RedrawAll();
}

} // namespace Graphics
} // namespace Zelvo
