/*
 * Turns formula text into math objects and words the reason when that fails. Each Create method
 * picks a builder and passes it, directly or through CreateParametrized, to BuildFromFormula,
 * which parses the text, runs the walk and reports failure as null. The reason is not kept:
 * ExplainRefusal parses the same text again and works it out, and Quote shortens the text for
 * display.
 */
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"

#include "Zelvo/SkinEngine/Formula/FormulaBuilders.h"
#include "Zelvo/SkinEngine/Formula/FormulaSyntaxTree.h"
#include "Zelvo/SkinEngine/Formula/ParametrizedFormulaBuilders.h"
#include "Zelvo/SkinEngine/Formula/ParametrizedFunction.h"

#include "Zelvo/SkinEngine/Formula/FormulaLimits.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Zelvo {
namespace SkinEngine {

namespace {

// Parses formula and walks its tree with builder. The pipeline is released on every path, an
// exception included, and no exception leaves.
template <class Builder>
auto BuildFromFormula(const char* formula, Builder& builder) -> decltype(builder.Build(nullptr))
{
    try
    {
        // The tree is destroyed before the caller receives the object, so a builder has to copy
        // any text it wants to keep.
        const CFormulaSyntaxTree tree(formula);
        return tree.GetRoot() != nullptr ? builder.Build(tree.GetRoot()) : nullptr;
    }
    catch (...)
    {
        return nullptr;
    }
}

// The parametrized function is created before the walk so that the builder can list in it every
// parameter it creates; it is deleted when the walk fails.
template <class I, class Builder, class... VariableNames>
Math::TIParametrizedFunction<I>* CreateParametrized(const char* formula, VariableNames... variableNames)
{
    std::unique_ptr<TParametrizedFunction<I>> function(new TParametrizedFunction<I>);
    // The builder gets a plain pointer to the function, which is declared first and therefore
    // outlives it.
    Builder builder(function.get(), variableNames...);
    I* root = BuildFromFormula(formula, builder);
    if (root == nullptr)
        return nullptr;
    function->SetFunction(root);
    return function.release();
}

// A leaf counts 1. The result is exact up to limit and stops at limit + 1 for anything deeper: a
// chain of five nodes with limit 2 gives 3. The caller needs only to know that its bound was
// passed.
int TreeDepth(CFormulaNode* node, int limit)
{
    int deepest = 0;
    for (int i = 0; i < CFormulaSyntaxTree::GetChildCount(node) && deepest < limit; ++i)
        deepest = std::max(deepest, TreeDepth(CFormulaSyntaxTree::GetChild(node, i), limit - 1));
    return deepest + 1;
}

} // namespace

// Meant for a formula that a Create method has just refused. It does not run a builder, so a valid
// formula would get the last answer as well.
std::string CFormulaFactory::ExplainRefusal(const char* formula)
{
    if (formula == nullptr)
        return "is missing";
    try
    {
        const CFormulaSyntaxTree tree(formula);
        if (tree.GetRoot() == nullptr)
            return tree.GetError();
        // The walk goes no deeper than the bound: a text that parses is shallow enough for it.
        if (TreeDepth(tree.GetRoot(), FORMULA_MAX_TREE_DEPTH + 1) > FORMULA_MAX_TREE_DEPTH)
            return "is nested more than " + std::to_string(FORMULA_MAX_TREE_DEPTH) + " operations deep";
    }
    catch (...)
    {
        return "cannot be read";
    }
    // Reached by elimination: the text parsed and its tree is shallow enough, so the cause must
    // lie in what the formula uses.
    return "uses a name or a function that is not known here";
}

std::string CFormulaFactory::Quote(const char* formula)
{
    const std::size_t kShown = 40;
    // Reads at most 41 characters, enough to tell that a text is too long without scanning the
    // rest. A text of 40 is shown whole; from 41 on, the first 37 and three dots make 40 again.
    // Null is shown as an empty pair of quotes.
    std::string text = formula != nullptr ? std::string(formula, strnlen(formula, kShown + 1)) : std::string();
    if (text.size() > kShown)
        text = text.substr(0, kShown - 3) + "...";
    return "'" + text + "'";
}

Math::IConstant* CFormulaFactory::CreateConstantFromFormula(const char* formula) const
{
    // This builder has no variables, so "2 * pi" is accepted and "2 * x" gives null.
    CConstantFormulaBuilder builder;
    return BuildFromFormula(formula, builder);
}

Math::IFunction* CFormulaFactory::CreateFunctionFromFormula(const char* formula, const char* variableName) const
{
    CFunctionFormulaBuilder builder(variableName);
    return BuildFromFormula(formula, builder);
}

Math::TIParametrizedFunction<Math::IConstant>* CFormulaFactory::CreateParametrizedConstantFromFormula(
    const char* formula) const
{
    // No variable names follow the formula, so the builder is constructed from the function alone.
    return CreateParametrized<Math::IConstant, TParametrizedFunctionFormulaBuilder<Math::IConstant>>(formula);
}

Math::TIParametrizedFunction<Math::IFunction>* CFormulaFactory::CreateParametrizedFunctionFromFormula(
    const char* formula, const char* variableName) const
{
    return CreateParametrized<Math::IFunction, CParametrizedFunctionFormulaBuilder>(formula, variableName);
}

Math::TIParametrizedFunction<Math::IBinaryFunction>* CFormulaFactory::CreateParametrizedBinaryFunctionFromFormula(
    const char* formula, const char* firstVariableName, const char* secondVariableName) const
{
    return CreateParametrized<Math::IBinaryFunction, CParametrizedBinaryFunctionFormulaBuilder>(
        formula, firstVariableName, secondVariableName);
}

} // namespace SkinEngine
} // namespace Zelvo
