// Conversions between the pixel layouts of images and contexts and cairo's 32-bit premultiplied
// words (0xAARRGGBB in native, little-endian order), which is what cairo draws with.

#include "CoreGraphics/Private/CGObjects.h"

#include <cstring>

namespace ZelvoPlatform {

namespace {

typedef std::uint32_t Word;

// Nothing is masked, so each argument must be within 0 to 255; a larger one would spill into the
// neighbouring component. The colours must already be multiplied by the alpha.
Word Pack(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (Word(a) << 24) | (Word(r) << 16) | (Word(g) << 8) | Word(b);
}

// Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
// leaves the component unchanged, and the result never exceeds the alpha.
unsigned Premultiply(unsigned c, unsigned a)
{
    return (c * a + 127) / 255;
}

// Repeats the top three bits at the bottom, so that 0 stays 0 and 31 becomes 255, where a plain
// shift would stop at 248. Shifting the result right by 3 gives the old value back.
unsigned Expand5(unsigned v)
{
    return (v << 3) | (v >> 2);
}

// Built byte by byte, so the source needs no alignment. The bytes 11 22 33 44 (hex) give
// 0x44332211 when little-endian, else 0x11223344.
Word ReadWord(const unsigned char* p, bool littleEndian)
{
    return littleEndian ? Word(p[0]) | Word(p[1]) << 8 | Word(p[2]) << 16 | Word(p[3]) << 24
                        : Word(p[3]) | Word(p[2]) << 8 | Word(p[1]) << 16 | Word(p[0]) << 24;
}

// What the conversions need to know of an image's or a context's pixels.
struct CPixelFormat
{
    std::size_t width;
    std::size_t bitsPerComponent;
    std::size_t bitsPerPixel;
    CGBitmapInfo bitmapInfo;
    // Borrowed, not retained: the format must not outlive the image or context it was taken from.
    CGColorSpaceRef space;
};

CPixelFormat FormatOf(const CGImage& image)
{
    return {image.width, image.bitsPerComponent, image.bitsPerPixel, image.bitmapInfo, image.space};
}

CPixelFormat FormatOf(const CGContext& context)
{
    return {context.width, context.bitsPerComponent, context.bitsPerPixel, context.bitmapInfo, context.space};
}

enum ELayout
{
    eUnsupported,
    eGrey8,
    eRGB555,
    eRGB24,
    eRGB32
};

// The one place that decides which pixels can be converted. Depth, alpha placement and byte order
// must all match, since UnpackRow trusts the answer and checks nothing again.
ELayout LayoutOf(const CPixelFormat& format)
{
    const CGImageAlphaInfo alpha = format.bitmapInfo & kCGBitmapAlphaInfoMask;
    const CGBitmapInfo order = format.bitmapInfo & kCGBitmapByteOrderMask;
    const CGColorSpaceModel model = CGColorSpaceGetModel(format.space);
    if (model == kCGColorSpaceModelMonochrome)
        return format.bitsPerComponent == 8 && format.bitsPerPixel == 8 && alpha == kCGImageAlphaNone ? eGrey8
                                                                                                      : eUnsupported;
    if (format.bitsPerComponent == 5 && format.bitsPerPixel == 16 && order == kCGBitmapByteOrder16Little &&
        (alpha == kCGImageAlphaNoneSkipFirst || alpha == kCGImageAlphaNone))
        return eRGB555;
    if (format.bitsPerComponent == 8 && format.bitsPerPixel == 24 && alpha == kCGImageAlphaNone)
        return eRGB24;
    // An alpha placement is required because UnpackRow needs it to tell which end of the word
    // holds the colours. Default order passes and is read as big-endian.
    if (format.bitsPerComponent == 8 && format.bitsPerPixel == 32 && alpha != kCGImageAlphaNone &&
        alpha != kCGImageAlphaOnly && order != kCGBitmapByteOrder16Little && order != kCGBitmapByteOrder16Big)
        return eRGB32;
    return eUnsupported;
}

// Converts one row; the target must have room for width words. An unsupported layout leaves the
// target untouched.
void UnpackRow(const CPixelFormat& format, ELayout layout, const unsigned char* source, Word* target)
{
    const std::size_t width = format.width;
    switch (layout)
    {
    case eGrey8:
        for (std::size_t x = 0; x < width; ++x)
            target[x] = Pack(255, source[x], source[x], source[x]);
        break;
    case eRGB555:
        for (std::size_t x = 0; x < width; ++x)
        {
            // The low byte comes first, and the top bit is ignored: the bytes 00 7C (hex) make
            // 0x7C00, which is full red.
            const unsigned v = unsigned(source[2 * x]) | unsigned(source[2 * x + 1]) << 8;
            target[x] = Pack(255, Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
        }
        break;
    case eRGB24:
        for (std::size_t x = 0; x < width; ++x)
            target[x] = Pack(255, source[3 * x], source[3 * x + 1], source[3 * x + 2]);
        break;
    case eRGB32:
    {
        const CGImageAlphaInfo alpha = format.bitmapInfo & kCGBitmapAlphaInfoMask;
        const bool little = (format.bitmapInfo & kCGBitmapByteOrderMask) == kCGBitmapByteOrder32Little;
        const bool alphaFirst = alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaFirst ||
                                alpha == kCGImageAlphaNoneSkipFirst;
        const bool skip = alpha == kCGImageAlphaNoneSkipFirst || alpha == kCGImageAlphaNoneSkipLast;
        const bool straight = alpha == kCGImageAlphaFirst || alpha == kCGImageAlphaLast;
        for (std::size_t x = 0; x < width; ++x)
        {
            const Word w = ReadWord(source + 4 * x, little);
            // The alpha is the top or the bottom byte of the word: 0x80402010 holds alpha 0x80 and
            // colour 0x402010 when alpha is first, but alpha 0x10 and colour 0x804020 when it is
            // last.
            unsigned a = alphaFirst ? w >> 24 : w & 0xFF;
            const Word rgb = alphaFirst ? w & 0xFFFFFF : w >> 8;
            unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            // A skipped byte may hold anything, so it is replaced by full opacity.
            if (skip)
                a = 255;
            else if (straight)
            {
                r = Premultiply(r, a);
                g = Premultiply(g, a);
                b = Premultiply(b, a);
            }
            else if (r > a || g > a || b > a)
            {
                // Premultiplied data may not exceed its alpha; cairo's arithmetic assumes it.
                r = r > a ? a : r;
                g = g > a ? a : g;
                b = b > a ? a : b;
            }
            target[x] = Pack(a, r, g, b);
        }
        break;
    }
    case eUnsupported:
        break;
    }
}

// Wrapping needs exactly cairo's layout, with pitch and address on 4-byte boundaries because cairo
// reads whole words. Skipped alpha does not qualify even in the same byte order: its unused byte
// must first be turned into 255.
bool IsCairoNative(const CGImage& image, ELayout layout)
{
    return layout == eRGB32 && image.bitmapInfo == (kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little) &&
           image.bytesPerRow % 4 == 0 && reinterpret_cast<std::uintptr_t>(image.GetPixels()) % 4 == 0;
}

} // namespace

cairo_surface_t* CreateImageSurface(const CGImage& image)
{
    const CPixelFormat format = FormatOf(image);
    const ELayout layout = LayoutOf(format);
    // The side limit also makes the conversions to int below exact.
    if (layout == eUnsupported || image.width > kMaxCairoSide || image.height > kMaxCairoSide)
        return nullptr;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    cairo_surface_t* surface;
    // A wrapped image is only read from: cairo never writes into a source surface.
    if (IsCairoNative(image, layout))
        surface = cairo_image_surface_create_for_data(const_cast<unsigned char*>(image.GetPixels()),
                                                      CAIRO_FORMAT_ARGB32, width, height,
                                                      static_cast<int>(image.bytesPerRow));
    else
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // On failure cairo returns a surface in an error state, not null, and it has no pixels to
        // write to.
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        {
            unsigned char* target = cairo_image_surface_get_data(surface);
            // cairo chooses the pitch of its own surface, so target rows advance by this and
            // source rows by the image's pitch.
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < height; ++y)
                UnpackRow(format, layout, image.GetPixels() + static_cast<std::size_t>(y) * image.bytesPerRow,
                          reinterpret_cast<Word*>(target + static_cast<std::size_t>(y) * stride));
            // Tells cairo that the pixels were changed without its drawing calls, so that it does
            // not rely on older contents.
            cairo_surface_mark_dirty(surface);
        }
    }
    // Checks both ways of making the surface. An error surface must be destroyed as well.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// Needs a context with both pixel memory and an image surface. The surface is flushed before its
// bytes are touched and marked as changed afterwards, as cairo requires for direct access.
void CopyPixelsToShadow(CGContext& context)
{
    cairo_surface_flush(context.surface);
    unsigned char* shadow = cairo_image_surface_get_data(context.surface);
    const int stride = cairo_image_surface_get_stride(context.surface);
    const CPixelFormat format = FormatOf(context);
    const ELayout layout = LayoutOf(format);
    for (std::size_t y = 0; y < context.height; ++y)
        UnpackRow(format, layout, context.data + y * context.bytesPerRow,
                  reinterpret_cast<Word*>(shadow + y * static_cast<std::size_t>(stride)));
    cairo_surface_mark_dirty(context.surface);
}

// The way back writes just two layouts: 8-bit grey for a monochrome space, otherwise 16-bit words
// with 5 bits per component. Alpha is dropped. A pixel that cairo did not change returns with its
// old component values, since both reductions undo the widening in UnpackRow.
void CopyShadowToPixels(CGContext& context)
{
    cairo_surface_flush(context.surface);
    const unsigned char* shadow = cairo_image_surface_get_data(context.surface);
    const int stride = cairo_image_surface_get_stride(context.surface);
    const bool grey = CGColorSpaceGetModel(context.space) == kCGColorSpaceModelMonochrome;
    for (std::size_t y = 0; y < context.height; ++y)
    {
        const Word* source = reinterpret_cast<const Word*>(shadow + y * static_cast<std::size_t>(stride));
        unsigned char* row = context.data + y * context.bytesPerRow;
        for (std::size_t x = 0; x < context.width; ++x)
        {
            const unsigned r = (source[x] >> 16) & 0xFF, g = (source[x] >> 8) & 0xFF, b = source[x] & 0xFF;
            // Green counts twice, and the sum of at most 1020 shifts down to 255. Equal components
            // v give 4v / 4 = v, so grey stays exact.
            if (grey)
                row[x] = static_cast<unsigned char>((r + 2 * g + b) >> 2);
            else
            {
                // Keeps the top five bits of each component, so 132 becomes 16 again. The unused
                // top bit is written as 0, and the low byte is stored first to match the reading
                // side.
                const unsigned v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                row[2 * x] = static_cast<unsigned char>(v & 0xFF);
                row[2 * x + 1] = static_cast<unsigned char>(v >> 8);
            }
        }
    }
}

} // namespace ZelvoPlatform
