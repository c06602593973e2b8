#pragma once

// The builders of parametrized formulas. They build what the plain builders build and turn the
// names and calls that those reject into parameters listed in a target TParametrizedFunction: a
// plain name becomes a constant parameter, a call with one argument a function parameter applied
// to the argument, a call with two arguments a binary-function parameter applied to both. "pi",
// the variables and the library calls never become parameters; a call with no argument or with
// more than two still fails.
//
// A call's parameter is listed before its arguments are built, and operands are built left to
// right, so a name's nodes are listed in the order of the text: an outer call before a call of the
// same name in its arguments.
//
// The target is not owned; without one, every name that would become a parameter fails.

#include "Zelvo/SkinEngine/Formula/FormulaBuilders.h"
#include "Zelvo/SkinEngine/Formula/ParametrizedFunction.h"

// The plain builder of each kind of formula.
template <class I>
struct TPlainFormulaBuilder;

template <>
struct TPlainFormulaBuilder<Zelvo::Math::IConstant>
{
    typedef CConstantFormulaBuilder Type;
};

template <>
struct TPlainFormulaBuilder<Zelvo::Math::IFunction>
{
    typedef CFunctionFormulaBuilder Type;
};

template <>
struct TPlainFormulaBuilder<Zelvo::Math::IBinaryFunction>
{
    typedef CBinaryFunctionFormulaBuilder Type;
};

template <class I>
class TParametrizedFunctionFormulaBuilder : private TPlainFormulaBuilder<I>::Type
{
    typedef typename TPlainFormulaBuilder<I>::Type Base;

public:
    // The variable names, if any, are those of the plain builder of the kind.
    template <class... VariableNames>
    explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<I>* target, VariableNames... variableNames)
        : Base(variableNames...), target(target)
    {
    }

    using Base::Build;

protected:
    I* BuildIdentifier(CFormulaNode* node) override;
    I* BuildCall1(CFormulaNode* node) override;
    I* BuildCall2(CFormulaNode* node) override;

private:
    // The name of a parameter to be: not null, not empty, and a target to list it in.
    bool CanListParameter(const char* name) const;
    // The name of a call with argumentCount arguments that can become a parameter, else null.
    const char* GetParameterCallName(CFormulaNode* node, int argumentCount) const;

    TParametrizedFunction<I>* target;
};

extern template class TParametrizedFunctionFormulaBuilder<Zelvo::Math::IConstant>;
extern template class TParametrizedFunctionFormulaBuilder<Zelvo::Math::IFunction>;
extern template class TParametrizedFunctionFormulaBuilder<Zelvo::Math::IBinaryFunction>;

class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<Zelvo::Math::IFunction>
{
public:
    explicit CParametrizedFunctionFormulaBuilder(TParametrizedFunction<Zelvo::Math::IFunction>* target,
                                                 const char* variableName = "x")
        : TParametrizedFunctionFormulaBuilder(target, variableName)
    {
    }
};

class CParametrizedBinaryFunctionFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Zelvo::Math::IBinaryFunction>
{
public:
    CParametrizedBinaryFunctionFormulaBuilder(TParametrizedFunction<Zelvo::Math::IBinaryFunction>* target,
                                              const char* firstVariableName = "x",
                                              const char* secondVariableName = "y")
        : TParametrizedFunctionFormulaBuilder(target, firstVariableName, secondVariableName)
    {
    }
};
