#pragma once

// Drawing contexts: a graphics state stack (transformation, clip, stroke and fill colours,
// global alpha, anti-aliasing, line width), rectangle fills, line segments and images drawn with
// source-over. Drawing is done by cairo; see CGBitmapContext.h for the pixel layouts.

#include <CoreGraphics/CGImage.h>

typedef struct CGContext* CGContextRef;

CGContextRef CGContextRetain(CGContextRef context);
void CGContextRelease(CGContextRef context);

// Saves the transformation, clip, colours, alpha, anti-aliasing and line width; a restore without
// a matching save does nothing.
void CGContextSaveGState(CGContextRef context);
void CGContextRestoreGState(CGContextRef context);

void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy);
void CGContextRotateCTM(CGContextRef context, CGFloat angle);
void CGContextConcatCTM(CGContextRef context, CGAffineTransform transform);
// User space to the context's base space (origin at the bottom-left corner, y upwards).
CGAffineTransform CGContextGetCTM(CGContextRef context);

// Text space to user space for glyphs; its translation is the text position, so setting the
// matrix sets the position too. Neither is part of the graphics state.
void CGContextSetTextMatrix(CGContextRef context, CGAffineTransform matrix);
CGAffineTransform CGContextGetTextMatrix(CGContextRef context);
void CGContextSetTextPosition(CGContextRef context, CGFloat x, CGFloat y);
CGPoint CGContextGetTextPosition(CGContextRef context);

void CGContextSetRGBStrokeColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetAlpha(CGContextRef context, CGFloat alpha);
void CGContextSetShouldAntialias(CGContextRef context, bool shouldAntialias);
void CGContextSetLineWidth(CGContextRef context, CGFloat width);

// Strokes count / 2 segments, points 2i to 2i + 1, with butt caps.
void CGContextStrokeLineSegments(CGContextRef context, const CGPoint* points, std::size_t count);
void CGContextFillRect(CGContextRef context, CGRect rect);
// The image scaled into the rectangle, its first row at the rectangle's maximum y.
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);

// Intersects the clip with the rectangle.
void CGContextClipToRect(CGContextRef context, CGRect rect);
// The clip's bounding box in user space.
CGRect CGContextGetClipBoundingBox(CGContextRef context);
