/*
 * Keeps a repaint area as a mutable HIShape and converts between its floating-point rectangles and
 * the whole-pixel rectangles used by drawables. Operations that change the region work on the
 * shape in place, while queries leave it untouched. A null shape is accepted throughout and
 * behaves as an empty region that changes do not affect.
 */
#include "Zelvo/Graphics/Region.h"

#include "Zelvo/Graphics/QuartzUtilities.h"

namespace Zelvo {
namespace Graphics {

namespace {

Core::C2DRectangle BoundsOf(HIShapeRef shape)
{
    HIRect bounds;
    HIShapeGetBounds(shape, &bounds);
    return ToPixelRectangle(bounds);
}

} // namespace

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rectangle) : m_shape(nullptr), m_owned(true)
{
    const HIRect rect = ToCGRect(rectangle);
    m_shape = HIShapeCreateMutableWithRect(&rect);
}

CSimple2DRegion::CSimple2DRegion(HIMutableShapeRef shape, bool owned) : m_shape(shape), m_owned(owned)
{
}

CSimple2DRegion::~CSimple2DRegion()
{
    // A shape passed in with owned false is left for its real owner to release.
    if (m_owned && m_shape != nullptr)
        CFRelease(m_shape);
}

Core::C2DRectangle CSimple2DRegion::GetBounds() const
{
    return m_shape != nullptr ? BoundsOf(m_shape) : Core::C2DRectangle(0, 0, 0, 0);
}

bool CSimple2DRegion::IsEmpty() const
{
    return m_shape == nullptr || HIShapeIsEmpty(m_shape);
}

ISimple2DRegion* CSimple2DRegion::Clone() const
{
    // The caller gets a region object even without a shape, here one over an empty rectangle.
    if (m_shape == nullptr)
        return new CSimple2DRegion(Core::C2DRectangle(0, 0, 0, 0));
    return new CSimple2DRegion(HIShapeCreateMutableCopy(m_shape), true);
}

void CSimple2DRegion::Intersect(const Core::C2DRectangle& rectangle)
{
    if (m_shape == nullptr)
        return;
    const HIRect rect = ToCGRect(rectangle);
    HIShapeRef other = HIShapeCreateWithRect(&rect);
    // m_shape is both operand and result, so the region itself shrinks.
    HIShapeIntersect(m_shape, other, m_shape);
    CFRelease(other);
}

void CSimple2DRegion::Offset(const Core::C2DPoint& delta)
{
    if (m_shape != nullptr)
        HIShapeOffset(m_shape, delta.x, delta.y);
}

Core::C2DRectangle CSimple2DRegion::GetIntersectionBounds(const Core::C2DRectangle& rectangle) const
{
    if (m_shape == nullptr)
        return Core::C2DRectangle(0, 0, 0, 0);
    const HIRect rect = ToCGRect(rectangle);
    HIShapeRef other = HIShapeCreateWithRect(&rect);
    // The result goes into a separate shape, which keeps this region unchanged. Its bounds are
    // read before it is released.
    HIMutableShapeRef common = HIShapeCreateMutable();
    HIShapeIntersect(m_shape, other, common);
    const Core::C2DRectangle bounds = BoundsOf(common);
    CFRelease(common);
    CFRelease(other);
    return bounds;
}

void CSimple2DRegion::Union(const Core::C2DRectangle& rectangle)
{
    if (m_shape == nullptr)
        return;
    const HIRect rect = ToCGRect(rectangle);
    HIShapeUnionWithRect(m_shape, &rect);
}

Core::C2DRectangle GetDrawArea(const ISimple2DRegion* clip, const Core::C2DPoint& size)
{
    // The size matters only without a clip; a clip's bounds are returned as they are, not cut to
    // the size.
    return clip != nullptr ? clip->GetBounds() : Core::C2DRectangle(0, 0, size.x, size.y);
}

} // namespace Graphics
} // namespace Zelvo
