/*
 * Draws lines, fills, images, layers and CoreText text through a Quartz context. Line and point
 * calls end in StrokeSegment, images and bitmaps in DrawNativeImage, and the alpha variants wrap
 * the plain calls in DrawWithAlpha. The line colour exists twice, as Quartz stroke state and in
 * m_color, from which text takes it, so SaveState and RestoreState must move both together. Text
 * needs SetFont before it is drawn, while measuring works without it. A bitmap adapter is made on
 * demand and goes when the context does.
 */
#include "Zelvo/Graphics/DrawSurface.h"

#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/PixelMath.h"
#include "Zelvo/Graphics/QuartzUtilities.h"
#include "Zelvo/Graphics/TextLine.h"

#include <cmath>

namespace Zelvo {
namespace Graphics {

namespace {

const double kPi = 3.14159265358979323846;

double Radians(double degrees)
{
    return degrees * (1.0 / 180) * kPi;
}

// Quality 3 is the font's request to draw without anti-aliasing.
bool ShouldAntialias(const IFont& font)
{
    return font.GetQuality() != 3;
}

} // namespace

CDrawSurface::CDrawSurface(CGContextRef context)
    : m_context(context), m_bitmapAdapter(nullptr), m_color(0, 0, 0), m_font(nullptr), m_transparentBackground(true)
{
}

CDrawSurface::~CDrawSurface()
{
    // The adapter refers to the context, so it goes before the context's reference is released.
    DropBitmapAdapter();
    if (m_context != nullptr)
        CGContextRelease(m_context);
    delete m_font;
}

void CDrawSurface::DropBitmapAdapter()
{
    if (m_bitmapAdapter == nullptr)
        return;
    m_bitmapAdapter->Detach();
    delete m_bitmapAdapter;
    m_bitmapAdapter = nullptr;
}

// The font, the kept colour and the colour stack stay as they are; the new context strokes in its
// own colour until SetColor is called.
void CDrawSurface::SetContext(CGContextRef context)
{
    DropBitmapAdapter();
    if (m_context != nullptr)
        CGContextRelease(m_context);
    m_context = context;
}

CGContextRef CDrawSurface::GetContext()
{
    return m_context;
}

void CDrawSurface::SetColor(const CColor& color)
{
    CGContextSetRGBStrokeColor(m_context, ToColorComponent(color.r), ToColorComponent(color.g),
                               ToColorComponent(color.b), 1);
    m_color = color;
}

void CDrawSurface::SetPenStyle(int)
{
}

void CDrawSurface::StrokeSegment(double x0, double y0, double x1, double y1)
{
    const CGPoint segment[2] = {CGPointMake(x0, y0), CGPointMake(x1, y1)};
    // The count is of points, not segments: two points make one line. The width comes from the
    // graphics state.
    CGContextStrokeLineSegments(m_context, segment, 2);
}

void CDrawSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    // The added half moves the line to pixel centres: a line one unit wide at y = 4 then covers 4
    // to 5, one whole row, instead of half of rows 3 and 4.
    StrokeSegment(from.x + 0.5, from.y + 0.5, to.x + 0.5, to.y + 0.5);
}

void CDrawSurface::DrawPolyline(const Core::C2DPoint* points, int count)
{
    // DrawLine is called virtually, so a derived surface's own line drawing is used here. Fewer
    // than two points draw nothing.
    for (int i = 1; i < count; ++i)
        DrawLine(points[i - 1], points[i]);
}

void CDrawSurface::SetPixel(const Core::C2DPoint& p)
{
    // A point is a very short stroke: (3, 5) runs from (4, 5.5) to (3.5, 5.5). With Quartz's
    // default butt caps a segment of no length would paint nothing.
    StrokeSegment(p.x + 1.0, p.y + 0.5, p.x + 0.5, p.y + 0.5);
}

void CDrawSurface::SetPixels(const Core::C2DPoint* points, int count)
{
    for (int i = 0; i < count; ++i)
        CDrawSurface::SetPixel(points[i]);
}

void CDrawSurface::DrawRectangle(const Core::C2DRectangle& r)
{
    if (r.width == 0 || r.height == 0)
        return;
    // The corners lie on the last column and row inside the rectangle, hence the minus one: x = 2
    // with width 5 has its right edge at 6. The first corner is repeated to close the outline.
    const Core::C2DPoint corners[5] = {Core::C2DPoint(r.x, r.y), Core::C2DPoint(r.x + r.width - 1, r.y),
                                       Core::C2DPoint(r.x + r.width - 1, r.y + r.height - 1),
                                       Core::C2DPoint(r.x, r.y + r.height - 1), Core::C2DPoint(r.x, r.y)};
    for (int i = 1; i < 5; ++i)
        DrawLine(corners[i - 1], corners[i]);
}

void CDrawSurface::DrawLineF(const C2DPointF& from, const C2DPointF& to)
{
    // Widened to double before adding, because a float as large as 8388608 has no room left for
    // the half.
    StrokeSegment(double(from.x) + 0.5, double(from.y) + 0.5, double(to.x) + 0.5, double(to.y) + 0.5);
}

void CDrawSurface::DrawPolylineF(const C2DPointF* points, int count)
{
    // The qualified call bypasses overrides, unlike DrawPolyline: a derived class that replaces
    // DrawLineF must replace this method too.
    for (int i = 1; i < count; ++i)
        CDrawSurface::DrawLineF(points[i - 1], points[i]);
}

void CDrawSurface::SetPixelF(const C2DPointF& p)
{
    StrokeSegment(double(p.x) + 1.0, double(p.y) + 0.5, double(p.x) + 0.5, double(p.y) + 0.5);
}

void CDrawSurface::SetPixelsF(const C2DPointF* points, int count)
{
    for (int i = 0; i < count; ++i)
        CDrawSurface::SetPixelF(points[i]);
}

void CDrawSurface::SetFillColor(const CColor& color)
{
    // No copy of the fill colour is kept, so restoring the Quartz state is enough to bring the
    // earlier one back.
    CGContextSetRGBFillColor(m_context, ToColorComponent(color.r), ToColorComponent(color.g),
                             ToColorComponent(color.b), 1);
}

void CDrawSurface::FillRectangle(const Core::C2DRectangle& r)
{
    CGContextFillRect(m_context, ToCGRect(r));
}

CGImageRef CDrawSurface::CropImage(CGImageRef image, const Core::C2DRectangle& source) const
{
    if (image == nullptr)
        return nullptr;
    // Both ways out hand the caller one reference to release: the whole image is retained, a part
    // is newly created. Quartz gives null for a rectangle that misses the image, and
    // DrawNativeImage then draws nothing.
    if (source.x == 0 && source.y == 0 && Core::C2DPoint(source.width, source.height) == GetImageSize(image))
        return CGImageRetain(image);
    return CGImageCreateWithImageInRect(image, ToCGRect(source));
}

void CDrawSurface::DrawNativeImage(CGImageRef image, const Core::C2DRectangle& source,
                                   const Core::C2DRectangle& destination)
{
    CGImageRef part = CropImage(image, source);
    if (part == nullptr)
        return;
    // The context is y-down: turn it back around the destination so that the image stands upright.
    CGContextSaveGState(m_context);
    // With destination y = 10 and height 20 the origin moves to 30 and y then runs upwards, so the
    // image drawn from 0 to 20 lands on rows 10 to 30.
    CGContextTranslateCTM(m_context, 0, destination.y + destination.height);
    CGContextScaleCTM(m_context, 1, -1);
    CGContextDrawImage(m_context, CGRectMake(destination.x, 0, destination.width, destination.height), part);
    CGContextRestoreGState(m_context);
    CGImageRelease(part);
}

template <class Draw>
void CDrawSurface::DrawWithAlpha(unsigned char alpha, Draw draw)
{
    SaveState();
    // This replaces the global alpha instead of multiplying it, so an alpha already set on the
    // context does not combine with this one. 128 gives about 0.5.
    CGContextSetAlpha(m_context, alpha / 255.0);
    draw();
    RestoreState();
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                             const Core::C2DPoint& size)
{
    DrawNativeImage(image.GetNativeImage(), Core::C2DRectangle(source, size), Core::C2DRectangle(destination, size));
}

void CDrawSurface::DrawImageAlpha(const IImage& image, const Core::C2DPoint& source,
                                  const Core::C2DPoint& destination, const Core::C2DPoint& size, unsigned char alpha)
{
    DrawWithAlpha(alpha, [&] { CDrawSurface::DrawImage(image, source, destination, size); });
}

void CDrawSurface::DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                      const Core::C2DRectangle& destination)
{
    DrawNativeImage(image.GetNativeImage(), source, destination);
}

