#pragma once

// Inside the stand-in only: the common base of every object behind a CoreFoundation-style
// reference. A reference (CGContextRef, CFStringRef ...) points at the derived object, whose first
// and only non-virtual base is CCFObject, so a CFTypeRef converts back to it.

#include <CoreFoundation/CFBase.h>

#include <atomic>

namespace ZelvoPlatform {

class CCFObject
{
public:
    // count 1 (the creator's reference); constants are never destroyed.
    explicit CCFObject(bool constant = false) : m_count(1), m_constant(constant) {}
    CCFObject(const CCFObject&) = delete;
    CCFObject& operator=(const CCFObject&) = delete;
    virtual ~CCFObject() {}

    void Retain() { m_count.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the object on its last reference.
    void Release();
    long GetCount() const { return m_count.load(std::memory_order_relaxed); }

    // Value comparison for the kinds that have one; identity otherwise.
    virtual bool IsEqual(const CCFObject& other) const { return this == &other; }

private:
    std::atomic<long> m_count;
    const bool m_constant;
};

inline CCFObject* AsObject(CFTypeRef reference)
{
    return static_cast<CCFObject*>(const_cast<void*>(reference));
}

// A reference seen as its concrete kind; the caller knows the kind from the reference's type.
template <class T>
T* Mutable(const T* reference)
{
    return const_cast<T*>(reference);
}

} // namespace ZelvoPlatform
