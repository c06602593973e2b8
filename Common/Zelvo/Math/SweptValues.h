#pragma once

#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/Math/SweptHistory.h"

// A bounded, time-stamped history of values read back by age: for t <= 0,
// Evaluate(t) is the value the history had -t seconds before its newest
// point, interpolated linearly between the two points that bracket that
// time. The data model appends a parameter's value on a timer to draw its
// recent history as a curve.
//
// Reads answer the newest value for any t >= 0 and the default value while
// the history cannot answer (no point yet, a single point, a time at or
// before the oldest point, a NaN offset). A capacity must be set before
// points are added.

namespace Zelvo {
namespace Math {

class CSweptValues : public IFunction
{
public:
    static const char* ClassID() { return "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}"; }

    CSweptValues();

    // Empties the history and rounds the capacity up to a power of two (see
    // CSweptHistory::RoundCapacity). False, and nothing changes, for a
    // capacity above 2^30.
    bool SetCapacity(int capacity);

    // False, and nothing changes, when time does not follow the newest time.
    bool AddValue(float time, float value);

    void SetDefaultValue(float value) { defaultValue = value; }
    int GetCapacity() const { return history.GetCapacity(); }
    // The span the owner wants to show; stored, not used by the reads.
    void SetDuration(float duration) { history.SetDuration(duration); }
    float GetDuration() const { return history.GetDuration(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float t) const override;
    IFunction* Clone() const override { return new CSweptValues(*this); }
    // A stream whose slots and capacity disagree leaves an empty history
    // without capacity and reports false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float defaultValue;
    CSweptHistory::CFloatVector values;
    CSweptHistory history;
};

} // namespace Math
} // namespace Zelvo
