// Feeds arbitrary bytes to the formula entry points as attribute texts of skin and model files
// would arrive. The first byte picks the entry point; the rest is the text, which ends at its first
// zero byte as any C string does. Whatever builds is evaluated, its parameters are set, and a clone
// must evaluate exactly as the original.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Zelvo/Containers/Iterators.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"

using namespace Zelvo::Math;
using Zelvo::Containers::IConstValueIterator;
using Zelvo::SkinEngine::CFormulaFactory;

namespace {

const float Points[] = {0.0f, -1.5f, 2.0f, 1e30f};

void ExpectSame(float a, float b)
{
    if (!(a == b || (std::isnan(a) && std::isnan(b))))
        __builtin_trap();
}

void CheckClone(const IConstant& constant)
{
    const std::unique_ptr<IConstant> copy(constant.Clone());
    ExpectSame(constant.GetValue(), copy->GetValue());
}

void CheckClone(const IFunction& function)
{
    const std::unique_ptr<IFunction> copy(function.Clone());
    for (float x : Points)
        ExpectSame(function.Evaluate(x), copy->Evaluate(x));
}

void CheckClone(const IBinaryFunction& function)
{
    const std::unique_ptr<IBinaryFunction> copy(function.Clone());
    for (float x : Points)
        ExpectSame(function.Evaluate(x, -x), copy->Evaluate(x, -x));
}

// Every listed name must be settable as the kind it was listed under.
template <class I>
void SetEveryParameter(TIParametrizedFunction<I>& function)
{
    std::unique_ptr<IConstValueIterator<const char*>> names(function.NewConstantParameterNamesIterator());
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        if (!function.SetConstantParameter(names->GetValue(), 0.5f))
            __builtin_trap();
    names.reset(function.NewFunctionParameterNamesIterator());
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        if (!function.SetFunctionParameter(names->GetValue(), CConstantFunction(3.0f)))
            __builtin_trap();
    names.reset(function.NewBinaryFunctionParameterNamesIterator());
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        if (!function.SetBinaryFunctionParameter(names->GetValue(), TBinaryFunction<&FunctionsLibrary::Product>::GetInstance()))
            __builtin_trap();
    CheckClone(*function.GetFunction());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* formula = text.c_str();
    const CFormulaFactory factory;
    switch (data[0] % 5)
    {
    case 0:
        if (const std::unique_ptr<IConstant> constant{factory.CreateConstantFromFormula(formula)})
            CheckClone(*constant);
        break;
    case 1:
        if (const std::unique_ptr<IFunction> curve{factory.CreateFunctionFromFormula(formula, "x")})
            CheckClone(*curve);
        break;
    case 2:
        if (const std::unique_ptr<TIParametrizedFunction<IConstant>> constant{
                factory.CreateParametrizedConstantFromFormula(formula)})
            SetEveryParameter(*constant);
        break;
    case 3:
        if (const std::unique_ptr<TIParametrizedFunction<IFunction>> curve{
                factory.CreateParametrizedFunctionFromFormula(formula, "x")})
            SetEveryParameter(*curve);
        break;
    default:
        if (const std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface{
                factory.CreateParametrizedBinaryFunctionFromFormula(formula, "x", "y")})
            SetEveryParameter(*surface);
        break;
    }
    return 0;
}
