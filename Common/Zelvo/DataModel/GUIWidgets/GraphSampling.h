#pragma once

// What the graphs share to turn axis positions into pixels and to bound their work. Counts,
// sample rates and zooms come from skins, published properties and the DSP, and curve values from
// the DSP, so any of them can be huge, zero or not a number: every count of samples, lines or
// labels is capped by a multiple of the widget's pixels and absolutely, loops run on integer
// indices, non-finite positions are skipped, and finite ones are held in a guard band around the
// visible range before they become pixels (a point in the band lies outside the area, where the
// surface clips it, and its pixel fits an int).

#include "Zelvo/Graphics/PixelMath.h"

#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {
namespace GraphSampling {

// The guard band of positions (the visible range is [0, 1]).
const float kGuardLow = -4.0f;
const float kGuardHigh = 5.0f;

// The most samples, lines or labels a 2D graph takes along an axis: per pixel, and in all.
const int kMaxPerPixel = 16;
const int kMaxCount = 65536;

// pix(a): a + 0.5 truncated toward zero, saturated to the int range.
inline int Pix(double a)
{
    return Graphics::TruncateToPixels(a + 0.5);
}

// The position held in the guard band; false (position untouched) when it is not finite.
inline bool Guard(float& position)
{
    if (!std::isfinite(position))
        return false;
    if (position < kGuardLow)
        position = kGuardLow;
    else if (position > kGuardHigh)
        position = kGuardHigh;
    return true;
}

// The position held in the guard band, an infinity at its nearer end, a NaN at 0: for the
// origins and baselines that a graph needs whatever the axis says.
inline float GuardOrigin(float position)
{
    if (position != position)
        return 0.0f;
    return position < kGuardLow ? kGuardLow : position > kGuardHigh ? kGuardHigh : position;
}

// The most items along an axis of that many pixels (at least one pixel counted).
inline double MaxCount(int pixels, int perPixel = kMaxPerPixel, int absolute = kMaxCount)
{
    const double byPixels = double(perPixel) * (pixels > 1 ? pixels : 1);
    return byPixels < absolute ? byPixels : absolute;
}

// A requested count held to [0, MaxCount]; NaN gives 0. Not truncated.
inline double LimitCount(double requested, int pixels, int perPixel = kMaxPerPixel, int absolute = kMaxCount)
{
    if (!(requested > 0.0))
        return 0.0;
    const double limit = MaxCount(pixels, perPixel, absolute);
    return requested < limit ? requested : limit;
}

// The position of a pixel of an axis of that many pixels: 0 at the first, 1 at the last; 0 for an
// axis of one pixel.
inline float PixelToPosition(double pixel, int pixels)
{
    return pixels > 1 ? static_cast<float>(pixel / (pixels - 1)) : 0.0f;
}

} // namespace GraphSampling
} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
