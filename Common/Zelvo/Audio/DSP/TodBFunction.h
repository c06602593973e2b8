#pragma once

#include "Zelvo/Math/MathInterfaces.h"

// Linear amplitude to decibels, limited to [mindB, maxdB]: 20 log10(x) in
// double precision. Amplitudes of 0 or below and NaN give mindB (or maxdB
// when mindB lies above it). Stored as the float entries "mindB", "maxdB".

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

class CTodBFunction : public Math::IFunction
{
public:
    static const char* ClassID() { return "{999F366A-274C-4bd8-9E5A-B14A2865C500}"; }

    CTodBFunction() = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override { return new CTodBFunction(*this); }
    // A missing limit keeps its current value and makes the result false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float mindB = -200.0f;
    float maxdB = 200.0f;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
