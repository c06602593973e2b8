#pragma once

// Conversions of floating-point numbers to int that stay defined for every input. A plain cast
// is undefined for a NaN and for values beyond the int range, and the numbers come from hosts,
// presets, skins and MIDI.

#include <climits>

namespace Zelvo {
namespace CoreUtilities {

// value truncated toward zero like a plain cast, saturated to the int range; NaN gives 0.
inline int TruncateToInt(double value)
{
    if (!(value > static_cast<double>(INT_MIN)))
        return value != value ? 0 : INT_MIN;
    if (!(value < static_cast<double>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(value);
}

} // namespace CoreUtilities
} // namespace Zelvo
