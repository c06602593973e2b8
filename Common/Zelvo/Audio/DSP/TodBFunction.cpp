/*
 * Turns linear amplitudes into decibels held between two limits, and stores and restores those
 * limits under the same entry names, so that DeSerialize reads what Serialize wrote.
 */
#include "Zelvo/Audio/DSP/TodBFunction.h"

#include "Zelvo/Runtime/ObjectFactory.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

bool CTodBFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool minWritten = stream.WriteFloat("mindB", mindB);
    const bool maxWritten = stream.WriteFloat("maxdB", maxdB);
    return minWritten && maxWritten;
}

float CTodBFunction::Evaluate(float x) const
{
    double result = mindB;
    // An amplitude of 0.5 gives about -6.02; with the default limits, 1e-12 would be -240 and is
    // raised to -200.
    if (x > 0.0f)
        result = std::fmax(result, 20.0 * std::log10(static_cast<double>(x)));
    return static_cast<float>(result <= maxdB ? result : maxdB);
}

bool CTodBFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Both reads run before the results are combined, so a missing "mindB" does not keep "maxdB"
    // from being read.
    const bool minRead = stream.ReadFloat("mindB", mindB);
    const bool maxRead = stream.ReadFloat("maxdB", maxdB);
    return minRead && maxRead;
}

namespace {

// Runs at module load, before anything reads documents.
const bool todBFunctionRegistered = Runtime::RegisterClassFactories<CTodBFunction, Math::IFunction>();

} // namespace

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
