#include "Zelvo/Graphics/ImageGraphics.h"

#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/Region.h"

#include <algorithm>
#include <memory>

namespace Zelvo {
namespace Graphics {

namespace {

// The remainder that is never negative, so that tiles stay aligned on multiples of the image
// size from the origin also for areas that start left of or above it.
int Modulo(int value, int divisor)
{
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

} // namespace

CImageGraphics::CImageGraphics()
    : m_image(1), m_drawMode(eNormal), m_stretchCache(Core::C2DPoint(0, 0), 32), m_rebuildCache(false), m_alpha(255)
{
}

void CImageGraphics::SetImage(const ISharedImage* image, const ISharedBitmap* mask)
{
    m_image.SetImage(0, image, mask);
    m_alpha = 255;
    m_rebuildCache = true;
}

void CImageGraphics::SetImage(const ISharedImage* image, const ISharedBitmap* mask, unsigned char alpha)
{
    m_image.SetImage(0, image, mask, alpha);
    m_alpha = alpha;
    m_rebuildCache = true;
}

void CImageGraphics::SetDrawMode(int mode)
{
    if (mode == m_drawMode)
        return;
    m_drawMode = mode;
    RedrawAll();
}

Core::C2DPoint CImageGraphics::GetImageSize() const
{
    return m_image.GetImageSize(0);
}

void CImageGraphics::FitToImage()
{
    SetSize(GetImageSize());
}

bool CImageGraphics::IsTransparent()
{
    return m_image.IsTransparent(0);
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    const Core::C2DRectangle area = GetDrawArea(clip, GetSize());
    switch (m_drawMode)
    {
    case eTiled:
        DrawTiled(surface, area);
        break;
    case eStretched:
        if (!UpdateStretchCache())
            break;
        // The cache holds the image at full opacity: an image with a constant opacity is given it
        // here.
        if (m_image.IsTransparent(0))
            surface.DrawBitmapAlpha(m_stretchCache, Core::C2DPoint(area.x, area.y), Core::C2DPoint(area.x, area.y),
                                    Core::C2DPoint(area.width, area.height), m_alpha);
        else
            surface.DrawBitmap(m_stretchCache, Core::C2DPoint(area.x, area.y), Core::C2DPoint(area.x, area.y),
                               Core::C2DPoint(area.width, area.height));
        break;
    default:
        m_image.DrawImagePart(0, surface, area, Core::C2DPoint(area.x, area.y));
        break;
    }
}

void CImageGraphics::DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area)
{
    const Core::C2DPoint image = GetImageSize();
    if (image.x <= 0 || image.y <= 0)
        return;
    int sourceY = Modulo(area.y, image.y);
    int y = area.y;
    for (int remainingHeight = area.height; remainingHeight > 0;)
    {
        const int tileHeight = std::min(image.y - sourceY, remainingHeight);
        int sourceX = Modulo(area.x, image.x);
        int x = area.x;
        for (int remainingWidth = area.width; remainingWidth > 0;)
        {
            const int tileWidth = std::min(image.x - sourceX, remainingWidth);
            m_image.DrawImagePart(0, surface, Core::C2DRectangle(sourceX, sourceY, tileWidth, tileHeight),
                                  Core::C2DPoint(x, y));
            x += tileWidth;
            remainingWidth -= tileWidth;
            sourceX = 0;
        }
        y += tileHeight;
        remainingHeight -= tileHeight;
        sourceY = 0;
    }
}

bool CImageGraphics::UpdateStretchCache()
{
    const ISharedImage* image = m_image.GetImage(0);
    if (image == nullptr)
        return false;
    const Core::C2DPoint size = GetSize();
    if (m_stretchCache.GetSize() != size)
    {
        m_stretchCache.SetSize(size);
        m_rebuildCache = true;
    }
    if (!m_rebuildCache)
        return true;
    // A new image at the old size must not be drawn over the old one.
    m_stretchCache.Clear();
    const std::unique_ptr<IDrawSurface> cache(m_stretchCache.CreateDrawSurface());
    if (cache != nullptr)
        cache->DrawImageStretched(*image, Core::C2DRectangle(Core::C2DPoint(0, 0), image->GetSize()),
                                  Core::C2DRectangle(0, 0, size.x, size.y));
    m_rebuildCache = false;
    return true;
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point)
{
    switch (m_drawMode)
    {
    case eTiled:
    {
        const Core::C2DPoint image = GetImageSize();
        if (image.x <= 0 || image.y <= 0)
            return false;
        // Points left of or above the origin stay negative, outside the image.
        return m_image.HitTest(0, Core::C2DPoint(point.x % image.x, point.y % image.y), Core::C2DPoint(0, 0),
                               kImageHitThreshold);
    }
    case eStretched:
        return UpdateStretchCache();
    default:
        return m_image.HitTest(0, point, Core::C2DPoint(0, 0), kImageHitThreshold);
    }
}

} // namespace Graphics
} // namespace Zelvo
