/*
 * Holds the image and mask shares of one catalog slot and turns draw requests into surface calls.
 * The base class owns the shares and cuts source rectangles to the image; the two derived kinds
 * differ in the surface call they make, plain or with a constant opacity, and in what UsesAlpha
 * answers.
 */
#include "Zelvo/Graphics/ImageElement.h"

#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Image.h"

namespace Zelvo {
namespace Graphics {

CImageElement::CImageElement(ISharedImage* image, ISharedBitmap* mask) : m_image(image), m_mask(mask)
{
}

CImageElement::~CImageElement()
{
    delete m_image;
    m_image = nullptr;
    delete m_mask;
    m_mask = nullptr;
}

Core::C2DPoint CImageElement::GetImageSize() const
{
    // Giving (0, 0) without an image lets DrawPart call ClipToImage before it tests for null.
    return m_image != nullptr ? m_image->GetSize() : Core::C2DPoint(0, 0);
}

Core::C2DRectangle CImageElement::ClipToImage(const Core::C2DRectangle& source) const
{
    // For a 100 x 50 image, a source at (90, 0) of size 20 x 10 is cut to 10 x 10.
    return source.Intersection(Core::C2DRectangle(Core::C2DPoint(0, 0), GetImageSize()));
}

CNormalImageElement::CNormalImageElement(ISharedImage* image, ISharedBitmap* mask) : CImageElement(image, mask)
{
}

void CNormalImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination)
{
    if (GetImage() != nullptr)
        surface.DrawImage(*GetImage(), Core::C2DPoint(0, 0), destination, GetImageSize());
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& destination)
{
    const Core::C2DRectangle part = ClipToImage(source);
    // The cut part is drawn at destination itself, which is not moved by what was cut off at the
    // left or top.
    if (GetImage() != nullptr)
        surface.DrawImage(*GetImage(), Core::C2DPoint(part.x, part.y), destination,
                          Core::C2DPoint(part.width, part.height));
}

CAlphaImageElement::CAlphaImageElement(ISharedImage* image, ISharedBitmap* mask, unsigned char alpha)
    : CImageElement(image, mask), m_alpha(alpha)
{
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination)
{
    if (GetImage() != nullptr)
        surface.DrawImageAlpha(*GetImage(), Core::C2DPoint(0, 0), destination, GetImageSize(), m_alpha);
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination)
{
    const Core::C2DRectangle part = ClipToImage(source);
    // Same clipping as in the normal kind; m_alpha applies to the whole part.
    if (GetImage() != nullptr)
        surface.DrawImageAlpha(*GetImage(), Core::C2DPoint(part.x, part.y), destination,
                               Core::C2DPoint(part.width, part.height), m_alpha);
}

} // namespace Graphics
} // namespace Zelvo
