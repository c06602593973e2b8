#pragma once

// Curve capture objects: the value is a function of one variable, by default the identity,
// described by a curve description with two blank float axes. CConstCaptureCurve is the base
// of formula-driven curves; the skin model creates CCaptureCurve objects for its curve elements
// and fills their descriptions (GetCurveInfo).

#include "Zelvo/DataModel/Objects/CaptureFunction.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CConstCaptureCurve : public TConstCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo>
{
public:
    CCurveInfo& GetCurveInfo() { return GetEditableInfo(); }

protected:
    // A null function is replaced by an owned clone of the shared identity.
    CConstCaptureCurve(const Math::IFunction* function, int ownership);
};

class CCaptureCurve : public TCaptureFunction<CConstCaptureCurve, Math::IFunction, IConstCurveInfo>
{
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
