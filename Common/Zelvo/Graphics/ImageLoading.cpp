#include "Zelvo/Graphics/ImageLoading.h"

#include "Zelvo/CoreUtilities/RegularFile.h"
#include "Zelvo/Graphics/QuartzUtilities.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

namespace Zelvo {
namespace Graphics {

namespace {

void ReportFailure(Core::IMessageLog* log, const char* name, const char* reason)
{
    if (log == nullptr)
        return;
    const std::string text = std::string("The image file \"") + (name != nullptr ? name : "") +
                             "\" could not be loaded: " + reason;
    log->AddMessage(Core::IMessageLog::eError, text.c_str(), 0);
}

// Everything the decoder makes, kept outside the function that calls setjmp so that a libpng
// error (a longjmp back into it) loses nothing that must be freed.
struct CPNGDecoding
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    CGContextRef context = nullptr;
    png_bytep* rows = nullptr;
    char error[160] = "";
};

void OnPNGError(png_structp png, png_const_charp message)
{
    CPNGDecoding* decoding = static_cast<CPNGDecoding*>(png_get_error_ptr(png));
    std::snprintf(decoding->error, sizeof decoding->error, "%s", message != nullptr ? message : "damaged file");
    png_longjmp(png, 1);
}

// The most bytes deflate can expand one byte to, and a margin for the stream's own framing.
const double kMaxDeflateRatio = 1032.0;
const double kDeflateSlack = 4096.0;

// The bytes of a regular file after its read position; -1 when that cannot be known.
long BytesLeft(std::FILE* file)
{
    struct stat status;
    const long position = std::ftell(file);
    if (position < 0 || fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size > position ? static_cast<long>(status.st_size - position) : 0;
}

// Damaged ancillary chunks only warn; the image itself is still good.
void OnPNGWarning(png_structp, png_const_charp)
{
}

// Decodes into a new context whose pixels are A, R, G, B bytes, row 0 first. Only plain data
// lives in this frame, as setjmp requires.
bool Decode(std::FILE* file, CPNGDecoding& d)
{
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, OnPNGError, OnPNGWarning);
    if (d.png == nullptr)
        return false;
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr)
        return false;
    if (setjmp(png_jmpbuf(d.png)))
        return false;

