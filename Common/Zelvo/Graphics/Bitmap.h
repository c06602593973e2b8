#pragma once

// Bitmaps: rectangles of pixels held through a platform bitmap context, so that the platform's
// drawing and the software drawing work on the same memory. A bitmap hands out draw surfaces
// over itself, images sharing its pixels and one-pixel readers.
//
// The context is reached through a CSharedPlatformObject holder of which the bitmap owns one
// count. The pixel memory is not the context's: whoever drops the last count of the holder while
// a context is attached frees it (a bitmap's destructor or SetContext, or the release of an image
// made by CreateImage). Shares of one holder (Share, CreateImage) see the same pixels and keep
// them alive until the last is gone. Main thread only; the counts are not locked.

#include "Zelvo/Graphics/PixelLayouts.h"

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

class CSharedPlatformObject;
class IDrawSurface;
class IImage;

// Reads and writes single pixels of one of the four layouts, converting as the layout says.
// No bounds check: the caller keeps 0 <= x < width and 0 <= y < height.
class IRGBPixelAccess
{
public:
    virtual CColor GetPixel(const Core::C2DPoint& point) const = 0;
    virtual void SetPixel(const Core::C2DPoint& point, const CColor& color) = 0;
    virtual ~IRGBPixelAccess() {}
};

class IBitmap
{
public:
    // Null, (0, 0), 0 and null pixels for an empty bitmap.
    virtual CGContextRef GetContext() const = 0;
    virtual Core::C2DPoint GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual const unsigned char* GetPixels() const = 0;
    virtual unsigned char* GetPixels() = 0;
    // A new surface over the pixels, owned by the caller and destroyed before the bitmap; null
    // when empty.
    virtual IDrawSurface* CreateDrawSurface() const = 0;
    virtual IDrawSurface* CreateDrawSurface() = 0;
    // Zeroes every pixel byte of the 8-, 16-, 24- and 32-bit layouts.
    virtual void Clear() = 0;
    // A new image over the same pixels, owned by the caller; never null (without a platform image
    // for an empty bitmap).
    virtual IImage* CreateImage() const = 0;
    // Null when empty or for another layout; lives no longer than the bitmap.
    virtual IRGBPixelAccess* CreatePixelAccess() = 0;
    virtual IRGBPixelAccess* CreatePixelAccess() const = 0;
    virtual ~IBitmap() {}
};

class CBitmap : public virtual IBitmap
{
public:
    // Takes over one reference of the context, which may be null.
    explicit CBitmap(CGContextRef context);
    ~CBitmap() override;

    CGContextRef GetContext() const override;
    Core::C2DPoint GetSize() const override;
    int GetBitsPerPixel() const override;
    const unsigned char* GetPixels() const override;
    unsigned char* GetPixels() override;
    IDrawSurface* CreateDrawSurface() const override;
    IDrawSurface* CreateDrawSurface() override;
    void Clear() override;
    IImage* CreateImage() const override;
    IRGBPixelAccess* CreatePixelAccess() override;
    IRGBPixelAccess* CreatePixelAccess() const override;

    // Drops this bitmap's count of the current holder (freeing the pixels on the last one) and
    // takes a new holder over the context.
    virtual void SetContext(CGContextRef context);
    // New zeroed pixels of that size and of GetBitsPerPixel bits; empty for a width or height of
    // 0 or less. The old pixels are not copied. An equal size keeps the pixels.
    void SetSize(const Core::C2DPoint& size);

protected:
    // Shares an existing holder (one more count).
    explicit CBitmap(CSharedPlatformObject* holder);

    CSharedPlatformObject* m_holder;

private:
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
};

class ISharedBitmap : public virtual IBitmap
{
public:
    // A new bitmap over the same pixels, owned by the caller.
    virtual ISharedBitmap* Share() const = 0;
    virtual ISharedBitmap* Share() = 0;
    // The bitmaps and images that share the pixels.
    virtual int GetShareCount() const = 0;
};

class CSharedBitmap : public CBitmap, public virtual ISharedBitmap
{
public:
    explicit CSharedBitmap(CGContextRef context);

    ISharedBitmap* Share() const override;
    ISharedBitmap* Share() override;
    int GetShareCount() const override;

protected:
    explicit CSharedBitmap(CSharedPlatformObject* holder);
};

// A bitmap that makes its own zeroed, top-down pixels of the size and bits per pixel asked for
// (1 gives 8-bit grey, 24 gives the 32-bit layout). An empty one remembers its bits per pixel, so
// that SetSize can give it pixels later.
class CDIBBitmap : public CSharedBitmap
{
public:
    CDIBBitmap(const Core::C2DPoint& size, int bitsPerPixel);

    int GetBitsPerPixel() const override;

private:
    mutable int m_bitsPerPixel;
};

// A bitmap view of a context that somebody else owns (a draw surface's). Its user takes the
// context back with Detach before destroying or re-targeting it, so that the adapter releases
// neither the context nor its memory.
class CBitmapAdapter : public CBitmap
{
public:
    explicit CBitmapAdapter(CGContextRef context);

    void SetContext(CGContextRef context) override;
    // The context, left null in the holder.
    CGContextRef Detach();
};

template <class Iterator>
class TDIBPixelAccess : public IRGBPixelAccess
{
public:
    TDIBPixelAccess(unsigned char* pixels, int width, int height)
        : m_pixels(pixels), m_width(width), m_height(height), m_rowLength(Iterator::RowLength(width))
    {
    }

    CColor GetPixel(const Core::C2DPoint& p) const override
    {
        return Iterator::ToColor(Iterator::Read(m_pixels, m_rowLength, p.x, p.y));
    }
    void SetPixel(const Core::C2DPoint& p, const CColor& color) override
    {
        Iterator::Write(m_pixels, m_rowLength, p.x, p.y, Iterator::FromColor(color));
    }

private:
    unsigned char* m_pixels;
    int m_width;
    int m_height;
    int m_rowLength;
};

// The row length in bytes of a layout of 8, 16, 24 or 32 bits per pixel; 0 for any other.
int GetRowBytes(int bitsPerPixel, int width);

} // namespace Graphics
} // namespace Zelvo
