#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"
#include "Zelvo/SkinEngine/Formula/FormulaLimits.h"

#include "SkinEngine/Formula/FormulaTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace HostileFormulasTests {

using namespace FormulaTest;
using Zelvo::SkinEngine::CFormulaFactory;

namespace {

const float Infinity = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// open, count times, then the core, then close as often.
std::string Nested(const std::string& open, const std::string& core, const std::string& close, int count)
{
    return Repeat(open, count) + core + Repeat(close, count);
}

// Runs every entry point over the text, evaluates what builds, and deletes it all.
void BuildWithEveryOperation(const char* text)
{
    const CFormulaFactory factory;
    if (const auto constant = Constant(text))
        constant->GetValue();
    if (const auto curve = Function(text, "x"))
        curve->Evaluate(0.5f);
    std::unique_ptr<TIParametrizedFunction<IConstant>> constant(factory.CreateParametrizedConstantFromFormula(text));
    if (constant)
    {
        constant->SetConstantParameter("x", 2.0f);
        constant->GetFunction()->GetValue();
    }
    std::unique_ptr<TIParametrizedFunction<IFunction>> curve(factory.CreateParametrizedFunctionFromFormula(text, "x"));
    if (curve)
        curve->GetFunction()->Evaluate(-1.0f);
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
        factory.CreateParametrizedBinaryFunctionFromFormula(text, "x", "y"));
    if (surface)
        surface->GetFunction()->Evaluate(1.0f, 2.0f);
}

TEST(HostileFormulasTest, NestingIsBoundedAndFailsCleanlyBeyondTheBound)
{
    const int deepest = FORMULA_MAX_NESTING;
    const int tallest = FORMULA_MAX_TREE_DEPTH;
    const struct
    {
        std::string formula;
        std::optional<float> expected;
    } cases[] = {
        {Nested("(", "1", ")", deepest), 1.0f},
        {Nested("(", "1", ")", deepest + 1), std::nullopt},
        {Nested("(", "1", ")", 10000), std::nullopt},
        {Repeat("(", 10000), std::nullopt},
        {Repeat("(", 10000) + "1" + Repeat(")", 9999), std::nullopt},
        {Nested("-(", "1", ")", deepest), 1.0f},
        {Nested("-(", "1", ")", 10000), std::nullopt},
        {Nested("abs(", "-1", ")", deepest), 1.0f},
        {Nested("abs(", "-1", ")", deepest + 1), std::nullopt},
        {Nested("max(0, ", "1", ")", 10000), std::nullopt},
        {Repeat("-", 10000) + "1", std::nullopt},
        {Repeat("!", 10000) + "1", std::nullopt},
        {Repeat("not ", 10000) + "1", std::nullopt},
        // Chains of operators deepen the tree one level per operator.
        {"1" + Repeat("+1", tallest - 1), static_cast<float>(tallest)},
        {"1" + Repeat("+1", tallest), std::nullopt},
        {"1" + Repeat("^1", 30000), std::nullopt},
        {Repeat("1+", 30000), std::nullopt},
        // Texts longer than the bound are refused before they are read.
        {"1" + std::string(FORMULA_MAX_LENGTH - 1, ' '), 1.0f},
        {"1" + std::string(FORMULA_MAX_LENGTH, ' '), std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula.substr(0, 40) + "... of " + std::to_string(c.formula.size()));
        const std::optional<float> value = ConstantValue(c.formula.c_str());
        ASSERT_EQ(c.expected.has_value(), value.has_value());
        if (c.expected.has_value())
        {
            EXPECT_FLOAT_EQ(*c.expected, *value);
        }
        BuildWithEveryOperation(c.formula.c_str());
    }
}

TEST(HostileFormulasTest, LongIdentifiersAreOrdinaryNames)
{
    const std::string name = "a" + std::string(60000, 'b');
    const std::string formula = name + " * 2";
    EXPECT_EQ(nullptr, Constant(formula.c_str()));
    std::unique_ptr<TIParametrizedFunction<IConstant>> constant(
        CFormulaFactory().CreateParametrizedConstantFromFormula(formula.c_str()));
    ASSERT_NE(nullptr, constant);
    EXPECT_EQ(std::set<std::string>{name}, Names(constant->NewConstantParameterNamesIterator()));
    EXPECT_TRUE(constant->SetConstantParameter(name.c_str(), 4.0f));
    EXPECT_FLOAT_EQ(8.0f, constant->GetFunction()->GetValue());
}

TEST(HostileFormulasTest, ATextEndsAtItsFirstZeroByte)
{
    const std::string withZero("1+2\0+40", 7);
    EXPECT_EQ(std::optional<float>(3.0f), ConstantValue(withZero.c_str()));
    const std::string zeroFirst("\0" "1", 2);
    EXPECT_EQ(std::nullopt, ConstantValue(zeroFirst.c_str()));
}

// The text with a blank in place of every byte that no token of the language holds outside
// quoted strings and "#" dates: control characters but blanks, bytes of 0x80 and above, and "\",
// "~", "@", "?", "[", "]", "{", "}", ";", ":", "`" and the double quote.
std::string BlankForeignBytes(std::string text)
{
    for (char& c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && (byte >= 0x80 || std::strchr("$._ \t\n\f\r|&=!<>+-*/%^(),", c) == nullptr))
            c = ' ';
    }
    return text;
}

