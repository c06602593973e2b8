#include "Zelvo/DataModel/Objects/ParamTextToValue.h"

#include "Zelvo/CoreUtilities/TypedNumber.h"

#include <cfloat>
#include <limits>

namespace Zelvo {
namespace DataModel {
namespace Objects {

EParamTextReading ReadParamText(const char* text, const IConstParamInfo& info, double& number)
{
    double read = 0.0;
    if (!CoreUtilities::ParseTypedNumber(text, info.GetUnit(), read))
        return eParamTextNoValue;
    number = read;
    // As the parameter would hold it: 60.00000001 is the maximum 60; 1e39 is beyond every float.
    const float infinity = std::numeric_limits<float>::infinity();
    const float held = read > FLT_MAX ? infinity : (read < -FLT_MAX ? -infinity : static_cast<float>(read));
    return held >= info.GetMin() && held <= info.GetMax() ? eParamTextValue : eParamTextOutOfRange;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
