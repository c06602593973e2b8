#pragma once

// The outline of a rectangle as big as the drawable, one pixel wide with a solid pen, in one
// colour (white at first): a rubber band over another drawing. It is never hit and is
// transparent; of size 0 in either direction it draws nothing.

#include "Zelvo/Graphics/DrawTypes.h"
#include "Zelvo/Graphics/GraphicsBase.h"

namespace Zelvo {
namespace Graphics {

class C2DRectangleGraphics : public C2DGraphicsBase
{
public:
    C2DRectangleGraphics() = default;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) override { return false; }
    bool IsTransparent() override { return true; }

    // Repaints when the colour changes.
    void SetColor(const CColor& color);
    const CColor& GetColor() const { return m_color; }

private:
    CColor m_color{255, 255, 255};
    const int m_penStyle = 0; // solid
};

} // namespace Graphics
} // namespace Zelvo