void CDrawSurface::DrawBitmapPart(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                  const Core::C2DRectangle& destination)
{
    // An image over the bitmap's own pixels, not a copy.
    CGImageRef image = CreateImageFromContext(bitmap.GetContext(), false, nullptr, nullptr);
    if (image == nullptr)
        return;
    DrawNativeImage(image, source, destination);
    CGImageRelease(image);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                              const Core::C2DPoint& size)
{
    DrawBitmapPart(bitmap, Core::C2DRectangle(source, size), Core::C2DRectangle(destination, size));
}

void CDrawSurface::DrawBitmapAlpha(const IBitmap& bitmap, const Core::C2DPoint& source,
                                   const Core::C2DPoint& destination, const Core::C2DPoint& size, unsigned char alpha)
{
    DrawWithAlpha(alpha, [&] { CDrawSurface::DrawBitmap(bitmap, source, destination, size); });
}

void CDrawSurface::DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                       const Core::C2DRectangle& destination)
{
    DrawBitmapPart(bitmap, source, destination);
}

void CDrawSurface::DrawLayer(const IDrawLayer& layer, const Core::C2DPoint& destination)
{
    CGContextSaveGState(m_context);
    // The same turn as in DrawNativeImage, here around the layer's own height, since the layer is
    // drawn unscaled.
    CGContextTranslateCTM(m_context, 0, destination.y + layer.GetSize().y);
    CGContextScaleCTM(m_context, 1, -1);
    CGContextDrawLayerAtPoint(m_context, CGPointMake(destination.x, 0), layer.GetNativeLayer());
    CGContextRestoreGState(m_context);
}

