/*
 * Carries one value from one parameter's range to another's through a borrowed function, keeping
 * nothing between calls.
 */
#include "Zelvo/DataModel/Objects/ParamValueMapping.h"

#include "Zelvo/Math/FunctionsLibrary.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

float CParamValueMapping::Map(float value, const IConstParamInfo& from, const IConstParamInfo& to) const
{
    if (!normalized)
    {
        const float mapped = function->Evaluate(value);
        // With a target range of 2 to 10, a result of 3 becomes 2 + (10 - 3) = 9.
        return reverse ? to.GetMin() + (to.GetMax() - mapped) : mapped;
    }
    float mapped = function->Evaluate(Math::FunctionsLibrary::Normalize(value, from.GetMin(), from.GetMax()));
    if (reverse)
        mapped = 1.0f - mapped;
    // A NaN fails both comparisons, so the negated test sends it to 0; mapped < 0.0f would let it
    // through.
    if (mapped > 1.0f)
        mapped = 1.0f;
    else if (!(mapped >= 0.0f))
        mapped = 0.0f;
    return Math::FunctionsLibrary::Denormalize(mapped, to.GetMin(), to.GetMax());
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
