/*
 * Makes image objects that describe pixel memory without copying it. Creation first proves that
 * the described rows lie within the provider's bytes, then retains the colour space and the
 * provider. A sub-image takes over the parent's format and row pitch and differs in size and byte
 * offset, so both read the same memory. Each image holds its own references, so a sub-image stays
 * usable after its parent is released.
 */
#include "CoreGraphics/Private/CGChecks.h"
#include "CoreGraphics/Private/CGObjects.h"

#include <cmath>
#include <limits>

CGImage::~CGImage()
{
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(space);
}

namespace {

// Whether rows of the given length, height and row pitch fit in the provider's bytes, computed
// without overflow.
bool FitsInProvider(std::size_t width, std::size_t height, std::size_t bitsPerPixel, std::size_t bytesPerRow,
                    std::size_t available)
{
    // Dividing the maximum by 8 leaves room for the additions below. The comparisons divide
    // instead of multiplying, so no product is formed before it is known to fit.
    const std::size_t limit = std::numeric_limits<std::size_t>::max() / 8;
    if (width == 0 || height == 0 || bitsPerPixel == 0 || width > limit / bitsPerPixel)
        return false;
    // Rounded up to whole bytes: ten 1-bit pixels take 2 bytes. The result is at least 1, so the
    // pitch test below also keeps a zero pitch from reaching the division.
    const std::size_t rowBytes = (width * bitsPerPixel + 7) / 8;
    if (bytesPerRow < rowBytes || height - 1 > (limit - rowBytes) / bytesPerRow)
        return false;
    // The last row needs its pixels but not its padding: two rows of 9 bytes at a pitch of 12 need
    // 21 bytes, not 24.
    return (height - 1) * bytesPerRow + rowBytes <= available;
}

} // namespace

// The decode array, the interpolation flag and the rendering intent are ignored. The bitmap info
// is stored unchecked; whether the layout can be drawn is decided when a surface is made.
CGImageRef CGImageCreate(std::size_t width, std::size_t height, std::size_t bitsPerComponent, std::size_t bitsPerPixel,
                         std::size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat*, bool, CGColorRenderingIntent)
{
    if (space == nullptr || provider == nullptr || provider->data == nullptr || bitsPerComponent == 0 ||
        bitsPerPixel < bitsPerComponent || !FitsInProvider(width, height, bitsPerPixel, bytesPerRow, provider->size))
        return nullptr;
    CGImage* image = new CGImage;
    image->width = width;
    image->height = height;
    image->bitsPerComponent = bitsPerComponent;
    image->bitsPerPixel = bitsPerPixel;
    image->bytesPerRow = bytesPerRow;
    image->bitmapInfo = bitmapInfo;
    image->space = CGColorSpaceRetain(space);
    image->provider = CGDataProviderRetain(provider);
    return image;
}

CGImageRef CGImageCreateWithImageInRect(CGImageRef image, CGRect rect)
{
    // The start of a sub-image is a byte offset, so each pixel must fill whole bytes.
    if (image == nullptr || image->bitsPerPixel % 8 != 0)
        return nullptr;
    rect = CGRectStandardize(rect);
    if (!ZelvoPlatform::IsFiniteRect(rect))
        return nullptr;
    // Integral: the smallest whole-pixel rectangle holding the given one.
    const CGFloat left = std::floor(rect.origin.x);
    // Both edges are rounded outwards: x 1.5 with width 2 covers 1 to 4, so three pixels.
    const CGFloat top = std::floor(rect.origin.y);
    const CGRect whole = CGRectMake(left, top, std::ceil(rect.origin.x + rect.size.width) - left,
                                    std::ceil(rect.origin.y + rect.size.height) - top);
    const CGRect part = CGRectIntersection(
        whole, CGRectMake(0, 0, static_cast<CGFloat>(image->width), static_cast<CGFloat>(image->height)));
    if (CGRectIsEmpty(part))
        return nullptr;
    CGImage* sub = new CGImage;
    sub->width = static_cast<std::size_t>(part.size.width);
    sub->height = static_cast<std::size_t>(part.size.height);
    sub->bitsPerComponent = image->bitsPerComponent;
    sub->bitsPerPixel = image->bitsPerPixel;
    sub->bytesPerRow = image->bytesPerRow;
    sub->bitmapInfo = image->bitmapInfo;
    sub->space = CGColorSpaceRetain(image->space);
    sub->provider = CGDataProviderRetain(image->provider);
    // Added to the parent's offset, so that sub-images of sub-images work. With 32-bit pixels and
    // a pitch of 400, a part at (10, 5) starts 5 * 400 + 10 * 4 = 2040 bytes further on.
    sub->offset = image->offset + static_cast<std::size_t>(part.origin.y) * image->bytesPerRow +
                  static_cast<std::size_t>(part.origin.x) * (image->bitsPerPixel / 8);
    return sub;
}

CGImageRef CGImageRetain(CGImageRef image)
{
    CFRetain(image);
    return image;
}

void CGImageRelease(CGImageRef image)
{
    CFRelease(image);
}

// This and the other getters accept a null image and answer zero or null.
std::size_t CGImageGetWidth(CGImageRef image)
{
    return image != nullptr ? image->width : 0;
}

std::size_t CGImageGetHeight(CGImageRef image)
{
    return image != nullptr ? image->height : 0;
}

std::size_t CGImageGetBitsPerComponent(CGImageRef image)
{
    return image != nullptr ? image->bitsPerComponent : 0;
}

std::size_t CGImageGetBitsPerPixel(CGImageRef image)
{
    return image != nullptr ? image->bitsPerPixel : 0;
}

std::size_t CGImageGetBytesPerRow(CGImageRef image)
{
    return image != nullptr ? image->bytesPerRow : 0;
}

CGBitmapInfo CGImageGetBitmapInfo(CGImageRef image)
{
    return image != nullptr ? image->bitmapInfo : 0;
}

CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image)
{
    // The mask drops the byte order, which shares the same word.
    return image != nullptr ? CGImageAlphaInfo(image->bitmapInfo & kCGBitmapAlphaInfoMask) : CGImageAlphaInfo(kCGImageAlphaNone);
}

CGColorSpaceRef CGImageGetColorSpace(CGImageRef image)
{
    return image != nullptr ? image->space : nullptr;
}
