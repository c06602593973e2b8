#pragma once

#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/Math/SweptHistory.h"

// A bounded, time-stamped history of curves read back by age: Evaluate(t, x)
// is the curve of -t seconds before the newest one, evaluated at x, with the
// two curves that bracket that time interpolated linearly. The data model
// appends a curve on a timer to draw its recent history as a surface.
//
// Reads answer the newest curve for any t >= 0 and the default curve (a
// constant 0 unless a stream gave another) while the history cannot answer.
// The history owns clones of the curves it is given. A capacity must be set
// before curves are added.

namespace Zelvo {
namespace Math {

class CSweptCurvesFunction : public IBinaryFunction
{
public:
    static const char* ClassID() { return "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}"; }

    CSweptCurvesFunction();
    CSweptCurvesFunction(const CSweptCurvesFunction& other);
    CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;
    ~CSweptCurvesFunction() override;

    // Empties the history and rounds the capacity up to a power of two (see
    // CSweptHistory::RoundCapacity). False, and nothing changes, for a
    // capacity above 2^30.
    bool SetCapacity(int capacity);

    // Stores a clone of curve. False, and nothing changes, when time does not
    // follow the newest time.
    bool AddCurve(float time, const IFunction& curve);

    // Deletes every stored curve and empties the slots.
    void Clear();

    // What reads answer while the history cannot; a clone of curve is kept.
    void SetDefaultCurve(const IFunction& curve);
    int GetCapacity() const { return history.GetCapacity(); }

    void SetDuration(float duration) { history.SetDuration(duration); }
    float GetDuration() const { return history.GetDuration(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeID() const override { return ClassID(); }
    // t is the time offset, x the abscissa.
    float Evaluate(float t, float x) const override;
    IBinaryFunction* Clone() const override { return new CSweptCurvesFunction(*this); }
    // A stream whose slots and capacity disagree leaves an empty history
    // without capacity and reports false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    typedef Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CCurveVector;

    // A slot a stream left empty reads as the default curve.
    float EvaluateSlot(int slot, float x) const;

    IFunction* defaultCurve;
    CCurveVector curves;
    CSweptHistory history;
};

} // namespace Math
} // namespace Zelvo
