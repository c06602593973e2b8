#pragma once

// Pixel and image operations behind masks and combined images. Every result belongs to the caller.

#include "Zelvo/Graphics/DrawTypes.h"

namespace Zelvo {
namespace Graphics {

class IBitmap;
class IImage;
class ISharedBitmap;
class ISharedImage;

// (0, 0, 0) outside 0 <= x < width, 0 <= y < height, or for a bitmap without pixel access.
CColor GetBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& point);
// The whole image, unscaled, at destination; nothing when the bitmap gives no surface.
void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& destination);
// An 8-bit grey bitmap of the image's size whose grey level is the image's alpha.
ISharedBitmap* CreateAlphaMask(const IImage& image);
// A 32-bit bitmap of the colour bitmap's size: alpha L = (R + 2 G + B) / 4 of the alpha bitmap,
// colour premultiplied by it (c L / 255, truncated). Both are read through their pixel readers.
ISharedBitmap* CombineAlpha(const IBitmap& color, const IBitmap& alpha);
// The colour image with an alpha taken from the alpha image's luminance.
ISharedImage* CombineImages(const IImage& color, const IImage& alpha);

} // namespace Graphics
} // namespace Zelvo
