#pragma once

// The builders that turn a formula's syntax tree into a math object: a constant
// (CConstantFormulaBuilder), a function of one named variable, the form of curves
// (CFunctionFormulaBuilder), or a function of two named variables, the form of surfaces
// (CBinaryFunctionFormulaBuilder).
//
// What a tree may hold: numbers, "true" and "false", "pi", the builder's variables, the prefix
// operators "-" and "!", the binary operators but "%", the one-argument calls of the library
// functions (exp, log, cosh, sinh, tanh, sqrt, cos, sin, tan, floor, ceil, round, abs) and the
// two-argument calls min and max. Anything else, or a tree deeper than FORMULA_MAX_TREE_DEPTH,
// makes the whole build return null, and nothing that it built survives. Names compare exactly and
// case-sensitively; "pi" wins over a variable of that name, the first variable over the second.
//
// Ownership: Build returns a new object that the caller owns, and every composition and
// combination in it owns its operands, so deleting the root deletes the tree. Library functions
// enter a tree only as clones of their shared instances.
//
// A builder is a local object of one formula call, on the thread that parses. It keeps nothing
// between calls but its variable names (copied at construction); it is never destroyed through
// its base. The four build steps are virtual so that the parametrized builders can turn the names
// and calls rejected here into parameters while keeping the walk.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/SkinEngine/Formula/FormulaSyntaxTree.h"

template <class I>
class TLocalFormulaBuilder
{
public:
    // A new I built from the subtree under node, or null.
    I* Build(CFormulaNode* node);

protected:
    TLocalFormulaBuilder() = default;
    ~TLocalFormulaBuilder() = default;

    // A PARAM node: "pi" here; the derived builders add their variables.
    virtual I* BuildIdentifier(CFormulaNode* node);
    // function over the node's one operand; takes ownership of function whatever the outcome.
    virtual I* BuildUnary(CFormulaNode* node, Zelvo::Math::IFunction* function);
    // A call with one argument: the library functions of the table.
    virtual I* BuildCall1(CFormulaNode* node);
    // A call with two arguments: min and max.
    virtual I* BuildCall2(CFormulaNode* node);

    // operation of the node's two operands, built left to right; takes ownership of operation
    // whatever the outcome.
    I* BuildCombination(CFormulaNode* node, Zelvo::Math::IBinaryFunction* operation);

    // A call that the steps here build: one argument and a library function's name, or two and
    // min or max.
    static bool IsLibraryCall(CFormulaNode* node);
    // A new constant object of this builder's kind.
    static I* NewConstant(float value);
    // The name under a PARAM node: the text of its only child, or null when it has none.
    static const char* GetIdentifierName(CFormulaNode* node);

private:
    I* BuildNode(CFormulaNode* node);
    I* BuildNumber(CFormulaNode* node);
    I* BuildBoolean(CFormulaNode* node);

    int depth = 0;
};

extern template class TLocalFormulaBuilder<Zelvo::Math::IConstant>;
extern template class TLocalFormulaBuilder<Zelvo::Math::IFunction>;
extern template class TLocalFormulaBuilder<Zelvo::Math::IBinaryFunction>;

class CConstantFormulaBuilder : public TLocalFormulaBuilder<Zelvo::Math::IConstant>
{
};

class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Zelvo::Math::IFunction>
{
public:
    // A null name matches no identifier.
    explicit CFunctionFormulaBuilder(const char* variableName = "x");

protected:
    Zelvo::Math::IFunction* BuildIdentifier(CFormulaNode* node) override;

private:
    Zelvo::Core::CCharString variableName;
};

class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Zelvo::Math::IBinaryFunction>
{
public:
    // A null name matches no identifier.
    CBinaryFunctionFormulaBuilder(const char* firstVariableName = "x", const char* secondVariableName = "y");

protected:
    Zelvo::Math::IBinaryFunction* BuildIdentifier(CFormulaNode* node) override;

private:
    Zelvo::Core::CCharString firstVariableName;
    Zelvo::Core::CCharString secondVariableName;
};