bool ParenthesesBalance(const std::string& text)
{
    int depth = 0;
    for (char c : text)
    {
        depth += c == '(' ? 1 : (c == ')' ? -1 : 0);
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

bool SameValue(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// What every entry point makes of a text: whether it builds, and the constant's value.
struct CBuilt
{
    explicit CBuilt(const std::string& text)
    {
        const CFormulaFactory factory;
        const std::unique_ptr<IConstant> built = Constant(text.c_str());
        constant = built != nullptr;
        value = built != nullptr ? built->GetValue() : 0.0f;
        const std::unique_ptr<IFunction> function = Function(text.c_str(), "x");
        curve = function != nullptr;
        curveValue = function != nullptr ? function->Evaluate(0.5f) : 0.0f;
        // Every entry point's result is evaluated, whatever it is.
        const std::unique_ptr<TIParametrizedFunction<IConstant>> withNames(
            factory.CreateParametrizedConstantFromFormula(text.c_str()));
        parametrized = withNames != nullptr;
        if (withNames != nullptr)
        {
            names = Names(withNames->NewConstantParameterNamesIterator());
            parametrizedValue = withNames->GetFunction()->GetValue();
        }
        const std::unique_ptr<TIParametrizedFunction<IFunction>> withCurve(
            factory.CreateParametrizedFunctionFromFormula(text.c_str(), "x"));
        parametrizedCurve = withCurve != nullptr;
        if (withCurve != nullptr)
            withCurve->GetFunction()->Evaluate(-1.0f);
        const std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> withSurface(
            factory.CreateParametrizedBinaryFunctionFromFormula(text.c_str(), "x", "y"));
        surface = withSurface != nullptr;
        if (withSurface != nullptr)
            withSurface->GetFunction()->Evaluate(1.0f, 2.0f);
    }
    bool Any() const { return constant || curve || parametrized || parametrizedCurve || surface; }

    bool constant;
    bool curve;
    bool parametrized;
    bool parametrizedCurve;
    bool surface;
    float value;
    float curveValue;
    float parametrizedValue = 0.0f;
    std::set<std::string> names;
};

// Deterministic byte soups, of any byte but 0 and of the characters formulas are made of. Each
// gives what the language says: a byte no token holds is a lexical error, skipped as a blank
// would be (quoted strings and dates aside, which hold almost anything), so the soup builds
// exactly as it does with blanks in their place; unbalanced parentheses build nothing; and a
// constant builds as a curve and as a parametrized constant without parameters, of its value.
TEST(HostileFormulasTest, GarbageBuildsAsTheLanguageSays)
{
    const std::string alphabet = "()()+-*/%^!<>=&|,.0123456789 xyzpi'#$\\_abcdefghijklmnorstu\t\n";
    std::uint32_t state = 12345;
    const auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int blanked = 0;
    int unbalanced = 0;
    int constants = 0;
    for (int round = 0; round < 300; ++round)
    {
        const bool anyByte = round % 2 == 0;
        std::string text;
        // Short texts as often as long ones, so that some of them build.
        const int length = 1 + static_cast<int>(next() % (round % 3 == 0 ? 8 : 200));
        for (int i = 0; i < length; ++i)
            text += anyByte ? static_cast<char>(1 + next() % 255) : alphabet[next() % alphabet.size()];
        SCOPED_TRACE(round);
        const CBuilt built(text);
        if (text.find_first_of("'#") == std::string::npos)
        {
            const std::string blanks = BlankForeignBytes(text);
            if (blanks != text)
            {
                ++blanked;
                const CBuilt clean(blanks);
                EXPECT_EQ(clean.constant, built.constant);
                EXPECT_EQ(clean.curve, built.curve);
                EXPECT_EQ(clean.parametrized, built.parametrized);
                EXPECT_EQ(clean.parametrizedCurve, built.parametrizedCurve);
                EXPECT_EQ(clean.surface, built.surface);
                EXPECT_EQ(clean.names, built.names);
                if (clean.constant && built.constant)
                {
                    EXPECT_TRUE(SameValue(clean.value, built.value));
                }
            }
            if (!ParenthesesBalance(text))
            {
                ++unbalanced;
                EXPECT_FALSE(built.Any());
            }
        }
        if (!built.constant)
            continue;
        ++constants;
        EXPECT_TRUE(built.curve && SameValue(built.value, built.curveValue)) << built.value;
        EXPECT_TRUE(built.parametrized && built.names.empty() && SameValue(built.value, built.parametrizedValue));
    }
    EXPECT_GT(blanked, 50) << "the rules above are exercised";
    EXPECT_GT(unbalanced, 10);
    EXPECT_GT(constants, 0) << "some soups are formulas";
}

TEST(HostileFormulasTest, ExtremeValuesFollowTheMathLibrary)
{
    const struct
    {
        const char* formula;
        float expected;
    } cases[] = {
        {"1/0", Infinity},
        {"-1/0", -Infinity},
        {"0/0", NaN},
        {"2^1000", Infinity},
        {"2^-1000", 0.0f},
        {"(-8)^(1/3)", NaN},
        {"exp(1000)", Infinity},
        {"log(0)", -Infinity},
        {"log(-1)", NaN},
        {"round(1/0)", Infinity},
        {"round(0/0)", NaN},
        {"round(3000000000.5)", 3000000000.0f},
        {"sqrt(0/0)", NaN},
        {"340282350000000000000000000000000000000000", Infinity},
        {"0.000000000000000000000000000000000000000000000000001", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        const std::optional<float> value = ConstantValue(c.formula);
        ASSERT_TRUE(value.has_value());
        if (std::isnan(c.expected))
        {
            EXPECT_TRUE(std::isnan(*value)) << *value;
        }
        else
        {
            EXPECT_EQ(c.expected, *value);
        }
    }
    // A huge number of digits reads as infinite, whatever the double range.
    EXPECT_EQ(std::optional<float>(Infinity), ConstantValue(("1" + std::string(400, '0')).c_str()));
    EXPECT_EQ(std::optional<float>(0.0f), ConstantValue(("0." + std::string(400, '0') + "1").c_str()));
}

} // namespace

} // namespace HostileFormulasTests
