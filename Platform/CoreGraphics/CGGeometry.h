#pragma once

// Points, sizes, rectangles and affine transforms of the CoreGraphics stand-in. The y axis of
// user space grows upwards, as on the platform; a bitmap context's first row in memory is its top.

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFDictionary.h>

#include <cstddef>

// GNUstep's Foundation defines the same type under the same guard.
#if !defined(CGFLOAT_DEFINED)
typedef double CGFloat;
#define CGFLOAT_DEFINED 1
#endif

struct CGPoint
{
    CGFloat x;
    CGFloat y;
};

struct CGSize
{
    CGFloat width;
    CGFloat height;
};

struct CGRect
{
    CGPoint origin;
    CGSize size;
};

// a b 0 / c d 0 / tx ty 1: x' = a x + c y + tx, y' = b x + d y + ty.
struct CGAffineTransform
{
    CGFloat a, b, c, d, tx, ty;
};

extern const CGAffineTransform CGAffineTransformIdentity;
extern const CGRect CGRectZero;

CGPoint CGPointMake(CGFloat x, CGFloat y);
CGSize CGSizeMake(CGFloat width, CGFloat height);
CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height);

// A negative width or height turned into a positive one over the same area.
CGRect CGRectStandardize(CGRect rect);
bool CGRectIsEmpty(CGRect rect);
// The common part; a zero rectangle at the larger corner when they do not overlap.
CGRect CGRectIntersection(CGRect first, CGRect second);
// The smallest rectangle holding both; an empty one does not count.
CGRect CGRectUnion(CGRect first, CGRect second);
CGRect CGRectOffset(CGRect rect, CGFloat dx, CGFloat dy);

CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty);
// first applied, then second.
CGAffineTransform CGAffineTransformConcat(CGAffineTransform first, CGAffineTransform second);
// The new transform applies the translation, scale or rotation first, then t.
CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, CGFloat tx, CGFloat ty);
CGAffineTransform CGAffineTransformScale(CGAffineTransform t, CGFloat sx, CGFloat sy);
CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, CGFloat angle);
CGPoint CGPointApplyAffineTransform(CGPoint point, CGAffineTransform t);
// The bounding box of the transformed rectangle.
CGRect CGRectApplyAffineTransform(CGRect rect, CGAffineTransform t);
