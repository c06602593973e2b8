#pragma once

// Immutable images over a data provider's bytes. The pixel layouts the stand-in can draw:
//   8-bit grey without alpha;
//   16-bit RGB, 5 bits per component, alpha skipped first, 16-bit little-endian words;
//   24-bit RGB, bytes R, G, B;
//   32-bit RGB, 8 bits per component, with any alpha placement and 32-bit byte order.
// Images of other layouts can be made and queried but draw nothing.

#include <CoreGraphics/CGColorSpace.h>
#include <CoreGraphics/CGDataProvider.h>

typedef struct CGImage* CGImageRef;

typedef std::uint32_t CGImageAlphaInfo;
enum
{
    kCGImageAlphaNone = 0,
    kCGImageAlphaPremultipliedLast = 1,
    kCGImageAlphaPremultipliedFirst = 2,
    kCGImageAlphaLast = 3,
    kCGImageAlphaFirst = 4,
    kCGImageAlphaNoneSkipLast = 5,
    kCGImageAlphaNoneSkipFirst = 6,
    kCGImageAlphaOnly = 7
};

typedef std::uint32_t CGBitmapInfo;
enum
{
    kCGBitmapAlphaInfoMask = 0x1F,
    kCGBitmapByteOrderMask = 0x7000,
    kCGBitmapByteOrderDefault = 0 << 12,
    kCGBitmapByteOrder16Little = 1 << 12,
    kCGBitmapByteOrder32Little = 2 << 12,
    kCGBitmapByteOrder16Big = 3 << 12,
    kCGBitmapByteOrder32Big = 4 << 12
};

typedef std::int32_t CGColorRenderingIntent;
enum
{
    kCGRenderingIntentDefault = 0
};

// Null when the provider, the colour space or the sizes are missing or do not fit together.
CGImageRef CGImageCreate(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                         std::size_t bitsPerPixel, std::size_t bytesPerRow, CGColorSpaceRef space,
                         CGBitmapInfo bitmapInfo, CGDataProviderRef provider, const CGFloat* decode,
                         bool shouldInterpolate, CGColorRenderingIntent intent);
// A sub-image sharing the pixels: the rectangle (in pixels, y from the top row) made integral and
// cut to the image; null when nothing is left.
CGImageRef CGImageCreateWithImageInRect(CGImageRef image, CGRect rect);
CGImageRef CGImageRetain(CGImageRef image);
void CGImageRelease(CGImageRef image);

std::size_t CGImageGetWidth(CGImageRef image);
std::size_t CGImageGetHeight(CGImageRef image);
std::size_t CGImageGetBitsPerComponent(CGImageRef image);
std::size_t CGImageGetBitsPerPixel(CGImageRef image);
std::size_t CGImageGetBytesPerRow(CGImageRef image);
CGBitmapInfo CGImageGetBitmapInfo(CGImageRef image);
CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image);
// Not retained.
CGColorSpaceRef CGImageGetColorSpace(CGImageRef image);
