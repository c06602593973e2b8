#pragma once

// Inside the stand-ins only: the checks on numbers that callers hand in. Rectangles and colours
// come from skins, files and layout arithmetic, so they may be infinite or not numbers.

#include <CoreGraphics/CGGeometry.h>

#include <algorithm>
#include <cmath>

namespace ZelvoPlatform {

inline bool IsFiniteRect(const CGRect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// A colour component or alpha kept within 0 to 1; 0 for a value that is not finite.
inline CGFloat ClampComponent(CGFloat v)
{
    return std::isfinite(v) ? std::min<CGFloat>(std::max<CGFloat>(v, 0), 1) : 0;
}

} // namespace ZelvoPlatform
