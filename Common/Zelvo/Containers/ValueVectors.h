#pragma once

// Value vectors that present data under IValueVector: borrowed function
// objects seen by reference (the curves and surfaces of a filter), and owned
// strings seen as zero-terminated texts (the display strings of a filter).

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/DynamicVector.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Zelvo {
namespace Containers {

// Pointers to function objects (T is IFunction or IBinaryFunction, const or
// not) that belong to someone else: the owner sizes the pointer vector and
// writes every entry before the vector is read, and rewrites entries in place
// while the audio thread reads them. The exception is SetValue, which stores
// a clone: the vector owns such clones and frees each one when it is replaced
// by a later SetValue or when the vector is destroyed.
template <class T>
class TPointersValueVector : public virtual IValueVector<const std::remove_const_t<T>&>
{
    typedef std::remove_const_t<T> CFunction;

public:
    typedef Core::TDynamicVector<T*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CPointers;

    explicit TPointersValueVector(int count = 0) : pointers(count) {}

    TPointersValueVector(const TPointersValueVector&) = delete;
    TPointersValueVector& operator=(const TPointersValueVector&) = delete;

    int GetCount() const override { return pointers.GetCount(); }
    const CFunction& GetValue(int index) const override { return *pointers[index]; }

    void SetValue(int index, const CFunction& function) override
    {
        CFunction* clone = function.Clone();
        pointers[index] = clone;
        if (clones.size() <= static_cast<std::size_t>(index))
            clones.resize(static_cast<std::size_t>(index) + 1);
        clones[static_cast<std::size_t>(index)].reset(clone);
    }

    CPointers& GetPointers() { return pointers; }

private:
    CPointers pointers;
    std::vector<std::unique_ptr<CFunction>> clones;
};

// Owned strings (S, the string class) seen as texts (V, const char*).
template <class V, class S>
class TValueVector : public virtual IValueVector<V>
{
public:
    explicit TValueVector(int count = 0) : storage(count) {}

    int GetCount() const override { return storage.GetCount(); }
    // "" for an empty string.
    V GetValue(int index) const override { return storage[index].GetString(); }
    // A null text empties the string.
    void SetValue(int index, V value) override { storage[index].Assign(value); }

private:
    Core::TDynamicVector<S, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> storage;
};

} // namespace Containers
} // namespace Zelvo
