#pragma once

// The value copies a multi-thread value proxy keeps: its current value (the consumer's) and its
// pending value (the last the source thread read). Each offers Get, Set, Equals, Lock and
// Unlock; copying a holder copies the value only.
//
// CParamFloatValueHolder needs no lock: the number is one machine word, read and written
// atomically, and a NaN on either side of Equals counts as equal (so a NaN never queues an
// update). CStringValueHolder keeps its own copy of a text ("" for none; Get stays valid until
// the next Set) under its own recursive lock, which the pending holder's users take around every
// access that may meet the other thread.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/System/CriticalSection.h"

#include <atomic>
#include <cstring>

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CParamFloatValueHolder
{
public:
    CParamFloatValueHolder() : value(0.0f) {}
    CParamFloatValueHolder(const CParamFloatValueHolder& other) : value(other.Get()) {}
    CParamFloatValueHolder& operator=(const CParamFloatValueHolder&) = delete;

    float Get() const { return value.load(std::memory_order_relaxed); }
    void Set(float newValue) { value.store(newValue, std::memory_order_relaxed); }
    bool Equals(float other) const
    {
        const float held = Get();
        return !(held < other || held > other);
    }
    void Lock() {}
    void Unlock() {}

private:
    std::atomic<float> value;
};

class CStringValueHolder
{
public:
    CStringValueHolder() = default;
    CStringValueHolder(const CStringValueHolder& other) : text(other.Get()) {}
    CStringValueHolder& operator=(const CStringValueHolder&) = delete;

    const char* Get() const { return text.GetString(); }
    void Set(const char* newText) { text.Assign(newText); }
    bool Equals(const char* other) const { return std::strcmp(Get(), other != nullptr ? other : "") == 0; }
    void Lock() { lock.Lock(); }
    void Unlock() { lock.Unlock(); }

private:
    Core::CCharString text;
    System::CCriticalSection lock;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
