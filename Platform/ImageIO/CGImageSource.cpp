/*
 * Decodes PNG files into images through libpng's simplified read interface. A source holds just a
 * path, so counting and decoding each open the file anew and can disagree if it changes in
 * between. BeginRead checks the header before pixel memory is allocated; once it succeeds, the
 * caller must finish or free the png_image. The pixel buffer then passes to the data provider,
 * which returns it through FreePixels.
 */
#include <ImageIO/CGImageSource.h>

#include "CoreFoundation/Private/CFValues.h"

#include <png.h>

#include <cstring>
#include <new>
#include <string>

struct CGImageSource : public ZelvoPlatform::CCFObject
{
    explicit CGImageSource(std::string path) : path(std::move(path)) {}

    const std::string path;
};

namespace {

CFString shouldCacheKey("kCGImageSourceShouldCache", true);

void FreePixels(void*, const void* data, std::size_t)
{
    delete[] static_cast<const unsigned char*>(data);
}

// Reads the header of a PNG file; false when it is not one or claims too many pixels.
bool BeginRead(png_image& image, const char* path)
{
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    // Dividing the limit avoids an overflowing product, and testing height for zero first keeps
    // the division valid. At height 32768 the widest image accepted is 268435456 / 32768 = 8192
    // pixels.
    if (image.width == 0 || image.height == 0 ||
        std::size_t(image.width) > kCGImageSourceMaxPixels / std::size_t(image.height))
    {
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace

const CFStringRef kCGImageSourceShouldCache = &shouldCacheKey;

CGImageSourceRef CGImageSourceCreateWithURL(CFURLRef url, CFDictionaryRef)
{
    return url != nullptr ? new CGImageSource(url->path) : nullptr;
}

std::size_t CGImageSourceGetCount(CGImageSourceRef source)
{
    if (source == nullptr)
        return 0;
    png_image image;
    if (!BeginRead(image, source->path.c_str()))
        return 0;
    png_image_free(&image);
    return 1;
}

CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef source, std::size_t index, CFDictionaryRef)
{
    png_image image;
    if (source == nullptr || index != 0 || !BeginRead(image, source->path.c_str()))
        return nullptr;
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Set before the read is finished, this makes libpng convert palette, grey and 16-bit files to
    // 8-bit channels. Rows are unpadded: 100 pixels take 400 bytes with alpha, 300 without.
    image.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const std::size_t bytesPerRow = std::size_t(image.width) * (hasAlpha ? 4 : 3);
    const std::size_t size = bytesPerRow * image.height;
    unsigned char* pixels = new (std::nothrow) unsigned char[size];
    // A failed allocation returns null instead of throwing. A successful finish releases libpng's
    // own state, so only the failure branch frees it.
    if (pixels == nullptr || !png_image_finish_read(&image, nullptr, pixels, static_cast<png_int_32>(bytesPerRow),
                                                    nullptr))
    {
        png_image_free(&image);
        delete[] pixels;
        return nullptr;
    }
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels, size, FreePixels);
    CGImageRef result = CGImageCreate(image.width, image.height, 8, hasAlpha ? 32 : 24, bytesPerRow, space,
                                      hasAlpha ? kCGImageAlphaLast : kCGImageAlphaNone, provider, nullptr, true,
                                      kCGRenderingIntentDefault);
    // The image holds its own references, so the pixels live until it lets go of the provider.
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(space);
    return result;
}
