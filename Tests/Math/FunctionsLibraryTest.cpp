/*
 * Checks the scalar functions of FunctionsLibrary against tables of expected values, including
 * their behaviour on NaN, infinities, signed zeros and overflow. Rows hold plain function
 * pointers, so one loop can run many functions, and ExpectSame judges each result strictly enough
 * to tell -0 from +0. Results that floating-point rounding may shift are checked with a tolerance
 * instead, as are the log and exp pairs that should undo each other. Comparisons with NaN and the
 * range mappings have their own tests because their results follow less familiar rules. The tests
 * share no state and can run in any order.
 */
#include "Zelvo/Math/FunctionsLibrary.h"

#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace FunctionsLibraryTests {

namespace FL = Zelvo::Math::FunctionsLibrary;

namespace {

using Support::kNaN;
using Support::kInf;

// Compares bit-for-bit where it matters: NaN equals NaN, and -0 differs from +0.
void ExpectSame(float expected, float actual, const char* what)
{
    // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct NaN result.
    // Returning here also skips the sign check, since the sign of a NaN carries no meaning for
    // these tests.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
        return;
    }
    EXPECT_EQ(expected, actual) << what;
    // 0.0f == -0.0f is true, so the comparison above cannot tell the zeros apart. This one makes
    // the row for Abs(-0.0f) fail if the function hands back -0.
    EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << what << ": sign of zero";
}

// One row of the unary table. Rows are filled by position, so the order of the fields matters, and
// the name is what identifies a failing row in the output.
struct UnaryCase
{
    const char* name;
    float (*function)(float);
    float x;
    float expected;
};

// The same for two arguments, passed on as function(x, y).
struct BinaryCase
{
    const char* name;
    float (*function)(float, float);
    float x;
    float y;
    float expected;
};

} // namespace

