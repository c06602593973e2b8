#pragma once

// A table of samples of a function at evenly spaced abscissas over [min, max],
// read back at any abscissa through an interpolation policy: nearest entry,
// linear, or a constrained cubic spline that never overshoots its data.
//
// The storage holds a few pad entries before the first and after the last
// entry, copies of the end entries, so that every read takes consecutive
// elements without testing the table ends. Reads clamp the abscissa to the
// range and the position to the entries, so a table whose range or count came
// from a stored document can never be read outside its storage; a table
// without entries reads 0.
//
// Tables take no locks: a table filled once may be read from several threads.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/DynamicVector.h"

namespace Zelvo {
namespace Core {

// Each policy reads the storage (leading pads first) at a position p in
// entries, 0 at the first entry; the table keeps p within [0, count - 1].

template <class TPosition, class TValue>
class TNearestInterpolator
{
public:
    enum { PadsBefore = 0, PadsAfter = 0 };

    static TValue Interpolate(const TValue* storage, TPosition p) { return storage[static_cast<int>(p + TPosition(0.5))]; }
};

template <class TPosition, class TValue>
class TLinearInterpolator
{
public:
    enum { PadsBefore = 0, PadsAfter = 1 };

    static TValue Interpolate(const TValue* storage, TPosition p)
    {
        const int i = static_cast<int>(p);
        return (storage[i + 1] - storage[i]) * (p - static_cast<TPosition>(i)) + storage[i];
    }
};

// A cubic through the two entries that bracket p whose slope at each entry is
// the harmonic mean of the neighbouring differences, or 0 where they differ
// in sign: it passes through every entry, is flat at every local extremum and
// stays within the two entries it joins where the data is monotone.
template <class TPosition, class TValue>
class TConstrainedSplineInterpolator
{
public:
    enum { PadsBefore = 1, PadsAfter = 2 };

    static TValue Interpolate(const TValue* storage, TPosition p)
    {
        const TPosition q = p + TPosition(1);
        const int k = static_cast<int>(q);
        const TValue t = static_cast<TValue>(q - static_cast<TPosition>(k));
        const TValue y0 = storage[k - 1];
        const TValue y1 = storage[k];
        const TValue y2 = storage[k + 1];
        const TValue y3 = storage[k + 2];
        const TValue twoThirds = TValue(0.6666667f);

        const TValue d = y2 - y1;
        const TValue a = (y3 - y2) * d;
        const TValue m2 = a > TValue(0) ? a * twoThirds / (y3 - y1) : TValue(0);
        const TValue b = (y1 - y0) * d;
        const TValue m1 = b > TValue(0) ? b * twoThirds / (y2 - y0) : TValue(0);
        const TValue u = d - m2 - TValue(2) * m1;
        const TValue c3 = TValue(2) * m2 - d + m1 - u;
        const TValue c2 = TValue(3) * u;
        const TValue c1 = d - c2 - c3;
        return (c1 * t + y1) + (c3 * t + c2) * t * t;
    }
};

template <class T, class TInterpolator>
class TLookupTable : public Containers::ICount
{
public:
    typedef float (*TSampledFunction)(float);
    enum { PadsBefore = TInterpolator::PadsBefore, PadsAfter = TInterpolator::PadsAfter };

    // With a function, the entries (and pads) are its samples over [min, max];
    // without one, every element is 0.
    TLookupTable(int count, TSampledFunction function, float min, float max)
        : count(count), storage(count + PadsBefore + PadsAfter), values(storage.GetData()), min(min), max(max), scale(0.0f)
    {
        UpdateScale();
        if (function != nullptr)
            Sample(function);
        else
            for (int i = 0; i < storage.GetCount(); ++i)
                values[i] = T(0);
    }

    TLookupTable(const TLookupTable& other)
        : count(other.count), storage(other.storage), values(storage.GetData()), min(other.min), max(other.max), scale(other.scale)
    {
    }

    TLookupTable& operator=(const TLookupTable& other)
    {
        count = other.count;
        storage = other.storage;
        values = storage.GetData();
        min = other.min;
        max = other.max;
        scale = other.scale;
        return *this;
    }

    int GetCount() const override { return count; }

    // Entries that still fit are kept; new ones (and the pads) are left for
    // the caller to write.
    void SetCount(int newCount) override
    {
        count = newCount;
        storage.SetSize(newCount + PadsBefore + PadsAfter, true);
        values = storage.GetData();
        UpdateScale();
    }

    float GetMin() const { return min; }
    float GetMax() const { return max; }

    void SetMin(float value)
    {
        min = value;
        UpdateScale();
    }

    void SetMax(float value)
    {
        max = value;
        UpdateScale();
    }

    T GetValue(int index) const { return values[PadsBefore + index]; }

    // Writing an end entry also writes the pads beside it, so that a table
    // filled entry by entry is flat at both ends like a sampled one.
    void SetValue(int index, T value)
    {
        values[PadsBefore + index] = value;
        if (index == 0)
            for (int i = 0; i < PadsBefore; ++i)
                values[i] = value;
        if (index == count - 1)
            for (int i = 0; i < PadsAfter; ++i)
                values[PadsBefore + count + i] = value;
    }

    // The entries 0 to count - 1, without the pads.
    const T* GetEntries() const { return values + PadsBefore; }

    T Interpolate(float x) const { return InterpolateAt(GetPosition(x)); }

    // The position in entries of an abscissa clamped to the range; a NaN x
    // reads as min.
    float GetPosition(float x) const
    {
        float c;
        if (x > max)
            c = max;
        else
            c = x > min ? x : min;
        return (c - min) * scale;
    }

    // Reads at a position in entries (0 at the first entry). Positions before
    // the first entry, and NaN, read the first entry; positions after the last
    // read the last.
    T InterpolateAt(float position) const
    {
        if (count <= 0)
            return T(0);
        const float last = static_cast<float>(count - 1);
        if (!(position >= 0.0f))
            position = 0.0f;
        else if (position > last)
            position = last;
        return TInterpolator::Interpolate(values, position);
    }

private:
    // While max = min the scale keeps its previous value: every abscissa then
    // maps to the first entry.
    void UpdateScale()
    {
        if (max != min)
            scale = static_cast<float>(count - 1) / (max - min);
    }

    void Sample(TSampledFunction function)
    {
        // A single entry has no spacing: it holds the sample at min.
        const float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
        for (int i = 0; i < PadsBefore; ++i)
            values[i] = function(min);
        for (int i = 0; i < count; ++i)
            values[PadsBefore + i] = function(((max - min) * step) * static_cast<float>(i) + min);
        for (int i = 0; i < PadsAfter; ++i)
            values[PadsBefore + count + i] = function(max);
    }

    int count;
    TDynamicVector<T, CStepGrowthStrategy, TMemoryCopier> storage;
    T* values;
    float min;
    float max;
    float scale;
};

} // namespace Core
} // namespace Zelvo
