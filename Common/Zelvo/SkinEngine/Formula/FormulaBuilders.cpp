/*
 * Walks a parsed formula from the root down and assembles the matching math object from the leaves
 * up. Build checks the depth and BuildNode chooses a step by token type; the steps for operators
 * and calls use Build again for their operands, then join the results. TFormulaObjects supplies
 * the concrete classes, so one walk serves constants and functions of one or two variables.
 * Partial results sit in unique_ptr holders, so a null from one operand travels up to the root
 * while the pieces already built are freed.
 */
#include "Zelvo/SkinEngine/Formula/FormulaBuilders.h"

#include "Zelvo/Math/Combinations.h"
#include "Zelvo/Math/Compositions.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/FunctionsAggregates.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/SkinEngine/Formula/FormulaLimits.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

// Token types only; the generated header comes last, as its macros would rename whatever follows.
#include "FormulaParser.h"

using namespace Zelvo::Math;

namespace {

// The value pi has in every kind of formula: the float nearest to it.
const float Pi = 3.1415927f;

typedef CFormulaSyntaxTree Tree;

// The classes that make up a tree of each kind: the leaf holding a number, a function of one
// variable applied to an operand, and an operation on two operands.
template <class I>
struct TFormulaObjects;

template <>
struct TFormulaObjects<IConstant>
{
    typedef CConstant Number;
    typedef CConstantComposition Composition;
    typedef CConstantsCombination Combination;
};

template <>
struct TFormulaObjects<IFunction>
{
    typedef CConstantFunction Number;
    // Filled slot by slot in the specialization of NewComposition below, so it does not go through
    // NewOwner.
    typedef CFunctionsComposition Composition;
    typedef CFunctionsCombination Combination;
};

template <>
struct TFormulaObjects<IBinaryFunction>
{
    typedef CConstantBinaryFunction Number;
    typedef CBinaryFunctionComposition Composition;
    typedef CBinaryFunctionsCombination Combination;
};

// A new C made of the parts, in order, and owning them. When it cannot be created the parts stay
// with the caller's holders, which free them.
template <class C, class... Parts>
C* NewOwner(std::unique_ptr<Parts>&... parts)
{
    // The holders are only read here. Releasing them inside this expression would leak the parts
    // if the allocation threw. The final 1 is the ownership flag passed to the new object.
    C* created = new C(parts.get()..., 1);
    (parts.release(), ...);
    return created;
}

// function(operand).
template <class I>
I* NewComposition(std::unique_ptr<IFunction>& function, std::unique_ptr<I>& operand)
{
    return NewOwner<typename TFormulaObjects<I>::Composition>(function, operand);
}

template <>
IFunction* NewComposition<IFunction>(std::unique_ptr<IFunction>& function, std::unique_ptr<IFunction>& operand)
{
    // A chain of two slots, slot 0 applied first.
    std::unique_ptr<CFunctionsComposition> composition(new CFunctionsComposition(2, 1));
    // For sin(x * 2), the product goes into slot 0 and the sine into slot 1, so the sine receives
    // the product's result.
    composition->SetFunction(0, operand.release());
    composition->SetFunction(1, function.release());
    return composition.release();
}

// With the library function as a template argument, the instantiations share one plain signature
// and fit the create pointer of CNamedFunction.
template <float (*F)(float)>
IFunction* NewFunction()
{
    return TFunction<F>::GetInstance().Clone();
}

template <float (*F)(float, float)>
IBinaryFunction* NewBinaryFunction()
{
    return TBinaryFunction<F>::GetInstance().Clone();
}

// The functions that one-argument calls reach, by name.
struct CNamedFunction
{
    const char* name;
    IFunction* (*create)();
};

// Both BuildCall1 and IsLibraryCall search this table, so a row added here is built and recognised
// at once. Negate, Not and Identity have no row: they are reached through operators and variable
// names.
const CNamedFunction CallableFunctions[] = {
    {"exp", &NewFunction<&FunctionsLibrary::Exp>},
    {"log", &NewFunction<&FunctionsLibrary::Log>},
    {"cosh", &NewFunction<&FunctionsLibrary::Cosh>},
    {"sinh", &NewFunction<&FunctionsLibrary::Sinh>},
    {"tanh", &NewFunction<&FunctionsLibrary::Tanh>},
    {"sqrt", &NewFunction<&FunctionsLibrary::SquareRoot>},
    {"cos", &NewFunction<&FunctionsLibrary::Cos>},
    {"sin", &NewFunction<&FunctionsLibrary::Sin>},
    {"tan", &NewFunction<&FunctionsLibrary::Tan>},
    {"floor", &NewFunction<&FunctionsLibrary::Floor>},
    {"ceil", &NewFunction<&FunctionsLibrary::Ceil>},
    {"round", &NewFunction<&FunctionsLibrary::Round>},
    {"abs", &NewFunction<&FunctionsLibrary::Abs>},
};

// The name must not be null, as strcmp reads it; both callers check that first.
const CNamedFunction* FindCallableFunction(const char* name)
{
    for (const CNamedFunction& candidate : CallableFunctions)
        if (std::strcmp(name, candidate.name) == 0)
            return &candidate;
    return nullptr;
}

// BuildCall2 compares with the same two names itself, so another two-argument function has to be
// added in both places.
bool IsMinOrMax(const char* name)
{
    return std::strcmp(name, "min") == 0 || std::strcmp(name, "max") == 0;
}

// The operation of a binary operator node; null for "%" and for every other type.
IBinaryFunction* NewOperation(int tokenType)
{
    // MINUS is the subtraction of two operands. The prefix sign arrives as NEGATE, which BuildNode
    // handles before it gets here.
    switch (tokenType)
    {
    case OR: return NewBinaryFunction<&FunctionsLibrary::Or>();
    case AND: return NewBinaryFunction<&FunctionsLibrary::And>();
    case EQUALS: return NewBinaryFunction<&FunctionsLibrary::Equality>();
    case NOTEQUALS: return NewBinaryFunction<&FunctionsLibrary::NotEqual>();
    case LTH: return NewBinaryFunction<&FunctionsLibrary::LowerThan>();
    case LTEQ: return NewBinaryFunction<&FunctionsLibrary::LowerThanEqual>();
    case GT: return NewBinaryFunction<&FunctionsLibrary::GreaterThan>();
    case GTEQ: return NewBinaryFunction<&FunctionsLibrary::GreaterThanEqual>();
    case PLUS: return NewBinaryFunction<&FunctionsLibrary::Sum>();
    case MINUS: return NewBinaryFunction<&FunctionsLibrary::Difference>();
    case MULT: return NewBinaryFunction<&FunctionsLibrary::Product>();
    case DIV: return NewBinaryFunction<&FunctionsLibrary::Division>();
    case POW: return NewBinaryFunction<&FunctionsLibrary::Power>();
    default: return nullptr;
    }
}

// The leading decimal number of text, read the same whatever the process locale is. The lexer
// delivers digits with at most one point; a value beyond the double range reads as infinite or 0,
// as strtod gives it.
bool ReadDecimal(const char* text, double& value)
{
    // The fixed format reads no exponent, and from_chars reports failure by leaving ptr at the
    // start of the text.
    const std::from_chars_result read = std::from_chars(text, text + std::strlen(text), value, std::chars_format::fixed);
    if (read.ptr == text)
        return false;
    // from_chars leaves value unchanged here and does not tell which end of the range was passed,
    // so the text decides. A 1 followed by 400 zeros has no leading zero and 401 characters before
    // the point: 0 < 401, infinite. For "0.000...1" the counts are 1 and 1, so the result is 0.
    if (read.ec == std::errc::result_out_of_range)
    {
        // Digits before the point make the value at least 1, so it overflowed; else it underflowed.
        const bool large = std::strspn(text, "0") < std::strcspn(text, ".");
        value = large ? HUGE_VAL : 0.0;
    }
    return true;
}

float NarrowToFloat(double value)
{
    // Converting a double outside the float range is undefined in C++, so 1e39 is turned into
    // infinity explicitly. The digits carry no sign, so there is no lower bound to test.
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Counts the levels of an ongoing walk, also when an allocation throws through it.
class CDepthGuard
{
public:
    explicit CDepthGuard(int& depth) : depth(depth) { ++depth; }
    // A copy would lower the counter a second time when destroyed.
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;
    ~CDepthGuard() { --depth; }

private:
    int& depth;
};

} // namespace

template <class I>
I* TLocalFormulaBuilder<I>::Build(CFormulaNode* node)
{
    // depth is the number of Build calls already under way: the root sees 0, and a node with
    // FORMULA_MAX_TREE_DEPTH calls above it is refused. This bounds the recursion and so the stack
    // it uses.
    if (node == nullptr || depth >= FORMULA_MAX_TREE_DEPTH)
        return nullptr;
    CDepthGuard guard(depth);
    return BuildNode(node);
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildNode(CFormulaNode* node)
{
    const int type = Tree::GetType(node);
    switch (type)
    {
    case PARAM:
        return BuildIdentifier(node);
    case NEGATE:
        return BuildUnary(node, NewFunction<&FunctionsLibrary::Negate>());
    case NOT:
        return BuildUnary(node, NewFunction<&FunctionsLibrary::Not>());
    case INTEGER:
    case FLOAT:
        return BuildNumber(node);
    case BOOLEAN:
        return BuildBoolean(node);
    // Here the node's text is the function's name and its children are the arguments. Their count
    // alone picks the step; a call with none, or with more than two, is refused.
    case IDENT:
        switch (Tree::GetChildCount(node))
        {
        case 1: return BuildCall1(node);
        case 2: return BuildCall2(node);
        default: return nullptr;
        }
    default:
        // NewOperation doubles as the test for a binary operator: null means that the type is not
        // one.
        if (IBinaryFunction* operation = NewOperation(type))
            return BuildCombination(node, operation);
        // Strings, date-times and "%" are read by the parser but mean nothing here.
        return nullptr;
    }
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildIdentifier(CFormulaNode* node)
{
    const char* name = GetIdentifierName(node);
    if (name != nullptr && std::strcmp(name, "pi") == 0)
        return NewConstant(Pi);
    return nullptr;
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildUnary(CFormulaNode* node, IFunction* function)
{
    // Taken over before the first check, so that each early return frees the function.
    std::unique_ptr<IFunction> ownedFunction(function);
    if (Tree::GetChildCount(node) != 1)
        return nullptr;
    std::unique_ptr<I> operand(Build(Tree::GetChild(node, 0)));
    if (!operand)
        return nullptr;
    return NewComposition(ownedFunction, operand);
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildCall1(CFormulaNode* node)
{
    const char* name = Tree::GetText(node);
    if (Tree::GetChildCount(node) != 1 || name == nullptr)
        return nullptr;
    const CNamedFunction* function = FindCallableFunction(name);
    // The clone is made only after the name is found, so an unknown name allocates nothing.
    return function != nullptr ? BuildUnary(node, function->create()) : nullptr;
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildCall2(CFormulaNode* node)
{
    const char* name = Tree::GetText(node);
    if (Tree::GetChildCount(node) != 2 || name == nullptr)
        return nullptr;
    if (std::strcmp(name, "min") == 0)
        return BuildCombination(node, NewBinaryFunction<&FunctionsLibrary::Min>());
    if (std::strcmp(name, "max") == 0)
        return BuildCombination(node, NewBinaryFunction<&FunctionsLibrary::Max>());
    return nullptr;
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildCombination(CFormulaNode* node, IBinaryFunction* operation)
{
    std::unique_ptr<IBinaryFunction> ownedOperation(operation);
    if (Tree::GetChildCount(node) != 2)
        return nullptr;
    // Left to right: the parametrized builders list a name's nodes in the order of the text.
    std::unique_ptr<I> first(Build(Tree::GetChild(node, 0)));
    if (!first)
        return nullptr;
    std::unique_ptr<I> second(Build(Tree::GetChild(node, 1)));
    if (!second)
        return nullptr;
    // For a PLUS node over 1 and a MULT node of 2 and 3, first is the constant 1, second is the
    // combination that the nested Build returned, and the operation is Sum. The order of the
    // operands matters to operations such as Difference and Power.
    return NewOwner<typename TFormulaObjects<I>::Combination>(first, second, ownedOperation);
}

// Looks at the name and the number of arguments only. The arguments are not built, so true does
// not promise that the call's build succeeds.
template <class I>
bool TLocalFormulaBuilder<I>::IsLibraryCall(CFormulaNode* node)
{
    const char* name = Tree::GetText(node);
    if (name == nullptr)
        return false;
    switch (Tree::GetChildCount(node))
    {
    case 1: return FindCallableFunction(name) != nullptr;
    case 2: return IsMinOrMax(name);
    default: return false;
    }
}

template <class I>
I* TLocalFormulaBuilder<I>::NewConstant(float value)
{
    return new typename TFormulaObjects<I>::Number(value);
}

template <class I>
const char* TLocalFormulaBuilder<I>::GetIdentifierName(CFormulaNode* node)
{
    if (Tree::GetChildCount(node) != 1)
        return nullptr;
    return Tree::GetText(Tree::GetChild(node, 0));
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildNumber(CFormulaNode* node)
{
    const char* text = Tree::GetText(node);
    double value = 0.0;
    if (text == nullptr || !ReadDecimal(text, value))
        return nullptr;
    // Integers take this path too and are rounded to the nearest float: 16777217 becomes 16777216.
    return NewConstant(NarrowToFloat(value));
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildBoolean(CFormulaNode* node)
{
    const char* text = Tree::GetText(node);
    if (text == nullptr)
        return nullptr;
    // Truth values are plain numbers, so they can be operands wherever a number can.
    if (std::strcmp(text, "true") == 0)
        return NewConstant(1.0f);
    if (std::strcmp(text, "false") == 0)
        return NewConstant(0.0f);
    return nullptr;
}

// The header declares these three as extern templates, so their code is generated here. Another
// kind of object needs a TFormulaObjects specialization, an extern declaration and a line here.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

CFunctionFormulaBuilder::CFunctionFormulaBuilder(const char* variableName) : variableName(variableName)
{
}

IFunction* CFunctionFormulaBuilder::BuildIdentifier(CFormulaNode* node)
{
    // The qualified name calls the base step directly; a virtual call would come back to this
    // method without end. Asking the base first gives "pi" its precedence.
    if (IFunction* pi = TLocalFormulaBuilder::BuildIdentifier(node))
        return pi;
    const char* name = GetIdentifierName(node);
    // The variable becomes the identity function, a leaf that returns its argument. With the
    // variable "x", a "y" in the formula yields null and the whole build fails.
    if (name != nullptr && variableName == name)
        return NewFunction<&FunctionsLibrary::Identity>();
    return nullptr;
}

CBinaryFunctionFormulaBuilder::CBinaryFunctionFormulaBuilder(const char* firstVariableName,
                                                             const char* secondVariableName)
    : firstVariableName(firstVariableName), secondVariableName(secondVariableName)
{
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildIdentifier(CFormulaNode* node)
{
    if (IBinaryFunction* pi = TLocalFormulaBuilder::BuildIdentifier(node))
        return pi;
    const char* name = GetIdentifierName(node);
    if (name == nullptr)
        return nullptr;
    // X and Y return the first and the second argument. If both variables have the same name, this
    // earlier test wins and Y is never used.
    if (firstVariableName == name)
        return NewBinaryFunction<&FunctionsLibrary::X>();
    if (secondVariableName == name)
        return NewBinaryFunction<&FunctionsLibrary::Y>();
    return nullptr;
}
