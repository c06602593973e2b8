#pragma once

// Immutable platform images, shared cheaply: a CSharedImage keeps the platform image in a
// reference-counted holder, and every share is a small object over the same holder. The image
// lives as long as any of them. Main thread only.

#include "Zelvo/Core/Geometry2D.h"

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

class CSharedPlatformObject;

class IImage
{
public:
    // Null for an image without platform image.
    virtual CGImageRef GetNativeImage() const = 0;
    virtual CGImageRef GetNativeImage() = 0;
    // (0, 0) without platform image.
    virtual Core::C2DPoint GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() {}
};

class CImage : public virtual IImage
{
public:
    // Takes over one reference of the image, which may be null.
    explicit CImage(CGImageRef image);
    // One more count of an existing holder.
    explicit CImage(CSharedPlatformObject* holder);
    ~CImage() override;

    CGImageRef GetNativeImage() const override;
    CGImageRef GetNativeImage() override;
    Core::C2DPoint GetSize() const override;
    int GetBitsPerPixel() const override;

protected:
    CSharedPlatformObject* m_holder;

private:
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
};

class ISharedImage : public virtual IImage
{
public:
    // A new image over the same holder, owned by the caller.
    virtual ISharedImage* Share() const = 0;
    virtual ISharedImage* Share() = 0;
    virtual int GetShareCount() const = 0;
};

class CSharedImage : public CImage, public virtual ISharedImage
{
public:
    explicit CSharedImage(CGImageRef image);
    explicit CSharedImage(CSharedPlatformObject* holder);

    ISharedImage* Share() const override;
    ISharedImage* Share() override;
    int GetShareCount() const override;
};

} // namespace Graphics
} // namespace Zelvo
