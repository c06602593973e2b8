#pragma once

// The simplest drawable: its area in one solid colour. Hit testing answers a fixed flag, so a
// plain background can let clicks through or catch them.

#include "Zelvo/Graphics/DrawTypes.h"
#include "Zelvo/Graphics/GraphicsBase.h"

namespace Zelvo {
namespace Graphics {

class CColorDrawer : public C2DGraphicsBase
{
public:
    CColorDrawer(const CColor& color, bool hit);

    // Fills the clip's bounds (not cut to the drawer's size), or the whole drawer without a clip;
    // the surface's fill colour stays the drawer's colour.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    // The hit flag, for every point.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    void SetColor(const CColor& color);
    const CColor& GetColor() const { return m_color; }

private:
    CColor m_color;
    bool m_hit;
};

} // namespace Graphics
} // namespace Zelvo
