#pragma once

// The entry points of the formula language: each operation turns one formula text into a new math
// object that the caller owns and deletes, or returns null. Null comes for a null text, a text
// that does not parse (the empty and the blank text among them), a tree that the builders cannot
// build, a text beyond the bounds of FormulaLimits.h, or anything thrown while parsing or
// building. Characters that start no token are skipped with a diagnostic on the standard error
// stream, so 1+2~ is 3. Nothing else is written: callers report a null result in their own words.
//
// The variables are named by the caller (a null name matches nothing); every other name, and
// every call other than the library functions, fails the plain operations. The parametrized
// operations turn those names and calls into parameters that the owner sets by name after
// building (TIParametrizedFunction).
//
// The class has no data and keeps nothing between calls; each call creates and releases its whole
// parsing pipeline, on the calling thread, without locks. Number texts read the same whatever the
// process locale is.

#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace SkinEngine {

class CFormulaFactory
{
public:
    Math::IConstant* CreateConstantFromFormula(const char* formula) const;
    Math::IFunction* CreateFunctionFromFormula(const char* formula, const char* variableName) const;

    Math::TIParametrizedFunction<Math::IConstant>* CreateParametrizedConstantFromFormula(const char* formula) const;
    Math::TIParametrizedFunction<Math::IFunction>* CreateParametrizedFunctionFromFormula(const char* formula,
                                                                                         const char* variableName) const;
    Math::TIParametrizedFunction<Math::IBinaryFunction>* CreateParametrizedBinaryFunctionFromFormula(
        const char* formula, const char* firstVariableName, const char* secondVariableName) const;
};

} // namespace SkinEngine
} // namespace Zelvo
