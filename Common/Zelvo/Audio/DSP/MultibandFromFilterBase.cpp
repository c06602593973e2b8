#include "Zelvo/Audio/DSP/MultibandFromFilterBase.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace MultibandRules {

int ActiveBands(float value, int bandCount)
{
    if (std::isnan(value))
        return (bandCount + 1) / 2;
    if (!(value >= 1.0f))
        return 1;
    if (value >= static_cast<float>(bandCount))
        return bandCount;
    return static_cast<int>(value);
}

int SlopeOrder(float value, int maximumSlope, int defaultSlope)
{
    if (std::isnan(value))
        return defaultSlope;
    const double rounded = static_cast<double>(value) + 0.5;
    if (!(rounded >= 1.0))
        return 1;
    if (rounded >= static_cast<double>(maximumSlope))
        return maximumSlope;
    return static_cast<int>(rounded);
}

float AngularFactor(double sampleRate)
{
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
