/*
 * Shows one image chosen by index from a catalog, either whole or as a single frame of a film
 * strip. Drawing and hit testing go through the same image index and, for strips, the same frame
 * offset, so what is hit matches what is seen. Changing an index can request a repaint, while
 * frame count and layout are only stored, so they must be set before FitToImages divides by them.
 */
#include "Zelvo/Graphics/MultiImageDrawers.h"

#include "Zelvo/Graphics/Region.h"

#include <algorithm>
#include <cstdint>

namespace Zelvo {
namespace Graphics {

namespace {

// index x length / count without overflow on the way; the quotient fits when index < count.
int FrameStart(std::int64_t index, int length, int count)
{
    // Multiplying before dividing keeps rounding from adding up: a strip of 100 in 3 frames starts
    // them at 0, 33 and 66 and ends at 100. The clamp matters for an index far outside the count.
    const std::int64_t start = index * length / count;
    return static_cast<int>(std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, start)));
}

} // namespace

Core::C2DPoint GetMaxImageSize(const CImageCatalog& catalog)
{
    // Width and height are maximised separately: images of 100 x 20 and 40 x 60 give 100 x 60. An
    // empty catalog gives (0, 0).
    Core::C2DPoint largest(0, 0);
    for (int i = 0; i < catalog.GetCount(); ++i)
    {
        const Core::C2DPoint size = catalog.GetImageSize(i);
        largest.x = std::max(largest.x, size.x);
        largest.y = std::max(largest.y, size.y);
    }
    return largest;
}

CMultiImageDrawer::CMultiImageDrawer() : m_catalog(0), m_imageIndex(0)
{
}

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    const Core::C2DRectangle area = GetDrawArea(clip, GetSize());
    m_catalog.DrawImagePart(m_imageIndex, surface, area, Core::C2DPoint(area.x, area.y));
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point)
{
    return m_catalog.HitTest(m_imageIndex, point, Core::C2DPoint(0, 0), kImageHitThreshold);
}

bool CMultiImageDrawer::IsTransparent()
{
    return m_catalog.IsTransparent(m_imageIndex);
}

void CMultiImageDrawer::SetImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    RedrawAll();
}

Core::C2DPoint CMultiImageDrawer::GetMaxImageSize() const
{
    // Unqualified, the name would find this method instead of the free function.
    return Graphics::GetMaxImageSize(m_catalog);
}

void CMultiImageDrawer::FitToImages()
{
    SetSize(GetMaxImageSize());
}

CMultiFilmStripDrawer::CMultiFilmStripDrawer()
    : m_catalog(0), m_frameCount(1), m_frameLayout(eStacked), m_imageIndex(0), m_frameIndex(0)
{
}

void CMultiFilmStripDrawer::SetFrameCount(int count)
{
    // At least 1, because FrameStart and FitToImages divide by it.
    m_frameCount = count > 1 ? count : 1;
}

void CMultiFilmStripDrawer::SetFrameLayout(int layout)
{
    m_frameLayout = layout;
}

Core::C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const
{
    const Core::C2DPoint strip = m_catalog.GetImageSize(m_imageIndex);
    if (m_frameLayout == eSideBySide)
        return Core::C2DPoint(FrameStart(m_frameIndex, strip.x, m_frameCount), 0);
    return Core::C2DPoint(0, FrameStart(m_frameIndex, strip.y, m_frameCount));
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    const Core::C2DRectangle area = GetDrawArea(clip, GetSize());
    const Core::C2DPoint offset = GetFrameOffset();
    // Only the source is shifted: with a frame starting at 200, row 10 of the drawable comes from
    // row 210 of the strip.
    m_catalog.DrawImagePart(m_imageIndex, surface,
                            Core::C2DRectangle(area.x + offset.x, area.y + offset.y, area.width, area.height),
                            Core::C2DPoint(area.x, area.y));
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point)
{
    // Only the frame shown: a point beyond its ends would find a neighbouring frame's pixels in the
    // strip (a drag that left a knob above it still hit the knob).
    const Core::C2DPoint strip = m_catalog.GetImageSize(m_imageIndex);
    const bool sideBySide = m_frameLayout == eSideBySide;
    const int length = sideBySide ? strip.x : strip.y;
    const std::int64_t along = sideBySide ? point.x : point.y;
    // The distance between two starts, not length / count, gives the exact frame: 34 for the last
    // in the example of 100 in 3.
    const std::int64_t frame = std::int64_t(FrameStart(std::int64_t(m_frameIndex) + 1, length, m_frameCount))
                               - FrameStart(m_frameIndex, length, m_frameCount);
    if (along < 0 || along >= frame)
        return false;
    const Core::C2DPoint offset = GetFrameOffset();
    return m_catalog.HitTest(m_imageIndex, Core::C2DPoint(point.x + offset.x, point.y + offset.y),
                             Core::C2DPoint(0, 0), kImageHitThreshold);
}

bool CMultiFilmStripDrawer::IsTransparent()
{
    return m_catalog.IsTransparent(m_imageIndex);
}

void CMultiFilmStripDrawer::SetImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    // Compared while the old index is still known; two indices for the same image look alike, so
    // no repaint is needed.
    const bool sameImage = m_catalog.IsSameImage(m_imageIndex, index);
    m_imageIndex = index;
    if (!sameImage)
        RedrawAll();
}

void CMultiFilmStripDrawer::SetFrameIndex(int index)
{
    if (index == m_frameIndex)
        return;
    m_frameIndex = index;
    RedrawAll();
}

void CMultiFilmStripDrawer::FitToImages()
{
    // The division rounds down, so 100 in 3 frames gives 33, no more than the shortest frame of
    // the longest strip.
    Core::C2DPoint size = Graphics::GetMaxImageSize(m_catalog);
    if (m_frameLayout == eSideBySide)
        size.x /= m_frameCount;
    else
        size.y /= m_frameCount;
    SetSize(size);
}

} // namespace Graphics
} // namespace Zelvo
