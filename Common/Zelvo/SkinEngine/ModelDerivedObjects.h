#pragma once

// The derived objects a skin model publishes beside a registered value when its exposure asks
// for them: views of its description (".info"; ".x_info", ".y_info", ".z_info" of a curve or
// surface), and a parameter's default, minimum and maximum as parameters of their own
// (".default", ".min", ".max"). A description view follows later changes of the description and
// lives as long as the object it describes. A limit reads the description each time it is asked
// and signals every change of it; its own description is a copy named after the source with
// " Default", " Min" or " Max". Limits are read-only, except those of the model's own parameters
// (CCaptureParam), whose writes change the parameter's range and default.
//
// Each returns false when one of its names is taken in the all-objects dictionary (which reports
// it); limits are then still tried for the other names. The model owns the limit wrappers and
// disconnects them before it destroys what they read.

#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"

namespace Zelvo {
namespace SkinEngine {

class ISkinModel;

bool ExposeParamInfo(DataModel::Objects::IConstParamInfo& info, const char* id,
                     ISkinDynamicObjectsDictionary& objects);
bool ExposeCurveAxisInfos(DataModel::Objects::IConstCurveInfo& info, const char* id,
                          ISkinDynamicObjectsDictionary& objects);
bool ExposeSurfaceAxisInfos(DataModel::Objects::IConstSurfaceInfo& info, const char* id,
                            ISkinDynamicObjectsDictionary& objects);
// flags: the exposure bits eExposeDefault, eExposeMin and eExposeMax to publish.
bool ExposeParamLimits(ISkinModel& model, const char* id, IConstParamObject& parameter, int flags);
bool ExposeEditableParamLimits(ISkinModel& model, const char* id, DataModel::Objects::CCaptureParam& parameter,
                               int flags);

} // namespace SkinEngine
} // namespace Zelvo
