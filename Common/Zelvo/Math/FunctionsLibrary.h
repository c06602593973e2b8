#pragma once

// The named scalar functions from which the library function objects, the
// N-ary operations and the decibel and range conversions of the DSP and the
// data model are made. Stateless, allocation free and safe on any thread.
//
// Every comparison here treats a pair holding a NaN as if the first operand
// were at once equal to and lower than the second: Equality(NaN, 1) is 1,
// Min and Max with a NaN return y, Not(NaN) is 1, And/Or read NaN as 0.
// The comparisons are therefore written in forms that give those answers,
// not as the plain IEEE tests; do not "simplify" them.

namespace Zelvo {
namespace Math {
namespace FunctionsLibrary {

// Functions of one variable.
float Identity(float x);
float Negate(float x);
float Not(float x);
float Round(float x);
float Abs(float x);
float Square(float x);
float SquareRoot(float x);
float Exp(float x);
float Log(float x);
float NormExp(float x);
float NormLog(float x);
float NormExp1(float x);
float NormLog1(float x);
float NormExp2(float x);
float NormLog2(float x);
float NormExp3(float x);
float NormLog3(float x);
float TodB(float x);
float FromdB(float x);
float Cos(float x);
float Sin(float x);
float Tan(float x);
float Cosh(float x);
float Sinh(float x);
float Tanh(float x);
float Floor(float x);
float Ceil(float x);

// Functions of two variables, x first.
float Average(float x, float y);
float Sum(float x, float y);
float Difference(float x, float y);
float Product(float x, float y);
float Division(float x, float y);
float Distance(float x, float y);
float Module(float x, float y);
float Power(float x, float y);
float Min(float x, float y);
float Max(float x, float y);
float Equality(float x, float y);
float NotEqual(float x, float y);
float LowerThan(float x, float y);
float LowerThanEqual(float x, float y);
float GreaterThan(float x, float y);
float GreaterThanEqual(float x, float y);
float And(float x, float y);
float Or(float x, float y);
float X(float x, float y);
float Y(float x, float y);

// Mappings between [min, max] and [0, 1]; no clamping.
float Normalize(float value, float min, float max);
float Denormalize(float norm, float min, float max);

} // namespace FunctionsLibrary
} // namespace Math
} // namespace Zelvo
