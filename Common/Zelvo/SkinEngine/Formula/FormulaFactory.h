#pragma once

// The entry points of the formula language: each operation turns one formula text into a new math
// object that the caller owns and deletes, or returns null. Null comes for a null text, a text
// that does not parse (the empty and the blank text among them), a tree that the builders cannot
// build, a text beyond the bounds of FormulaLimits.h, or anything thrown while parsing or
// building. Characters that start no token are skipped, so 1+2~ is 3. Nothing is written: callers
// report a null result in their own words, with ExplainRefusal and Quote for the details.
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

#include <string>

namespace Zelvo {
namespace SkinEngine {

class CFormulaFactory
{
public:
    // Why the operations refuse the text, as the end of a sentence about the formula: its first
    // syntax error ("has an unexpected ')' at character 7"), a length or nesting beyond the
    // bounds, or "uses a name or a function that is not known here" for a text that parses but does
    // not build.
    static std::string ExplainRefusal(const char* formula);
    // The formula in single quotes for a message: its first 40 characters and "..." when longer.
    static std::string Quote(const char* formula);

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
