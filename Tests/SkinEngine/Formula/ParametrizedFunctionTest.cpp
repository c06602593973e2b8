/*
 * Checks formulas whose unknown names become parameters: which names are listed under which kind,
 * what unset ones evaluate to, and what setting them changes. Three helpers build a constant, a
 * curve in x or a surface in x and y, each owned by a unique_ptr. The tests set parameters by name
 * on that object and evaluate through GetFunction, whose result they never delete, so the object
 * has to stay alive meanwhile. A later set replaces an earlier one of the same name and kind. The
 * ownership test also relies on a count of live tracked functions that must start at zero.
 */
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"

#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"

#include "Math/MathTestHelpers.h"
#include "SkinEngine/Formula/FormulaTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace ParametrizedFunctionTests {

using namespace FormulaTest;
using Zelvo::Math::CConstantFunction;
using Zelvo::Math::FunctionsLibrary::Product;
using Zelvo::Math::TBinaryFunction;
using Zelvo::SkinEngine::CFormulaFactory;

namespace {

// Being a set, it compares names whatever order the iterators give them in; a name listed twice
// would count once.
typedef std::set<std::string> CNames;

std::unique_ptr<TIParametrizedFunction<IConstant>> ParametrizedConstant(const char* formula)
{
    return std::unique_ptr<TIParametrizedFunction<IConstant>>(
        CFormulaFactory().CreateParametrizedConstantFromFormula(formula));
}

std::unique_ptr<TIParametrizedFunction<IFunction>> ParametrizedCurve(const char* formula)
{
    return std::unique_ptr<TIParametrizedFunction<IFunction>>(
        CFormulaFactory().CreateParametrizedFunctionFromFormula(formula, "x"));
}

// x receives the first argument of Evaluate and y the second.
std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> ParametrizedSurface(const char* formula)
{
    return std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>(
        CFormulaFactory().CreateParametrizedBinaryFunctionFromFormula(formula, "x", "y"));
}

// Each New...Iterator call returns an iterator the caller owns; Names walks it and deletes it, so
// it must not be used again afterwards.
template <class I>
void ExpectParameterNames(TIParametrizedFunction<I>& function, const CNames& constants, const CNames& functions,
                          const CNames& binaryFunctions)
{
    EXPECT_EQ(constants, Names(function.NewConstantParameterNamesIterator()));
    EXPECT_EQ(functions, Names(function.NewFunctionParameterNamesIterator()));
    EXPECT_EQ(binaryFunctions, Names(function.NewBinaryFunctionParameterNamesIterator()));
}

// The number of arguments decides the kind: none makes a constant, one a function, two a binary
// function. In "exp(x, y) + min(x)" the library's exp takes one argument and its min two, so
// neither call matches and both names become parameters.
TEST(ParametrizedFunctionTest, NamesTheBuildersRejectBecomeParametersOfTheirKind)
{
    const struct
    {
        const char* formula;
        CNames constants;
        CNames functions;
        CNames binaryFunctions;
    } cases[] = {
        {"a * x + a", {"a"}, {}, {}},
        {"g(x) + g(2 * x)", {}, {"g"}, {}},
        {"h(x, y)", {}, {}, {"h"}},
        // Library calls stay library calls; the same names with other argument counts do not.
        {"exp(x) + min(x, 1)", {}, {}, {}},
        {"exp(x, y) + min(x)", {}, {"min"}, {"exp"}},
        // pi and the variables never become parameters.
        {"pi * x + y", {}, {}, {}},
        // One name may be a constant and a call at once; names are case-sensitive.
        {"k + k(x) + Gain * gain", {"k", "Gain", "gain"}, {"k"}, {}},
        {"dsp.input1 + $gain", {"dsp.input1", "$gain"}, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        // Built as a surface so that x and y are both variables and stay out of the lists.
        const auto surface = ParametrizedSurface(c.formula);
        ASSERT_NE(nullptr, surface);
        ExpectParameterNames(*surface, c.constants, c.functions, c.binaryFunctions);
    }
    // In a constant formula, x is a name like any other.
    const auto constant = ParametrizedConstant("x + pi");
    ASSERT_NE(nullptr, constant);
    ExpectParameterNames(*constant, {"x"}, {}, {});
}

TEST(ParametrizedFunctionTest, UnsetParametersTakeTheirDefaults)
{
    const auto constants = ParametrizedCurve("a * x + a");
    const auto functions = ParametrizedCurve("g(x) + g(2 * x)");
    const auto binaryFunctions = ParametrizedSurface("h(x, y)");
    ASSERT_NE(nullptr, constants);
    ASSERT_NE(nullptr, functions);
    ASSERT_NE(nullptr, binaryFunctions);
    // A constant is 0, a function the identity, a binary function the mean of its arguments.
    EXPECT_FLOAT_EQ(0.0f, constants->GetFunction()->Evaluate(3.0f));
    // With g as the identity this is 3 + 2 * 3 = 9.
    EXPECT_FLOAT_EQ(9.0f, functions->GetFunction()->Evaluate(3.0f));
    // The mean of 3 and 5.
    EXPECT_FLOAT_EQ(4.0f, binaryFunctions->GetFunction()->Evaluate(3.0f, 5.0f));
}

TEST(ParametrizedFunctionTest, SettingAParameterChangesEveryNodeOfItsName)
{
    const auto curve = ParametrizedCurve("a * x + a + b");
    ASSERT_NE(nullptr, curve);
    EXPECT_TRUE(curve->SetConstantParameter("a", 2.0f));
    // 2 * 3 + 2 = 8, with b still at its default of 0.
    EXPECT_FLOAT_EQ(8.0f, curve->GetFunction()->Evaluate(3.0f));
    EXPECT_TRUE(curve->SetConstantParameter("b", -1.0f));
    EXPECT_TRUE(curve->SetConstantParameter("a", 1.0f));
    // The second value of a replaces the first in both places: 1 * 3 + 1 - 1 = 3.
    EXPECT_FLOAT_EQ(3.0f, curve->GetFunction()->Evaluate(3.0f));

    const auto surface = ParametrizedSurface("h(x, y) - h(y, x)");
    ASSERT_NE(nullptr, surface);
    EXPECT_TRUE(surface->SetBinaryFunctionParameter("h", TBinaryFunction<&Product>::GetInstance()));
    // A product ignores the order of its arguments, so this is 15 - 15. The next set gives 3 - 5 =
    // -2, which shows that the two nodes pass x and y in opposite orders.
    EXPECT_FLOAT_EQ(0.0f, surface->GetFunction()->Evaluate(3.0f, 5.0f));
    EXPECT_TRUE(surface->SetBinaryFunctionParameter("h", TBinaryFunction<&Zelvo::Math::FunctionsLibrary::X>::GetInstance()));
    EXPECT_FLOAT_EQ(-2.0f, surface->GetFunction()->Evaluate(3.0f, 5.0f));

    const auto constant = ParametrizedConstant("k + k(2)");
    ASSERT_NE(nullptr, constant);
    // The constant k leaves the function k alone.
    EXPECT_TRUE(constant->SetConstantParameter("k", 10.0f));
    // The function k is still the identity, so k(2) adds 2 to the 10.
    EXPECT_FLOAT_EQ(12.0f, constant->GetFunction()->GetValue());
    // The argument is a temporary that is gone by the next line, so the evaluation there depends
    // on the setter having kept its own copy.
    EXPECT_TRUE(constant->SetFunctionParameter("k", CConstantFunction(1.0f)));
    EXPECT_FLOAT_EQ(11.0f, constant->GetFunction()->GetValue());
}

// Each name exists in the formula as one kind only: a as a constant, g as a function, h as a
// binary function and x as the variable. A setter given a name of another kind, an unknown name or
// null returns false.
TEST(ParametrizedFunctionTest, SettersRefuseNamesWithoutNodesOfTheirKind)
{
    const auto curve = ParametrizedCurve("a * g(x) + h(x, 1)");
    ASSERT_NE(nullptr, curve);
    const CConstantFunction one(1.0f);
    const auto& average = TBinaryFunction<&Zelvo::Math::FunctionsLibrary::Average>::GetInstance();
    EXPECT_FALSE(curve->SetConstantParameter("missing", 1.0f));
    EXPECT_FALSE(curve->SetConstantParameter(nullptr, 1.0f));
    EXPECT_FALSE(curve->SetConstantParameter("g", 1.0f));
    EXPECT_FALSE(curve->SetConstantParameter("x", 1.0f));
    EXPECT_FALSE(curve->SetFunctionParameter("a", one));
    EXPECT_FALSE(curve->SetFunctionParameter(nullptr, one));
    EXPECT_FALSE(curve->SetFunctionParameter("h", one));
    EXPECT_FALSE(curve->SetBinaryFunctionParameter("g", average));
    EXPECT_FALSE(curve->SetBinaryFunctionParameter(nullptr, average));
    // Nothing changed: a is still 0, and h the mean.
    EXPECT_FLOAT_EQ(2.0f, curve->GetFunction()->Evaluate(3.0f));
}

TEST(ParametrizedFunctionTest, AFunctionParameterSharesOneCopyThatItFreesOnce)
{
    // The counts below are absolute, so an instance left over from elsewhere would distort them
    // all.
    ASSERT_EQ(0, CTrackedFunction::LiveCount());
    {
        // The formula has four g nodes, one of them nested in another. The block around it ends
        // the curve, the caller's function and the clone before the last count.
        const auto curve = ParametrizedCurve("g(x) + g(2 * x) + g(g(1))");
        ASSERT_NE(nullptr, curve);
        CTrackedFunction triple(3.0f);
        EXPECT_TRUE(curve->SetFunctionParameter("g", triple));
        // The caller's function and one copy for the four nodes.
        EXPECT_EQ(2, CTrackedFunction::LiveCount());
        // g triples its argument: 3 * 3, then 3 * 6, then 3 * (3 * 1).
        EXPECT_FLOAT_EQ(9.0f + 18.0f + 9.0f, curve->GetFunction()->Evaluate(3.0f));

        EXPECT_TRUE(curve->SetFunctionParameter("g", CTrackedFunction(-1.0f)));
        // The temporary has died and the earlier copy was freed, which leaves triple and the new
        // copy.
        EXPECT_EQ(2, CTrackedFunction::LiveCount());
        // The nested call negates twice, so g(g(1)) is +1.
        EXPECT_FLOAT_EQ(-3.0f - 6.0f + 1.0f, curve->GetFunction()->Evaluate(3.0f));

        // A copy of another class replaces, and frees, the tracked one.
        EXPECT_TRUE(curve->SetFunctionParameter("g", CConstantFunction(2.0f)));
        // Only triple, which belongs to the test, is left.
        EXPECT_EQ(1, CTrackedFunction::LiveCount());
        // Each of the three terms is 2, whatever its argument.
        EXPECT_FLOAT_EQ(6.0f, curve->GetFunction()->Evaluate(3.0f));

        EXPECT_TRUE(curve->SetFunctionParameter("g", triple));
        // The clone is taken with the tracked function set, so its tree must carry that function
        // too: 36 as before.
        const std::unique_ptr<IFunction> copy(curve->GetFunction()->Clone());
        EXPECT_FLOAT_EQ(36.0f, copy->Evaluate(3.0f));
    }
    // Reaches zero only if the curve and its clone each released what they held, and no more than
    // once.
    EXPECT_EQ(0, CTrackedFunction::LiveCount());
}

TEST(ParametrizedFunctionTest, AFormulaWithoutParametersHasEmptyNameLists)
{
    const auto curve = ParametrizedCurve("2 * x + pi");
    ASSERT_NE(nullptr, curve);
    ExpectParameterNames(*curve, {}, {}, {});
    // Walked by hand instead of through Names, so it needs an owner of its own; on an empty list
    // GoToFirst must already stand at the end.
    std::unique_ptr<Zelvo::Containers::IConstValueIterator<const char*>> names(
        curve->NewConstantParameterNamesIterator());
    names->GoToFirst();
    EXPECT_TRUE(names->IsEnd());
}

TEST(ParametrizedFunctionTest, AnyFailingPartFailsTheWholeFormula)
{
    // Becoming a parameter does not rescue these texts: no kind takes zero or three arguments in a
    // call, and a quoted text or a date fails even inside a call whose name could be a parameter,
    // as in "foo(a, 'text')".
    for (const char* formula : {"f()", "foo(a, 'text')", "a + #2011-01-01#", "f(1, 2, 3)", "a %% b", "a b",
                                "exp(x, y, z)", "sqrt(q, 'r')", "min(1, 'two')", ""})
    {
        SCOPED_TRACE(formula);
        // The same text goes through all three builders, as a refusal must not depend on which
        // variables are named.
        EXPECT_EQ(nullptr, ParametrizedConstant(formula));
        EXPECT_EQ(nullptr, ParametrizedCurve(formula));
        EXPECT_EQ(nullptr, ParametrizedSurface(formula));
    }
}

} // namespace

} // namespace ParametrizedFunctionTests
