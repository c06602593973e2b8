#pragma once

// Conversion of measured lengths and positions to whole pixels. Text widths, rotated extents and
// fill lengths come from fonts, skins and parameter values, so they can be huge or not numbers;
// converting those to int directly would be undefined.

#include <climits>

namespace Zelvo {
namespace Graphics {

// v truncated toward zero, clamped to the int range; 0 for a value that is not a number.
inline int TruncateToPixels(double v)
{
    if (!(v == v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace Graphics
} // namespace Zelvo
