#pragma once

// Response curves: how a normalized position (0 to 1) of a widget or a MIDI controller maps to
// a normalized parameter value and back. Each curve is a pair of the math library's shared
// functions, forward (position to value) and inverse (value to position); curve v and curve
// 12 - v are mirror images, each one's forward function being the other's inverse. The pairs
// are process-wide and immortal: users borrow them and never delete them.
//
// A curve is handled as a plain int; 3, 9 and every value outside 0 to 12 act as linear.

#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

enum EParamValueCurve
{
    eParamValueCurveLog3 = 0,
    eParamValueCurveLog2 = 1,
    eParamValueCurveLog1 = 2,
    eParamValueCurveSquareRoot = 4,
    eParamValueCurveLog = 5,
    eParamValueCurveLinear = 6,
    eParamValueCurveExp = 7,
    eParamValueCurveSquare = 8,
    eParamValueCurveExp1 = 10,
    eParamValueCurveExp2 = 11,
    eParamValueCurveExp3 = 12
};

void GetParamValueCurveFunctions(int curve, const Math::IFunction*& forward, const Math::IFunction*& inverse);

// The curve a skin names ("log3", "log2", "log1", "square_root", "log", "exp", "square",
// "exp1", "exp2", "exp3"; matched case-sensitively); linear for null and every other name.
int ParamValueCurveFromName(const char* name);

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
