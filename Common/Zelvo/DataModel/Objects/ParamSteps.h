#pragma once

// How the value of a switch or of a stepped parameter is read. Booleans, triggers and integers
// hold a float like any other parameter, and a host, a preset, MIDI or a typed number may leave
// one between two steps (a Mute at 0.5, "Bands" at 2.7). The value is kept as it was given, so
// that a saved state reads back as it was saved; every reader takes it for the same step: its
// text, the DSP, the editor's buttons, menus and veils, the host's step counts and the values a
// host's automation ramps between. The rule is the nearest step, a half going up: a switch is on
// from the middle of its range (0.5 for the usual 0 to 1), so that "On" is what sounds, and 2.5
// bands are 3.

#include "Zelvo/DataModel/Objects/ParamInfo.h"

#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace Objects {

// The nearest whole number, a half going up (2.5 gives 3, -2.5 gives -2). In double, so that a
// float just below a half stays below it; NaN stays NaN.
inline double NearestWhole(double value)
{
    return std::floor(value + 0.5);
}

// Whether a switch from 0 to 1 (a boolean or a trigger) is on: the rule above, on its own for the
// DSP, which reads its switches without their descriptions. The same as NearestWhole(value) >= 1.
inline bool IsSwitchOn(float value)
{
    return value >= 0.5f;
}

// Booleans, integers and triggers; any other kind is read as it is.
bool IsSteppedType(int type);

// The value as every reader takes it: a boolean or a trigger at the nearer end of its range (the
// middle counting as the upper end), an integer at its nearest whole number, any other kind as
// it is.
float SteppedValue(const IConstParamInfo& info, float value);

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
