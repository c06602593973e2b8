#pragma once

// Tiny values are cut to zero between filter stages, so that a decaying recursion never runs on
// subnormal numbers, which cost many times a normal operation on common processors. The cuts are
// explicit rather than left to the processor's flush-to-zero mode: the host owns that mode, and
// the results must not depend on it.

#include <cfloat>
#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {

// A double-precision stage output below 2^-1021 in magnitude (biased exponent 0 or 1: zero,
// subnormals and the smallest normals) becomes +0, so that the next stage's products of it stay
// normal too. NaN passes unchanged.
inline double FlushStageOutput(double y)
{
    return std::fabs(y) < 0x1p-1021 ? 0.0 : y;
}

// A single-precision value whose exponent bits are all zero (zero or subnormal) becomes +0.
inline float FlushSubnormal(float x)
{
    return std::fabs(x) < FLT_MIN ? 0.0f : x;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
