#pragma once

// Helpers of the graphics tests: PNG files written with libpng into a private folder, the pixels
// of bitmaps read back as words, images of one colour, and a surface that records the images
// drawn through it.

#include "Support/TemporaryFolder.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/DrawSurface.h"
#include "Zelvo/Graphics/GraphicsInterfaces.h"
#include "Zelvo/Graphics/Image.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace GraphicsTest {

// A folder below the system's temporary folder, made once per test program and removed with
// everything in it when the program ends.
inline std::string TemporaryFolder()
{
    static const Support::CTemporaryFolder folder("zelvo-graphics");
    return folder.Path().empty() ? std::string("/tmp") : folder.Path();
}

struct CPNGSpec
{
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Rows of samples as libpng expects them for the colour type and bit depth (packed below 8,
    // big-endian for 16).
    std::vector<std::vector<unsigned char>> rows;
    std::vector<png_color> palette;
    std::vector<unsigned char> paletteAlpha; // tRNS of a palette image
    bool greyKey = false;                    // tRNS of a grey image
    int greyKeyValue = 0;
};

// Writes the file; the path is returned.
inline std::string WritePNGFile(const std::string& path, const CPNGSpec& spec)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(nullptr, file) << path;
    if (file == nullptr)
        return path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        ADD_FAILURE() << "libpng could not write " << path;
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
    if (spec.greyKey)
    {
        png_color_16 key = {};
        key.gray = static_cast<png_uint_16>(spec.greyKeyValue);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& row : spec.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

inline std::string WritePNG(const std::string& name, const CPNGSpec& spec)
{
    return WritePNGFile(TemporaryFolder() + "/" + name, spec);
}

inline std::string WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::string path = TemporaryFolder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

inline std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

// A 32-bit pixel of a bitmap context's memory: 0xAARRGGBB.
inline std::uint32_t Word(const unsigned char* pixels, int width, int x, int y)
{
    return Zelvo::Graphics::CDIB32BGRIterator::Read(pixels, width, x, y);
}

// The 32-bit premultiplied pixels of a bitmap, written as a straight-alpha RGBA PNG file.
inline bool SaveBitmapAsPNG(const Zelvo::Graphics::IBitmap& bitmap, const std::string& path)
{
    const Zelvo::Core::C2DPoint size = bitmap.GetSize();
    if (bitmap.GetBitsPerPixel() != 32 || bitmap.GetPixels() == nullptr)
        return false;
    CPNGSpec spec;
    spec.width = size.x;
    spec.height = size.y;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < size.y; ++y)
    {
        std::vector<unsigned char> row;
        for (int x = 0; x < size.x; ++x)
        {
            const std::uint32_t w = Word(bitmap.GetPixels(), size.x, x, y);
            const unsigned a = w >> 24;
            auto straight = [a](unsigned c) { return static_cast<unsigned char>(a == 0 ? 0 : (c * 255 + a / 2) / a); };
            row.push_back(straight((w >> 16) & 0xFF));
            row.push_back(straight((w >> 8) & 0xFF));
            row.push_back(straight(w & 0xFF));
            row.push_back(static_cast<unsigned char>(a));
        }
        spec.rows.push_back(row);
    }
    WritePNGFile(path, spec);
    return !ReadBytes(path).empty();
}

// A shared image of the size whose pixels are the premultiplied words wordAt(x, y); the caller
// owns it.
inline Zelvo::Graphics::ISharedImage* MakeSharedImage(int width, int height,
                                                       const std::function<std::uint32_t(int, int)>& wordAt)
{
    Zelvo::Graphics::CDIBBitmap bitmap(Zelvo::Core::C2DPoint(width, height), 32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Zelvo::Graphics::CDIB32BGRIterator::Write(bitmap.GetPixels(), width, x, y, wordAt(x, y));
    return dynamic_cast<Zelvo::Graphics::ISharedImage*>(bitmap.CreateImage());
}

// Every pixel the premultiplied word.
inline Zelvo::Graphics::ISharedImage* MakeSharedImage(int width, int height, std::uint32_t word)
{
    return MakeSharedImage(width, height, [word](int, int) { return word; });
}

// One image drawn through a CRecordingSurface: the part of the image and where it went.
struct CImageCall
{
    CGImageRef image;        // the platform image, which all shares of an image have in common
    std::vector<int> source; // x, y, width, height
    std::vector<int> destination; // x, y
    int alpha;               // 255 for DrawImage
};

// A platform surface over a small bitmap of its own that records its image calls instead of
// drawing them; every other operation draws as usual.
class CRecordingSurface : private Zelvo::Graphics::CDIBBitmap, public Zelvo::Graphics::CDrawSurface
{
public:
    CRecordingSurface()
        : CDIBBitmap(Zelvo::Core::C2DPoint(4, 4), 32), CDrawSurface(CGContextRetain(CDIBBitmap::GetContext()))
    {
    }

    void DrawImage(const Zelvo::Graphics::IImage& image, const Zelvo::Core::C2DPoint& source,
                   const Zelvo::Core::C2DPoint& destination, const Zelvo::Core::C2DPoint& size) override
    {
        calls.push_back({image.GetNativeImage(), {source.x, source.y, size.x, size.y}, {destination.x, destination.y}, 255});
    }
    void DrawImageAlpha(const Zelvo::Graphics::IImage& image, const Zelvo::Core::C2DPoint& source,
                        const Zelvo::Core::C2DPoint& destination, const Zelvo::Core::C2DPoint& size,
                        unsigned char alpha) override
    {
        calls.push_back({image.GetNativeImage(), {source.x, source.y, size.x, size.y}, {destination.x, destination.y}, alpha});
    }

    // The source rectangles of the calls, in order.
    std::vector<std::vector<int>> Sources() const
    {
        std::vector<std::vector<int>> sources;
        for (const CImageCall& call : calls)
            sources.push_back(call.source);
        return sources;
    }

    std::vector<CImageCall> calls;
};

// Counts the size and redraw events of a drawable and keeps the last redraw rectangle.
struct CDrawableListener
{
    explicit CDrawableListener(Zelvo::Graphics::I2DGraphics& graphics)
        : graphics(graphics), sized(this, &CDrawableListener::OnSize), redrawn(this, &CDrawableListener::OnRedraw)
    {
        graphics.GetSizeChangedEvent().AddListener(&sized);
        graphics.GetRedrawEvent().AddListener(&redrawn);
    }
    ~CDrawableListener()
    {
        graphics.GetSizeChangedEvent().RemoveListener(&sized);
        graphics.GetRedrawEvent().RemoveListener(&redrawn);
    }
    void OnSize() { ++sizeEvents; }
    void OnRedraw(const Zelvo::Core::C2DRectangle& r)
    {
        ++redrawEvents;
        last = {r.x, r.y, r.width, r.height};
    }

    Zelvo::Graphics::I2DGraphics& graphics;
    Zelvo::Core::TCommand<CDrawableListener> sized;
    Zelvo::Core::TArgCommand<CDrawableListener, const Zelvo::Core::C2DRectangle&> redrawn;
    int sizeEvents = 0;
    int redrawEvents = 0;
    std::vector<int> last; // x, y, width, height of the last redraw
};

} // namespace GraphicsTest
