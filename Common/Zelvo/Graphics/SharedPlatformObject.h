#pragma once

// One platform object (a bitmap context, an image or a native font) shared by several owners.
// Each owner holds one count; the last Release releases the object and deletes the holder. The
// changed event fires after every change of the count, while the holder still exists. Not
// thread-safe: the sharers live on one thread.

#include "Zelvo/Core/EventProvider.h"

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

class CSharedPlatformObject
{
public:
    // count 1; takes over one reference of the object, which may be null.
    explicit CSharedPlatformObject(CFTypeRef object);

    void AddRef();
    // May delete this holder: do not touch it afterwards.
    void Release();

    Core::CEventProvider& GetChangedEvent() { return m_changed; }
    CFTypeRef GetObject() const { return m_object; }
    // Hands the object out without releasing it, leaving null behind.
    CFTypeRef DetachObject();
    int GetCount() const { return m_count; }

private:
    CSharedPlatformObject(const CSharedPlatformObject&) = delete;
    CSharedPlatformObject& operator=(const CSharedPlatformObject&) = delete;
    ~CSharedPlatformObject() = default;

    Core::CEventProvider m_changed;
    CFTypeRef m_object;
    int m_count;
};

} // namespace Graphics
} // namespace Zelvo
