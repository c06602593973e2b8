#pragma once

// Owning implementations of the vector interfaces:
// - TDynamicCollection keeps its elements by value in a dynamic vector that
//   its owner sizes and fills;
// - TCollection holds a fixed number of individually allocated elements;
// - TDestroyAdapter lets any object be destroyed through IDestroy by a keeper
//   that knows nothing of its type.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Core/Ownership.h"

namespace Zelvo {
namespace CoreUtilities {

// Elements live and die with the storage. A storage that discards its
// contents on reallocation (TNCDynamicVector) must be sized once, before it
// is filled, and makes the collection non-copyable.
template <class C, class I, class V = Containers::IVector<I>,
    class S = Core::TDynamicVector<C, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>
class TDynamicCollection : public V
{
public:
    typedef S Storage;

    TDynamicCollection() = default;
    explicit TDynamicCollection(int count) : storage(count) {}
    TDynamicCollection(const TDynamicCollection& other) : V(), storage(other.storage) {}
    TDynamicCollection& operator=(const TDynamicCollection&) = delete;

    int GetCount() const override { return storage.GetCount(); }
    const I& GetAt(int index) const override { return storage[index]; }
    I& GetAt(int index) override { return storage[index]; }

    // Elements are added, removed and reordered only through the storage.
    S& GetStorage() { return storage; }
    const S& GetStorage() const { return storage; }

private:
    S storage;
};

template <class C, class I, class V = Containers::IVector<I>>
class TCollection : public V
{
public:
    // count elements: copies of initial[0..count), or default-constructed
    // ones when initial is null. initial may be released right afterwards.
    TCollection(int count, const C* initial) : items(new C*[count > 0 ? count : 0]), count(count > 0 ? count : 0)
    {
        for (int i = 0; i < this->count; ++i)
            items[i] = initial != nullptr ? new C(initial[i]) : new C();
    }

    ~TCollection() override
    {
        for (int i = 0; i < count; ++i)
            delete items[i];
        delete[] items;
    }

    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int GetCount() const override { return count; }
    const I& GetAt(int index) const override { return *items[index]; }
    I& GetAt(int index) override { return *items[index]; }

private:
    C** items;
    int count;
};

template <class T>
class TDestroyAdapter : public virtual Core::IDestroy
{
public:
    // Takes ownership of object, which may be null.
    explicit TDestroyAdapter(T* object) : object(object) {}
    ~TDestroyAdapter() override { delete object; }

    TDestroyAdapter(const TDestroyAdapter&) = delete;
    TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;

private:
    T* object;
};

} // namespace CoreUtilities
} // namespace Zelvo
