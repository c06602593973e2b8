#pragma once

// The crossover part of a multiband filter's response curves: for every band, the magnitude with
// which the crossovers let it through, as a function of frequency in Hz. Each band's response
// uses only its two neighbouring crossovers, with the Linkwitz-Riley magnitudes |LP| = G^2 and
// |HP| = 1 - G^2 (G the magnitude of a crossover's first low-pass cascade):
// |LP_0| for band 0, |HP_(i-1)| |LP_i| for a middle band, |HP_(U-1)| for the last band in use
// (U crossovers in use), and 1 for a single band.
//
// The functions are built once and refer to one another without owning; Update rewrites the
// coefficients and the factor pointers from the crossover bank of one channel. Once the first
// Update sized the vectors (the bank's crossover count never changes), they are not reallocated,
// so pointers to the band responses stay valid and Update allocates nothing on the audio thread.

#include "Zelvo/Audio/DSP/CrossoverBank.h"
#include "Zelvo/Audio/DSP/FilterCascadeGainResponse.h"
#include "Zelvo/Math/FunctionsAggregates.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

// Flat curves at 0 and 1, process-wide, built on first use.
const Math::IFunction& GetConstantZero();
const Math::IFunction& GetConstantOne();

class CBandResponses
{
public:
    typedef Math::TFunctionsOperation<&Math::FunctionsLibrary::Product> CProduct;
    typedef Math::TFunctionsOperation<&Math::FunctionsLibrary::Difference> CDifference;

    // Empty; a copy of a filter starts its own from here too.
    CBandResponses() = default;
    CBandResponses(const CBandResponses&) = delete;
    CBandResponses& operator=(const CBandResponses&) = delete;

    // Rebuilds the responses from the crossovers in use of bank; sampleRate 0 keeps the stored
    // reciprocal rates. Responses of bands above the last one in use keep their factors.
    void Update(const CCrossoverBank& bank, double sampleRate);

    // Band index's response, null past the last band; the object belongs to this structure.
    const Math::IFunction* GetBandResponse(int index) const;
    int GetBandCount() const { return bandResponses.GetCount(); }

private:
    template <class T>
    using TFixedVector = Core::TNCDynamicVector<T, Core::CStepGrowthStrategy>;

    // G_k: the magnitude of crossover k's first low-pass cascade.
    TFixedVector<Algorithm::CFilterCascadeGainResponse> gainResponses;
    // LP_k = G_k G_k.
    TFixedVector<CProduct> lowPassResponses;
    // HP_k = 1 - LP_k.
    TFixedVector<CDifference> highPassResponses;
    TFixedVector<CProduct> bandResponses;
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
