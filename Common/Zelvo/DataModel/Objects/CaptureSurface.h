#pragma once

// Surface capture objects: the value is a function of two variables, by default the average of
// its inputs, described by a surface description with three blank float axes.
// CConstCaptureSurface is the base of formula-driven surfaces; CCaptureSurface is writable.

#include "Zelvo/DataModel/Objects/CaptureFunction.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CConstCaptureSurface : public TConstCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo>
{
public:
    CSurfaceInfo& GetSurfaceInfo() { return GetEditableInfo(); }

protected:
    // A null function is replaced by an owned clone of the shared average.
    CConstCaptureSurface(const Math::IBinaryFunction* function, int ownership);
};

class CCaptureSurface : public TCaptureFunction<CConstCaptureSurface, Math::IBinaryFunction, IConstSurfaceInfo>
{
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
