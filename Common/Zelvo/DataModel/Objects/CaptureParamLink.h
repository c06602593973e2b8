#pragma once

// A one-way link from a parameter to a parameter ("PARAM_LINK" in model files). The source's
// value is mapped onto the target's range through a transfer function (a formula the link may
// own, or a response curve's shared forward function; the identity at first), optionally
// through the normalized range and reversed (ParamValueMapping.h). In normal mode the target
// receives the mapped value; in diff mode it moves by the change of the mapped value since the
// last source value the link saw, so enabling or re-enabling moves nothing.
//
// The settings take effect at once whether or not the link is enabled (they write the target
// when a source and a target are set), except with trigger on modify, where only a reported
// change of the source writes, and a report of an unchanged value does not. See
// CaptureObjectLink.h for what every link does.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectLink.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Reverse.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CCaptureParamLink : public TCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                                                    TICaptureObject<float, IConstParamInfo>>,
                          public virtual IReverse
{
public:
    explicit CCaptureParamLink(TIConstCaptureObject<float, IConstParamInfo>* source = nullptr,
                               TICaptureObject<float, IConstParamInfo>* target = nullptr);
    ~CCaptureParamLink() override;

    // ownership 1: the link deletes the function when it replaces it or dies. Giving the
    // function the link already holds keeps it (owned if it was); null gives the identity.
    void SetTransferFunction(const Math::IFunction* function, int ownership);
    void SetResponseCurve(int curve);
    void SetNormalized(bool normalized);
    void SetDiffMode(bool diff);
    bool IsDiffMode() const { return diff; }

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return reverseChanged; }

protected:
    void UpdateTarget() override;
    void OnEnabled() override;

private:
    float MapValue(float value) const;
    // Writes the target after a change of a setting, unless only source changes may write.
    void ApplySetting();

    Core::TOwnership<const Math::IFunction> transferFunction;
    bool reverse;
    Core::CEventProvider reverseChanged;
    bool normalized;
    bool diff;
    float lastSourceValue;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