void CDrawSurface::DrawLayerAlpha(const IDrawLayer& layer, const Core::C2DPoint& destination, unsigned char alpha)
{
    DrawWithAlpha(alpha, [&] { CDrawSurface::DrawLayer(layer, destination); });
}

void CDrawSurface::DrawLayerStretched(const IDrawLayer& layer, const Core::C2DRectangle& d)
{
    CGContextDrawLayerInRect(m_context, ToCGRect(d), layer.GetNativeLayer());
}

const IFont& CDrawSurface::GetMeasuringFont() const
{
    return m_font != nullptr ? *m_font : GetDefaultFont();
}

double CDrawSurface::GetEscapement() const
{
    return m_font != nullptr ? m_font->GetEscapement() : 0.0;
}

void CDrawSurface::DrawText(const char* text, const Core::C2DPoint& position)
{
    if (m_font == nullptr || m_context == nullptr)
        return;
    const CTextLine line(text, m_font->GetNativeFont(), m_color, m_font->IsUnderline());
    if (!line.IsValid())
        return;
    // The background takes the current fill colour and must be painted before the glyphs, or it
    // would cover them.
    if (!m_transparentBackground)
        FillRectangle(Core::C2DRectangle(position, line.GetSize()));
    // Set outside any saved state, so the setting stays on the context after the call;
    // DrawTextInRect confines it to its own saved state.
    CGContextSetShouldAntialias(m_context, ShouldAntialias(*m_font));
    // The text position is on the baseline; adding the ascent puts the top of the line at
    // position.y.
    CGContextSetTextPosition(m_context, position.x, position.y + line.GetAscent());
    CTLineDraw(line.GetLine(), m_context);
}

