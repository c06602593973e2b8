/*
 * Ties the lifetime of a platform image to a counted holder: the first CImage creates the holder,
 * Share builds further objects over it, and each destructor gives one count back.
 */
#include "Zelvo/Graphics/Image.h"

#include "Zelvo/Graphics/QuartzUtilities.h"
#include "Zelvo/Graphics/SharedPlatformObject.h"

namespace Zelvo {
namespace Graphics {

CImage::CImage(CGImageRef image) : m_holder(new CSharedPlatformObject(image))
{
}

CImage::CImage(CSharedPlatformObject* holder) : m_holder(holder)
{
    // Matches the Release in the destructor; without it, deleting one share would take away a
    // count that another share still relies on.
    m_holder->AddRef();
}

CImage::~CImage()
{
    m_holder->Release();
}

CGImageRef CImage::GetNativeImage() const
{
    // The cast only drops const and retains nothing, so the result is borrowed from the holder.
    return static_cast<CGImageRef>(const_cast<void*>(m_holder->GetObject()));
}

CGImageRef CImage::GetNativeImage()
{
    return static_cast<CGImageRef>(const_cast<void*>(m_holder->GetObject()));
}

Core::C2DPoint CImage::GetSize() const
{
    return GetImageSize(GetNativeImage());
}

int CImage::GetBitsPerPixel() const
{
    return GetImageBitsPerPixel(GetNativeImage());
}

CSharedImage::CSharedImage(CGImageRef image) : CImage(image)
{
}

CSharedImage::CSharedImage(CSharedPlatformObject* holder) : CImage(holder)
{
}

ISharedImage* CSharedImage::Share() const
{
    return new CSharedImage(m_holder);
}

ISharedImage* CSharedImage::Share()
{
    return new CSharedImage(m_holder);
}

int CSharedImage::GetShareCount() const
{
    return m_holder->GetCount();
}

} // namespace Graphics
} // namespace Zelvo
