#pragma once

// Drawables that show one image out of a dynamic image catalog, driven by skin widgets:
// CMultiImageDrawer the image chosen by an index (button states, switch positions),
// CMultiFilmStripDrawer one frame of a film strip, an image holding all frames side by side or
// stacked (knobs, animated controls). Images are drawn unscaled from the origin, only in the part
// to repaint; setters repaint the whole area when the value changes; hit tests use the catalog's
// pixel test at kImageHitThreshold. The owner fills the catalog.

#include "Zelvo/Graphics/GraphicsBase.h"
#include "Zelvo/Graphics/ImageCatalog.h"

namespace Zelvo {
namespace Graphics {

class CMultiImageDrawer : public C2DGraphicsBase
{
public:
    // An empty catalog, image 0.
    CMultiImageDrawer();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    void SetImageIndex(int index);
    int GetImageIndex() const { return m_imageIndex; }
    // The largest width and the largest height over all slots.
    Core::C2DPoint GetMaxImageSize() const;
    // Takes GetMaxImageSize.
    void FitToImages();

private:
    CDynamicImageCatalog m_catalog;
    int m_imageIndex;
};

class CMultiFilmStripDrawer : public C2DGraphicsBase
{
public:
    enum EFrameLayout
    {
        eSideBySide = 0, // frames from left to right
        eStacked = 1     // frames from top to bottom (any value other than 0)
    };

    // An empty catalog, one stacked frame, image 0, frame 0.
    CMultiFilmStripDrawer();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    // Set by the owner from the skin, without repaint. The count divides the strip's length, so a
    // count below 1 counts as 1.
    void SetFrameCount(int count);
    int GetFrameCount() const { return m_frameCount; }
    void SetFrameLayout(int layout);
    int GetFrameLayout() const { return m_frameLayout; }
    // A change to a slot that holds the same platform image is stored without repaint.
    void SetImageIndex(int index);
    int GetImageIndex() const { return m_imageIndex; }
    void SetFrameIndex(int index);
    int GetFrameIndex() const { return m_frameIndex; }
    // One frame of the largest strip: the largest width (or height, stacked) over all slots
    // divided by the frame count, and the largest other side.
    void FitToImages();

    // Where the current frame starts in the current strip.
    Core::C2DPoint GetFrameOffset() const;

private:
    CDynamicImageCatalog m_catalog;
    int m_frameCount;
    int m_frameLayout;
    int m_imageIndex;
    int m_frameIndex;
};

// The largest width and the largest height over all slots of the catalog (empty slots count as
// (0, 0)).
Core::C2DPoint GetMaxImageSize(const CImageCatalog& catalog);

} // namespace Graphics
} // namespace Zelvo
