/*
 * Paints a linear meter as four strips laid end to end: start cap, filled part, unfilled part and
 * end cap, each taken from one of two image catalogs. The setters share one helper that stores a
 * value and redraws only when it differs. Draw works from the stored values and the size at the
 * time of the call, and GetFillLength decides where the filled part stops. Once the catalogs are
 * filled, FitToImages can size the drawer to them.
 */
#include "Zelvo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"

#include "Zelvo/Graphics/MultiImageDrawers.h"
#include "Zelvo/Graphics/PixelMath.h"

#include <algorithm>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::CImageCatalog;

CMultiBitmapLinearDrawer::CMultiBitmapLinearDrawer()
    : m_emptyImages(0), m_fullImages(0), m_position(0), m_imageIndex(0), m_reverse(false), m_horizontal(false),
      m_startMargin(0), m_endMargin(0)
{
}

template <class T>
void CMultiBitmapLinearDrawer::Change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    RedrawAll();
}

void CMultiBitmapLinearDrawer::SetPosition(float position)
{
    Change(m_position, position);
}

void CMultiBitmapLinearDrawer::SetImageIndex(int index)
{
    Change(m_imageIndex, index);
}

void CMultiBitmapLinearDrawer::SetReverse(bool reverse)
{
    Change(m_reverse, reverse);
}

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal)
{
    Change(m_horizontal, horizontal);
}

void CMultiBitmapLinearDrawer::SetStartMargin(int margin)
{
    Change(m_startMargin, margin);
}

void CMultiBitmapLinearDrawer::SetEndMargin(int margin)
{
    Change(m_endMargin, margin);
}

int CMultiBitmapLinearDrawer::GetFillLength(int length) const
{
    // Adding 0.5 before truncating rounds to the nearest pixel: length 100 with margins of 10 and
    // 20 at position 0.5 gives 35.5, so 35.
    return Graphics::TruncateToPixels(float(length - m_startMargin - m_endMargin) * m_position + 0.5f);
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const CImageCatalog& full = m_reverse ? m_emptyImages : m_fullImages;
    const CImageCatalog& empty = m_reverse ? m_fullImages : m_emptyImages;
    // The caps do not split. The start cap turns full as soon as the position leaves 0, the end
    // cap only at exactly 1, so at 0.99 it is still empty.
    const CImageCatalog& startCap = m_position != 0 ? full : empty;
    const CImageCatalog& endCap = m_position == 1 ? full : empty;
    const C2DPoint size = GetSize();
    const int w = size.x, h = size.y, s = m_startMargin, e = m_endMargin;
    const int f = GetFillLength(m_horizontal ? w : h);
    const auto draw = [&](const CImageCatalog& catalog, const C2DRectangle& part) {
        catalog.DrawImagePart(m_imageIndex, surface, part, C2DPoint(part.x, part.y));
    };
    if (m_horizontal)
    {
        // With w = 100, margins of 10 and position 0.5, f is 40: the strips cover 0-10, 10-50,
        // 50-90 and 90-100.
        draw(startCap, C2DRectangle(0, 0, s, h));
        draw(full, C2DRectangle(s, 0, f, h));
        draw(empty, C2DRectangle(s + f, 0, w - s - e - f, h));
        draw(endCap, C2DRectangle(w - e, 0, e, h));
    }
    else
    {
        // Measured up from the bottom edge: h = 100, s = 10, e = 20 and position 0.5 give f = 35,
        // so the strips cover 0-20, 20-55, 55-90 and 90-100.
        draw(endCap, C2DRectangle(0, 0, w, e));
        draw(empty, C2DRectangle(0, e, w, h - e - s - f));
        draw(full, C2DRectangle(0, h - s - f, w, f));
        draw(startCap, C2DRectangle(0, h - s, w, s));
    }
}

bool CMultiBitmapLinearDrawer::HitTest(const C2DPoint& point)
{
    const C2DPoint image = m_emptyImages.GetImageSize(m_imageIndex);
    const bool inFull = m_horizontal ? point.x < Graphics::TruncateToPixels(float(image.x) * m_position + 0.5f)
                                     : point.y >= Graphics::TruncateToPixels(float(image.y) * m_position + 0.5f);
    const CImageCatalog& catalog = inFull ? m_fullImages : m_emptyImages;
    return catalog.HitTest(m_imageIndex, point, C2DPoint(0, 0), Graphics::kImageHitThreshold);
}

bool CMultiBitmapLinearDrawer::IsTransparent()
{
    return m_emptyImages.IsTransparent(m_imageIndex) || m_fullImages.IsTransparent(m_imageIndex);
}

void CMultiBitmapLinearDrawer::FitToImages()
{
    // Width and height are taken separately, so the size may match no single image: 20 x 100 and
    // 30 x 90 give 30 x 100.
    const C2DPoint empty = Graphics::GetMaxImageSize(m_emptyImages);
    const C2DPoint full = Graphics::GetMaxImageSize(m_fullImages);
    SetSize(C2DPoint(std::max(empty.x, full.x), std::max(empty.y, full.y)));
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