void CDrawSurface::DrawTextInRect(const char* text, const Core::C2DRectangle& rect, const CTextFormat& format)
{
    if (!format.SingleLine || m_font == nullptr)
        return;
    const CTextLine line(text, m_font->GetNativeFont(), m_color, m_font->IsUnderline());
    if (!line.IsValid())
        return;
    // Filled before the turn below, so the background covers the upright rectangle whatever the
    // escapement.
    if (!m_transparentBackground)
        FillRectangle(rect);
    CGContextSaveGState(m_context);
    CGContextTranslateCTM(m_context, rect.x, rect.y);
    double width = rect.width;
    double height = rect.height;

    // Turned text: the box of the turned line that fits the rectangle, its corner moved to where
    // the line starts, then the turn itself.
    const double escapement = GetEscapement();
    if (escapement != 0)
    {
        const double c = std::fabs(std::cos(Radians(escapement)));
        const double s = std::fabs(std::sin(Radians(escapement)));
        double turnedWidth, turnedHeight;
        if (std::fabs(c - s) >= 1e-6)
        {
            // A w by h box turned by the angle spans c * w + s * h across and s * w + c * h down;
            // these two lines solve that for w and h. At 90 degrees a 100 by 20 rectangle gives a
            // line box 20 long and 100 high.
            turnedWidth = (c * width - s * height) / (c * c - s * s);
            turnedHeight = (c * height - s * width) / (c * c - s * s);
        }
        else
        {
            // Near 45 degrees and its odd multiples c equals s and the division above breaks down.
            // The height is taken from the line's drawn bounds instead, and the width follows from
            // height = c * (w + h).
            turnedHeight = CTLineGetImageBounds(line.GetLine(), m_context).size.height;
            turnedWidth = height / c - turnedHeight;
        }
        // Brings small negative angles into the range from 0 to 360, so -90 becomes 270. Each
        // quadrant starts the line at a different edge: at 90 degrees it starts at the bottom left
        // and runs upwards.
        const double m = std::fmod(escapement + 360, 360);
        if (m <= 90)
            CGContextTranslateCTM(m_context, 0, turnedWidth * s);
        else if (m <= 180)
            CGContextTranslateCTM(m_context, turnedWidth * c, height);
        else if (m <= 270)
            CGContextTranslateCTM(m_context, width, height - turnedWidth * s);
        else
            CGContextTranslateCTM(m_context, width - turnedWidth * c, 0);
        // The turn comes after the shift, so it pivots on the line's starting corner. The minus
        // sign makes positive angles turn counterclockwise in y-down coordinates.
        CGContextRotateCTM(m_context, -Radians(escapement));
        width = turnedWidth;
        height = turnedHeight;
    }

    const double a = line.GetAscent(), d = line.GetDescent(), w = line.GetWidth();
    // The baseline within the box. Centred, with height 40, ascent 12 and descent 4, y is 12 + 12
    // = 24, which leaves 12 free above and below the line.
    double y;
    if (format.VAlign == CTextFormat::eStart)
        y = a;
    else if (format.VAlign == CTextFormat::eEnd)
        y = height - d;
    else
        y = (height - a - d) * 0.5 + a;
    // A line wider than the box gets a negative x when centred or end-aligned: 120 in a width of
    // 100 starts at -10 when centred. Nothing here clips the overhang.
    double x;
    if (format.HAlign == CTextFormat::eStart)
        x = 0;
    else if (format.HAlign == CTextFormat::eEnd)
        x = width - w;
    else
        x = (width - w) * 0.5;
    CGContextTranslateCTM(m_context, x, y);
    CGContextSetShouldAntialias(m_context, ShouldAntialias(*m_font));
    // Quartz does not save the text position with the graphics state, so an earlier text draw
    // could have left it elsewhere.
    CGContextSetTextPosition(m_context, 0, 0);
    CTLineDraw(line.GetLine(), m_context);
    CGContextRestoreGState(m_context);
}

void CDrawSurface::SetFont(const IFont& font)
{
    // A shared font acquires its platform font here, so that the clone finds it in the manager.
    font.GetNativeFont();
    // Cloned before the old font is deleted, so passing the surface's own font works.
    IFont* clone = font.Clone();
    delete m_font;
    m_font = clone;
}

