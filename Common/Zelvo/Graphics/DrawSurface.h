#pragma once

// The draw surface over a Quartz context. The context's creator makes it y-down beforehand
// (flipped bitmap contexts, flipped view contexts). The surface owns one reference of the context
// and releases it when destroyed, unless DetachContext took it back. The fill colour, clip,
// transformation, alpha and anti-aliasing live in the Quartz graphics state; the line colour is
// also kept here, saved and restored with it. Text is drawn with CoreText; measuring without a
// font measures in the default font.

#include "Zelvo/Graphics/IDrawSurface.h"

#include <deque>

namespace Zelvo {
namespace Graphics {

class CBitmapAdapter;

class CDrawSurface : public IAdaptedDrawSurface
{
public:
    explicit CDrawSurface(CGContextRef context);
    ~CDrawSurface() override;

    CGContextRef GetContext() override;
    void SetColor(const CColor& color) override;
    void SetPenStyle(int style) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void SetPixel(const Core::C2DPoint& point) override;
    void SetPixels(const Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Core::C2DRectangle& rectangle) override;
    void DrawLineF(const C2DPointF& from, const C2DPointF& to) override;
    void DrawPolylineF(const C2DPointF* points, int count) override;
    void SetPixelF(const C2DPointF& point) override;
    void SetPixelsF(const C2DPointF* points, int count) override;
    void SetFillColor(const CColor& color) override;
    void FillRectangle(const Core::C2DRectangle& rectangle) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DPoint& size) override;
    void DrawImageAlpha(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                        const Core::C2DPoint& size, unsigned char alpha) override;
    void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) override;
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DPoint& size) override;
    void DrawBitmapAlpha(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                         const Core::C2DPoint& size, unsigned char alpha) override;
    void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) override;
    void DrawLayer(const IDrawLayer& layer, const Core::C2DPoint& destination) override;
    void DrawLayerAlpha(const IDrawLayer& layer, const Core::C2DPoint& destination, unsigned char alpha) override;
    void DrawLayerStretched(const IDrawLayer& layer, const Core::C2DRectangle& destination) override;
    void DrawText(const char* text, const Core::C2DPoint& position) override;
    void DrawTextInRect(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) override;
    void SetFont(const IFont& font) override;
    void SetTransparentBackground(bool transparent) override;
    Core::C2DPoint GetTextExtent(const char* text) override;
    Core::C2DPoint GetTextExtent(const char* text, const CTextFormat& format, int width) override;
    void Translate(const Core::C2DPoint& offset) override;
    // Minus the translation of the transformation (view contexts).
    Core::C2DPoint GetOrigin() override;
    Core::C2DRectangle GetClipBox() override;
    void ClipToRectangle(const Core::C2DRectangle& rectangle) override;
    void SaveState() override;
    // Without a matching SaveState the current colour stays.
    void RestoreState() override;
    IBitmap* GetBitmap() override;
    const IBitmap* GetBitmap() const override;
    CGContextRef DetachContext() override;

    // (ceil(width), ceil(ascent + descent)) of the unturned line.
    virtual Core::C2DPoint GetTextLineSize(const char* text);

    // Replaces the context (taking over one reference of the new one); the bitmap adapter, if
    // any, gives up the old one and goes.
    void SetContext(CGContextRef context);

protected:
    const CColor& GetCurrentColor() const { return m_color; }
    bool IsTransparentBackground() const { return m_transparentBackground; }

private:
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;

    void StrokeSegment(double x0, double y0, double x1, double y1);
    // The native image cropped to the source rectangle (retained, or a sub-image), or null.
    CGImageRef CropImage(CGImageRef image, const Core::C2DRectangle& source) const;
    // Draws the image upright into destination, y-down.
    void DrawNativeImage(CGImageRef image, const Core::C2DRectangle& source, const Core::C2DRectangle& destination);
    void DrawBitmapPart(const IBitmap& bitmap, const Core::C2DRectangle& source,
                        const Core::C2DRectangle& destination);
    void DropBitmapAdapter();
    // Runs draw with the global alpha set, inside a saved state.
    template <class Draw>
    void DrawWithAlpha(unsigned char alpha, Draw draw);
    // The font that text is measured in: the surface's, or the default one.
    const IFont& GetMeasuringFont() const;
    // The font's escapement in degrees when a font is set, else 0.
    double GetEscapement() const;

    CGContextRef m_context;
    mutable CBitmapAdapter* m_bitmapAdapter;
    std::deque<CColor> m_colorStack;
    CColor m_color;
    IFont* m_font; // the surface's own clone, or null
    bool m_transparentBackground;
};

} // namespace Graphics
} // namespace Zelvo
