#include "Zelvo/DataModel/Objects/ParamSteps.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

bool IsSteppedType(int type)
{
    return type == eParamTypeBoolean || type == eParamTypeInteger || type == eParamTypeTrigger;
}

float SteppedValue(const IConstParamInfo& info, float value)
{
    switch (info.GetType())
    {
    case eParamTypeBoolean:
    case eParamTypeTrigger:
    {
        const float min = info.GetMin();
        const float max = info.GetMax();
        const float middle = min + (max - min) / 2.0f;
        // A range may run downwards; a NaN gives the minimum.
        const bool upper = max >= min ? value >= middle : value <= middle;
        return upper ? max : min;
    }
    case eParamTypeInteger:
        return static_cast<float>(NearestWhole(value));
    default:
        return value;
    }
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