TEST(FunctionsLibrary, UnaryExactResults)
{
    // Expected values here must match exactly, so the arguments are chosen where the result is
    // exact or fixed by a rule. SquareRoot gives 0 rather than NaN below zero but lets NaN
    // through, and Not treats NaN like 0. Round takes halves away from zero, -2.5 to -3, and gives
    // +0 for -0.4. In single precision 8388609 + 0.5 is a tie that goes to the even 8388610, and
    // 0.49999997 + 0.5 becomes 1, which is why both values are listed. Values past the int range
    // must come back unchanged, so a plain conversion to int would fail.
    const UnaryCase cases[] = {
        {"Identity", FL::Identity, -3.5f, -3.5f},
        {"Negate", FL::Negate, 2.0f, -2.0f},
        {"Negate of 0", FL::Negate, 0.0f, -0.0f},
        {"Abs", FL::Abs, -0.0f, 0.0f},
        {"Abs", FL::Abs, -7.0f, 7.0f},
        {"Square", FL::Square, -3.0f, 9.0f},
        {"Square overflows", FL::Square, 1e30f, kInf},
        {"SquareRoot", FL::SquareRoot, 16.0f, 4.0f},
        {"SquareRoot of negative", FL::SquareRoot, -4.0f, 0.0f},
        {"SquareRoot of 0", FL::SquareRoot, 0.0f, 0.0f},
        {"SquareRoot of NaN", FL::SquareRoot, kNaN, kNaN},
        {"Exp", FL::Exp, 0.0f, 1.0f},
        {"Log of 1", FL::Log, 1.0f, 0.0f},
        {"Log of 0", FL::Log, 0.0f, -kInf},
        {"Log of negative", FL::Log, -1.0f, kNaN},
        {"NormLog", FL::NormLog, 1.0f, 1.0f},
        {"NormLog of 0", FL::NormLog, 0.0f, 0.0f},
        {"NormLog below -1", FL::NormLog, -2.0f, kNaN},
        {"NormLog1", FL::NormLog1, 1.0f, 1.0f},
        {"NormLog1 below domain", FL::NormLog1, -0.2f, kNaN},
        {"NormLog2", FL::NormLog2, 1.0f, 1.0f},
        {"NormLog3", FL::NormLog3, 1.0f, 1.0f},
        {"NormLog3 of 0", FL::NormLog3, 0.0f, 0.0f},
        {"NormExp of 0", FL::NormExp, 0.0f, 0.0f},
        {"NormExp3 of 0", FL::NormExp3, 0.0f, 0.0f},
        {"TodB of 0", FL::TodB, 0.0f, -kInf},
        {"TodB of negative", FL::TodB, -1.0f, kNaN},
        {"TodB of 10", FL::TodB, 10.0f, 20.0f},
        // Single-precision log10f would give 6.02060032.
        {"TodB of 2 in double precision", FL::TodB, 2.0f, 6.02059984f},
        {"TodB of 0.5 in double precision", FL::TodB, 0.5f, -6.02059984f},
        {"FromdB of 0", FL::FromdB, 0.0f, 1.0f},
        {"FromdB of -inf", FL::FromdB, -kInf, 0.0f},
        {"FromdB of 20", FL::FromdB, 20.0f, 10.0f},
        {"Not of 0", FL::Not, 0.0f, 1.0f},
        {"Not of -0", FL::Not, -0.0f, 1.0f},
        {"Not of 2", FL::Not, 2.0f, 0.0f},
        {"Not of NaN", FL::Not, kNaN, 1.0f},
        {"Round 2.5", FL::Round, 2.5f, 3.0f},
        {"Round -2.5", FL::Round, -2.5f, -3.0f},
        {"Round 0.49", FL::Round, 0.49f, 0.0f},
        {"Round -0.4", FL::Round, -0.4f, 0.0f},
        {"Round 1.4", FL::Round, 1.4f, 1.0f},
        // Adding the half in single precision would round these up.
        {"Round just below a half", FL::Round, 0.49999997f, 0.0f},
        {"Round odd whole number above 2^23", FL::Round, 8388609.0f, 8388609.0f},
        {"Round negative odd whole number above 2^23", FL::Round, -8388609.0f, -8388609.0f},
        {"Round NaN", FL::Round, kNaN, kNaN},
        {"Round +inf", FL::Round, kInf, kInf},
        {"Round -inf", FL::Round, -kInf, -kInf},
        {"Round beyond int range", FL::Round, 1e10f, 1e10f},
        {"Round below int range", FL::Round, -1e10f, -1e10f},
        {"Round at int limit", FL::Round, -2147483648.0f, -2147483648.0f},
        {"Floor", FL::Floor, -1.5f, -2.0f},
        {"Ceil", FL::Ceil, -1.5f, -1.0f},
        {"Cos", FL::Cos, 0.0f, 1.0f},
        {"Sin", FL::Sin, 0.0f, 0.0f},
        {"Tan", FL::Tan, 0.0f, 0.0f},
        {"Cosh", FL::Cosh, 0.0f, 1.0f},
        {"Sinh", FL::Sinh, 0.0f, 0.0f},
        {"Tanh", FL::Tanh, 0.0f, 0.0f},
    };
    // Several rows may share a name, such as the two for Abs, so the printed expected value is
    // what tells them apart.
    for (const UnaryCase& c : cases)
        ExpectSame(c.expected, c.function(c.x), c.name);
}

TEST(FunctionsLibrary, UnaryApproximateResults)
{
    // 0.1f is not exactly a tenth, so -20 is only approached. The tolerance is wider than below
    // because neighbouring floats near 20 already lie about 2e-6 apart.
    EXPECT_NEAR(-20.0f, FL::TodB(0.1f), 1e-5f);
    EXPECT_NEAR(2.718281828f, FL::Exp(1.0f), 1e-6f);
    // The four NormExp variants map 1 to 1, matching the exact NormLog rows above, but here
    // rounding in the exponential may leave a small error.
    EXPECT_NEAR(1.0f, FL::NormExp(1.0f), 1e-6f);
    EXPECT_NEAR(1.0f, FL::NormExp1(1.0f), 1e-6f);
    EXPECT_NEAR(1.0f, FL::NormExp2(1.0f), 1e-6f);
    EXPECT_NEAR(1.0f, FL::NormExp3(1.0f), 1e-6f);
    // The arguments are the floats nearest to pi, pi/2 and pi/4, not those numbers themselves, so
    // the results may miss the round values slightly.
    EXPECT_NEAR(-1.0f, FL::Cos(3.14159265f), 1e-6f);
    EXPECT_NEAR(1.0f, FL::Sin(1.57079633f), 1e-6f);
    EXPECT_NEAR(1.0f, FL::Tan(0.785398163f), 1e-6f);
    EXPECT_NEAR(0.761594156f, FL::Tanh(1.0f), 1e-6f);
}

