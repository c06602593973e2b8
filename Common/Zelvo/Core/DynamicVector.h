#pragma once

// Growable heap arrays on which every string, collection and table of the framework stands.
// They are plain storage: no bounds checks, no locks, exactly one owned array.
//
// TNCDynamicVector discards its elements when it reallocates (for owners about to overwrite them
// all); TDynamicVector keeps the first min(old count, new capacity) of them through a copy policy.
// The growth policy alone decides when a reallocation happens, so a SetSize that lands on the
// current capacity costs nothing but the count store.

#include <cstring>
#include <memory>
#include <type_traits>

namespace Zelvo {
namespace Core {

// Growth of the string class: capacity grows to one and a half times in multiples of 4 and shrinks
// only below two thirds, so a text built character by character or shortened a little rarely
// reallocates.
class CExpGrowthStrategy
{
public:
    int GetTargetCapacity(int count, int capacity) const
    {
        if (count > capacity)
        {
            const int grown = (3 * capacity) / 2;
            return RoundUpToMultipleOfFour(grown > count ? grown : count);
        }
        if (count >= (2 * capacity) / 3)
            return capacity;
        // May exceed the capacity when that is not a multiple of 4 (an adopted string buffer).
        return RoundUpToMultipleOfFour(count);
    }

private:
    static int RoundUpToMultipleOfFour(int n) { return n == 0 ? 0 : ((n - 1) / 4) * 4 + 4; }
};

// Growth by a fixed step; the small, rarely changing collections use step 1 so that their
// capacity follows the count exactly.
class CStepGrowthStrategy
{
public:
    explicit CStepGrowthStrategy(int step = 1) : m_step(step) {}

    int GetTargetCapacity(int count, int capacity) const
    {
        if (count > capacity)
            return capacity + m_step > count ? capacity + m_step : count;
        return count >= capacity - m_step ? capacity : count;
    }

private:
    int m_step;
};

// Copies kept elements as one raw block; only for element types without constructors.
struct TMemoryCopier
{
    template <class T>
    static void Copy(T* target, const T* source, int n)
    {
        static_assert(std::is_trivially_copyable<T>::value,
                      "TMemoryCopier copies raw bytes; use TEqualOperatorCopier for classes");
        if (target != nullptr && source != nullptr && n > 0)
            std::memcpy(target, source, sizeof(T) * static_cast<std::size_t>(n));
    }
};

// Copies kept elements one by one with their assignment, index 0 first.
struct TEqualOperatorCopier
{
    template <class T>
    static void Copy(T* target, const T* source, int n)
    {
        for (int i = 0; i < n; ++i)
            target[i] = source[i];
    }
};

template <class T, class G>
class TNCDynamicVector
{
public:
    // count elements, capacity exactly count; plain element types stay uninitialised.
    explicit TNCDynamicVector(int count = 0)
        : m_pData(count != 0 ? new T[count] : nullptr), m_nCount(count), m_nCapacity(count)
    {
    }

    virtual ~TNCDynamicVector()
    {
        delete[] m_pData;
        m_pData = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
    }

    // Without a copy policy a vector cannot copy itself; TDynamicVector can.
    TNCDynamicVector(const TNCDynamicVector&) = delete;
    TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

    // Sets the count; a reallocation asked for by the growth policy hands back fresh elements only.
    virtual void SetSize(int count, bool allowShrink)
    {
        Resize(count, allowShrink, [](T*, const T*, int) {});
    }

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }
    T& operator[](int index) { return m_pData[index]; }
    const T& operator[](int index) const { return m_pData[index]; }

protected:
    // keep(newArray, oldArray, n) carries elements over when the growth policy reallocates.
    // Count, capacity and array change only after the new array exists, so an allocation that
    // throws (a count read from a damaged file, say) leaves the vector as it was.
    template <class Keep>
    void Resize(int count, bool allowShrink, Keep keep)
    {
        const int target = m_growth.GetTargetCapacity(count, m_nCapacity);
        if (target == m_nCapacity || (target < m_nCapacity && !allowShrink))
        {
            m_nCount = count;
            return;
        }
        std::unique_ptr<T[]> newData(target != 0 ? new T[target] : nullptr);
        keep(newData.get(), m_pData, m_nCount < target ? m_nCount : target);
        delete[] m_pData;
        m_pData = newData.release();
        m_nCapacity = target;
        m_nCount = count;
    }

    T* m_pData;
    int m_nCount;
    int m_nCapacity;
    G m_growth;
};

template <class T, class G, class C>
class TDynamicVector : public TNCDynamicVector<T, G>
{
    typedef TNCDynamicVector<T, G> CBase;

public:
    // count elements, copied from source when one is given.
    explicit TDynamicVector(int count = 0, const T* source = nullptr) : CBase(count)
    {
        if (source != nullptr)
            C::Copy(this->m_pData, source, count);
    }

    TDynamicVector(const TDynamicVector& other) : CBase(0) { CopyFrom(other); }

    TDynamicVector& operator=(const TDynamicVector& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    // Sets the count; a reallocation keeps the first min(old count, new capacity) elements.
    void SetSize(int count, bool allowShrink) override
    {
        this->Resize(count, allowShrink,
                     [](T* target, const T* source, int n) { C::Copy(target, source, n); });
    }

private:
    // Every element is overwritten, so the resize need not keep any.
    void CopyFrom(const TDynamicVector& other)
    {
        CBase::SetSize(other.m_nCount, true);
        C::Copy(this->m_pData, other.m_pData, other.m_nCount);
    }
};

} // namespace Core
} // namespace Zelvo
