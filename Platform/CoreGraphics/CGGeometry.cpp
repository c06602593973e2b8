/*
 * Computes with points, rectangles and affine transforms as plain values, keeping nothing between
 * calls. The functions that compare rectangle edges first bring negative sizes into positive form,
 * so that origin plus size is the far edge. Translation, scaling and rotation each build a small
 * matrix and pass it to the concatenation, which alone decides the order of the two steps. A
 * rectangle is transformed by sending its corners through the point transform and boxing the
 * results.
 */
#include <CoreGraphics/CGGeometry.h>

#include <algorithm>
#include <cmath>

const CGAffineTransform CGAffineTransformIdentity = {1, 0, 0, 1, 0, 0};
const CGRect CGRectZero = {{0, 0}, {0, 0}};

CGPoint CGPointMake(CGFloat x, CGFloat y)
{
    return CGPoint{x, y};
}

CGSize CGSizeMake(CGFloat width, CGFloat height)
{
    return CGSize{width, height};
}

CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
    return CGRect{{x, y}, {width, height}};
}

// The origin must move before the sign is flipped, since the move uses the negative size: x 10
// with width -4 becomes x 6 with width 4.
CGRect CGRectStandardize(CGRect rect)
{
    if (rect.size.width < 0)
    {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0)
    {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

// One zero side is enough. A negative size does not count as empty, so the result is the same
// before and after standardizing.
bool CGRectIsEmpty(CGRect rect)
{
    return !(rect.size.width != 0 && rect.size.height != 0);
}

// Takes the inner edges of both. Spans 0 to 10 and 6 to 20 give x 6, width 4; spans 0 to 10 and 15
// to 20 would give width -5, which is raised to 0 at x 15.
CGRect CGRectIntersection(CGRect first, CGRect second)
{
    first = CGRectStandardize(first);
    second = CGRectStandardize(second);
    const CGFloat left = std::max(first.origin.x, second.origin.x);
    const CGFloat top = std::max(first.origin.y, second.origin.y);
    const CGFloat right = std::min(first.origin.x + first.size.width, second.origin.x + second.size.width);
    const CGFloat bottom = std::min(first.origin.y + first.size.height, second.origin.y + second.size.height);
    return CGRectMake(left, top, std::max<CGFloat>(right - left, 0), std::max<CGFloat>(bottom - top, 0));
}

CGRect CGRectUnion(CGRect first, CGRect second)
{
    first = CGRectStandardize(first);
    second = CGRectStandardize(second);
    // Without these tests an empty rectangle at the origin would stretch the union to reach (0,
    // 0).
    if (CGRectIsEmpty(first))
        return second;
    if (CGRectIsEmpty(second))
        return first;
    const CGFloat left = std::min(first.origin.x, second.origin.x);
    const CGFloat top = std::min(first.origin.y, second.origin.y);
    const CGFloat right = std::max(first.origin.x + first.size.width, second.origin.x + second.size.width);
    const CGFloat bottom = std::max(first.origin.y + first.size.height, second.origin.y + second.size.height);
    return CGRectMake(left, top, right - left, bottom - top);
}

CGRect CGRectOffset(CGRect rect, CGFloat dx, CGFloat dy)
{
    rect.origin.x += dx;
    rect.origin.y += dy;
    return rect;
}

CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty)
{
    return CGAffineTransform{a, b, c, d, tx, ty};
}

// Points are row vectors, so t1 works first and its translation passes through t2. Moving by 10
// and then scaling by 2 gives tx 20; scaling first and then moving gives tx 10.
CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2)
{
    return CGAffineTransform{t1.a * t2.a + t1.b * t2.c,
                             t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,
                             t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, CGFloat tx, CGFloat ty)
{
    return CGAffineTransformConcat(CGAffineTransformMake(1, 0, 0, 1, tx, ty), t);
}

CGAffineTransform CGAffineTransformScale(CGAffineTransform t, CGFloat sx, CGFloat sy)
{
    return CGAffineTransformConcat(CGAffineTransformMake(sx, 0, 0, sy, 0, 0), t);
}

// The angle is in radians. With positive y upwards a positive angle turns counterclockwise: a
// quarter turn takes (1, 0) to (0, 1).
CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, CGFloat angle)
{
    const CGFloat c = std::cos(angle);
    const CGFloat s = std::sin(angle);
    return CGAffineTransformConcat(CGAffineTransformMake(c, s, -s, c, 0, 0), t);
}

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t)
{
    return CGPointMake(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

CGRect CGRectApplyAffineTransform(CGRect rect, CGAffineTransform t)
{
    rect = CGRectStandardize(rect);
    const CGFloat xs[2] = {rect.origin.x, rect.origin.x + rect.size.width};
    const CGFloat ys[2] = {rect.origin.y, rect.origin.y + rect.size.height};
    CGFloat left = 0, right = 0, top = 0, bottom = 0;
    // Bit 0 of i picks the x edge and bit 1 the y edge. The first corner seeds all four bounds,
    // because the initial zeros would otherwise pull the box to the origin. A quarter turn of a 4
    // by 2 rectangle at (0, 0) gives x -2, y 0, width 2, height 4.
    for (int i = 0; i < 4; ++i)
    {
        const CGPoint p = CGPointApplyAffineTransform(CGPointMake(xs[i & 1], ys[i >> 1]), t);
        left = i == 0 ? p.x : std::min(left, p.x);
        right = i == 0 ? p.x : std::max(right, p.x);
        top = i == 0 ? p.y : std::min(top, p.y);
        bottom = i == 0 ? p.y : std::max(bottom, p.y);
    }
    return CGRectMake(left, top, right - left, bottom - top);
}
