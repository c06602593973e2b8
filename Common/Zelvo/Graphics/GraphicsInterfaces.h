#pragma once

// The interfaces of a drawable: an object with a size that paints itself into a draw surface,
// says whether a point hits it and whether it leaves pixels of its area unpainted, and tells its
// owner when its size changed and which rectangle of it must be repainted. Widgets and layout
// cells share the I2DSize part (a virtual base), so one object has a single size.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/Geometry2D.h"

namespace Zelvo {
namespace Graphics {

class IDrawSurface;
class ISimple2DRegion;

class I2DDrawer
{
public:
    // Paints with the top-left corner at the surface's current origin. clip is the area to
    // repaint, or null for all of it. Draw sets every surface setting it relies on itself; the
    // caller does not rely on the settings afterwards.
    virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) = 0;
    // The point in the drawable's own coordinates.
    virtual bool HitTest(const Core::C2DPoint& point) = 0;
    virtual ~I2DDrawer() {}
};

class IConst2DSize
{
public:
    // x is the width, y the height.
    virtual Core::C2DPoint GetSize() const = 0;
    virtual Core::CEventProvider& GetSizeChangedEvent() = 0;
    virtual ~IConst2DSize() {}
};

class I2DSize : public virtual IConst2DSize
{
public:
    virtual void SetSize(const Core::C2DPoint& size) = 0;
};

class I2DGraphics : public I2DDrawer, public virtual I2DSize
{
public:
    // Fired with the rectangle to repaint, in the drawable's own coordinates.
    virtual Core::TArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() = 0;
    // True when painting leaves some pixel of the area uncovered: the owner paints what lies
    // beneath first.
    virtual bool IsTransparent() = 0;
};

} // namespace Graphics
} // namespace Zelvo
