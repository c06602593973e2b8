#pragma once

// The numbers a skin gives for sizes, offsets, spacings, fractions and font metrics, read with
// bounds so that no layout sum can overflow whatever the file says: sizes 0..16384, margins,
// spacings, positions and font metrics -16384..16384, percentages -10000..10000 (fractions
// -100..100), flex weights 0..1000000. A value that does not parse, and a NaN, gives the default.

#include "Zelvo/Containers/NamedAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Zelvo {
namespace SkinEngine {
namespace SkinNumbers {

const int kMaxSize = 16384;
// The largest side an editor window may have: a skin larger than any screen is refused, not drawn.
const int kMaxEditorSide = 8192;
const int kMaxOffset = 16384;
const int kMaxPercent = 10000;
const float kMaxFlex = 1000000.0f;

inline int Bounded(long value, int low, int high)
{
    return static_cast<int>(std::clamp<long>(value, low, high));
}

inline float Bounded(float value, float low, float high, float defaultValue)
{
    return std::isnan(value) ? defaultValue : std::clamp(value, low, high);
}

// A size in pixels; defaultValue is returned as it is (-1 may mean "not given").
inline int ReadSize(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    const int value = Containers::GetIntAttribute(attributes, name, defaultValue);
    return value == defaultValue ? value : Bounded(value, 0, kMaxSize);
}

// A margin, spacing or position.
inline int ReadOffset(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    return Bounded(Containers::GetIntAttribute(attributes, name, defaultValue), -kMaxOffset, kMaxOffset);
}

// "N%" as the fraction N / 100; defaultValue when the value is empty, has no "%" at its end or
// does not parse.
inline float ReadPercentFraction(const Containers::IConstNamedAttributes& attributes, const char* name,
                                 float defaultValue)
{
    const char* value = attributes.GetValue(name);
    if (value == nullptr || *value == 0 || value[std::char_traits<char>::length(value) - 1] != '%')
        return defaultValue;
    const float percent = Containers::GetFloatAttribute(attributes, name, NAN);
    return std::isnan(percent) ? defaultValue
                               : std::clamp(percent, -float(kMaxPercent), float(kMaxPercent)) / 100.0f;
}

inline float ReadFlex(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return Bounded(Containers::GetFloatAttribute(attributes, name, 0.0f), 0.0f, kMaxFlex, 0.0f);
}

// A coordinate or factor: the default when the value is absent, does not parse or is not finite.
inline float ReadFinite(const Containers::IConstNamedAttributes& attributes, const char* name, float defaultValue)
{
    const float value = Containers::GetFloatAttribute(attributes, name, defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}

// An opacity: "50%" is 0.5 and "0.5" too, within 0 to 1; a text without a number gives 100% or
// 1; NaN when the number read is not a number.
inline float ReadOpacity(const char* value)
{
    const bool percent = std::strchr(value, '%') != nullptr;
    char* end = nullptr;
    float opacity = std::strtof(value, &end);
    if (end == value)
        opacity = percent ? 100.0f : 1.0f;
    if (std::isnan(opacity))
        return opacity;
    if (percent)
        opacity /= 100.0f;
    return std::clamp(opacity, 0.0f, 1.0f);
}

} // namespace SkinNumbers
} // namespace SkinEngine
} // namespace Zelvo
