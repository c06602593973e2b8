#pragma once

// The time link of parameters ("animated" links of model files, and the glide inside a parameter
// animator): the target moves linearly from the value it holds when a glide starts to the
// source's value held to the target's range, computed in float, so that the last step of a full
// glide writes exactly the end value. See CaptureObjectTimeLink.h.

#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectTimeLink.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CCaptureParamTimeLink
    : public TCaptureObjectTimeLink<TIConstCaptureObject<float, IConstParamInfo>, TICaptureObject<float, IConstParamInfo>>
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TISource;
    typedef TICaptureObject<float, IConstParamInfo> TITarget;

    explicit CCaptureParamTimeLink(System::ITimerProvider& timerProvider, TISource* source = nullptr,
                                   TITarget* target = nullptr);
    ~CCaptureParamTimeLink() override;

protected:
    bool BeginTransition() override;
    bool ApplyTransition(double fraction) override;

private:
    float startValue;
    float endValue;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
