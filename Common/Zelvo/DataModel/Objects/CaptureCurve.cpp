/*
 * Gives the base the shared identity as fallback, which it clones and owns when function is null,
 * whatever ownership says.
 */
#include "Zelvo/DataModel/Objects/CaptureCurve.h"

#include "Zelvo/DataModel/Objects/DefaultFunctions.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, int ownership)
    : TConstCaptureFunction(function, ownership, TDefaultFunction<Math::IFunction>::Get())
{
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
