#pragma once

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/LookupTable.h"
#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/Serialization/LookupTableSerializers.h"

// Lookup tables presented as curves, so that a sampled curve can be evaluated,
// cloned, stored in a document and recreated by class identifier like any
// other function object. The DSP fills spline tables entry by entry and hands
// them out as curves; documents may hold any of the five classes here.

namespace Zelvo {
namespace Math {

typedef Core::TLookupTable<float, Core::TNearestInterpolator<float, float> > CNearestLookupTable;
typedef Core::TLookupTable<float, Core::TLinearInterpolator<float, float> > CLinearLookupTable;
typedef Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float> > CSplineLookupTable;

// The table read directly. Stored as the child object "table".
template <class TTable>
class TLUTFunction : public IFunction
{
public:
    static const char* ClassID();

    TLUTFunction(int count = 0, typename TTable::TSampledFunction function = nullptr, float min = 0.0f, float max = 0.0f)
        : table(count, function, min, max)
    {
    }

    // For owners that fill the table entry by entry; the function keeps it.
    TTable& GetTable() { return table; }
    const TTable& GetTable() const { return table; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteObject("table", Serialization::TLookupTableSerializer<TTable>(&table));
    }

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x) const override { return table.Interpolate(x); }
    IFunction* Clone() const override { return new TLUTFunction(*this); }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::TLookupTableDeSerializer<TTable> reader(&table);
        return stream.ReadObject("table", reader);
    }

private:
    TTable table;
};

typedef TLUTFunction<CNearestLookupTable> CNearestLUTFunction;
typedef TLUTFunction<CLinearLookupTable> CLinearLUTFunction;
typedef TLUTFunction<CSplineLookupTable> CSplineLUTFunction;

template <> inline const char* CNearestLUTFunction::ClassID() { return "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}"; }
template <> inline const char* CLinearLUTFunction::ClassID() { return "{1AB22102-22F5-45b9-BDAF-54B85C61968F}"; }
template <> inline const char* CSplineLUTFunction::ClassID() { return "{CBE364D9-829B-4dd4-91B0-69DE39D28923}"; }

// One period of a curve in count entries, rotated by a whole number of
// entries: entry 0 follows entry count - 1. Between the last entry and the
// wrap the curve holds the last entry's value. Stored as the child object
// "table" and the int "offset".
//
// The stored offset is kept as read, so documents round-trip exactly, but it
// is brought into 0..count - 1 where it is used, since the count may change
// after it was set.
template <class TTable>
class TCircularLUTFunction : public IFunction, public Containers::ICount
{
public:
    static const char* ClassID();

    TCircularLUTFunction(int count = 0, typename TTable::TSampledFunction function = nullptr, float min = 0.0f, float max = 0.0f)
        : function(count, function, min, max), offset(0), count(count)
    {
    }

    TTable& GetTable() { return function.GetTable(); }
    const TTable& GetTable() const { return function.GetTable(); }

    int GetOffset() const { return offset; }
    void SetOffset(int value) { offset = value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const bool tableWritten = function.Serialize(stream);
        const bool offsetWritten = stream.WriteInt("offset", offset);
        return tableWritten && offsetWritten;
    }

    const char* GetTypeID() const override { return ClassID(); }

    float Evaluate(float x) const override
    {
        const TTable& table = function.GetTable();
        const float period = static_cast<float>(count);
        float p = table.GetPosition(x) + static_cast<float>(GetWrappedOffset());
        if (p >= period)
            p = p - period;
        return table.InterpolateAt(p);
    }

    IFunction* Clone() const override { return new TCircularLUTFunction(*this); }

    // A missing "offset" keeps the current one.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool tableRead = function.DeSerialize(stream);
        const bool offsetRead = stream.ReadInt("offset", offset);
        count = function.GetTable().GetCount();
        return tableRead && offsetRead;
    }

    int GetCount() const override { return count; }

    void SetCount(int newCount) override
    {
        count = newCount;
        function.GetTable().SetCount(newCount);
    }

private:
    int GetWrappedOffset() const
    {
        if (count <= 0)
            return 0;
        const int wrapped = offset % count;
        return wrapped < 0 ? wrapped + count : wrapped;
    }

    TLUTFunction<TTable> function;
    int offset;
    int count;
};

typedef TCircularLUTFunction<CSplineLookupTable> CCircularSplineLUTFunction;

template <> inline const char* CCircularSplineLUTFunction::ClassID() { return "{AAC13163-0B6E-4a60-A1BE-257878A0B336}"; }

// The older periodic form, kept for the documents that hold it: a period of
// max - min in abscissa units, rotated by an offset in abscissa units; the
// first and last entries stand for the same point of the period, and
// arguments below min are clamped, not wrapped. Stored as the child object
// "table" and the float "offsetValue".
template <class TTable>
class TDeprecatedCircularLUTFunction : public TLUTFunction<TTable>
{
    typedef TLUTFunction<TTable> CBase;

public:
    static const char* ClassID();

    TDeprecatedCircularLUTFunction(int count = 0, typename TTable::TSampledFunction function = nullptr, float min = 0.0f, float max = 0.0f)
        : CBase(count, function, min, max), offsetValue(0.0f)
    {
    }

    float GetOffsetValue() const { return offsetValue; }
    void SetOffsetValue(float value) { offsetValue = value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const bool tableWritten = CBase::Serialize(stream);
        const bool offsetWritten = stream.WriteFloat("offsetValue", offsetValue);
        return tableWritten && offsetWritten;
    }

    const char* GetTypeID() const override { return ClassID(); }

    float Evaluate(float x) const override
    {
        const TTable& table = CBase::GetTable();
        const float min = table.GetMin();
        const float max = table.GetMax();
        float y = x + offsetValue;
        if (y > max)
            y = y + (min - max); // wrapped once; the table clamps what is still above max
        return table.Interpolate(y);
    }

    IFunction* Clone() const override { return new TDeprecatedCircularLUTFunction(*this); }

    // A missing "offsetValue" keeps the current one.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool tableRead = CBase::DeSerialize(stream);
        const bool offsetRead = stream.ReadFloat("offsetValue", offsetValue);
        return tableRead && offsetRead;
    }

private:
    float offsetValue;
};

typedef TDeprecatedCircularLUTFunction<CSplineLookupTable> CDeprecatedCircularSplineLUTFunction;

template <> inline const char* CDeprecatedCircularSplineLUTFunction::ClassID() { return "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}"; }

} // namespace Math
} // namespace Zelvo
