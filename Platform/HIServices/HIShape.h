#pragma once

// Shapes as sets of rectangles, enough for the areas to repaint: union, intersection, offset,
// bounds and emptiness. Rectangles of a shape may overlap; only their union matters.

#include <CoreGraphics/CGGeometry.h>

typedef const struct HIShape* HIShapeRef;
typedef struct HIShape* HIMutableShapeRef;
typedef CGRect HIRect;

HIShapeRef HIShapeCreateWithRect(const HIRect* rect);
HIMutableShapeRef HIShapeCreateMutable();
HIMutableShapeRef HIShapeCreateMutableWithRect(const HIRect* rect);
HIMutableShapeRef HIShapeCreateMutableCopy(HIShapeRef shape);

Boolean HIShapeIsEmpty(HIShapeRef shape);
// The bounding box (the zero rectangle for an empty shape), stored in bounds and returned.
HIRect* HIShapeGetBounds(HIShapeRef shape, HIRect* bounds);
Boolean HIShapeContainsPoint(HIShapeRef shape, const CGPoint* point);

// result may be one of the operands.
OSStatus HIShapeIntersect(HIShapeRef first, HIShapeRef second, HIMutableShapeRef result);
OSStatus HIShapeUnion(HIShapeRef first, HIShapeRef second, HIMutableShapeRef result);
OSStatus HIShapeUnionWithRect(HIMutableShapeRef shape, const HIRect* rect);
OSStatus HIShapeOffset(HIMutableShapeRef shape, CGFloat dx, CGFloat dy);
