#pragma once

// Contexts that draw into caller-given pixel memory. Layouts accepted (others give null):
//   device grey, 8 bits per component, kCGImageAlphaNone                          (8 bits per pixel);
//   device RGB, 5 bits per component, kCGImageAlphaNoneSkipFirst | 16Little       (16 bits per pixel);
//   device RGB, 8 bits per component, kCGImageAlphaPremultipliedFirst | 32Little  (32 bits per pixel).
// The memory stays the caller's: the context never frees it (a context made with null data
// allocates its own and frees that). The first row in memory is the top of the context. Pixels
// written straight into the memory between drawing calls are seen by the next call.

#include <CoreGraphics/CGContext.h>

CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo);
// Null, or 0, for a context without pixel memory.
void* CGBitmapContextGetData(CGContextRef context);
std::size_t CGBitmapContextGetWidth(CGContextRef context);
std::size_t CGBitmapContextGetHeight(CGContextRef context);
std::size_t CGBitmapContextGetBitsPerComponent(CGContextRef context);
std::size_t CGBitmapContextGetBitsPerPixel(CGContextRef context);
std::size_t CGBitmapContextGetBytesPerRow(CGContextRef context);
CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef context);
// Not retained.
CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef context);
// An image over a copy of the pixels.
CGImageRef CGBitmapContextCreateImage(CGContextRef context);
