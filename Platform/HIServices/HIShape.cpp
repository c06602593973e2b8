/*
 * Keeps an area as a plain list of rectangles and answers queries by walking it. Rectangles from
 * callers enter through Add, which leaves out unusable ones and standardizes the rest, so later
 * code can compare edges without handling negative sizes. Union merely joins two lists: overlaps
 * and duplicates stay, and uniting a shape with itself into itself doubles its list.
 */
#include <HIServices/HIShape.h>

#include "CoreFoundation/Private/CFObject.h"
#include "CoreGraphics/Private/CGChecks.h"

#include <vector>

struct HIShape : public ZelvoPlatform::CCFObject
{
    std::vector<CGRect> rects; // none empty, all standardized
};

namespace {

bool IsUsable(const CGRect& r)
{
    return ZelvoPlatform::IsFiniteRect(r) && !CGRectIsEmpty(r);
}

// Skips a null, empty or non-finite rectangle silently, so HIShapeUnionWithRect still returns
// noErr for an empty one and leaves the shape as it was.
void Add(HIShape& shape, const HIRect* rect)
{
    if (rect != nullptr && IsUsable(*rect))
        shape.rects.push_back(CGRectStandardize(*rect));
}

} // namespace

HIShapeRef HIShapeCreateWithRect(const HIRect* rect)
{
    return HIShapeCreateMutableWithRect(rect);
}

HIMutableShapeRef HIShapeCreateMutable()
{
    return new HIShape;
}

HIMutableShapeRef HIShapeCreateMutableWithRect(const HIRect* rect)
{
    HIShape* shape = new HIShape;
    Add(*shape, rect);
    return shape;
}

// A null source gives a new empty shape, not null.
HIMutableShapeRef HIShapeCreateMutableCopy(HIShapeRef shape)
{
    HIShape* copy = new HIShape;
    if (shape != nullptr)
        copy->rects = shape->rects;
    return copy;
}

Boolean HIShapeIsEmpty(HIShapeRef shape)
{
    return shape == nullptr || shape->rects.empty();
}

HIRect* HIShapeGetBounds(HIShapeRef shape, HIRect* bounds)
{
    if (bounds == nullptr)
        return nullptr;
    *bounds = CGRectZero;
    if (shape != nullptr)
        for (const CGRect& r : shape->rects)
            *bounds = CGRectUnion(*bounds, r);
    return bounds;
}

Boolean HIShapeContainsPoint(HIShapeRef shape, const CGPoint* point)
{
    if (shape == nullptr || point == nullptr)
        return false;
    // Left and top edges count, right and bottom do not: a rectangle from 0 to 10 holds x = 0 but
    // not x = 10, so a point on the border between two neighbours belongs to one of them.
    for (const CGRect& r : shape->rects)
        if (point->x >= r.origin.x && point->x < r.origin.x + r.size.width && point->y >= r.origin.y &&
            point->y < r.origin.y + r.size.height)
            return true;
    return false;
}

OSStatus HIShapeIntersect(HIShapeRef first, HIShapeRef second, HIMutableShapeRef result)
{
    if (first == nullptr || second == nullptr || result == nullptr)
        return paramErr;
    // Collected apart and swapped in at the end, because result may be an operand whose list the
    // loops are still walking.
    std::vector<CGRect> common;
    for (const CGRect& a : first->rects)
        for (const CGRect& b : second->rects)
        {
            const CGRect r = CGRectIntersection(a, b);
            if (!CGRectIsEmpty(r))
                common.push_back(r);
        }
    result->rects.swap(common);
    return noErr;
}

OSStatus HIShapeUnion(HIShapeRef first, HIShapeRef second, HIMutableShapeRef result)
{
    if (first == nullptr || second == nullptr || result == nullptr)
        return paramErr;
    // Copying first keeps both operands intact until the swap, even when result is one of them.
    std::vector<CGRect> all(first->rects);
    all.insert(all.end(), second->rects.begin(), second->rects.end());
    result->rects.swap(all);
    return noErr;
}

OSStatus HIShapeUnionWithRect(HIMutableShapeRef shape, const HIRect* rect)
{
    if (shape == nullptr || rect == nullptr)
        return paramErr;
    Add(*shape, rect);
    return noErr;
}

OSStatus HIShapeOffset(HIMutableShapeRef shape, CGFloat dx, CGFloat dy)
{
    if (shape == nullptr)
        return paramErr;
    for (CGRect& r : shape->rects)
        r = CGRectOffset(r, dx, dy);
    return noErr;
}
