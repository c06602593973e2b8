#pragma once

#include "Zelvo/Containers/Iterators.h"
#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace FormulaTest {

using Zelvo::Math::IBinaryFunction;
using Zelvo::Math::IConstant;
using Zelvo::Math::IFunction;
using Zelvo::Math::TIParametrizedFunction;

inline std::unique_ptr<IConstant> Constant(const char* formula)
{
    return std::unique_ptr<IConstant>(Zelvo::SkinEngine::CFormulaFactory().CreateConstantFromFormula(formula));
}

inline std::unique_ptr<IFunction> Function(const char* formula, const char* variable)
{
    return std::unique_ptr<IFunction>(Zelvo::SkinEngine::CFormulaFactory().CreateFunctionFromFormula(formula, variable));
}

// The value of a constant formula; nothing when it does not build.
inline std::optional<float> ConstantValue(const char* formula)
{
    const std::unique_ptr<IConstant> constant = Constant(formula);
    return constant ? std::optional<float>(constant->GetValue()) : std::nullopt;
}

// The names an iterator walks over, which come in no particular order.
template <class Iterator>
std::set<std::string> Names(Iterator* iterator)
{
    std::set<std::string> names;
    for (iterator->GoToFirst(); !iterator->IsEnd(); iterator->GoToNext())
        names.insert(iterator->GetValue());
    delete iterator;
    return names;
}

} // namespace FormulaTest