    png_init_io(d.png, file);
    png_read_info(d.png, d.info);
    png_uint_32 width, height;
    int bitDepth, colorType, interlace, compression, filter;
    png_get_IHDR(d.png, d.info, &width, &height, &bitDepth, &colorType, &interlace, &compression, &filter);
    if (width == 0 || height == 0 || std::size_t(width) > kMaxImagePixels / std::size_t(height))
    {
        std::snprintf(d.error, sizeof d.error, "%u x %u pixels is more than an image may have",
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
        return false;
    }
    // Deflate packs at most kMaxDeflateRatio bytes into one: a file too short to hold the pixels it
    // claims is refused before anything is made for them.
    const long dataBytes = BytesLeft(file);
    const double rawBytes = double(height) * (1.0 + double(png_get_rowbytes(d.png, d.info)));
    if (dataBytes >= 0 && rawBytes > double(dataBytes) * kMaxDeflateRatio + kDeflateSlack)
    {
        std::snprintf(d.error, sizeof d.error, "its %ld bytes cannot hold the %u x %u pixels it claims",
                      static_cast<long>(dataBytes), static_cast<unsigned>(width), static_cast<unsigned>(height));
        return false;
    }

    // Every pixel arrives as four 8-bit samples A, R, G, B.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(d.png);
    if (bitDepth == 16)
        png_set_strip_16(d.png);
    if (bitDepth < 8)
        png_set_packing(d.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d.png);
    const bool alphaChannel = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    if (alphaChannel)
        png_set_swap_alpha(d.png);
    else
        png_set_filler(d.png, 0xFF, PNG_FILLER_BEFORE);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    // The rows are written straight into the context: their length must be what it was made for.
    if (png_get_rowbytes(d.png, d.info) != std::size_t(width) * 4)
    {
        std::snprintf(d.error, sizeof d.error, "unsupported pixel format");
        return false;
    }

    d.context = CreateFlippedBitmapContext(Core::C2DPoint(static_cast<int>(width), static_cast<int>(height)), 32);
    d.rows = new (std::nothrow) png_bytep[height];
    if (d.context == nullptr || d.rows == nullptr)
    {
        std::snprintf(d.error, sizeof d.error, "not enough memory for %u x %u pixels",
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
        return false;
    }
    unsigned char* pixels = GetBitmapData(d.context);
    for (png_uint_32 i = 0; i < height; ++i)
        d.rows[i] = pixels + std::size_t(i) * width * 4;
    png_read_image(d.png, d.rows);
    return true;
}

// A, R, G, B bytes to the premultiplied little-endian word A << 24 | R' << 16 | G' << 8 | B'.
bool Premultiply(CGContextRef context)
{
    unsigned char* pixel = GetBitmapData(context);
    const Core::C2DPoint size = GetBitmapSize(context);
    const std::size_t count = std::size_t(size.x) * std::size_t(size.y);
    bool translucent = false;
    for (std::size_t i = 0; i < count; ++i, pixel += 4)
    {
        const unsigned a = pixel[0], r = pixel[1], g = pixel[2], b = pixel[3];
        translucent = translucent || a != 255;
        pixel[0] = static_cast<unsigned char>(b * a / 255);
        pixel[1] = static_cast<unsigned char>(g * a / 255);
        pixel[2] = static_cast<unsigned char>(r * a / 255);
        pixel[3] = static_cast<unsigned char>(a);
    }
    return translucent;
}

bool HasPNGExtension(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strlen(dot) != 4)
        return false;
    static const char png[] = ".png";
    for (int i = 0; i < 4; ++i)
        if ((dot[i] >= 'A' && dot[i] <= 'Z' ? dot[i] - 'A' + 'a' : dot[i]) != png[i])
            return false;
    return true;
}

} // namespace

CGContextRef ReadPNG(std::FILE* file, const char* name, bool* hasAlpha, Core::IMessageLog* log)
{
    if (hasAlpha != nullptr)
        *hasAlpha = false;
    if (file == nullptr)
        return nullptr;
    CPNGDecoding decoding;
    const bool decoded = Decode(file, decoding);
    png_destroy_read_struct(&decoding.png, &decoding.info, nullptr);
    delete[] decoding.rows;
    if (!decoded)
    {
        ReleaseBitmapContext(decoding.context);
        ReportFailure(log, name, decoding.error[0] != 0 ? decoding.error : "not enough memory");
        return nullptr;
    }
    const bool translucent = Premultiply(decoding.context);
    if (hasAlpha != nullptr)
        *hasAlpha = translucent;
    return decoding.context;
}

CGContextRef LoadPNG(const char* path, bool* hasAlpha, Core::IMessageLog* log)
{
    if (hasAlpha != nullptr)
        *hasAlpha = false;
    CoreUtilities::CRegularFile file;
    if (!file.OpenForReading(path) || file.GetStream() == nullptr)
    {
        ReportFailure(log, path, file.GetReason().c_str());
        return nullptr;
    }
    return ReadPNG(file.GetStream(), path, hasAlpha, log);
}

CGImageRef LoadImageWithSystem(const char* path, bool* hasAlpha, Core::IMessageLog* log)
{
    if (hasAlpha != nullptr)
        *hasAlpha = false;
    if (path == nullptr || path[0] == 0)
        return nullptr;
    // The system loader opens the file by name: what it would wait on or read for ever is refused
    // here first.
    std::string reason;
    if (!CoreUtilities::IsReadableRegularFile(path, reason))
    {
        ReportFailure(log, path, reason.c_str());
        return nullptr;
    }
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, path, kCFStringEncodingUTF8);
    CFURLRef url = string != nullptr ? CFURLCreateWithFileSystemPath(kCFAllocatorDefault, string,
                                                                     kCFURLPOSIXPathStyle, false)
                                     : nullptr;
    CGImageSourceRef source = url != nullptr ? CGImageSourceCreateWithURL(url, nullptr) : nullptr;
    CFStringRef preferRGB32 =
        CFStringCreateWithCString(kCFAllocatorDefault, "kCGImageSourceShouldPreferRGB32", kCFStringEncodingUTF8);
    const void* keys[] = {preferRGB32, kCGImageSourceShouldCache};
    const void* values[] = {kCFBooleanTrue, kCFBooleanTrue};
    CFDictionaryRef options = CFDictionaryCreate(kCFAllocatorDefault, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                                                 &kCFTypeDictionaryValueCallBacks);
    CGImageRef image = source != nullptr ? CGImageSourceCreateImageAtIndex(source, 0, options) : nullptr;

    if (image != nullptr && CGImageGetBitsPerPixel(image) == 24)
    {
        // 24-bit pixels become the premultiplied 32-bit format every surface draws fastest.
        const Core::C2DPoint size = GetImageSize(image);
        CGContextRef context = CreateBitmapContext(size, 24);
        if (context != nullptr)
        {
            CGContextDrawImage(context, CGRectMake(0, 0, size.x, size.y), image);
            CGImageRelease(image);
            image = CreateImageFromOwnedContext(context);
        }
    }
    else if (image != nullptr && CGImageGetBitsPerPixel(image) == 32 && hasAlpha != nullptr)
        *hasAlpha = true;
    if (image == nullptr)
        ReportFailure(log, path, "the file cannot be read or is not an image");

    ReleaseCF(options);
    ReleaseCF(preferRGB32);
    ReleaseCF(source);
    ReleaseCF(url);
    ReleaseCF(string);
    return image;
}

CGImageRef LoadImageFile(const char* path, bool* hasAlpha, Core::IMessageLog* log)
{
    if (hasAlpha != nullptr)
        *hasAlpha = false;
    if (path == nullptr || path[0] == 0)
        return nullptr;
    if (HasPNGExtension(path))
        return CreateImageFromOwnedContext(LoadPNG(path, hasAlpha, log));
    return LoadImageWithSystem(path, hasAlpha, log);
}

} // namespace Graphics
} // namespace Zelvo
