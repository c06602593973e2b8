/*
 * Checks which formula texts the factory builds, what the results evaluate to, and how a refusal
 * is worded. Most tests walk a table: each text goes through a helper or straight to
 * CFormulaFactory, which answers null for a refusal, and whatever builds is evaluated at fixed
 * arguments. The value table carries refusals as empty optionals, so one column holds both
 * outcomes. Built objects belong to the caller and are kept in unique_ptr. The one piece of
 * outside state touched is the thread's locale, which has to be put back before any assertion can
 * leave the test.
 */
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"

#include "SkinEngine/Formula/FormulaTestHelpers.h"
#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace FormulaFactoryTests {

using namespace FormulaTest;
using Zelvo::SkinEngine::CFormulaFactory;

namespace {

const float Pi = 3.1415927f;
// Marks a text that must not build; only the absence of a value is compared, so no number can
// stand for it by accident.
const std::optional<float> Fails = std::nullopt;

// The value at x = 3 of a formula built as a function of the named variable.
std::optional<float> FunctionValueAt3(const char* formula, const char* variable)
{
    const std::unique_ptr<IFunction> function = Function(formula, variable);
    // A refusal becomes an empty optional and so stays distinct from a formula whose value is 0,
    // such as "!x" at 3.
    return function ? std::optional<float>(function->Evaluate(3.0f)) : std::nullopt;
}

// Several cases tell two readings apart: "2^3^2" is (2^3)^2 = 64 and not 2^9 = 512, "-2^2" is
// (-2)^2 = 4 and not -4, "3>2>1" becomes 1>1 = 0, and "1 or 0 and 0" is 1 only because "and" binds
// tighter than "or".
TEST(FormulaFactoryTest, FormulasBuildTheValuesTheirTextsSay)
{
    // Without a variable the text is built as a constant; with one, as a function evaluated at 3.
    const struct
    {
        const char* formula;
        // Null picks the constant builder. An empty string is not null, so it still goes through
        // the function builder, as a name that "x" does not match.
        const char* variable;
        std::optional<float> expected;
    } cases[] = {
        // Precedence and associativity: every level binds left to right, "^" too, and a prefix
        // operator binds tighter than "^".
        {"1+2*3", nullptr, 7.0f},
        {"(1+2)*3", nullptr, 9.0f},
        {"10-4-3", nullptr, 3.0f},
        {"8/4/2", nullptr, 1.0f},
        {"2^3^2", nullptr, 64.0f},
        {"-2^2", nullptr, 4.0f},
        {"2^-1", nullptr, 0.5f},
        {"1<2<3", nullptr, 1.0f},
        {"3>2>1", nullptr, 0.0f},
        {"2==2==2", nullptr, 0.0f},
        {"1+1>=2 and 0<=1", nullptr, 1.0f},
        {"1 or 0 and 0", nullptr, 1.0f},
        {"(1 || 0) && 0", nullptr, 0.0f},
        {"!2 = 0", nullptr, 1.0f},
        {"not 0 <> 1", nullptr, 0.0f},
        {"1 != 2", nullptr, 1.0f},
        // Keywords against identifiers: a keyword only when no identifier character follows.
        {"or(1)", nullptr, Fails},
        {"and", nullptr, Fails},
        {"order*2", "order", 6.0f},
        {"true1+1", "true1", 4.0f},
        {"TRUE", "TRUE", 3.0f},
        {"x.y$1", "x.y$1", 3.0f},
        {"true+true", nullptr, 2.0f},
        {"false", nullptr, 0.0f},
        // Literal forms.
        {"003", nullptr, 3.0f},
        {"3.0", nullptr, 3.0f},
        {".5", nullptr, 0.5f},
        {"pi", nullptr, Pi},
        {"2*pi", nullptr, 2.0f * Pi},
        {"PI", nullptr, Fails},
        {"5%2", nullptr, Fails},
        {"'abc'", nullptr, Fails},
        {"#2011-01-01#", nullptr, Fails},
        // Lexical errors are skipped; syntax errors fail.
        {"1+2~", nullptr, 3.0f},
        {"1 2", nullptr, Fails},
        {"(1", nullptr, Fails},
        {"1+", nullptr, Fails},
        {"", nullptr, Fails},
        {" \t\n", nullptr, Fails},
        {"--1", nullptr, Fails},
        {"-(-1)", nullptr, 1.0f},
        {"2x", nullptr, Fails},
        {"1e5", nullptr, Fails},
        {"1.5.3", nullptr, Fails},
        {"12.", nullptr, Fails},
        // Library functions and their argument counts.
        {"sqrt(16)+abs(-1)", nullptr, 5.0f},
        {"sqrt(-4)", nullptr, 0.0f},
        {"round(-2.5)", nullptr, -3.0f},
        {"round(2.5)", nullptr, 3.0f},
        {"floor(2.7)+ceil(0.2)", nullptr, 3.0f},
        {"exp(0)+log(1)+cos(0)+sin(0)+tan(0)+cosh(0)+sinh(0)+tanh(0)", nullptr, 3.0f},
        {"min(1, 2)", nullptr, 1.0f},
        {"max(1, 2)", nullptr, 2.0f},
        {"max(1)", nullptr, Fails},
        {"max(1, 2, 3)", nullptr, Fails},
        {"sin(1, 2)", nullptr, Fails},
        {"Sin(0)", nullptr, Fails},
        {"foo(1)", nullptr, Fails},
        {"pi()", nullptr, Fails},
        // Variables are named by the caller; "pi" stays the constant whatever the caller names.
        {"x", nullptr, Fails},
        {"t*2", "t", 6.0f},
        {"x*2", "t", Fails},
        {"-x", "x", -3.0f},
        {"!x", "x", 0.0f},
        {"!(x-3)", "x", 1.0f},
        {"pi", "pi", Pi},
        {"x", "", Fails},
    };
    for (const auto& c : cases)
    {
        // Adds the formula to each failure message, since all cases fail on the same lines.
        SCOPED_TRACE(c.formula);
        const std::optional<float> value =
            c.variable != nullptr ? FunctionValueAt3(c.formula, c.variable) : ConstantValue(c.formula);
        // Has to be an ASSERT: it ends the test on a mismatch, so the dereference of value below
        // never meets an empty optional.
        ASSERT_EQ(c.expected.has_value(), value.has_value());
        if (c.expected.has_value())
        {
            EXPECT_FLOAT_EQ(*c.expected, *value);
        }
    }
}

// A null text is refused by all five entry points, while a null variable name matters only to a
// text that uses an identifier.
TEST(FormulaFactoryTest, NullTextsAndNullVariableNamesFailEveryOperation)
{
    const CFormulaFactory factory;
    EXPECT_EQ(nullptr, factory.CreateConstantFromFormula(nullptr));
    EXPECT_EQ(nullptr, factory.CreateFunctionFromFormula(nullptr, "x"));
    EXPECT_EQ(nullptr, factory.CreateParametrizedConstantFromFormula(nullptr));
    EXPECT_EQ(nullptr, factory.CreateParametrizedFunctionFromFormula(nullptr, "x"));
    EXPECT_EQ(nullptr, factory.CreateParametrizedBinaryFunctionFromFormula(nullptr, "x", "y"));
    // A null name matches no identifier, not even an empty one.
    EXPECT_EQ(nullptr, Function("x", nullptr));
    // "2" looks up no name, so the null one does no harm here.
    EXPECT_NE(nullptr, Function("2", nullptr));
}

// The order of the names decides which argument each receives: with (5, 2) the first name is 5 and
// the second 2, so "y - x" gives 2 - 5 = -3, and "-y + min(x, y) * 2" gives -2 + 2 * 2 = 2.
TEST(FormulaFactoryTest, SurfacesTakeTheirTwoVariablesByTheNamesGiven)
{
    const CFormulaFactory factory;
    const struct
    {
        const char* formula;
        const char* first;
        const char* second;
        float expected;  // at (5, 2)
    } cases[] = {
        {"x - y", "x", "y", 3.0f},
        {"y - x", "x", "y", -3.0f},
        {"u ^ v", "u", "v", 25.0f},
        // Equal names: the first variable wins.
        {"a", "a", "a", 5.0f},
        {"-y + min(x, y) * 2", "x", "y", 2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
            factory.CreateParametrizedBinaryFunctionFromFormula(c.formula, c.first, c.second));
        // Stops before the null dereference on the next line if a surface was refused.
        ASSERT_NE(nullptr, surface);
        EXPECT_FLOAT_EQ(c.expected, surface->GetFunction()->Evaluate(5.0f, 2.0f));
    }
}

TEST(FormulaFactoryTest, BuiltTreesCloneIntoIndependentCopies)
{
    const std::unique_ptr<IFunction> curve = Function("max(x, 1) * 2 + -sqrt(x)", "x");
    ASSERT_NE(nullptr, curve);
    // The clone is a new object owned here; both trees are deleted at the end of the test, so
    // neither may own nodes of the other.
    const std::unique_ptr<IFunction> copy(curve->Clone());
    // 0 and 0.5 lie below the 1 in max(x, 1) and 4 above it, so both outcomes of max are compared.
    for (float x : {0.0f, 0.5f, 4.0f})
        EXPECT_FLOAT_EQ(curve->Evaluate(x), copy->Evaluate(x)) << x;
    // Comparing the two trees alone would miss an error they share, hence a fixed value: 4 * 2 -
    // sqrt(4) = 6.
    EXPECT_FLOAT_EQ(6.0f, copy->Evaluate(4.0f));
}

// Numbers are written with a point whatever the host's number format; strtod under a locale with
// a decimal comma would stop at the point.
TEST(FormulaFactoryTest, NumbersReadTheSameUnderADecimalCommaLocale)
{
    const locale_t comma = CommaDecimalLocale();
    // Which locales exist depends on the host, so a missing one skips the test instead of failing
    // it.
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // uselocale switches the calling thread only and returns the locale that was in force, which
    // is needed for the way back.
    const locale_t original = uselocale(comma);
    const std::optional<float> value = ConstantValue("1.5 + .25");
    // Restored before the assertions: a failing ASSERT returns at once and would leave later tests
    // on this thread with the decimal comma.
    uselocale(original);
    ASSERT_TRUE(value.has_value());
    EXPECT_FLOAT_EQ(1.75f, *value);
}

} // namespace

