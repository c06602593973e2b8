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

// Images narrower or lower than this are repeated into a block of at least this side before tiling.
const int kMinTileBlockSide = 256;

// Covers the area with copies of a tile of the given size, aligned on multiples of it from the
// origin; draw(source, destination) draws one copy or the part of it the area holds.
template <class DrawTile>
void ForEachTile(const Core::C2DPoint& tile, const Core::C2DRectangle& area, DrawTile draw)
{
    int sourceY = Modulo(area.y, tile.y);
    int y = area.y;
    for (int remainingHeight = area.height; remainingHeight > 0;)
    {
        const int tileHeight = std::min(tile.y - sourceY, remainingHeight);
        int sourceX = Modulo(area.x, tile.x);
        int x = area.x;
        for (int remainingWidth = area.width; remainingWidth > 0;)
        {
            const int tileWidth = std::min(tile.x - sourceX, remainingWidth);
            draw(Core::C2DRectangle(sourceX, sourceY, tileWidth, tileHeight), Core::C2DPoint(x, y));
            x += tileWidth;
            remainingWidth -= tileWidth;
            sourceX = 0;
        }
        y += tileHeight;
        remainingHeight -= tileHeight;
        sourceY = 0;
    }
}

} // namespace

CImageGraphics::CImageGraphics()
    : m_image(1), m_drawMode(eNormal), m_stretchCache(Core::C2DPoint(0, 0), 32), m_rebuildCache(false),
      m_tileCache(Core::C2DPoint(0, 0), 32), m_rebuildTiles(false), m_alpha(255)
{
}

void CImageGraphics::SetImage(const ISharedImage* image, const ISharedBitmap* mask)
{
    m_image.SetImage(0, image, mask);
    m_alpha = 255;
    m_rebuildCache = true;
    m_rebuildTiles = true;
}

void CImageGraphics::SetImage(const ISharedImage* image, const ISharedBitmap* mask, unsigned char alpha)
{
    m_image.SetImage(0, image, mask, alpha);
    m_alpha = alpha;
    m_rebuildCache = true;
    m_rebuildTiles = true;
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
    const IBitmap* block = UpdateTileCache();
    if (block == nullptr)
    {
        ForEachTile(image, area, [&](const Core::C2DRectangle& source, const Core::C2DPoint& destination) {
            m_image.DrawImagePart(0, surface, source, destination);
        });
        return;
    }
    // The block holds the image at full opacity, as the stretch cache does.
    const bool constantOpacity = m_image.IsTransparent(0);
    ForEachTile(block->GetSize(), area, [&](const Core::C2DRectangle& source, const Core::C2DPoint& destination) {
        const Core::C2DPoint size(source.width, source.height);
        if (constantOpacity)
            surface.DrawBitmapAlpha(*block, Core::C2DPoint(source.x, source.y), destination, size, m_alpha);
        else
            surface.DrawBitmap(*block, Core::C2DPoint(source.x, source.y), destination, size);
    });
}

const IBitmap* CImageGraphics::UpdateTileCache()
{
    const ISharedImage* image = m_image.GetImage(0);
    const Core::C2DPoint tile = GetImageSize();
    if (image == nullptr || tile.x <= 0 || tile.y <= 0 ||
        (tile.x >= kMinTileBlockSide && tile.y >= kMinTileBlockSide))
        return nullptr;
    // No larger than the drawable needs, in whole tiles.
    const Core::C2DPoint size = GetSize();
    const auto side = [](int tileSide, int drawableSide) {
        const int wanted = std::max(tileSide, std::min(kMinTileBlockSide, drawableSide));
        return tileSide * ((wanted + tileSide - 1) / tileSide);
    };
    const Core::C2DPoint block(side(tile.x, size.x), side(tile.y, size.y));
    if (m_rebuildTiles || m_tileCache.GetSize() != block)
    {
        m_rebuildTiles = false;
        m_tileCache.SetSize(block);
        m_tileCache.Clear();
        const std::unique_ptr<IDrawSurface> cache(m_tileCache.CreateDrawSurface());
        if (cache == nullptr)
            m_tileCache.SetSize(Core::C2DPoint(0, 0));
        else
        {
            // One copy of the image, then the block doubled onto itself: right, then down.
            cache->DrawImage(*image, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), tile);
            for (int x = tile.x; x < block.x;)
            {
                const int width = std::min(x, block.x - x);
                cache->DrawBitmap(m_tileCache, Core::C2DPoint(0, 0), Core::C2DPoint(x, 0), Core::C2DPoint(width, tile.y));
                x += width;
            }
            for (int y = tile.y; y < block.y;)
            {
                const int height = std::min(y, block.y - y);
                cache->DrawBitmap(m_tileCache, Core::C2DPoint(0, 0), Core::C2DPoint(0, y), Core::C2DPoint(block.x, height));
                y += height;
            }
        }
    }
    // Without memory for the block the image is tiled as it is.
    return m_tileCache.GetSize().x > 0 ? &m_tileCache : nullptr;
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