TEST(FunctionsLibrary, NormMappingsAreInverses)
{
    // Each logarithm stands beside the exponential that undoes it. Pairing the wrong variants
    // would fail at the inner points, though 0 maps to 0 in the rows tested above.
    const struct
    {
        float (*log)(float);
        float (*exp)(float);
    } pairs[] = {{FL::NormLog, FL::NormExp},
                 {FL::NormLog1, FL::NormExp1},
                 {FL::NormLog2, FL::NormExp2},
                 {FL::NormLog3, FL::NormExp3}};
    // The logarithm runs first, so x is the linear value and must return after the exponential.
    // The points stay within 0 to 1, where both directions are defined.
    for (const auto& pair : pairs)
        for (float x : {0.0f, 0.25f, 0.5f, 0.9f})
            EXPECT_NEAR(x, pair.exp(pair.log(x)), 2e-6f) << x;
    // The decibel pair is checked at 2, which goes to about 6.0206 and back. It is left out of the
    // loop because TodB(0) is -inf.
    EXPECT_NEAR(2.0f, FL::FromdB(FL::TodB(2.0f)), 2e-6f);
}

TEST(FunctionsLibrary, BinaryResults)
{
    // X and Y get NaN as the argument they ignore, which shows that it does not leak into the
    // result. Average forms its sum in single precision before halving, so 3e38 + 3e38 overflows
    // to infinity although the mean would fit. Module likewise squares first: 1e20 squared is
    // 1e40, beyond float. Min and Max return x on a tie, visible only through the sign of zero,
    // and return y when either argument is NaN, so Min(NaN, 1) is 1 while Min(1, NaN) is NaN.
    const BinaryCase cases[] = {
        {"X", FL::X, 3.0f, kNaN, 3.0f},
        {"Y", FL::Y, kNaN, 4.0f, 4.0f},
        {"Sum", FL::Sum, 1.5f, 2.0f, 3.5f},
        {"Difference", FL::Difference, 5.0f, 3.0f, 2.0f},
        {"Product", FL::Product, -2.0f, 3.0f, -6.0f},
        {"Division", FL::Division, 1.0f, 4.0f, 0.25f},
        {"Division by 0", FL::Division, 1.0f, 0.0f, kInf},
        {"Division 0 by 0", FL::Division, 0.0f, 0.0f, kNaN},
        {"Average", FL::Average, 1.0f, 2.0f, 1.5f},
        {"Average overflows", FL::Average, 3e38f, 3e38f, kInf},
        {"Distance", FL::Distance, 2.0f, 5.0f, 3.0f},
        {"Module", FL::Module, 3.0f, -4.0f, 5.0f},
        {"Module overflows", FL::Module, 1e20f, 1e20f, kInf},
        {"Power", FL::Power, 2.0f, 10.0f, 1024.0f},
        {"Power of negative base", FL::Power, -2.0f, 0.5f, kNaN},
        {"Min", FL::Min, 2.0f, 1.0f, 1.0f},
        {"Min ties give x", FL::Min, -0.0f, 0.0f, -0.0f},
        {"Min ties give x", FL::Min, 0.0f, -0.0f, 0.0f},
        {"Min with NaN x", FL::Min, kNaN, 1.0f, 1.0f},
        {"Min with NaN y", FL::Min, 1.0f, kNaN, kNaN},
        {"Max", FL::Max, 2.0f, 1.0f, 2.0f},
        {"Max ties give x", FL::Max, -0.0f, 0.0f, -0.0f},
        {"Max with NaN x", FL::Max, kNaN, 1.0f, 1.0f},
        {"Max with NaN y", FL::Max, 1.0f, kNaN, kNaN},
        {"Equality", FL::Equality, 1.0f, 1.0f, 1.0f},
        {"Equality", FL::Equality, 1.0f, 2.0f, 0.0f},
        {"Equality of zeros", FL::Equality, -0.0f, 0.0f, 1.0f},
        {"NotEqual", FL::NotEqual, 1.0f, 2.0f, 1.0f},
        {"NotEqual", FL::NotEqual, 2.0f, 2.0f, 0.0f},
        {"LowerThan", FL::LowerThan, 1.0f, 2.0f, 1.0f},
        {"LowerThan", FL::LowerThan, 2.0f, 2.0f, 0.0f},
        {"LowerThanEqual", FL::LowerThanEqual, 2.0f, 2.0f, 1.0f},
        {"LowerThanEqual", FL::LowerThanEqual, 3.0f, 2.0f, 0.0f},
        {"GreaterThan", FL::GreaterThan, 3.0f, 2.0f, 1.0f},
        {"GreaterThan", FL::GreaterThan, 2.0f, 2.0f, 0.0f},
        {"GreaterThanEqual", FL::GreaterThanEqual, 2.0f, 2.0f, 1.0f},
        {"GreaterThanEqual", FL::GreaterThanEqual, 1.0f, 2.0f, 0.0f},
        {"And", FL::And, 2.0f, -1.0f, 1.0f},
        {"And", FL::And, 2.0f, 0.0f, 0.0f},
        {"Or", FL::Or, 0.0f, -0.0f, 0.0f},
        {"Or", FL::Or, 0.0f, 3.0f, 1.0f},
    };
    for (const BinaryCase& c : cases)
        ExpectSame(c.expected, c.function(c.x, c.y), c.name);
}

