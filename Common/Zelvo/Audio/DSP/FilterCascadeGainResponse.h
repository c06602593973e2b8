#pragma once

#include "Zelvo/Audio/DSP/FilterResponseFunctions.h"
#include "Zelvo/Core/DynamicVector.h"

// The magnitude response of a whole filter cascade as a curve over frequency in Hz: an optional
// first-order section followed by second-order sections, the structure of the filter cascades.
// The owner sizes the sections, writes their coefficients and reciprocal sample rate and sets the
// odd-stage flag whenever the cascade it mirrors is redesigned; a new object has no sections and
// no odd stage, and so evaluates to 1 everywhere.
//
// The product of the stages' magnitudes is formed in double precision, the odd stage first, and
// returned in single precision; above half the sample rate a cascade with a stage gives 0.
//
// Stored as the child object "biquads" (an int "filterCount", then the sections as child objects
// "filter0", "filter1", ...), the bool "useOddStage" and the child object "oddFilter". The stored
// section count is bounded like every count read from a document.

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

class CFilterCascadeGainResponse : public Math::IFunction
{
public:
    static const char* ClassID() { return "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}"; }

    // The second-order sections in cascade order. Sections that a resize brings into the count
    // start all zero, also where the storage had room left from an earlier, larger count.
    class CSections : public Core::TDynamicVector<CBiquadGain, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>
    {
    public:
        void SetSize(int count, bool allowShrink) override;
    };

    CSections& GetSections() { return sections; }
    const CSections& GetSections() const { return sections; }
    bool UsesOddStage() const { return useOddStage; }
    void SetUseOddStage(bool use) { useOddStage = use; }
    CMonoQuadGain& GetOddSection() { return oddSection; }
    const CMonoQuadGain& GetOddSection() const { return oddSection; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float frequency) const override;
    Math::IFunction* Clone() const override { return new CFilterCascadeGainResponse(*this); }
    // Every entry is read even after a failure. Without "biquads" the sections stay as they were.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    CSections sections;
    bool useOddStage = false;
    CMonoQuadGain oddSection;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