// What a message about a refused formula says of it, and how it quotes it.
TEST(FormulaFactoryTest, RefusalsAreExplainedInAFewWords)
{
    // 200 balanced levels exceed the bound of 128, and nothing else is wrong with the text, so the
    // nesting is what gets reported.
    const std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
    // 300 additions exceed the bound of 256 operations without a single parenthesis, which keeps
    // this case apart from the nesting one.
    std::string chain = "1";
    for (int i = 0; i < 300; ++i)
        chain += "+1";
    const struct
    {
        std::string formula;
        std::string explanation;
    } cases[] = {
        {"1+", "ends too early"},
        {"", "ends too early"},
        {"(1", "expects ')' at its end"},
        {"x * (2", "expects ')' at its end"},
        {"2 ** 3", "has an unexpected '*' at character 4"},
        {"1 2", "has an unexpected '2' at character 3"},
        {"f(,1)", "expects ')' at character 3"},
        {"1 +\n 2 )", "has an unexpected ')' at character 4 of line 2"},
        {deep, "is nested more than 128 levels deep"},
        {chain, "is nested more than 256 operations deep"},
        {std::string(70000, '1'), "is longer than 65536 characters"},
        {"nowhere * 2", "uses a name or a function that is not known here"},
        {"frobnicate(1)", "uses a name or a function that is not known here"},
    };
    // The failure message shows 40 characters at most, as one of the texts is 70000 long.
    for (const auto& c : cases)
        EXPECT_EQ(c.explanation, CFormulaFactory::ExplainRefusal(c.formula.c_str())) << c.formula.substr(0, 40);
    // A null text is told apart from an empty one, which "ends too early".
    EXPECT_EQ("is missing", CFormulaFactory::ExplainRefusal(nullptr));

    EXPECT_EQ("'250 / (1 - 1)'", CFormulaFactory::Quote("250 / (1 - 1)"));
    // A long text is cut to 37 characters plus "...", which makes 40 between the quotes.
    EXPECT_EQ("'" + std::string(37, '(') + "...'", CFormulaFactory::Quote(deep.c_str()));
    EXPECT_EQ("''", CFormulaFactory::Quote(nullptr));
}

} // namespace FormulaFactoryTests
