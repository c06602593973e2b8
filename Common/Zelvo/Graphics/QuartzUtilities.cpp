/*
 * Creates bitmap contexts over memory allocated here, wraps that memory in images without copying,
 * and frees it when its last user is done. GetPixelFormat is the one source of row lengths and
 * formats, for contexts and images alike, so both address the same bytes in the same way.
 * Ownership of the pixels travels apart from the context: it passes to an image through a data
 * provider callback, or stays with a counted holder whose last release frees them. Pixel memory
 * therefore has to come from new[], as each path here ends in delete[].
 */
#include "Zelvo/Graphics/QuartzUtilities.h"

#include "Zelvo/Graphics/SharedPlatformObject.h"

#include <new>

namespace Zelvo {
namespace Graphics {

namespace {

void FreePixelMemory(void*, const void* data, std::size_t)
{
    delete[] static_cast<const unsigned char*>(data);
}

// Runs when the data provider of an image from CreateImageFromSharedObject goes away; info is the
// holder whose count that image took.
void ReleaseSharedObject(void* info, const void*, std::size_t)
{
    ReleaseBitmapHolder(static_cast<CSharedPlatformObject*>(info));
}

} // namespace

void ReleaseCF(CFTypeRef object)
{
    if (object != nullptr)
        CFRelease(object);
}

Core::C2DRectangle ToPixelRectangle(const CGRect& r)
{
    // Adding 0.5 before the cast rounds sizes that are not negative: a width of 10.5 becomes 11,
    // while an x of 10.9 becomes 10.
    return Core::C2DRectangle(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                              static_cast<int>(r.size.width + 0.5), static_cast<int>(r.size.height + 0.5));
}

CGContextRef GetBitmapContext(CGContextRef context)
{
    // Quartz returns no data pointer for a context that is not a bitmap, which makes the pointer
    // the test for the kind of context.
    return context != nullptr && CGBitmapContextGetData(context) != nullptr ? context : nullptr;
}

unsigned char* GetBitmapData(CGContextRef context)
{
    return context != nullptr ? static_cast<unsigned char*>(CGBitmapContextGetData(context)) : nullptr;
}

int GetBitmapBitsPerPixel(CGContextRef context)
{
    return context != nullptr ? static_cast<int>(CGBitmapContextGetBitsPerPixel(context)) : 0;
}

Core::C2DPoint GetBitmapSize(CGContextRef context)
{
    if (context == nullptr)
        return Core::C2DPoint(0, 0);
    return Core::C2DPoint(static_cast<int>(CGBitmapContextGetWidth(context)),
                          static_cast<int>(CGBitmapContextGetHeight(context)));
}

Core::C2DPoint GetImageSize(CGImageRef image)
{
    if (image == nullptr)
        return Core::C2DPoint(0, 0);
    const float width = static_cast<float>(CGImageGetWidth(image));
    const float height = static_cast<float>(CGImageGetHeight(image));
    return Core::C2DPoint(static_cast<int>(width + 0.5f), static_cast<int>(height + 0.5f));
}

int GetImageBitsPerPixel(CGImageRef image)
{
    return image != nullptr ? static_cast<int>(CGImageGetBitsPerPixel(image)) : 0;
}

void GetPixelFormat(int bitsPerPixel, const Core::C2DPoint& size, CGBitmapInfo& bitmapInfo,
                    CGColorSpaceRef& colorSpace, std::size_t& bytesPerRow, std::size_t& bitsPerComponent)
{
    // A negative width would wrap to a huge value in the unsigned type, so it counts as 0.
    const std::size_t width = size.x > 0 ? static_cast<std::size_t>(size.x) : 0;
    switch (bitsPerPixel)
    {
    // One bit per pixel is stored as a full grey byte, so a context made for 1 reports 8
    // afterwards. A width of 5 gives rows of 8 bytes.
    case 1:
    case 8:
        bitmapInfo = kCGImageAlphaNone;
        colorSpace = CGColorSpaceCreateDeviceGray();
        bytesPerRow = (width + 3) / 4 * 4;
        bitsPerComponent = 8;
        break;
    case 16:
        bitmapInfo = kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder16Little;
        colorSpace = CGColorSpaceCreateDeviceRGB();
        // An odd width gets one padding pixel: 5 pixels take 6 x 2 = 12 bytes.
        bytesPerRow = (width + (width & 1)) * 2;
        bitsPerComponent = 5;
        break;
    // A request for 24 also gets four bytes per pixel, and the context then reports 32.
    case 24:
    case 32:
        bitmapInfo = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;
        colorSpace = CGColorSpaceCreateDeviceRGB();
        bytesPerRow = width * 4;
        bitsPerComponent = 8;
        break;
    // The colour space is created here too, so callers can release it without checking the format;
    // the zeros tell them that the format is unknown.
    default:
        bitmapInfo = 0;
        colorSpace = CGColorSpaceCreateDeviceRGB();
        bytesPerRow = 0;
        bitsPerComponent = 0;
        break;
    }
}

CGContextRef CreateBitmapContext(const Core::C2DPoint& size, int bitsPerPixel)
{
    if (size.x <= 0 || size.y <= 0)
        return nullptr;
    CGBitmapInfo bitmapInfo;
    CGColorSpaceRef colorSpace;
    std::size_t bytesPerRow, bitsPerComponent;
    GetPixelFormat(bitsPerPixel, size, bitmapInfo, colorSpace, bytesPerRow, bitsPerComponent);
    CGContextRef context = nullptr;
    if (bytesPerRow != 0)
    {
        // Sizes come from files and skins: an allocation that cannot be had is a failure, not a crash.
        const std::size_t bytes = bytesPerRow * static_cast<std::size_t>(size.y);
        unsigned char* pixels = new (std::nothrow) unsigned char[bytes]();
        if (pixels != nullptr)
        {
            context = CGBitmapContextCreate(pixels, static_cast<std::size_t>(size.x), static_cast<std::size_t>(size.y),
                                            bitsPerComponent, bytesPerRow, colorSpace, bitmapInfo);
            // The context would only have borrowed the memory, so on failure it is still ours to
            // free.
            if (context == nullptr)
                delete[] pixels;
        }
    }
    CGColorSpaceRelease(colorSpace);
    return context;
}

CGContextRef CreateFlippedBitmapContext(const Core::C2DPoint& size, int bitsPerPixel)
{
    CGContextRef context = CreateBitmapContext(size, bitsPerPixel);
    if (context == nullptr)
        return nullptr;
    // The two transforms map y to height - y: in a bitmap 100 high, y = 10 lands at 90 in Quartz's
    // upward axis. The negative y scale in the text matrix cancels that flip for glyphs, which
    // would otherwise be drawn upside down.
    CGContextSetTextMatrix(context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
    CGContextTranslateCTM(context, 0, size.y);
    CGContextScaleCTM(context, 1, -1);
    return context;
}

void ReleaseBitmapContext(CGContextRef context)
{
    if (context == nullptr)
        return;
    // The pixel pointer is read from the context, so this has to come before the release.
    delete[] GetBitmapData(context);
    CGContextRelease(context);
}

CGImageRef CreateImageFromContext(CGContextRef context, bool takeOwnership,
                                  CGDataProviderReleaseDataCallback releaseData, void* info)
{
    if (context == nullptr)
        return nullptr;
    const int bitsPerPixel = GetBitmapBitsPerPixel(context);
    const Core::C2DPoint size = GetBitmapSize(context);
    CGBitmapInfo bitmapInfo;
    CGColorSpaceRef colorSpace;
    std::size_t bytesPerRow, bitsPerComponent;
    // The row length is computed again from depth and width, not asked of the context, so the
    // context's rows must be laid out as GetPixelFormat says.
    GetPixelFormat(bitsPerPixel, size, bitmapInfo, colorSpace, bytesPerRow, bitsPerComponent);
    unsigned char* pixels = GetBitmapData(context);
    CGImageRef image;
    if (bitsPerComponent != 0 && pixels != nullptr)
    {
        // A callback from the caller takes precedence over the default. With neither callback nor
        // ownership nothing frees the pixels, and the caller must keep them alive as long as the
        // image.
        if (takeOwnership && releaseData == nullptr)
            releaseData = FreePixelMemory;
        CGDataProviderRef provider = CGDataProviderCreateWithData(
            info, pixels, bytesPerRow * static_cast<std::size_t>(size.y), releaseData);
        image = CGImageCreate(static_cast<std::size_t>(size.x), static_cast<std::size_t>(size.y), bitsPerComponent,
                              static_cast<std::size_t>(bitsPerPixel), bytesPerRow, colorSpace, bitmapInfo, provider,
                              nullptr, true, kCGRenderingIntentDefault);
        // Without an image the provider goes at once, and with it the memory it was handed.
        CGDataProviderRelease(provider);
    }
    else
    {
        image = CGBitmapContextCreateImage(context);
        // The copy does not need the memory: its user may let it go now.
        if (releaseData != nullptr)
            releaseData(info, pixels, 0);
        else if (takeOwnership)
            delete[] pixels;
    }
    CGColorSpaceRelease(colorSpace);
    // Only the context reference goes here; the pixels are not the context's and stay valid for
    // the image.
    if (takeOwnership)
        CGContextRelease(context);
    return image;
}

CGImageRef CreateImageFromOwnedContext(CGContextRef context)
{
    return CreateImageFromContext(context, true, nullptr, nullptr);
}

CGImageRef CreateImageFromSharedObject(CSharedPlatformObject* holder)
{
    if (holder == nullptr)
        return nullptr;
    // The context is checked before the count is raised, so the early returns leave the holder's
    // count unchanged.
    CGContextRef context = GetBitmapContext(static_cast<CGContextRef>(const_cast<void*>(holder->GetObject())));
    if (context == nullptr)
        return nullptr;
    // The image's own count; the release callback gives it back, also when no image could be made.
    holder->AddRef();
    return CreateImageFromContext(context, false, ReleaseSharedObject, holder);
}

void ReleaseBitmapHolder(CSharedPlatformObject* holder)
{
    if (holder == nullptr)
        return;
    // With a higher count, others such as images still read the pixels, so they stay. The test
    // comes before Release because the pointer must be fetched while the holder still has its
    // context.
    if (holder->GetCount() == 1 && holder->GetObject() != nullptr)
        delete[] GetBitmapData(static_cast<CGContextRef>(const_cast<void*>(holder->GetObject())));
    holder->Release();
}

} // namespace Graphics
} // namespace Zelvo
