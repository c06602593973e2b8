#pragma once

// The stand-alone float parameter: a capture object with its own parameter description, whose
// value SetValue keeps inside the description's range. The skin model creates one for each
// parameter element, the settings panes for their editable settings.
//
// The creator fills the description first (GetParamInfo), then sets the initial value. The range
// is applied only inside SetValue: changing the limits later does not re-clamp the stored value.
// SetValue notifies value-changed on a real change and value-set on every call, so subscribers
// that must re-read the value after every write listen to value-set.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CCaptureParam : public virtual TICaptureObject<float, IConstParamInfo>, public Core::CCapture
{
public:
    // A blank float description (range [0, 0]) and the value 0.
    CCaptureParam() = default;
    CCaptureParam(const CCaptureParam&) = delete;
    CCaptureParam& operator=(const CCaptureParam&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    float GetValue() const override { return value; }
    const IConstParamInfo& GetInfo() const override { return info; }
    IConstParamInfo& GetInfo() override { return info; }

    // The value is raised to the minimum, then lowered to the maximum; a value that is not a
    // number becomes the maximum. Stored and notified only when it differs from the stored one
    // (+0 and -0 count as the same); value-set is notified in every case.
    void SetValue(float newValue) override;

    Core::IEventProvider& GetValueSetEvent() { return valueSet; }
    CParamInfo& GetParamInfo() { return info; }

private:
    CParamInfo info;
    float value = 0.0f;
    Core::CEventProvider valueChanged;
    Core::CEventProvider valueSet;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
