/*
 * Lines and single pixels are drawn here straight into the bitmap's memory by a raster, while the
 * rest is left to CDrawSurface and the platform context. Both sides must agree, so each public
 * drawing call first runs Prepare, which copies the context's current origin and clip to the
 * raster, and the colour is kept a second time as a ready pixel value. The factories choose the
 * surface type from the context's depth, and MeasureText borrows a small temporary surface when it
 * is given none.
 */
#include "Zelvo/Graphics/BitmapSurface.h"

#include "Zelvo/Graphics/QuartzUtilities.h"

#include <memory>

namespace Zelvo {
namespace Graphics {

// Base class and adapter receive the same single reference; the base keeps it. The destructor body
// runs before either of them is destroyed, which is why it can still take the context away from
// the adapter.
CBitmapSurface::CBitmapSurface(CGContextRef context) : CDrawSurface(context), m_adapter(context)
{
}

CBitmapSurface::~CBitmapSurface()
{
    // The context is the surface's: the adapter must release nothing.
    m_adapter.Detach();
}

Core::C2DPoint CBitmapSurface::GetOrigin()
{
    const CGAffineTransform ctm = CGContextGetCTM(GetContext());
    const int height = m_adapter.GetSize().y;
    // The platform measures ty from the bottom edge, the raster counts rows from the top. With a
    // height of 100, tx = 10 and ty = 80 the origin is (10, 20). Adding 0.5 before the cast rounds
    // a positive value to the nearest pixel, so 10.6 gives 11.
    return Core::C2DPoint(static_cast<int>(ctm.tx + 0.5), height - static_cast<int>(ctm.ty + 0.5));
}

IBitmap* CBitmapSurface::GetBitmap()
{
    // The adapter is part of the surface: callers must not delete it or use it after the surface
    // is gone.
    return &m_adapter;
}

const IBitmap* CBitmapSurface::GetBitmap() const
{
    return &m_adapter;
}

template <class Iterator>
TDIBSurface<Iterator>::TDIBSurface(CGContextRef context)
    : CBitmapSurface(context), m_pixel(Iterator::FromColor(CColor(0, 0, 0))), m_origin(0, 0), m_originF(0, 0)
{
    // The raster gets the raw pixel address, so the pixel memory must outlive the drawing done
    // through this surface.
    const Core::C2DPoint size = GetBitmapSize(context);
    m_raster.Attach(GetBitmapData(context), size.x, size.y);
}

// Must succeed before DrawSegment, DrawSegmentF or a raster call, since the transform and clip may
// have changed since the last drawing call. Returns false when the raster has no pixels. Only the
// translation of the transform is taken over.
template <class Iterator>
bool TDIBSurface<Iterator>::Prepare()
{
    if (!m_raster.HasPixels())
        return false;
    m_origin = GetOrigin();
    m_originF = C2DPointF(float(m_origin.x), float(m_origin.y));
    // The clip box comes in the caller's coordinates and is shifted like the points: with origin
    // (10, 20), a 50 x 40 clip at (5, 5) becomes 50 x 40 at (15, 25). The origin must therefore be
    // read first.
    Core::C2DRectangle clip = GetClipBox();
    Core::C2DPoint position(clip.x, clip.y);
    position += m_origin;
    clip.x = position.x;
    clip.y = position.y;
    m_raster.SetClip(clip);
    return true;
}

template <class Iterator>
void TDIBSurface<Iterator>::SetColor(const CColor& color)
{
    CDrawSurface::SetColor(color);
    // Converted once here, so drawing many pixels does not repeat the conversion.
    m_pixel = Iterator::FromColor(color);
}

template <class Iterator>
void TDIBSurface<Iterator>::RestoreState()
{
    CDrawSurface::RestoreState();
    // The base class brings back the saved colour; without this line the raster would go on
    // drawing in the colour set after SaveState.
    m_pixel = Iterator::FromColor(GetCurrentColor());
}

template <class Iterator>
CGContextRef TDIBSurface<Iterator>::DetachContext()
{
    // The raster lets go of the pixels before the context is handed to its new owner.
    m_raster.Detach();
    return CDrawSurface::DetachContext();
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawSegment(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    // Widened before adding, because a coordinate near the int limit plus the origin would
    // overflow: 2,147,483,647 + 10 does not fit.
    m_raster.DrawLine(std::int64_t(from.x) + m_origin.x, std::int64_t(from.y) + m_origin.y,
                      std::int64_t(to.x) + m_origin.x, std::int64_t(to.y) + m_origin.y, m_pixel);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawSegmentF(const C2DPointF& from, const C2DPointF& to)
{
    m_raster.DrawLineF(from.x + m_originF.x, from.y + m_originF.y, to.x + m_originF.x, to.y + m_originF.y, m_pixel);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    if (Prepare())
        DrawSegment(from, to);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawPolyline(const Core::C2DPoint* points, int count)
{
    // The count is tested first, so with fewer than two points the array is not read. One Prepare
    // serves the whole line: three points give two segments under the same origin and clip.
    if (count < 2 || !Prepare())
        return;
    for (int i = 1; i < count; ++i)
        DrawSegment(points[i - 1], points[i]);
}

template <class Iterator>
void TDIBSurface<Iterator>::SetPixel(const Core::C2DPoint& point)
{
    if (Prepare())
        m_raster.SetPixel(std::int64_t(point.x) + m_origin.x, std::int64_t(point.y) + m_origin.y, m_pixel);
}

template <class Iterator>
void TDIBSurface<Iterator>::SetPixels(const Core::C2DPoint* points, int count)
{
    // Zero or negative counts draw nothing; otherwise the origin and clip are fetched once for all
    // points.
    if (count < 1 || !Prepare())
        return;
    for (int i = 0; i < count; ++i)
        m_raster.SetPixel(std::int64_t(points[i].x) + m_origin.x, std::int64_t(points[i].y) + m_origin.y, m_pixel);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawLineF(const C2DPointF& from, const C2DPointF& to)
{
    if (Prepare())
        DrawSegmentF(from, to);
}

template <class Iterator>
void TDIBSurface<Iterator>::DrawPolylineF(const C2DPointF* points, int count)
{
    if (count < 2 || !Prepare())
        return;
    for (int i = 1; i < count; ++i)
        DrawSegmentF(points[i - 1], points[i]);
}

template <class Iterator>
void TDIBSurface<Iterator>::SetPixelF(const C2DPointF& point)
{
    if (Prepare())
        m_raster.SetPixelF(point.x + m_originF.x, point.y + m_originF.y, m_pixel);
}

template <class Iterator>
void TDIBSurface<Iterator>::SetPixelsF(const C2DPointF* points, int count)
{
    if (count < 1 || !Prepare())
        return;
    for (int i = 0; i < count; ++i)
        m_raster.SetPixelF(points[i].x + m_originF.x, points[i].y + m_originF.y, m_pixel);
}

// The member definitions are in this source file, so other sources can link only to the layouts
// instantiated here. A new layout needs a line here and a case in CreateBitmapDrawSurface.
template class TDIBSurface<CDIB8MonoIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB32BGRIterator>;

// A surface that is returned takes over the caller's reference to the context; on null the caller
// still holds it.
IAdaptedDrawSurface* CreateBitmapDrawSurface(CGContextRef context)
{
    if (GetBitmapContext(context) == nullptr)
        return nullptr;
    switch (GetBitmapBitsPerPixel(context))
    {
    case 8:
        return new TDIBSurface<CDIB8MonoIterator>(context);
    case 16:
        return new TDIBSurface<CDIB16BGRIterator>(context);
    case 24:
        return new TDIBSurface<CDIB24BGRIterator>(context);
    case 32:
        return new TDIBSurface<CDIB32BGRIterator>(context);
    default:
        // Another depth still gets a surface with a bitmap, but all its drawing goes through the
        // platform.
        return new CBitmapSurface(context);
    }
}

IAdaptedDrawSurface* CreateDrawSurface(CGContextRef context)
{
    if (context == nullptr)
        return nullptr;
    IAdaptedDrawSurface* surface = CreateBitmapDrawSurface(context);
    // A context that is not a bitmap gets the plain surface, so null comes back only for a null
    // context.
    return surface != nullptr ? surface : new CDrawSurface(context);
}

Core::C2DPoint MeasureText(const char* text, const CTextFormat& format, int width, const IFont* font,
                           IDrawSurface* surface)
{
    // Declared in this order so that the surface goes before its bitmap.
    std::unique_ptr<CDIBBitmap> bitmap;
    std::unique_ptr<IDrawSurface> temporary;
    if (surface == nullptr)
    {
        // Only the text metrics matter, so two by two pixels are enough.
        bitmap.reset(new CDIBBitmap(Core::C2DPoint(2, 2), 32));
        temporary.reset(bitmap->CreateDrawSurface());
        surface = temporary.get();
        // Returns before SaveState, so no saved state is left unbalanced.
        if (surface == nullptr)
            return Core::C2DPoint(0, 0);
    }
    // Keeps the caller's own font unchanged when a font is set for measuring; with a null font the
    // surface's current one is measured.
    surface->SaveState();
    if (font != nullptr)
        surface->SetFont(*font);
    // Must be taken before RestoreState puts the previous font back.
    const Core::C2DPoint extent = surface->GetTextExtent(text, format, width);
    surface->RestoreState();
    return extent;
}

} // namespace Graphics
} // namespace Zelvo
