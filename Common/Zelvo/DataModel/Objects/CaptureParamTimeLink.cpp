/*
 * Glides a target parameter in a straight line to its source's value. BeginTransition fixes both
 * ends and has to run before ApplyTransition, which places the target between them by a fraction.
 * The ends stay as they are until BeginTransition runs again.
 */
#include "Zelvo/DataModel/Objects/CaptureParamTimeLink.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider& timerProvider, TISource* source,
                                             TITarget* target)
    : TCaptureObjectTimeLink(timerProvider, source, target), startValue(0.0f), endValue(0.0f)
{
}

CCaptureParamTimeLink::~CCaptureParamTimeLink() = default;

bool CCaptureParamTimeLink::BeginTransition()
{
    TISource* source = GetSource();
    TITarget* target = GetTarget();
    if (source == nullptr || target == nullptr)
        return false;
    startValue = target->GetValue();
    const IConstParamInfo& info = target->GetInfo();
    endValue = source->GetValue();
    // With a range of 0 to 10, a source at 12 gives the end 10, so a target already at 10 starts
    // no glide.
    if (endValue > info.GetMax())
        endValue = info.GetMax();
    if (endValue < info.GetMin())
        endValue = info.GetMin();
    // A NaN on either side starts nothing.
    return endValue < startValue || endValue > startValue;
}

bool CCaptureParamTimeLink::ApplyTransition(double fraction)
{
    TITarget* target = GetTarget();
    if (target == nullptr)
        return true;
    const float current = target->GetValue();
    if (!(current < endValue || current > endValue))
        return false;
    // From 2 to 10, a fraction of 0.25 writes 4.
    target->SetValue(startValue + static_cast<float>(fraction) * (endValue - startValue));
    return true;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
