#include "Zelvo/DataModel/Objects/CaptureSurface.h"

#include "Zelvo/Math/LibraryFunctions.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, int ownership)
    : TConstCaptureFunction(function, ownership,
                            Math::TBinaryFunction<&Math::FunctionsLibrary::Average>::GetInstance())
{
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
