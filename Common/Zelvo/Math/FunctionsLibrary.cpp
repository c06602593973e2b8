/*
 * Implements the scalar functions as pure computations on their arguments. Logic and comparison
 * results pass through FromBool, so they are exactly 0 or 1 and can feed further arithmetic. The
 * order and negation of the tests decide what a NaN yields, since every ordered comparison with a
 * NaN is false.
 */
#include "Zelvo/Math/FunctionsLibrary.h"

#include <climits>
#include <cmath>

namespace Zelvo {
namespace Math {
namespace FunctionsLibrary {

namespace {

// Non-zero in the library's sense: a NaN counts as zero.
bool IsSet(float x)
{
    return x < 0.0f || x > 0.0f;
}

float FromBool(bool condition)
{
    return condition ? 1.0f : 0.0f;
}

} // namespace

float Identity(float x) { return x; }
float Negate(float x) { return -x; }
float Not(float x) { return FromBool(!IsSet(x)); }
float Abs(float x) { return std::fabs(x); }
float Square(float x) { return x * x; }

float SquareRoot(float x)
{
    // A NaN passes the guard and comes out as NaN.
    return x <= 0.0f ? 0.0f : std::sqrt(x);
}

float Round(float x)
{
    // Halves go away from zero; a NaN takes the second branch.
    const double value = x;
    // The half is added in double because in float 0.49999997 + 0.5 would already round up to 1.
    // Zero also takes the second branch and still ends as 0.
    const double shifted = value > 0.0 ? value + 0.5 : value - 0.5;
    // Converting NaN or a value outside the int range is undefined; such a
    // float is NaN, infinite or already a whole number, so it is its own result.
    if (!(shifted > static_cast<double>(INT_MIN) - 1.0 && shifted < static_cast<double>(INT_MAX) + 1.0))
        return x;
    // The cast truncates toward zero: 2.5 becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3,
    // 2.4 becomes 2.9 and gives 2.
    return static_cast<float>(static_cast<int>(shifted));
}

float Exp(float x) { return std::exp(x); }
float Log(float x) { return std::log(x); }

// Each curve of this group maps 0 to 0 and 1 to 1, up to rounding, because the divisor is the
// logarithm's value at x = 1. A larger factor lifts low inputs more: 0.1 gives about 0.14 here and
// 0.29 in NormLog1.
float NormLog(float x) { return std::log(x + 1.0f) / std::log(2.0f); }
float NormLog1(float x) { return std::log(10.0f * x + 1.0f) / std::log(11.0f); }
float NormLog2(float x) { return std::log(100.0f * x + 1.0f) / std::log(101.0f); }
float NormLog3(float x) { return std::log(1000.0f * x + 1.0f) / std::log(1001.0f); }

// Inverses of the NormLog curves with the same suffix: NormExp1(1) is (11 - 1) * 0.1 = 1, up to
// rounding.
float NormExp(float x) { return std::exp(std::log(2.0f) * x) - 1.0f; }
float NormExp1(float x) { return (std::exp(std::log(11.0f) * x) - 1.0f) * 0.1f; }
float NormExp2(float x) { return (std::exp(std::log(101.0f) * x) - 1.0f) * 0.01f; }
float NormExp3(float x) { return (std::exp(std::log(1001.0f) * x) - 1.0f) * 0.001f; }

// An amplitude ratio of 10 gives 20 and 1 gives 0; zero gives minus infinity and a negative ratio
// NaN.
float TodB(float x) { return static_cast<float>(20.0 * std::log10(static_cast<double>(x))); }
float FromdB(float x) { return std::pow(10.0f, x * 0.05f); }

float Cos(float x) { return std::cos(x); }
float Sin(float x) { return std::sin(x); }
float Tan(float x) { return std::tan(x); }
float Cosh(float x) { return std::cosh(x); }
float Sinh(float x) { return std::sinh(x); }
float Tanh(float x) { return std::tanh(x); }
float Floor(float x) { return std::floor(x); }
float Ceil(float x) { return std::ceil(x); }

float Average(float x, float y) { return (x + y) * 0.5f; }
float Sum(float x, float y) { return x + y; }
float Difference(float x, float y) { return x - y; }
float Product(float x, float y) { return x * y; }
float Division(float x, float y) { return x / y; }
float Distance(float x, float y) { return std::fabs(x - y); }
float Module(float x, float y) { return std::sqrt(x * x + y * y); }
float Power(float x, float y) { return std::pow(x, y); }

// With a NaN the test fails and y is returned, so operand order matters: Min(NaN, 1) is 1, but
// Min(1, NaN) is NaN.
float Min(float x, float y) { return x <= y ? x : y; }
float Max(float x, float y) { return x >= y ? x : y; }

float Equality(float x, float y) { return FromBool(!(x < y || x > y)); }
float NotEqual(float x, float y) { return FromBool(x < y || x > y); }
// Negating the opposite test makes LowerThan(NaN, 1) 1, whereas a plain x < y would give 0.
float LowerThan(float x, float y) { return FromBool(!(x >= y)); }
float LowerThanEqual(float x, float y) { return FromBool(!(x > y)); }
float GreaterThan(float x, float y) { return FromBool(x > y); }
float GreaterThanEqual(float x, float y) { return FromBool(x >= y); }
float And(float x, float y) { return FromBool(IsSet(x) && IsSet(y)); }
float Or(float x, float y) { return FromBool(IsSet(x) || IsSet(y)); }

float X(float x, float) { return x; }
float Y(float, float y) { return y; }

float Normalize(float value, float min, float max)
{
    // Equal bounds, or a NaN bound, skip the division: Normalize(5, 2, 2) is 3. A reversed range
    // divides normally: Normalize(4, 6, 2) is -2 / -4 = 0.5.
    if (!(max < min || max > min))
        return value - min;
    return (value - min) / (max - min);
}

float Denormalize(float norm, float min, float max)
{
    // Undoes Normalize for distinct bounds: 0.25 in [2, 6] gives 4 * 0.25 + 2 = 3. With equal
    // bounds any finite norm gives min.
    return (max - min) * norm + min;
}

} // namespace FunctionsLibrary
} // namespace Math
} // namespace Zelvo
