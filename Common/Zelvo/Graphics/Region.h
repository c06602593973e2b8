#pragma once

// The area of a drawable that needs repainting, built by the native widget from the rectangles
// the system asks it to redraw and handed to I2DDrawer::Draw as the clip. Drawables mostly use
// its bounds to limit their work.

#include "Zelvo/Core/Geometry2D.h"

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

class ISimple2DRegion
{
public:
    // x and y truncated, width and height rounded; (0, 0, 0, 0) for an empty region.
    virtual Core::C2DRectangle GetBounds() const = 0;
    virtual bool IsEmpty() const = 0;
    // A new region owned by the caller.
    virtual ISimple2DRegion* Clone() const = 0;
    virtual void Intersect(const Core::C2DRectangle& rectangle) = 0;
    virtual void Offset(const Core::C2DPoint& delta) = 0;
    // The bounds of the common part with the rectangle; the region does not change.
    virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const = 0;
    virtual ~ISimple2DRegion() {}
};

class CSimple2DRegion : public ISimple2DRegion
{
public:
    explicit CSimple2DRegion(const Core::C2DRectangle& rectangle);
    ~CSimple2DRegion() override;

    Core::C2DRectangle GetBounds() const override;
    bool IsEmpty() const override;
    ISimple2DRegion* Clone() const override;
    void Intersect(const Core::C2DRectangle& rectangle) override;
    void Offset(const Core::C2DPoint& delta) override;
    Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const override;
    virtual void Union(const Core::C2DRectangle& rectangle);

private:
    // Takes over the shape.
    CSimple2DRegion(HIMutableShapeRef shape, bool owned);
    CSimple2DRegion(const CSimple2DRegion&) = delete;
    CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;

    HIMutableShapeRef m_shape; // may be null
    bool m_owned;
};

// What a drawable of the size repaints for a clip: the clip's bounds, or its whole area (0, 0,
// width, height) without clip.
Core::C2DRectangle GetDrawArea(const ISimple2DRegion* clip, const Core::C2DPoint& size);

} // namespace Graphics
} // namespace Zelvo
