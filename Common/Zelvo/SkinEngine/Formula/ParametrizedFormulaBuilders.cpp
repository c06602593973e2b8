/*
 * Extends the plain builders at the three points where they would give up on an unknown name or
 * call. Each override leaves a known node to the base class; otherwise it makes a placeholder
 * node, lists it by name in the target and returns it as part of the tree. The target thus holds
 * plain pointers into a tree that belongs to whoever receives the built root.
 */
#include "Zelvo/SkinEngine/Formula/ParametrizedFormulaBuilders.h"

#include "Zelvo/Math/Proxies.h"

#include <memory>

using Zelvo::Math::CBinaryFunctionProxy;
using Zelvo::Math::CFunctionProxy;

template <class I>
I* TParametrizedFunctionFormulaBuilder<I>::BuildIdentifier(CFormulaNode* node)
{
    if (I* plain = Base::BuildIdentifier(node))
        return plain;
    const char* name = this->GetIdentifierName(node);
    if (!CanListParameter(name))
        return nullptr;
    // Held by a smart pointer because listing allocates and may throw; the node is then freed
    // here.
    std::unique_ptr<typename TParametrizedFunction<I>::CConstantNode> parameter(
        new typename TParametrizedFunction<I>::CConstantNode(0.0f));
    // The list copies the name into its own key, so it outlives the syntax tree that the text
    // points into.
    target->AddConstantParameter(name, parameter.get());
    return parameter.release();
}

template <class I>
I* TParametrizedFunctionFormulaBuilder<I>::BuildCall1(CFormulaNode* node)
{
    // Checked by name first: an argument that fails must not be built a second time as the
    // argument of a parameter, which would double the work at every level of nested calls.
    if (this->IsLibraryCall(node))
        return Base::BuildCall1(node);
    const char* name = GetParameterCallName(node, 1);
    if (name == nullptr)
        return nullptr;
    std::unique_ptr<CFunctionProxy> parameter(new CFunctionProxy(nullptr, 0));
    // In f(f(x)) the outer proxy is therefore first under "f", and the first one owns the clone
    // when the parameter is set.
    target->AddFunctionParameter(name, parameter.get());
    return this->BuildUnary(node, parameter.release());
}

template <class I>
I* TParametrizedFunctionFormulaBuilder<I>::BuildCall2(CFormulaNode* node)
{
    if (this->IsLibraryCall(node))
        return Base::BuildCall2(node);
    const char* name = GetParameterCallName(node, 2);
    if (name == nullptr)
        return nullptr;
    std::unique_ptr<CBinaryFunctionProxy> parameter(new CBinaryFunctionProxy(nullptr, 0));
    target->AddBinaryFunctionParameter(name, parameter.get());
    return this->BuildCombination(node, parameter.release());
}

template <class I>
bool TParametrizedFunctionFormulaBuilder<I>::CanListParameter(const char* name) const
{
    return name != nullptr && name[0] != '\0' && target != nullptr;
}

template <class I>
const char* TParametrizedFunctionFormulaBuilder<I>::GetParameterCallName(CFormulaNode* node, int argumentCount) const
{
    const char* name = CFormulaSyntaxTree::GetText(node);
    if (CFormulaSyntaxTree::GetChildCount(node) != argumentCount || !CanListParameter(name))
        return nullptr;
    return name;
}

// The bodies are visible only here and the header declares these instances extern, so a further
// kind of formula needs a line in both places to link.
template class TParametrizedFunctionFormulaBuilder<Zelvo::Math::IConstant>;
template class TParametrizedFunctionFormulaBuilder<Zelvo::Math::IFunction>;
template class TParametrizedFunctionFormulaBuilder<Zelvo::Math::IBinaryFunction>;
