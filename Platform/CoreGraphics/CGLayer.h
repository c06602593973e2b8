#pragma once

// Off-screen layers: 32-bit premultiplied pixels drawn through their own context, which has no
// pixel memory of its own to hand out (CGBitmapContextGetData answers null).

#include <CoreGraphics/CGContext.h>

typedef struct CGLayer* CGLayerRef;

// Null for a null context or an empty or oversized size.
CGLayerRef CGLayerCreateWithContext(CGContextRef context, CGSize size, CFDictionaryRef auxiliaryInfo);
CGLayerRef CGLayerRetain(CGLayerRef layer);
void CGLayerRelease(CGLayerRef layer);
CGSize CGLayerGetSize(CGLayerRef layer);
// Not retained; lives as long as the layer.
CGContextRef CGLayerGetContext(CGLayerRef layer);

// The layer with its bottom-left corner at the point, or scaled into the rectangle.
void CGContextDrawLayerAtPoint(CGContextRef context, CGPoint point, CGLayerRef layer);
void CGContextDrawLayerInRect(CGContextRef context, CGRect rect, CGLayerRef layer);
