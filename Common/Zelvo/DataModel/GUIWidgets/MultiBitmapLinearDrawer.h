#pragma once

// The drawing of a linear meter or slider composed of two images, an empty one and a full one:
// the area is split at a position between 0 and 1, with fixed margins at both ends. A horizontal
// drawer fills from left to right, a vertical one from the bottom up; reverse swaps the two
// images everywhere. Each part is cut from the same place of its image (images are drawn unscaled
// from the origin). Both catalogs are indexed with the same image index and filled by the owner.

#include "Zelvo/Graphics/GraphicsBase.h"
#include "Zelvo/Graphics/ImageCatalog.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase
{
public:
    // Empty catalogs, position 0, image 0, vertical, not reversed, no margins.
    CMultiBitmapLinearDrawer();

    // Draws the whole drawer whatever the clip: start margin, fill, rest, end margin (from the top
    // in the vertical layout: end margin, rest, fill, start margin).
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    // The full images before the split (measured from the image's left or top, margins and
    // reverse not considered), the empty ones after it.
    bool HitTest(const Core::C2DPoint& point) override;
    // True when either image of the current index needs blending.
    bool IsTransparent() override;

    Graphics::CDynamicImageCatalog& GetEmptyImages() { return m_emptyImages; }
    Graphics::CDynamicImageCatalog& GetFullImages() { return m_fullImages; }

    // Each setter repaints the whole area when the value changes.
    void SetPosition(float position);
    float GetPosition() const { return m_position; }
    void SetImageIndex(int index);
    void SetReverse(bool reverse);
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return m_horizontal; }
    void SetStartMargin(int margin);
    int GetStartMargin() const { return m_startMargin; }
    void SetEndMargin(int margin);
    int GetEndMargin() const { return m_endMargin; }
    // The largest width and height over all images of both catalogs.
    void FitToImages();

private:
    template <class T>
    void Change(T& field, const T& value);
    // The fill length: the integer part of (length - margins) x position + 0.5.
    int GetFillLength(int length) const;

    Graphics::CDynamicImageCatalog m_emptyImages;
    Graphics::CDynamicImageCatalog m_fullImages;
    float m_position;
    int m_imageIndex;
    bool m_reverse;
    bool m_horizontal;
    int m_startMargin;
    int m_endMargin;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
