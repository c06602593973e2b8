// The attributes of the controls that edit a parameter and of the meters that show one: their
// axis, fine ratio and published position.

#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

// Each step runs even when an earlier one failed, since the call stands before "&& result"; the
// return value only reports whether all the checked ones succeeded.
bool CSkinUIElementsHandler::ApplyParamControlAttributes(DataModel::Controls::CParamControl& control,
                                                         const Containers::IConstNamedAttributes& attributes,
                                                         const char* prefix)
{
    bool result = ApplyAxisAttributes(control, attributes, prefix);
    // A null prefix has to become "" here, because a std::string must not be built from a null
    // pointer. Without the attribute the ratio is 10.
    const std::string fineRatio = std::string(prefix != nullptr ? prefix : "") + "fine_ratio";
    control.SetFineRatio(Containers::GetIntAttribute(attributes, fineRatio.c_str(), 10));
    ConnectOrderGroup(control, attributes, prefix);
    CWidgetPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    result = publisher.PublishControlValue(control, attributes, prefix) && result;
    skinUI->AddCaptureObject(&control);
    return result;
}

// Meters only show a value, so unlike ApplyParamControlAttributes this reads no fine ratio or
// order group and registers no capture object.
bool CSkinUIElementsHandler::ApplyMeterAttributes(DataModel::Controls::IParamViewer& viewer,
                                                  const Containers::IConstNamedAttributes& attributes)
{
    const bool result = ApplyAxisAttributes(viewer, attributes, nullptr);
    CWidgetPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    return publisher.PublishMeterValue(viewer, attributes) && result;
}

} // namespace SkinEngine
} // namespace Zelvo