void CDrawSurface::SetTransparentBackground(bool transparent)
{
    m_transparentBackground = transparent;
}

Core::C2DPoint CDrawSurface::GetTextLineSize(const char* text)
{
    const IFont& font = GetMeasuringFont();
    return CTextLine(text, font.GetNativeFont(), m_color, font.IsUnderline()).GetSize();
}

Core::C2DPoint CDrawSurface::GetTextExtent(const char* text)
{
    const Core::C2DPoint size = GetTextLineSize(text);
    const double escapement = GetEscapement();
    if (escapement == 0)
        return size;
    const double c = std::fabs(std::cos(Radians(escapement)));
    const double s = std::fabs(std::sin(Radians(escapement)));
    // The upright box around the turned line, the reverse of the calculation in DrawTextInRect:
    // 100 by 20 at 90 degrees gives 20 by 100.
    return Core::C2DPoint(TruncateToPixels(size.x * c + size.y * s + 0.5), TruncateToPixels(size.x * s + size.y * c + 0.5));
}

Core::C2DPoint CDrawSurface::GetTextExtent(const char* text, const CTextFormat& format, int)
{
    // The width is ignored because no lines are wrapped; DrawTextInRect likewise draws nothing for
    // a format that is not single-line.
    return format.SingleLine ? GetTextExtent(text) : Core::C2DPoint(0, 0);
}

void CDrawSurface::Translate(const Core::C2DPoint& offset)
{
    // Offsets add up over calls; RestoreState returns to the translation at the matching
    // SaveState.
    CGContextTranslateCTM(m_context, offset.x, offset.y);
}

Core::C2DPoint CDrawSurface::GetOrigin()
{
    const CGAffineTransform ctm = CGContextGetCTM(m_context);
    return Core::C2DPoint(-static_cast<int>(ctm.tx + 0.5), -static_cast<int>(ctm.ty + 0.5));
}

Core::C2DRectangle CDrawSurface::GetClipBox()
{
    // Quartz reports the clip in current user coordinates, so after Translate by (10, 0) the same
    // clip box starts 10 further left.
    return ToPixelRectangle(CGContextGetClipBoundingBox(m_context));
}

void CDrawSurface::ClipToRectangle(const Core::C2DRectangle& r)
{
    // Intersects with the clip already in force, so the area can shrink but not grow until
    // RestoreState.
    CGContextClipToRect(m_context, ToCGRect(r));
}

void CDrawSurface::SaveState()
{
    CGContextSaveGState(m_context);
    // One entry per saved Quartz state keeps the two stacks in step. The font and the background
    // flag are not saved. Methods that save the Quartz state directly leave the line colour alone
    // and need no entry.
    m_colorStack.push_back(m_color);
}

void CDrawSurface::RestoreState()
{
    CGContextRestoreGState(m_context);
    if (m_colorStack.empty())
        return;
    m_color = m_colorStack.back();
    m_colorStack.pop_back();
}

IBitmap* CDrawSurface::GetBitmap()
{
    return const_cast<IBitmap*>(static_cast<const CDrawSurface*>(this)->GetBitmap());
}

const IBitmap* CDrawSurface::GetBitmap() const
{
    if (GetBitmapContext(m_context) == nullptr)
        return nullptr;
    // Created on first request, hence the mutable member. The surface owns the adapter: the
    // returned pointer ends with SetContext, DetachContext or the surface itself.
    if (m_bitmapAdapter == nullptr)
        m_bitmapAdapter = new CBitmapAdapter(m_context);
    else if (m_bitmapAdapter->GetContext() != m_context)
    {
        m_bitmapAdapter->Detach();
        m_bitmapAdapter->SetContext(m_context);
    }
    return m_bitmapAdapter;
}

CGContextRef CDrawSurface::DetachContext()
{
    CGContextRef context = m_context;
    // Cleared without a release, as the surface's reference passes to the caller; the destructor
    // then finds nothing to release.
    m_context = nullptr;
    DropBitmapAdapter();
    return context;
}

} // namespace Graphics
} // namespace Zelvo
