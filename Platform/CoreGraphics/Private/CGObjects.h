#pragma once

// Inside the stand-in only: the objects behind colour spaces, data providers, images, contexts
// and layers.

#include <CoreGraphics/CoreGraphics.h>

#include "CoreFoundation/Private/CFObject.h"

#include <cairo.h>

#include <vector>

struct CGColorSpace : public ZelvoPlatform::CCFObject
{
    explicit CGColorSpace(CGColorSpaceModel model) : model(model) {}

    const CGColorSpaceModel model;
};

struct CGColor : public ZelvoPlatform::CCFObject
{
    ~CGColor() override;

    CGColorSpaceRef space = nullptr;  // retained
    std::vector<CGFloat> components;  // the space's, then alpha
};

struct CGDataProvider : public ZelvoPlatform::CCFObject
{
    CGDataProvider(void* info, const void* data, std::size_t size, CGDataProviderReleaseDataCallback release)
        : info(info), data(data), size(size), release(release)
    {
    }
    ~CGDataProvider() override;

    void* const info;
    const void* const data;
    const std::size_t size;
    const CGDataProviderReleaseDataCallback release;
};

struct CGImage : public ZelvoPlatform::CCFObject
{
    ~CGImage() override;

    // The first byte of the image's top-left pixel.
    const unsigned char* GetPixels() const
    {
        return static_cast<const unsigned char*>(provider->data) + offset;
    }

    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t bitsPerComponent = 0;
    std::size_t bitsPerPixel = 0;
    std::size_t bytesPerRow = 0;
    CGBitmapInfo bitmapInfo = 0;
    CGColorSpaceRef space = nullptr;       // retained
    CGDataProviderRef provider = nullptr;  // retained
    std::size_t offset = 0;                // of the first pixel in the provider's bytes (sub-images)
};

// The part of the graphics state that the stand-in keeps itself; cairo keeps the clip path.
struct CGGraphicsState
{
    CGAffineTransform ctm = CGAffineTransformIdentity;
    double stroke[4] = {0, 0, 0, 1};
    double fill[4] = {0, 0, 0, 1};
    double alpha = 1;
    bool antialias = true;
    double lineWidth = 1;
    CGRect deviceClip = CGRectZero; // bounding box of the clip, device pixels, rows from the top
};

struct CGContext : public ZelvoPlatform::CCFObject
{
    // Where cairo draws: straight into the pixel memory (32-bit layout), into a 32-bit copy that
    // is converted to and from the memory around each drawing call (layouts cairo lacks), or into
    // a layer's own pixels.
    enum EStorage
    {
        eDirect,
        eShadow,
        eLayer
    };

    ~CGContext() override;

    EStorage storage = eDirect;
    unsigned char* data = nullptr; // null for a layer's context
    bool ownsData = false;
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t bitsPerComponent = 0;
    std::size_t bitsPerPixel = 0;
    std::size_t bytesPerRow = 0;
    CGBitmapInfo bitmapInfo = 0;
    CGColorSpaceRef space = nullptr; // retained

    // Null when cairo cannot draw this size: the context then keeps its state and draws nothing.
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;

    CGGraphicsState state;
    std::vector<CGGraphicsState> savedStates;
    // Its translation is the text position.
    CGAffineTransform textMatrix = CGAffineTransformIdentity;
};

struct CGLayer : public ZelvoPlatform::CCFObject
{
    ~CGLayer() override;

    CGSize size = {0, 0};
    CGContextRef context = nullptr; // owned
};

namespace ZelvoPlatform {

// cairo's limit for the side of an image surface.
const std::size_t kMaxCairoSide = 32767;

// Prepares the cairo side of a new context whose storage, sizes and memory are set; on failure
// the context draws nothing.
void AttachCairo(CGContext& context);

// A 32-bit premultiplied cairo surface showing the image's pixels (wrapping them when they already
// have that layout, else converted), or null for a layout the stand-in cannot draw. The caller
// destroys it; a wrapping surface must not outlive the image.
cairo_surface_t* CreateImageSurface(const CGImage& image);

// Brings a shadowed context's copy up to date with its pixel memory, and back.
void CopyPixelsToShadow(CGContext& context);
void CopyShadowToPixels(CGContext& context);

cairo_matrix_t ToCairo(const CGAffineTransform& t);
// A finite transformation that cairo can invert.
bool IsInvertible(const CGAffineTransform& t);

// User space to cairo's device space (rows from the top).
CGAffineTransform UserToDevice(const CGContext& context);

// Brackets one drawing call: cairo sees what was written straight into the pixel memory since the
// last call, and the memory receives what cairo drew. Not ready (draw nothing) when the context
// cannot draw.
class CDrawPass
{
public:
    explicit CDrawPass(CGContext* context);
    ~CDrawPass();
    CDrawPass(const CDrawPass&) = delete;
    CDrawPass& operator=(const CDrawPass&) = delete;

    bool IsReady() const { return m_ready; }

private:
    CGContext* m_context;
    bool m_ready;
};

// Draws a 32-bit premultiplied source surface of the given pixel size into the rectangle of
// user space, its first row at the rectangle's maximum y, under the current state.
void DrawSourceSurface(CGContextRef context, CGRect rect, cairo_surface_t* source, int width, int height);

} // namespace ZelvoPlatform
