/*
 * The creator's count and every AddRef must be matched by one Release, and the changed event fires
 * before the test for zero.
 */
#include "Zelvo/Graphics/SharedPlatformObject.h"

namespace Zelvo {
namespace Graphics {

CSharedPlatformObject::CSharedPlatformObject(CFTypeRef object) : m_object(object), m_count(1)
{
}

void CSharedPlatformObject::AddRef()
{
    ++m_count;
    m_changed.Notify();
}

void CSharedPlatformObject::Release()
{
    --m_count;
    m_changed.Notify();
    if (m_count > 0)
        return;
    // After DetachObject this is null, so the last Release only deletes the holder.
    if (m_object != nullptr)
        CFRelease(m_object);
    delete this;
}

CFTypeRef CSharedPlatformObject::DetachObject()
{
    CFTypeRef object = m_object;
    m_object = nullptr;
    return object;
}

} // namespace Graphics
} // namespace Zelvo
