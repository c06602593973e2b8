// The multi-thread proxies the system uses, built here once so that every instance compiles.

#include "Zelvo/DataModel/CaptureValueMTProxy.h"
#include "Zelvo/DataModel/ObjectMTProxy.h"

namespace Zelvo {
namespace DataModel {

template class TCaptureValueMTProxy<float, Objects::IConstParamInfo, Objects::CParamFloatValueHolder>;
template class TCaptureValueMTProxy<const char*, Objects::IConstStringInfo, Objects::CStringValueHolder>;
template class TObjectMTProxy<Math::IFunction, Objects::IConstCurveInfo>;
template class TObjectMTProxy<Math::IBinaryFunction, Objects::IConstSurfaceInfo>;

} // namespace DataModel
} // namespace Zelvo
