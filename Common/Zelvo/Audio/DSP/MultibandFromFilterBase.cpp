/*
 * Reduces raw band and slope values to whole steps within range, and supplies the frequency factor
 * and empty flags for the multiband template.
 */
#include "Zelvo/Audio/DSP/MultibandFromFilterBase.h"

#include "Zelvo/DataModel/Objects/ParamSteps.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace MultibandRules {

namespace {

// The nearest whole number in 1 .. maximum.
int StepWithin(float value, int maximum)
{
    const double step = DataModel::Objects::NearestWhole(value);
    if (!(step >= 1.0))
        return 1;
    // Compared as double before the cast, because converting an infinite or huge value to int is
    // undefined.
    return step >= static_cast<double>(maximum) ? maximum : static_cast<int>(step);
}

} // namespace

int ActiveBands(float value, int bandCount)
{
    // NaN gives the middle, rounded down for even counts: 6 bands give 7 / 2 = 3.
    return std::isnan(value) ? (bandCount + 1) / 2 : StepWithin(value, bandCount);
}

int SlopeOrder(float value, int maximumSlope, int defaultSlope)
{
    return std::isnan(value) ? defaultSlope : StepWithin(value, maximumSlope);
}

float AngularFactor(double sampleRate)
{
    // A NaN rate fails the test too and gives 0.
    return sampleRate > 0.0 ? static_cast<float>(2.0 * 3.14159265358979323846 / sampleRate) : 0.0f;
}

IFilter::IDirtyFlags& EmptyDirtyFlags()
{
    static CoreUtilities::TCollection<Core::CDirty, Core::IDirty> empty(0, nullptr);
    return empty;
}

} // namespace MultibandRules
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
