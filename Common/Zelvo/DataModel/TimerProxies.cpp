// The timer proxies of curves, surfaces and strings the system uses, built here once so that
// every instance compiles.

#include "Zelvo/DataModel/CaptureObjectTimerProxy.h"

namespace Zelvo {
namespace DataModel {

template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;

} // namespace DataModel
} // namespace Zelvo
