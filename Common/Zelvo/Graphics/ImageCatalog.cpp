#include "Zelvo/Graphics/ImageCatalog.h"

#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageOperations.h"

namespace Zelvo {
namespace Graphics {

CImageCatalog::CImageCatalog(int count) : m_slots(count > 0 ? count : 0)
{
    // An empty slot must be null, because GetElement tests for it and the slot is later passed to
    // delete.
    for (int i = 0; i < m_slots.GetCount(); ++i)
        m_slots[i] = nullptr;
}

CImageCatalog::~CImageCatalog()
{
    for (int i = 0; i < m_slots.GetCount(); ++i)
        delete m_slots[i];
}

int CImageCatalog::GetCount() const
{
    return m_slots.GetCount();
}

CImageElement* CImageCatalog::GetElement(int index) const
{
    if (index < 0 || index >= m_slots.GetCount())
        return nullptr;
    if (m_slots[index] == nullptr && m_standIn >= 0 && m_standIn < m_slots.GetCount())
        return m_slots[m_standIn];
    return m_slots[index];
}

void CImageCatalog::ReplaceElement(int index, CImageElement* element)
{
    // The index is not checked here; both SetImage overloads do that before calling.
    delete m_slots[index];
    m_slots[index] = element;
}

void CImageCatalog::SetImage(int index, const ISharedImage* image, const ISharedBitmap* mask)
{
    if (index < 0 || index >= m_slots.GetCount())
        return;
    // The new element takes its shares before ReplaceElement deletes the old one, so the image
    // passed may be the one this slot already holds.
    ReplaceElement(index, image != nullptr ? new CNormalImageElement(image->Share(),
                                                                     mask != nullptr ? mask->Share() : nullptr)
                                           : nullptr);
}

void CImageCatalog::SetImage(int index, const ISharedImage* image, const ISharedBitmap* mask, unsigned char alpha)
{
    if (index < 0 || index >= m_slots.GetCount())
        return;
    ReplaceElement(index, image != nullptr ? new CAlphaImageElement(
                                                 image->Share(), mask != nullptr ? mask->Share() : nullptr, alpha)
                                           : nullptr);
}

void CImageCatalog::DrawImagePart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination) const
{
    CImageElement* element = GetElement(index);
    if (element != nullptr)
        element->DrawPart(surface, source, destination);
}

Core::C2DPoint CImageCatalog::GetImageSize(int index) const
{
    const CImageElement* element = GetElement(index);
    return element != nullptr ? element->GetImageSize() : Core::C2DPoint(0, 0);
}

ISharedImage* CImageCatalog::GetImage(int index) const
{
    const CImageElement* element = GetElement(index);
    return element != nullptr ? element->GetImage() : nullptr;
}

bool CImageCatalog::IsTransparent(int index) const
{
    const CImageElement* element = GetElement(index);
    return element == nullptr || element->UsesAlpha();
}

bool CImageCatalog::IsSameImage(int first, int second) const
{
    const ISharedImage* a = GetImage(first);
    const ISharedImage* b = GetImage(second);
    return a != nullptr && b != nullptr && a->GetNativeImage() == b->GetNativeImage();
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin,
                            float threshold) const
{
    const CImageElement* element = GetElement(index);
    if (element == nullptr)
        return false;
    const Core::C2DPoint local(point.x - origin.x, point.y - origin.y);
    const ISharedBitmap* mask = element->GetMask();
    // A mask sets the bounds as well as the shape, so its size counts here even if the image's
    // differs.
    const Core::C2DPoint size = mask != nullptr ? mask->GetSize() : element->GetImageSize();
    if (local.x < 0 || local.y < 0 || local.x >= size.x || local.y >= size.y)
        return false;
    if (mask == nullptr)
        return true;
    // The factor is 1 / 255, bringing the level to 0..1. With a threshold of 0.2, level 50 gives
    // about 0.196 and misses, while 52 gives about 0.204 and hits.
    const float coverage = float(GetGreyLevel(GetBitmapPixel(*mask, local))) * 0.003921569f;
    return coverage > threshold;
}

CDynamicImageCatalog::CDynamicImageCatalog(int count) : CImageCatalog(count)
{
}

void CDynamicImageCatalog::SetCount(int n)
{
    if (n < 0)
        n = 0;
    const int count = m_slots.GetCount();
    // Runs before the resize, while the dropped slots can still be reached: going from 5 to 3
    // deletes slots 3 and 4. When growing, this loop does nothing and the one below clears the new
    // slots.
    for (int i = n; i < count; ++i)
    {
        delete m_slots[i];
        m_slots[i] = nullptr;
    }
    m_slots.SetSize(n, true);
    for (int i = count; i < n; ++i)
        m_slots[i] = nullptr;
}

} // namespace Graphics
} // namespace Zelvo
