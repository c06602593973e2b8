/*
 * Reads single pixels, draws images into bitmaps, and moves alpha between images and masks by way
 * of 32-bit bitmaps. CombineImages draws both images into temporary bitmaps and hands them to
 * CombineAlpha, which reads them pixel by pixel and writes premultiplied words. CreateAlphaMask
 * goes the other way and turns the alpha of a drawn image into grey levels.
 */
#include "Zelvo/Graphics/ImageOperations.h"

#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Image.h"

#include <memory>

namespace Zelvo {
namespace Graphics {

namespace {

bool IsInside(const Core::C2DPoint& point, const Core::C2DPoint& size)
{
    return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

// The colour of a pixel through a reader made once for many pixels; (0, 0, 0) outside.
CColor ReadPixel(const IRGBPixelAccess* access, const Core::C2DPoint& size, const Core::C2DPoint& point)
{
    // The bounds test runs before GetPixel, so the reader is not asked for a point outside the
    // bitmap.
    return access != nullptr && IsInside(point, size) ? access->GetPixel(point) : CColor(0, 0, 0);
}

} // namespace

CColor GetBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& point)
{
    const std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    return ReadPixel(access.get(), bitmap.GetSize(), point);
}

void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& destination)
{
    const std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
    if (surface != nullptr)
        surface->DrawImage(image, Core::C2DPoint(0, 0), destination, image.GetSize());
}

ISharedBitmap* CreateAlphaMask(const IImage& image)
{
    const Core::C2DPoint size = image.GetSize();
    CDIBBitmap colors(size, 32);
    // The alpha read back below is whatever drawing leaves here, so the pixels must start cleared.
    colors.Clear();
    {
        const std::unique_ptr<IDrawSurface> surface(colors.CreateDrawSurface());
        if (surface != nullptr)
            surface->DrawImageAlpha(image, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size, 255);
    }
    unsigned char* pixels = colors.GetPixels();
    if (pixels != nullptr)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
            {
                // The top byte is the alpha; multiplying it by 0x010101 copies it into the three
                // colour bytes, so alpha 0x80 becomes the opaque grey 0xFF808080.
                const std::uint32_t alpha = CDIB32BGRIterator::Read(pixels, size.x, x, y) >> 24;
                CDIB32BGRIterator::Write(pixels, size.x, x, y, 0xFF000000u | alpha * 0x010101u);
            }
    CDIBBitmap* mask = new CDIBBitmap(size, 1);
    const std::unique_ptr<IDrawSurface> surface(mask->CreateDrawSurface());
    if (surface != nullptr)
        surface->DrawBitmap(colors, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size);
    return mask;
}

ISharedBitmap* CombineAlpha(const IBitmap& color, const IBitmap& alpha)
{
    // The colour bitmap sets the size. Where the alpha bitmap is smaller, ReadPixel gives black,
    // so the level is 0 and the pixel comes out fully transparent; where it is larger, the excess
    // is ignored.
    const Core::C2DPoint size = color.GetSize();
    CDIBBitmap* combined = new CDIBBitmap(size, 32);
    unsigned char* pixels = combined->GetPixels();
    const std::unique_ptr<IRGBPixelAccess> colorAccess(color.CreatePixelAccess());
    const std::unique_ptr<IRGBPixelAccess> alphaAccess(alpha.CreatePixelAccess());
    // The bitmap object is returned even without pixels, so CombineImages can use the result
    // without a null test.
    if (pixels == nullptr)
        return combined;
    const Core::C2DPoint alphaSize = alpha.GetSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            const Core::C2DPoint point(x, y);
            const CColor a = ReadPixel(alphaAccess.get(), alphaSize, point);
            const CColor c = ReadPixel(colorAccess.get(), size, point);
            const std::uint32_t level = GetGreyLevel(a);
            // At level 128 a red of 200 is stored as 200 * 128 / 255 = 100; no component can
            // exceed the alpha.
            const std::uint32_t word = level << 24 | (c.r * level / 255) << 16 | (c.g * level / 255) << 8 |
                                       (c.b * level / 255);
            CDIB32BGRIterator::Write(pixels, size.x, x, y, word);
        }
    return combined;
}

ISharedImage* CombineImages(const IImage& color, const IImage& alpha)
{
    const Core::C2DPoint size = color.GetSize();
    CDIBBitmap colorBitmap(size, 32);
    CDIBBitmap alphaBitmap(size, 32);
    DrawImageIntoBitmap(color, colorBitmap, Core::C2DPoint(0, 0));
    DrawImageIntoBitmap(alpha, alphaBitmap, Core::C2DPoint(0, 0));
    const std::unique_ptr<ISharedBitmap> combined(CombineAlpha(colorBitmap, alphaBitmap));
    // The image keeps the combined pixels alive through their shared holder.
    return dynamic_cast<ISharedImage*>(combined->CreateImage());
}

} // namespace Graphics
} // namespace Zelvo
