/*
 * Builds the base of surface objects, passing the shared default function of two variables as the
 * fallback for a null one.
 */
#include "Zelvo/DataModel/Objects/CaptureSurface.h"

#include "Zelvo/DataModel/Objects/DefaultFunctions.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, int ownership)
    : TConstCaptureFunction(function, ownership, TDefaultFunction<Math::IBinaryFunction>::Get())
{
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
