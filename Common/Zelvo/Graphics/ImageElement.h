#pragma once

// What an image catalog keeps per slot: a share of an image, an optional share of a mask bitmap
// for pixel-accurate hit testing, and for the alpha kind a constant opacity used when drawing.
// An element owns its shares; deleting it deletes them only.

#include "Zelvo/Core/Geometry2D.h"

namespace Zelvo {
namespace Graphics {

class IDrawSurface;
class ISharedBitmap;
class ISharedImage;

class CImageElement
{
public:
    // Takes over both shares; either may be null.
    CImageElement(ISharedImage* image, ISharedBitmap* mask);
    virtual ~CImageElement();

    // The whole image, unscaled, at destination.
    virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) = 0;
    // The part of source that lies inside the image, unscaled, at destination.
    virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                          const Core::C2DPoint& destination) = 0;
    virtual bool UsesAlpha() const = 0;

    ISharedImage* GetImage() const { return m_image; }
    ISharedBitmap* GetMask() const { return m_mask; }
    Core::C2DPoint GetImageSize() const;

protected:
    // source cut to the image's bounds.
    Core::C2DRectangle ClipToImage(const Core::C2DRectangle& source) const;

private:
    CImageElement(const CImageElement&) = delete;
    CImageElement& operator=(const CImageElement&) = delete;

    ISharedImage* m_image;
    ISharedBitmap* m_mask;
};

class CNormalImageElement : public CImageElement
{
public:
    CNormalImageElement(ISharedImage* image, ISharedBitmap* mask);

    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) override;
    bool UsesAlpha() const override { return false; }
};

class CAlphaImageElement : public CImageElement
{
public:
    // alpha: 0 transparent to 255 opaque.
    CAlphaImageElement(ISharedImage* image, ISharedBitmap* mask, unsigned char alpha);

    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) override;
    bool UsesAlpha() const override { return true; }
    unsigned char GetAlpha() const { return m_alpha; }

private:
    unsigned char m_alpha;
};

} // namespace Graphics
} // namespace Zelvo
