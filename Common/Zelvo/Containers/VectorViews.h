#pragma once

// Object vectors that own nothing and present other vectors' elements:
// - TVectorMapper picks single entries out of several vectors;
// - TConstVectorMux / TVectorMux show two vectors one after the other;
// - TConstVectorAdapter / TVectorAdapter show a vector's elements as one of
//   their bases, from an offset.
// The presented vectors must outlive the view. Indexes are not checked.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/DynamicVector.h"

#include <utility>

namespace Zelvo {
namespace Containers {

template <class I, class V = IVector<I>>
class TVectorMapper : public virtual IVector<I>
{
public:
    // One published entry: element index of vector, read when asked for.
    struct CDataMapItem
    {
        V* vector = nullptr;
        int index = 0;
    };

    typedef Core::TDynamicVector<CDataMapItem, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CItems;

    TVectorMapper() = default;
    TVectorMapper(const TVectorMapper& other) : IConstCount(), IConstVector<I>(), IVector<I>(), items(other.items) {}

    int GetCount() const override { return items.GetCount(); }
    const I& GetAt(int index) const override { return items[index].vector->GetAt(items[index].index); }
    I& GetAt(int index) override { return items[index].vector->GetAt(items[index].index); }

    // The owner grows the items one at a time and sets each new one.
    CItems& GetItems() { return items; }

private:
    CItems items;
};

template <class I, class V = IVector<I>>
class TConstVectorMux : public virtual IConstVector<I>
{
public:
    TConstVectorMux(const V* first, const V* second) : first(first), second(second) {}

    int GetCount() const override { return first->GetCount() + second->GetCount(); }

    const I& GetAt(int index) const override
    {
        const int n = first->GetCount();
        return index < n ? first->GetAt(index) : second->GetAt(index - n);
    }

    virtual void Swap() { std::swap(first, second); }

private:
    const V* first;
    const V* second;
};

template <class I, class V = IVector<I>>
class TVectorMux : public TConstVectorMux<I, V>, public virtual IVector<I>
{
public:
    TVectorMux(V* first, V* second) : TConstVectorMux<I, V>(first, second), first(first), second(second) {}

    using TConstVectorMux<I, V>::GetAt;

    I& GetAt(int index) override
    {
        const int n = first->GetCount();
        return index < n ? first->GetAt(index) : second->GetAt(index - n);
    }

    void Swap() override
    {
        TConstVectorMux<I, V>::Swap();
        std::swap(first, second);
    }

private:
    V* first;
    V* second;
};

// Hands an element out unchanged; the adapter's return type does the
// conversion to the shown base.
template <class S, class D>
struct TIdentityConverter
{
    static const D& Convert(const S& element) { return element; }
    static D& Convert(S& element) { return element; }
};

template <class S, class D, class V = IVector<S>, class Converter = TIdentityConverter<S, S>>
class TConstVectorAdapter : public virtual IConstVector<D>
{
public:
    // count -1 shows the source from offset to its end.
    TConstVectorAdapter(const V* source, int offset = 0, int count = -1) : source(source), offset(offset), count(count) {}

    int GetCount() const override
    {
        if (count != -1)
            return count;
        // From an offset, only the entries that remain can be shown.
        const int remaining = source->GetCount() - offset;
        return remaining > 0 ? remaining : 0;
    }

    const D& GetAt(int index) const override { return Converter::Convert(source->GetAt(index + offset)); }

protected:
    int GetOffset() const { return offset; }

private:
    const V* source;
    int offset;
    int count;
};

template <class S, class D, class V = IVector<S>, class Converter = TIdentityConverter<S, S>>
class TVectorAdapter : public TConstVectorAdapter<S, D, V, Converter>, public virtual IVector<D>
{
public:
    TVectorAdapter(V* source, int offset = 0, int count = -1)
        : TConstVectorAdapter<S, D, V, Converter>(source, offset, count), source(source)
    {
    }

    using TConstVectorAdapter<S, D, V, Converter>::GetAt;

    D& GetAt(int index) override { return Converter::Convert(source->GetAt(index + this->GetOffset())); }

private:
    V* source;
};

} // namespace Containers
} // namespace Zelvo
