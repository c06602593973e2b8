#pragma once

// The small Quartz helpers that every bitmap, image and surface stands on. Pixel memory of the
// bitmap contexts made here is allocated with new[] and zeroed, and is not owned by the context:
// whoever drops the last use of it frees it (the bitmaps, or an image made with ownership).
//
// Pixel formats by bits per pixel (bpp), for a width w:
//   1, 8    device grey, no alpha                         rows of w rounded up to 4 bytes
//   16      device RGB, 5 bits, skip first, 16-bit little rows of 2 (w + (w & 1)) bytes
//   24, 32  device RGB, premultiplied first, 32-bit little rows of 4 w bytes (B, G, R, A)
// Every query accepts null and then answers null, 0 or (0, 0).

#include "Zelvo/Core/Geometry2D.h"

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

class CSharedPlatformObject;

void ReleaseCF(CFTypeRef object);

// A colour byte (0 to 255) as a Quartz colour component (0 to 1).
inline CGFloat ToColorComponent(unsigned char c)
{
    return c * (1.0f / 255.0f);
}

inline CGRect ToCGRect(const Core::C2DRectangle& r)
{
    return CGRectMake(r.x, r.y, r.width, r.height);
}

// A Quartz rectangle in whole pixels: x and y truncated, width and height rounded.
Core::C2DRectangle ToPixelRectangle(const CGRect& r);

// The context when it has pixel memory, else null.
CGContextRef GetBitmapContext(CGContextRef context);
unsigned char* GetBitmapData(CGContextRef context);
int GetBitmapBitsPerPixel(CGContextRef context);
Core::C2DPoint GetBitmapSize(CGContextRef context);
Core::C2DPoint GetImageSize(CGImageRef image);
int GetImageBitsPerPixel(CGImageRef image);

// For any other bpp: info 0, device RGB, 0 bytes per row, 0 bits per component. The colour space
// is the caller's to release.
void GetPixelFormat(int bitsPerPixel, const Core::C2DPoint& size, CGBitmapInfo& bitmapInfo,
                    CGColorSpaceRef& colorSpace, std::size_t& bytesPerRow, std::size_t& bitsPerComponent);

// A zeroed context of the format for bitsPerPixel; null for a width or height of 0 or less, an
// unknown format, or memory that cannot be had.
CGContextRef CreateBitmapContext(const Core::C2DPoint& size, int bitsPerPixel);
// The same with the origin at the top-left corner, y downwards, and upright text.
CGContextRef CreateFlippedBitmapContext(const Core::C2DPoint& size, int bitsPerPixel);
// Releases a context made by one of the two above that nobody else holds, and frees its pixel
// memory with it. Accepts null.
void ReleaseBitmapContext(CGContextRef context);

// An image reading the context's pixel memory without copying it (a copy for an unknown format).
// releaseData is called once the image no longer needs the memory; with takeOwnership and no
// releaseData the memory is freed then, and the context reference is released at once.
CGImageRef CreateImageFromContext(CGContextRef context, bool takeOwnership,
                                  CGDataProviderReleaseDataCallback releaseData, void* info);
CGImageRef CreateImageFromOwnedContext(CGContextRef context);
// An image over the pixels of the holder's bitmap context that keeps the holder alive (one more
// count) until the image is gone.
CGImageRef CreateImageFromSharedObject(CSharedPlatformObject* holder);

// Drops one count of a holder of a bitmap context; on the last count the pixel memory is freed
// before the context is released.
void ReleaseBitmapHolder(CSharedPlatformObject* holder);

} // namespace Graphics
} // namespace Zelvo
