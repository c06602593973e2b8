/*
 * Keeps one value per slot beside the times held by the history member. The history decides which
 * slot a new point takes and which slots a read needs, while the code here stores, interpolates
 * and streams the values. SetCapacity sizes both sides, so it comes before AddValue, and loading
 * ends with a check that both sides still agree.
 */
#include "Zelvo/Math/SweptValues.h"

#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/Serializers.h"

namespace Zelvo {
namespace Math {

namespace {
const int SweptValuesStoredVersion = 1;
}

CSweptValues::CSweptValues() : defaultValue(0.0f)
{
}

bool CSweptValues::SetCapacity(int capacity)
{
    // Rounding comes first, so a refused capacity leaves the old points alone. 100 becomes 128,
    // and both sides get that same size, which keeps each slot number valid for both.
    const int rounded = CSweptHistory::RoundCapacity(capacity);
    if (rounded < 0)
        return false;
    CSweptHistory::ResetSlots(values, rounded, 0.0f);
    history.Reset(rounded);
    return true;
}

bool CSweptValues::AddValue(float time, float value)
{
    const int slot = history.Append(time);
    if (slot < 0)
        return false;
    values[slot] = value;
    return true;
}

float CSweptValues::Evaluate(float t) const
{
    const CSweptHistory::SLocation location = history.Locate(t);
    switch (location.kind)
    {
    case CSweptHistory::SLocation::Newest:
        return values[location.newest];
    case CSweptHistory::SLocation::Between:
        // With 2 in the older slot, 6 in the newer and a weight of 0.25, the result is (6 - 2) *
        // 0.25 + 2 = 3.
        return (values[location.newer] - values[location.older]) * location.weight + values[location.older];
    default:
        return defaultValue;
    }
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", SweptValuesStoredVersion);
    // The call stands before "&& result" so that an earlier failure does not skip the entry.
    result = stream.WriteObject("values", Serialization::TVectorSerializer<CSweptHistory::CFloatVector>(values, "value")) && result;
    result = history.SerializeTimes(stream) && result;
    result = stream.WriteFloat("defaultValue", defaultValue) && result;
    return result;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    values.SetSize(0, true);
    int version = 0;
    bool result = stream.ReadInt("version", version);
    Serialization::TDynamicVectorDeSerializer<CSweptHistory::CFloatVector> valuesReader(values, "value");
    result = stream.ReadObject("values", valuesReader) && result;
    result = history.DeSerializeTimes(stream) && result;
    result = stream.ReadFloat("defaultValue", defaultValue) && result;
    // Runs even after a failed read: sides that agree are kept and result still reports the
    // failure.
    if (history.Validate(values.GetCount()))
        return result;

    values.SetSize(0, true);
    history.Clear();
    defaultValue = 0.0f;
    return false;
}

namespace {

// Runs at module load, before anything reads documents.
const bool sweptValuesRegistered = Runtime::RegisterClassFactories<CSweptValues, IFunction>();

} // namespace

} // namespace Math
} // namespace Zelvo
