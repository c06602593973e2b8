/*
 * Builds contexts over pixel memory and hands their pixels out again. Creation settles the layout
 * first, then the row size, then the memory, and only then fills in the context and lets
 * AttachCairo set up drawing, so a refused request leaves nothing to free. The getters read the
 * fields stored at that time. An image is made from a private copy of the rows, so later drawing
 * does not change it.
 */
#include "CoreGraphics/Private/CGObjects.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

// The bits per pixel of an accepted layout, 0 for any other.
std::size_t BitsPerPixelOf(std::size_t bitsPerComponent, CGColorSpaceRef space, CGBitmapInfo info)
{
    // A null space reports the RGB model here, so the caller has to test for null itself.
    const CGColorSpaceModel model = CGColorSpaceGetModel(space);
    if (model == kCGColorSpaceModelMonochrome && bitsPerComponent == 8 && info == kCGImageAlphaNone)
        return 8;
    // info is compared as a whole, so an extra flag or another byte order makes the layout
    // unsupported.
    if (model == kCGColorSpaceModelRGB && bitsPerComponent == 5 &&
        info == (kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder16Little))
        return 16;
    if (model == kCGColorSpaceModelRGB && bitsPerComponent == 8 &&
        info == (kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little))
        return 32;
    return 0;
}

// Sides beyond this are refused, so that row and buffer sizes never overflow.
const std::size_t kMaxSide = std::size_t(1) << 20;

} // namespace

CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo)
{
    const std::size_t bitsPerPixel = BitsPerPixelOf(bitsPerComponent, space, bitmapInfo);
    if (space == nullptr || bitsPerPixel == 0 || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    // The side limit keeps this product small: at most 2^20 * 4 = 2^22 bytes.
    const std::size_t rowBytes = width * (bitsPerPixel / 8);
    // Rounds the row up to a multiple of 4 bytes: 3 pixels of 16 bits take 6 bytes and get a row
    // of 8. With caller memory a row size of 0 is not replaced, and the next test refuses it.
    if (bytesPerRow == 0 && data == nullptr)
        bytesPerRow = (rowBytes + 3) / 4 * 4;
    // A caller may pass any row size, so the product with height is checked by division before it
    // is computed.
    if (bytesPerRow < rowBytes || bytesPerRow > std::numeric_limits<std::size_t>::max() / height)
        return nullptr;
    bool ownsData = false;
    if (data == nullptr)
    {
        // The trailing parentheses zero the pixels, so a new context starts out black, or fully
        // transparent in the 32-bit layout.
        data = new (std::nothrow) unsigned char[bytesPerRow * height]();
        if (data == nullptr)
            return nullptr;
        ownsData = true;
    }
    CGContext* context = new CGContext;
    // Only the 32-bit layout matches cairo's ARGB32 and can be drawn in place; the other two go
    // through a shadow surface.
    context->storage = bitsPerPixel == 32 ? CGContext::eDirect : CGContext::eShadow;
    context->data = static_cast<unsigned char*>(data);
    context->ownsData = ownsData;
    context->width = width;
    context->height = height;
    context->bitsPerComponent = bitsPerComponent;
    context->bitsPerPixel = bitsPerPixel;
    context->bytesPerRow = bytesPerRow;
    context->bitmapInfo = bitmapInfo;
    context->space = CGColorSpaceRetain(space);
    // Must follow the assignments above, since it reads the storage kind, size, row size and data.
    // If it cannot set up cairo, the context is still returned and its memory stays usable.
    ZelvoPlatform::AttachCairo(*context);
    return context;
}

void* CGBitmapContextGetData(CGContextRef context)
{
    return context != nullptr ? context->data : nullptr;
}

std::size_t CGBitmapContextGetWidth(CGContextRef context)
{
    return context != nullptr && context->data != nullptr ? context->width : 0;
}

std::size_t CGBitmapContextGetHeight(CGContextRef context)
{
    return context != nullptr && context->data != nullptr ? context->height : 0;
}

std::size_t CGBitmapContextGetBitsPerComponent(CGContextRef context)
{
    return context != nullptr && context->data != nullptr ? context->bitsPerComponent : 0;
}

std::size_t CGBitmapContextGetBitsPerPixel(CGContextRef context)
{
    return context != nullptr && context->data != nullptr ? context->bitsPerPixel : 0;
}

std::size_t CGBitmapContextGetBytesPerRow(CGContextRef context)
{
    return context != nullptr && context->data != nullptr ? context->bytesPerRow : 0;
}

CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef context)
{
    return context != nullptr && context->data != nullptr ? context->bitmapInfo : 0;
}

CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef context)
{
    return context != nullptr && context->data != nullptr ? context->space : nullptr;
}

namespace {

// Matches the new[] in CGBitmapContextCreateImage; the provider's destructor calls it.
void FreeCopy(void*, const void* data, std::size_t)
{
    delete[] static_cast<const unsigned char*>(data);
}

} // namespace

CGImageRef CGBitmapContextCreateImage(CGContextRef context)
{
    if (context == nullptr || context->data == nullptr)
        return nullptr;
    // Whole rows are copied, padding included, so the image can use the same bytesPerRow.
    const std::size_t size = context->bytesPerRow * context->height;
    unsigned char* copy = new (std::nothrow) unsigned char[size];
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, context->data, size);
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, copy, size, FreeCopy);
    CGImageRef image = CGImageCreate(context->width, context->height, context->bitsPerComponent,
                                     context->bitsPerPixel, context->bytesPerRow, context->space,
                                     context->bitmapInfo, provider, nullptr, true, kCGRenderingIntentDefault);
    // Gives up this function's own reference to the provider; the copy is freed when the last one
    // goes.
    CGDataProviderRelease(provider);
    return image;
}
