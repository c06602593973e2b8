#pragma once

// How parameter links and connections carry a value from one parameter's range to another's.
// The limits are read from the two descriptions at every call.
//   - normalized: the value is normalized on from's range (x - min when the range is empty),
//     passed through the function, reversed (1 - y) when asked, limited to [0, 1] (a NaN gives
//     0) and spread over to's range;
//   - plain: the function's result is taken as it is, or, reversed, mirrored inside to's range
//     (to's minimum + to's maximum - y); nothing is limited: the target clamps in its SetValue.

#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

struct CParamValueMapping
{
    const Math::IFunction* function;
    bool normalized;
    bool reverse;

    float Map(float value, const IConstParamInfo& from, const IConstParamInfo& to) const;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
