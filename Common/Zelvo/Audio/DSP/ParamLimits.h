#pragma once

// Where parameter values and sample rates turn into lengths and counts. Values reach a filter from
// hosts, presets and MIDI; a value outside its description's range (or NaN) must not size a buffer
// or overflow an integer conversion, so filters pass such values through these helpers first.

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {

// value limited to the description's range; NaN takes the description's default.
inline float LimitToParamRange(float value, const DataModel::Objects::IConstParamInfo& info)
{
    if (value != value)
        return info.GetDefault();
    if (value < info.GetMin())
        return info.GetMin();
    if (value > info.GetMax())
        return info.GetMax();
    return value;
}

// value truncated toward zero like a plain cast, saturated to the int range; NaN gives 0.
using CoreUtilities::TruncateToInt;

// A sample rate a filter can derive lengths from: positive and finite.
inline bool IsUsableSampleRate(double rate)
{
    return rate > 0.0 && std::isfinite(rate);
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
