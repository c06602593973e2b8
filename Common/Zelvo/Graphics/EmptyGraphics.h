#pragma once

// The drawing of a widget that shows nothing of its own (invisible buttons, pads over a painted
// background): it draws nothing and, with hit testing on, is hit over its whole rectangle.

#include "Zelvo/Graphics/GraphicsBase.h"

namespace Zelvo {
namespace Graphics {

class C2DEmptyGraphics : public C2DGraphicsBase
{
public:
    C2DEmptyGraphics(bool transparent, bool hitTest) : m_transparent(transparent), m_hitTest(hitTest) {}

    void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
    // Inside 0 <= x < width and 0 <= y < height.
    bool HitTest(const Core::C2DPoint& point) override
    {
        const Core::C2DPoint size = GetSize();
        return m_hitTest && point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
    }
    bool IsTransparent() override { return m_transparent; }

private:
    const bool m_transparent;
    const bool m_hitTest;
};

} // namespace Graphics
} // namespace Zelvo
