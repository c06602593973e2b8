#pragma once

// The one drawing interface of the system: every drawable paints through it, whatever the
// destination. Coordinates are integer pixels, origin at the top-left corner, y downwards;
// integer points address pixel centres. Colours are opaque. Lines are solid and one pixel wide.
// SaveState / RestoreState nest and bring back the colours, clip, transformation and alpha (not
// the font or the background flag). Nothing reports failure: what cannot be drawn is skipped.
//
// Texts are single lines of UTF-8 in the font last set (a copy of it is kept) and the line
// colour; a text that is null or not UTF-8 draws nothing and measures (0, 0).

#include "Zelvo/Graphics/DrawTypes.h"

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

class IBitmap;
class IFont;
class IImage;

// A platform layer to draw, with its size.
class IDrawLayer
{
public:
    virtual CGLayerRef GetNativeLayer() const = 0;
    virtual CGLayerRef GetNativeLayer() = 0;
    virtual Core::C2DPoint GetSize() const = 0;
    virtual ~IDrawLayer() {}
};

class IDrawSurface
{
public:
    virtual CGContextRef GetContext() = 0;
    // The colour of lines, points and text.
    virtual void SetColor(const CColor& color) = 0;
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; lines are drawn solid whatever the style.
    virtual void SetPenStyle(int style) = 0;
    virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
    virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
    virtual void SetPixel(const Core::C2DPoint& point) = 0;
    virtual void SetPixels(const Core::C2DPoint* points, int count) = 0;
    // The outline through the corner pixels (x, y) and (x + width - 1, y + height - 1).
    virtual void DrawRectangle(const Core::C2DRectangle& rectangle) = 0;
    // Sub-pixel lines and points, anti-aliased on the software surfaces.
    virtual void DrawLineF(const C2DPointF& from, const C2DPointF& to) = 0;
    virtual void DrawPolylineF(const C2DPointF* points, int count) = 0;
    virtual void SetPixelF(const C2DPointF& point) = 0;
    virtual void SetPixelsF(const C2DPointF* points, int count) = 0;
    virtual void SetFillColor(const CColor& color) = 0;
    virtual void FillRectangle(const Core::C2DRectangle& rectangle) = 0;
    // The part of the image at source, of the given size, drawn unscaled at destination.
    virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                           const Core::C2DPoint& size) = 0;
    virtual void DrawImageAlpha(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                                const Core::C2DPoint& size, unsigned char alpha) = 0;
    virtual void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                    const Core::C2DRectangle& destination) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                            const Core::C2DPoint& size) = 0;
    virtual void DrawBitmapAlpha(const IBitmap& bitmap, const Core::C2DPoint& source,
                                 const Core::C2DPoint& destination, const Core::C2DPoint& size,
                                 unsigned char alpha) = 0;
    virtual void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                     const Core::C2DRectangle& destination) = 0;
    virtual void DrawLayer(const IDrawLayer& layer, const Core::C2DPoint& destination) = 0;
    virtual void DrawLayerAlpha(const IDrawLayer& layer, const Core::C2DPoint& destination, unsigned char alpha) = 0;
    virtual void DrawLayerStretched(const IDrawLayer& layer, const Core::C2DRectangle& destination) = 0;
    // The text's top-left corner at the position; nothing without a font.
    virtual void DrawText(const char* text, const Core::C2DPoint& position) = 0;
    // Single-line formats only (word break has no effect), aligned in the rectangle and turned by
    // the font's escapement; nothing without a font.
    virtual void DrawTextInRect(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) = 0;
    // The caller keeps its font.
    virtual void SetFont(const IFont& font) = 0;
    // When false, text fills its box with the fill colour first.
    virtual void SetTransparentBackground(bool transparent) = 0;
    // The bounding box of the line turned by the font's escapement.
    virtual Core::C2DPoint GetTextExtent(const char* text) = 0;
    // (0, 0) unless the format is single-line; the width is not used.
    virtual Core::C2DPoint GetTextExtent(const char* text, const CTextFormat& format, int width) = 0;
    virtual void Translate(const Core::C2DPoint& offset) = 0;
    virtual Core::C2DPoint GetOrigin() = 0;
    virtual Core::C2DRectangle GetClipBox() = 0;
    // Intersects the clip with the rectangle.
    virtual void ClipToRectangle(const Core::C2DRectangle& rectangle) = 0;
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    // The pixels under the surface, owned by the surface; null for a context without pixels.
    virtual IBitmap* GetBitmap() = 0;
    virtual const IBitmap* GetBitmap() const = 0;
    virtual ~IDrawSurface() {}
};

// A surface over a context that its creator may only lend: DetachContext takes the context back
// without releasing it, before the surface is destroyed.
class IAdaptedDrawSurface : public IDrawSurface
{
public:
    virtual CGContextRef DetachContext() = 0;
};

} // namespace Graphics
} // namespace Zelvo
