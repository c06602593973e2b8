#pragma once

// Numbers the tests compute their expectations with, and the non-finite values they feed.

#include <limits>

namespace Support {

constexpr double kPi = 3.14159265358979323846;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

} // namespace Support
