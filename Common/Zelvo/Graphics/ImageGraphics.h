#pragma once

// The drawable that shows one image: skin backgrounds and static images, bitmap light widgets.
// The image is drawn unscaled from the drawable's origin (normal), repeated over the area from the
// origin (tiled; a small image is first repeated into a cached block, so that an area takes a few
// copies rather than one per tile), or scaled to the drawable's size (stretched; rendered once into
// a cached bitmap and copied from there until the image or the size changes). Hit testing follows the image's
// pixels (threshold kImageHitThreshold) in the normal and tiled modes; a stretched image hits
// everywhere. Without image nothing is drawn and nothing hits.

#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/GraphicsBase.h"
#include "Zelvo/Graphics/ImageCatalog.h"

namespace Zelvo {
namespace Graphics {

class CImageGraphics : public C2DGraphicsBase
{
public:
    enum EDrawMode
    {
        eNormal = 0,
        eTiled = 1,
        eStretched = 2
    };

    CImageGraphics();

    // Draws the clip's bounding box (the whole area without clip).
    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    // True without image or for an image drawn with a constant opacity.
    bool IsTransparent() override;

    // Keeps shares of the image and of the optional hit-test mask; no redraw is requested.
    void SetImage(const ISharedImage* image, const ISharedBitmap* mask);
    // The same, drawn with a constant opacity (0 transparent to 255 opaque).
    void SetImage(const ISharedImage* image, const ISharedBitmap* mask, unsigned char alpha);
    // Any value other than 1 and 2 draws normally. Repaints the whole area when it changes.
    void SetDrawMode(int mode);
    int GetDrawMode() const { return m_drawMode; }
    // (0, 0) without image.
    Core::C2DPoint GetImageSize() const;
    // Takes the image's size.
    void FitToImage();

private:
    void DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area);
    // Renders the image scaled to the drawable's size into the cache when the size or the image
    // changed; false without image.
    bool UpdateStretchCache();
    // The image repeated into a block of whole tiles, up to 256 pixels a side or the drawable's
    // size, remade when the image or the size changes; null when the image is large enough to be
    // tiled as it is.
    const IBitmap* UpdateTileCache();

    CImageCatalog m_image;
    int m_drawMode;
    CDIBBitmap m_stretchCache;
    bool m_rebuildCache;
    CDIBBitmap m_tileCache;
    bool m_rebuildTiles;
    unsigned char m_alpha; // of an image drawn with a constant opacity, else 255
};

} // namespace Graphics
} // namespace Zelvo
