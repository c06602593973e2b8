#pragma once

// What the colour scale and the surface colour map share: how many samples an axis gets and the
// bitmap their samples fill, one pixel per sample, before the surface stretches it over the area.

#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/GUIWidgets/GraphSampling.h"
#include "Zelvo/Graphics/Bitmap.h"

#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {
namespace ColorDisplays {

// Samples along an axis of that many pixels: one per step of a stepped axis (its visible position
// count rounded), else the length times the rate, truncated; a rate that is not positive and
// finite gives none. Capped per pixel and absolutely.
inline int SampleCount(const Controls::IParamViewerConfig& axis, int length, float rate, int perPixel, int absolute)
{
    const float steps = axis.GetVisiblePositionCount();
    double requested;
    if (steps >= 0.0f)
        requested = std::trunc(double(steps) + 0.5);
    else if (rate > 0.0f && std::isfinite(rate))
        requested = std::trunc(double(length) * rate);
    else
        return 0;
    return static_cast<int>(std::trunc(GraphSampling::LimitCount(requested, length, perPixel, absolute)));
}

// Makes the bitmap at least the size asked for (a bitmap too small either way is replaced by one
// of exactly that size); false when it has no pixels.
inline bool EnsureBitmap(Graphics::CDIBBitmap& bitmap, const Core::C2DPoint& needed)
{
    const Core::C2DPoint size = bitmap.GetSize();
    if (size.x < needed.x || size.y < needed.y)
        bitmap.SetSize(needed);
    return bitmap.GetPixels() != nullptr;
}

} // namespace ColorDisplays
} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
