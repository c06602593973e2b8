/*
 * Bitmaps store no size, depth or pixel pointer of their own: these are read from the context in
 * the shared holder at each call, so they follow whatever SetContext attaches. Share and
 * CreateImage pass the same holder on, while SetContext and SetSize move only this bitmap to a new
 * one. CDIBBitmap adds a remembered depth for the time it has no context, and CBitmapAdapter a way
 * to hand the context back unreleased.
 */
#include "Zelvo/Graphics/Bitmap.h"

#include "Zelvo/Graphics/BitmapSurface.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/QuartzUtilities.h"
#include "Zelvo/Graphics/SharedPlatformObject.h"

#include <cstring>

namespace Zelvo {
namespace Graphics {

// RowLength counts bytes for the 8- and 24-bit layouts but whole pixels' units for 16 and 32 bits,
// hence the factors 2 and 4.
int GetRowBytes(int bitsPerPixel, int width)
{
    switch (bitsPerPixel)
    {
    case 8:
        return CDIB8MonoIterator::RowLength(width);
    case 16:
        return 2 * CDIB16BGRIterator::RowLength(width);
    case 24:
        return CDIB24BGRIterator::RowLength(width);
    case 32:
        return 4 * CDIB32BGRIterator::RowLength(width);
    default:
        return 0;
    }
}

// A new holder already carries the count this bitmap owns; the constructor below joins an existing
// holder and must add one.
CBitmap::CBitmap(CGContextRef context) : m_holder(new CSharedPlatformObject(context))
{
}

CBitmap::CBitmap(CSharedPlatformObject* holder) : m_holder(holder)
{
    m_holder->AddRef();
}

CBitmap::~CBitmap()
{
    ReleaseBitmapHolder(m_holder);
}

CGContextRef CBitmap::GetContext() const
{
    return static_cast<CGContextRef>(const_cast<void*>(m_holder->GetObject()));
}

Core::C2DPoint CBitmap::GetSize() const
{
    return GetBitmapSize(GetContext());
}

int CBitmap::GetBitsPerPixel() const
{
    return GetBitmapBitsPerPixel(GetContext());
}

const unsigned char* CBitmap::GetPixels() const
{
    return GetBitmapData(GetContext());
}

unsigned char* CBitmap::GetPixels()
{
    return GetBitmapData(GetContext());
}

IDrawSurface* CBitmap::CreateDrawSurface() const
{
    CGContextRef context = GetContext();
    if (context == nullptr)
        return nullptr;
    // The surface holds a reference of its own, given back when it is destroyed.
    CGContextRetain(context);
    IDrawSurface* surface = CreateBitmapDrawSurface(context);
    // No surface took the extra reference, so it is given back here.
    if (surface == nullptr)
        CGContextRelease(context);
    return surface;
}

IDrawSurface* CBitmap::CreateDrawSurface()
{
    // The cast selects the const overload; without it the method would call itself.
    return static_cast<const CBitmap*>(this)->CreateDrawSurface();
}

void CBitmap::Clear()
{
    unsigned char* pixels = GetPixels();
    const Core::C2DPoint size = GetSize();
    const int rowBytes = GetRowBytes(GetBitsPerPixel(), size.x);
    // The product is taken in std::size_t because it can pass the range of an int: 120,000 bytes a
    // row times 20,000 rows is 2,400,000,000. An unsupported depth has a row length of 0 and is
    // left untouched.
    if (pixels != nullptr && rowBytes != 0)
        std::memset(pixels, 0, std::size_t(rowBytes) * std::size_t(size.y));
}

IImage* CBitmap::CreateImage() const
{
    return new CSharedImage(CreateImageFromSharedObject(m_holder));
}

// The accessor keeps the raw pixel pointer, so it must also be dropped before a SetContext or
// SetSize that replaces the pixels.
IRGBPixelAccess* CBitmap::CreatePixelAccess()
{
    unsigned char* pixels = GetPixels();
    if (pixels == nullptr)
        return nullptr;
    const Core::C2DPoint size = GetSize();
    switch (GetBitsPerPixel())
    {
    case 8:
        return new TDIBPixelAccess<CDIB8MonoIterator>(pixels, size.x, size.y);
    case 16:
        return new TDIBPixelAccess<CDIB16BGRIterator>(pixels, size.x, size.y);
    case 24:
        return new TDIBPixelAccess<CDIB24BGRIterator>(pixels, size.x, size.y);
    case 32:
        return new TDIBPixelAccess<CDIB32BGRIterator>(pixels, size.x, size.y);
    default:
        return nullptr;
    }
}

IRGBPixelAccess* CBitmap::CreatePixelAccess() const
{
    return const_cast<CBitmap*>(this)->CreatePixelAccess();
}

void CBitmap::SetContext(CGContextRef context)
{
    // Other shares keep the old holder and go on seeing the old pixels.
    ReleaseBitmapHolder(m_holder);
    m_holder = new CSharedPlatformObject(context);
}

void CBitmap::SetSize(const Core::C2DPoint& size)
{
    if (size.x <= 0 || size.y <= 0)
        SetContext(nullptr);
    else if (size != GetSize())
        SetContext(CreateFlippedBitmapContext(size, GetBitsPerPixel()));
}

CSharedBitmap::CSharedBitmap(CGContextRef context) : CBitmap(context)
{
}

CSharedBitmap::CSharedBitmap(CSharedPlatformObject* holder) : CBitmap(holder)
{
}

ISharedBitmap* CSharedBitmap::Share() const
{
    // The result is a plain CSharedBitmap even when this is a CDIBBitmap, so it does not carry the
    // remembered depth.
    return new CSharedBitmap(m_holder);
}

ISharedBitmap* CSharedBitmap::Share()
{
    return new CSharedBitmap(m_holder);
}

int CSharedBitmap::GetShareCount() const
{
    // This bitmap is included: unshared pixels give 1.
    return m_holder->GetCount();
}

CDIBBitmap::CDIBBitmap(const Core::C2DPoint& size, int bitsPerPixel)
    : CSharedBitmap(CreateFlippedBitmapContext(size, bitsPerPixel)), m_bitsPerPixel(bitsPerPixel)
{
}

int CDIBBitmap::GetBitsPerPixel() const
{
    // The real depth replaces the requested one: a bitmap asked for with 24 bits answers 32 once
    // it has pixels, but 24 while it is still empty.
    if (GetContext() != nullptr)
        m_bitsPerPixel = CBitmap::GetBitsPerPixel();
    return m_bitsPerPixel;
}

CBitmapAdapter::CBitmapAdapter(CGContextRef context) : CBitmap(context)
{
}

void CBitmapAdapter::SetContext(CGContextRef context)
{
    CBitmap::SetContext(context);
}

CGContextRef CBitmapAdapter::Detach()
{
    // The holder stays with the adapter but is now empty, so the destructor has no context or
    // memory to release.
    return static_cast<CGContextRef>(const_cast<void*>(m_holder->DetachObject()));
}

} // namespace Graphics
} // namespace Zelvo
