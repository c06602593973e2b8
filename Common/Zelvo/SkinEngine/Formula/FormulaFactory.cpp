#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"

#include "Zelvo/SkinEngine/Formula/FormulaBuilders.h"
#include "Zelvo/SkinEngine/Formula/FormulaSyntaxTree.h"
#include "Zelvo/SkinEngine/Formula/ParametrizedFormulaBuilders.h"
#include "Zelvo/SkinEngine/Formula/ParametrizedFunction.h"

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
    Builder builder(function.get(), variableNames...);
    I* root = BuildFromFormula(formula, builder);
    if (root == nullptr)
        return nullptr;
    function->SetFunction(root);
    return function.release();
}

} // namespace

Math::IConstant* CFormulaFactory::CreateConstantFromFormula(const char* formula) const
{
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
