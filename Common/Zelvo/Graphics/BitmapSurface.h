#pragma once

// Draw surfaces over bitmap contexts. CBitmapSurface hands the context's pixels out as a bitmap;
// TDIBSurface, one per pixel layout, also draws lines and points itself, straight into the
// pixels (whole pixels for the integer operations, anti-aliased coverage for the float ones),
// while fills, images, clipping, state and translation stay with the platform drawing.
//
// The software operations work in pixel coordinates: before each one the surface reads its
// origin (the translation) and its clip box from the platform state. After DetachContext they
// draw nothing.

#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/DIBRaster.h"
#include "Zelvo/Graphics/DrawSurface.h"

namespace Zelvo {
namespace Graphics {

class CBitmapSurface : public CDrawSurface
{
public:
    // Takes over one reference of the context.
    explicit CBitmapSurface(CGContextRef context);
    ~CBitmapSurface() override;

    // The translation in pixels, rows counted from the top: (0, 0) until Translate is used.
    Core::C2DPoint GetOrigin() override;
    // Never null.
    IBitmap* GetBitmap() override;
    const IBitmap* GetBitmap() const override;

private:
    CBitmapAdapter m_adapter;
};

template <class Iterator>
class TDIBSurface : public CBitmapSurface
{
public:
    explicit TDIBSurface(CGContextRef context);

    void SetColor(const CColor& color) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void SetPixel(const Core::C2DPoint& point) override;
    void SetPixels(const Core::C2DPoint* points, int count) override;
    void DrawLineF(const C2DPointF& from, const C2DPointF& to) override;
    void DrawPolylineF(const C2DPointF* points, int count) override;
    void SetPixelF(const C2DPointF& point) override;
    void SetPixelsF(const C2DPointF* points, int count) override;
    void RestoreState() override;
    CGContextRef DetachContext() override;

private:
    // Reads the origin and the clip box; false without pixels.
    bool Prepare();
    void DrawSegment(const Core::C2DPoint& from, const Core::C2DPoint& to);
    void DrawSegmentF(const C2DPointF& from, const C2DPointF& to);

    TDIBRaster<Iterator> m_raster;
    std::uint32_t m_pixel; // the current colour in the layout's form
    Core::C2DPoint m_origin;
    C2DPointF m_originF;
};

extern template class TDIBSurface<CDIB8MonoIterator>;
extern template class TDIBSurface<CDIB16BGRIterator>;
extern template class TDIBSurface<CDIB24BGRIterator>;
extern template class TDIBSurface<CDIB32BGRIterator>;

// The software surface for a context with pixels (by its bits per pixel: 8, 16, 24, 32, or a
// plain CBitmapSurface for another value); null for a null context or one without pixels. The
// surface takes over one reference of the context.
IAdaptedDrawSurface* CreateBitmapDrawSurface(CGContextRef context);

// The surface for any context: the software one for a bitmap context, else a CDrawSurface; null
// for a null context. Takes over one reference of the context; a caller that only lends it takes
// it back with DetachContext.
IAdaptedDrawSurface* CreateDrawSurface(CGContextRef context);

class IFont;

// The extent of the text as the surface would draw it in the format (GetTextExtent), in the font
// when one is given. The surface keeps that font afterwards. Without a surface the text is
// measured on a small temporary one.
Core::C2DPoint MeasureText(const char* text, const CTextFormat& format, int width, const IFont* font,
                           IDrawSurface* surface);

} // namespace Graphics
} // namespace Zelvo
