#pragma once

// A read-only float parameter whose value is read from a constant object on every request, with
// a blank parameter description of its own. It is the base of the formula-driven parameters,
// whose constant is computed from named inputs: the adapter itself never notifies its events
// and is never captured; a derived class notifies value-changed when the constant's result may
// have changed, and reports gestures through the capture events.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CConstantToCaptureParamAdapter : public virtual TIConstCaptureObject<float, IConstParamInfo>,
                                       public Core::CCaptureState
{
public:
    // Holds constant as it comes (ownership 1: deleted with the adapter); a null constant is
    // replaced by an owned constant 0.
    CConstantToCaptureParamAdapter(const Math::IConstant* constant, int ownership);
    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
    CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    // The constant's value, unclamped by the description's range.
    float GetValue() const override { return constant->GetValue(); }
    const IConstParamInfo& GetInfo() const override { return info; }
    IConstParamInfo& GetInfo() override { return info; }

    // For the creator, who fills the description.
    CParamInfo& GetParamInfo() { return info; }

protected:
    void NotifyValueChanged() const { valueChanged.Notify(); }

private:
    CParamInfo info;
    Core::TOwnershipWithClone<const Math::IConstant> constant;
    Core::CEventProvider valueChanged;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
