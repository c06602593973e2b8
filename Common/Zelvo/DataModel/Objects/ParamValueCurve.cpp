/*
 * Looks up response curves, by number or by name, in one static table. Both public functions read
 * it through CurveEntry, which also settles what an unknown number means, so neither checks the
 * range itself. The pointers handed out refer to shared function instances, not to anything made
 * for the caller.
 */
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"

#include "Zelvo/Math/LibraryFunctions.h"

#include <cstring>

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {

using namespace Math::FunctionsLibrary;
using Math::TFunction;

// One row of the table; a null name marks a number that no name can select.
struct CCurveEntry
{
    const char* name;
    const Math::IFunction& forward;
    const Math::IFunction& inverse;
};

// The row's position is the curve's number, so rows must stay in the order of EParamValueCurve,
// with the two nameless identity rows keeping places 3 and 9 filled. Without them "square_root"
// would move from 4 to 3.
const CCurveEntry& CurveEntry(int curve)
{
    // Made on first use, so that the shared functions exist by then.
    static const CCurveEntry curves[] = {
        {"log3", TFunction<&NormLog3>::GetInstance(), TFunction<&NormExp3>::GetInstance()},
        {"log2", TFunction<&NormLog2>::GetInstance(), TFunction<&NormExp2>::GetInstance()},
        {"log1", TFunction<&NormLog1>::GetInstance(), TFunction<&NormExp1>::GetInstance()},
        {nullptr, TFunction<&Identity>::GetInstance(), TFunction<&Identity>::GetInstance()},
        {"square_root", TFunction<&SquareRoot>::GetInstance(), TFunction<&Square>::GetInstance()},
        {"log", TFunction<&NormLog>::GetInstance(), TFunction<&NormExp>::GetInstance()},
        {"linear", TFunction<&Identity>::GetInstance(), TFunction<&Identity>::GetInstance()},
        {"exp", TFunction<&NormExp>::GetInstance(), TFunction<&NormLog>::GetInstance()},
        {"square", TFunction<&Square>::GetInstance(), TFunction<&SquareRoot>::GetInstance()},
        {nullptr, TFunction<&Identity>::GetInstance(), TFunction<&Identity>::GetInstance()},
        {"exp1", TFunction<&NormExp1>::GetInstance(), TFunction<&NormLog1>::GetInstance()},
        {"exp2", TFunction<&NormExp2>::GetInstance(), TFunction<&NormLog2>::GetInstance()},
        {"exp3", TFunction<&NormExp3>::GetInstance(), TFunction<&NormLog3>::GetInstance()},
    };
    const int count = static_cast<int>(sizeof(curves) / sizeof(curves[0]));
    // With 13 rows, 12 is the last valid number; -1 and 13 both fall back to row 6.
    return curve >= 0 && curve < count ? curves[curve] : curves[eParamValueCurveLinear];
}

} // namespace

void GetParamValueCurveFunctions(int curve, const Math::IFunction*& forward, const Math::IFunction*& inverse)
{
    const CCurveEntry& entry = CurveEntry(curve);
    forward = &entry.forward;
    inverse = &entry.inverse;
}

int ParamValueCurveFromName(const char* name)
{
    if (name == nullptr)
        return eParamValueCurveLinear;
    for (int curve = eParamValueCurveLog3; curve <= eParamValueCurveExp3; ++curve)
    {
        const char* curveName = CurveEntry(curve).name;
        // The null test comes first because strcmp must not be given a null pointer. The whole
        // name has to match, so "exp1" passes row 7 ("exp") and returns 10.
        if (curveName != nullptr && std::strcmp(curveName, name) == 0)
            return curve;
    }
    return eParamValueCurveLinear;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
