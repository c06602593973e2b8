#pragma once

// The four pixel layouts that the pixel readers and the software surfaces address. Rows run top
// to bottom; each layout names its row length (in its own unit, computed from the width) and
// converts colours to and from its pixels. A pixel value is kept in the low bits of a 32-bit
// word: the grey byte, the 16-bit word, the bytes B | G << 8 | R << 16, or the 32-bit word.
// Bytes are read and written one by one, so the layouts do not depend on the host's byte order
// or on alignment.
//
// Blend (old, colour, coverage) mixes one channel as old + floor((colour - old) * coverage / 256)
// for a coverage of 0 to 255 (an arithmetic shift by 8): full coverage of white over black gives
// 254, coverage 0 leaves the pixel as it was.

#include "Zelvo/Graphics/DrawTypes.h"

#include <cstdint>

namespace Zelvo {
namespace Graphics {

namespace PixelChannels {

inline int BlendChannel(int old, int colour, int coverage)
{
    // >> of a negative int is an arithmetic shift with GCC and Clang (and by definition in C++20).
    return old + (((colour - old) * coverage) >> 8);
}

// The channel of width bits at shift, blended.
inline std::uint32_t BlendField(std::uint32_t old, std::uint32_t colour, int coverage, int shift, std::uint32_t mask)
{
    const int blended = BlendChannel(int((old >> shift) & mask), int((colour >> shift) & mask), coverage);
    return std::uint32_t(blended) << shift;
}

} // namespace PixelChannels

// One grey byte; rows of 4 ceil(w / 4) bytes.
class CDIB8MonoIterator
{
public:
    static const int kBitsPerPixel = 8;
    static int RowLength(int width) { return (width + 3) / 4 * 4; }
    static std::uint32_t FromColor(const CColor& c) { return GetGreyLevel(c); }
    static CColor ToColor(std::uint32_t p)
    {
        const unsigned char grey = static_cast<unsigned char>(p);
        return CColor(grey, grey, grey);
    }
    static std::uint32_t Read(const unsigned char* pixels, int rowLength, int x, int y)
    {
        return pixels[std::ptrdiff_t(y) * rowLength + x];
    }
    static void Write(unsigned char* pixels, int rowLength, int x, int y, std::uint32_t p)
    {
        pixels[std::ptrdiff_t(y) * rowLength + x] = static_cast<unsigned char>(p);
    }
    static std::uint32_t Blend(std::uint32_t old, std::uint32_t colour, int coverage)
    {
        return PixelChannels::BlendField(old, colour, coverage, 0, 0xFF);
    }
};

// Little-endian word 0RRRRRGG GGGBBBBB; rows of w + (w & 1) pixels.
class CDIB16BGRIterator
{
public:
    static const int kBitsPerPixel = 16;
    static int RowLength(int width) { return width + (width & 1); }
    static std::uint32_t FromColor(const CColor& c)
    {
        return (std::uint32_t(c.r >> 3) << 10) | (std::uint32_t(c.g >> 3) << 5) | std::uint32_t(c.b >> 3);
    }
    // The 5-bit fields as they are (0 to 31).
    static CColor ToColor(std::uint32_t p)
    {
        return CColor(static_cast<unsigned char>((p >> 10) & 31), static_cast<unsigned char>((p >> 5) & 31),
                      static_cast<unsigned char>(p & 31));
    }
    static std::uint32_t Read(const unsigned char* pixels, int rowLength, int x, int y)
    {
        const unsigned char* p = pixels + 2 * (std::ptrdiff_t(y) * rowLength + x);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
    }
    static void Write(unsigned char* pixels, int rowLength, int x, int y, std::uint32_t v)
    {
        unsigned char* p = pixels + 2 * (std::ptrdiff_t(y) * rowLength + x);
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
    }
    static std::uint32_t Blend(std::uint32_t old, std::uint32_t colour, int coverage)
    {
        using PixelChannels::BlendField;
        return BlendField(old, colour, coverage, 10, 31) | BlendField(old, colour, coverage, 5, 31) |
               BlendField(old, colour, coverage, 0, 31);
    }
};

// Bytes B, G, R; rows of 4 ceil(3 w / 4) bytes.
class CDIB24BGRIterator
{
public:
    static const int kBitsPerPixel = 24;
    static int RowLength(int width) { return (3 * width + 3) / 4 * 4; }
    static std::uint32_t FromColor(const CColor& c)
    {
        return std::uint32_t(c.b) | std::uint32_t(c.g) << 8 | std::uint32_t(c.r) << 16;
    }
    static CColor ToColor(std::uint32_t p)
    {
        return CColor(static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                      static_cast<unsigned char>(p));
    }
    static std::uint32_t Read(const unsigned char* pixels, int rowLength, int x, int y)
    {
        const unsigned char* p = pixels + std::ptrdiff_t(y) * rowLength + 3 * std::ptrdiff_t(x);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    }
    static void Write(unsigned char* pixels, int rowLength, int x, int y, std::uint32_t v)
    {
        unsigned char* p = pixels + std::ptrdiff_t(y) * rowLength + 3 * std::ptrdiff_t(x);
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v >> 16);
    }
    static std::uint32_t Blend(std::uint32_t old, std::uint32_t colour, int coverage)
    {
        using PixelChannels::BlendField;
        return BlendField(old, colour, coverage, 16, 0xFF) | BlendField(old, colour, coverage, 8, 0xFF) |
               BlendField(old, colour, coverage, 0, 0xFF);
    }
};

// Little-endian word 0xAARRGGBB (bytes B, G, R, A), alpha premultiplied; rows of w pixels.
// Colours are written opaque and read without their alpha.
class CDIB32BGRIterator
{
public:
    static const int kBitsPerPixel = 32;
    static int RowLength(int width) { return width; }
    static std::uint32_t FromColor(const CColor& c)
    {
        return 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b);
    }
    static CColor ToColor(std::uint32_t p)
    {
        return CColor(static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                      static_cast<unsigned char>(p));
    }
    static std::uint32_t Read(const unsigned char* pixels, int rowLength, int x, int y)
    {
        const unsigned char* p = pixels + 4 * (std::ptrdiff_t(y) * rowLength + x);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    static void Write(unsigned char* pixels, int rowLength, int x, int y, std::uint32_t v)
    {
        unsigned char* p = pixels + 4 * (std::ptrdiff_t(y) * rowLength + x);
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v >> 16);
        p[3] = static_cast<unsigned char>(v >> 24);
    }
    static std::uint32_t Blend(std::uint32_t old, std::uint32_t colour, int coverage)
    {
        using PixelChannels::BlendField;
        return 0xFF000000u | BlendField(old, colour, coverage, 16, 0xFF) |
               BlendField(old, colour, coverage, 8, 0xFF) | BlendField(old, colour, coverage, 0, 0xFF);
    }
};

} // namespace Graphics
} // namespace Zelvo
