#include "Zelvo/DataModel/Objects/CaptureCurve.h"

#include "Zelvo/Math/LibraryFunctions.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, int ownership)
    : TConstCaptureFunction(function, ownership, Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance())
{
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
