/*
 * Forwards the C calls on opaque references to the counted object behind each one, once null is
 * ruled out.
 */
#include <CoreFoundation/CFBase.h>

#include "CoreFoundation/Private/CFObject.h"

namespace ZelvoPlatform {

void CCFObject::Release()
{
    if (m_constant)
        return;
    // fetch_sub returns the count before the drop, so 1 means this was the last reference and no
    // other holder remains.
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

} // namespace ZelvoPlatform

using ZelvoPlatform::AsObject;

CFTypeRef CFRetain(CFTypeRef object)
{
    if (object != nullptr)
        AsObject(object)->Retain();
    return object;
}

void CFRelease(CFTypeRef object)
{
    if (object != nullptr)
        AsObject(object)->Release();
}

CFIndex CFGetRetainCount(CFTypeRef object)
{
    return object != nullptr ? AsObject(object)->GetCount() : 0;
}

Boolean CFEqual(CFTypeRef first, CFTypeRef second)
{
    if (first == second)
        return true;
    if (first == nullptr || second == nullptr)
        return false;
    return AsObject(first)->IsEqual(*AsObject(second));
}