// A pair holding a NaN reads as if x were at once equal to and lower than y.
TEST(FunctionsLibrary, ComparisonsWithNaN)
{
    // One expected value per function is enough, because the result must be the same wherever the
    // NaN stands. And reads NaN as 0, so it gives 0 even beside a 1.
    const struct
    {
        const char* name;
        float (*function)(float, float);
        float expected;
    } tests[] = {
        {"Equality", FL::Equality, 1.0f},
        {"NotEqual", FL::NotEqual, 0.0f},
        {"LowerThan", FL::LowerThan, 1.0f},
        {"LowerThanEqual", FL::LowerThanEqual, 1.0f},
        {"GreaterThan", FL::GreaterThan, 0.0f},
        {"GreaterThanEqual", FL::GreaterThanEqual, 0.0f},
        {"And", FL::And, 0.0f},
    };
    // NaN is tried as x, as y and as both, since code that handles one side only could pass a
    // single check.
    for (const auto& t : tests) {
        ExpectSame(t.expected, t.function(kNaN, 1.0f), t.name);
        ExpectSame(t.expected, t.function(1.0f, kNaN), t.name);
        ExpectSame(t.expected, t.function(kNaN, kNaN), t.name);
    }
    // Or is kept out of the table because its result depends on the other argument: 0 beside a 0,
    // but 1 beside a 2.
    ExpectSame(0.0f, FL::Or(kNaN, 0.0f), "Or reads NaN as 0");
    ExpectSame(1.0f, FL::Or(kNaN, 2.0f), "Or");
}

TEST(FunctionsLibrary, RangeMappings)
{
    // (5 - 2) / (6 - 2) = 0.75.
    ExpectSame(0.75f, FL::Normalize(5.0f, 2.0f, 6.0f), "Normalize");
    // With equal bounds the width is 0 and the division is skipped, leaving 5 - 2 = 3 instead of
    // an infinity. The NaN bound below gives the same 3.
    ExpectSame(3.0f, FL::Normalize(5.0f, 2.0f, 2.0f), "Normalize with equal bounds");
    ExpectSame(3.0f, FL::Normalize(5.0f, 2.0f, kNaN), "Normalize with a NaN bound");
    // (1 - 2) / (4 - 2) = -0.5: values outside the bounds are not clamped.
    ExpectSame(-0.5f, FL::Normalize(1.0f, 2.0f, 4.0f), "Normalize extrapolates");
    // -10 + 0.5 * 20 = 0, and below, -10 + 2 * 20 = 30, again without clamping.
    ExpectSame(0.0f, FL::Denormalize(0.5f, -10.0f, 10.0f), "Denormalize");
    ExpectSame(30.0f, FL::Denormalize(2.0f, -10.0f, 10.0f), "Denormalize extrapolates");
}

} // namespace FunctionsLibraryTests
