#pragma once

// An indexed set of image elements: the frames of a knob, the states of a button, the layers of
// a meter. Drawables ask it by index to draw an image or part of one, for an image's size, for
// whether it needs blending, and whether a point hits it (pixel-accurate where the element has a
// mask). Every index outside 0 .. count - 1 gives the neutral answer of its operation.
//
// A catalog of state images may name a stand-in slot: a slot left empty is then drawn, measured
// and hit as the stand-in, so that a widget whose skin gives only its normal image keeps showing
// it while hovered, focused or pressed instead of vanishing (and no longer taking the mouse).

#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Graphics/ImageElement.h"

namespace Zelvo {
namespace Graphics {

class ISharedBitmap;
class ISharedImage;

class CImageCatalog
{
public:
    // count empty slots.
    explicit CImageCatalog(int count);
    virtual ~CImageCatalog();

    int GetCount() const;
    // The slot an empty slot stands in for; -1 (the default) for none.
    void SetStandInSlot(int index) { m_standIn = index; }
    int GetStandInSlot() const { return m_standIn; }

    // Replaces the slot's element by one holding shares of the image and of the mask (when
    // given). A null image empties the slot.
    void SetImage(int index, const ISharedImage* image, const ISharedBitmap* mask);
    // The same, drawn with a constant opacity (0 transparent to 255 opaque).
    void SetImage(int index, const ISharedImage* image, const ISharedBitmap* mask, unsigned char alpha);

    void DrawImagePart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                       const Core::C2DPoint& destination) const;
    // (0, 0) for an empty slot.
    Core::C2DPoint GetImageSize(int index) const;
    // Null for an empty slot.
    ISharedImage* GetImage(int index) const;
    // True for an empty slot.
    bool IsTransparent(int index) const;
    bool IsSameImage(int first, int second) const;
    // point - origin inside the image; with a mask, also its luminance / 255 above the threshold.
    bool HitTest(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin, float threshold) const;

protected:
    typedef Core::TDynamicVector<CImageElement*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CSlots;

    CImageElement* GetElement(int index) const;
    void ReplaceElement(int index, CImageElement* element);

    CSlots m_slots;

private:
    int m_standIn = -1;

    CImageCatalog(const CImageCatalog&) = delete;
    CImageCatalog& operator=(const CImageCatalog&) = delete;
};

class CDynamicImageCatalog : public CImageCatalog
{
public:
    explicit CDynamicImageCatalog(int count);

    // Deletes the elements beyond n; new slots are empty. A negative n counts as 0.
    void SetCount(int n);
};

// The threshold the drawables pass to HitTest.
const float kImageHitThreshold = 0.2f;

} // namespace Graphics
} // namespace Zelvo
