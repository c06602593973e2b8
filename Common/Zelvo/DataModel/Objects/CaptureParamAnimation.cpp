/*
 * Keeps a goal value and leaves the gliding to an embedded time link that has this object as its
 * source and the parameter as its target. A new goal notifies value-changed, which the link acts
 * on; a change made to the parameter elsewhere arrives in OnParamValueChanged and becomes the
 * goal. The setting flag and the link's IsApplying keep the animator's own writes from being taken
 * for such changes. The link's target is also the record of the connected parameter, so it is set
 * before listening starts and cleared after listening ends.
 */
#include "Zelvo/DataModel/Objects/CaptureParamAnimation.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider& timerProvider, TIParam* param)
    : value(0.0f),
      enabled(true),
      duration(250),
      timeLink(timerProvider),
      valueCommand(this, &CCaptureParamAnimation::OnParamValueChanged),
      infoCommand(this, &CCaptureParamAnimation::OnParamInfoChanged),
      setting(false)
{
    timeLink.SetEnabled(true);
    if (param != nullptr)
        Connect(*param);
}

CCaptureParamAnimation::~CCaptureParamAnimation()
{
    Disconnect();
}

void CCaptureParamAnimation::ListenToParam(bool listen)
{
    TIParam* param = timeLink.GetTarget();
    if (param == nullptr)
        return;
    Core::IEventProvider& valueEvent = param->GetValueChangedEvent();
    Core::IEventProvider& infoEvent = param->GetInfo().GetInfoChangedEvent();
    if (listen)
    {
        valueEvent.AddListener(&valueCommand);
        infoEvent.AddListener(&infoCommand);
    }
    else
    {
        valueEvent.RemoveListener(&valueCommand);
        infoEvent.RemoveListener(&infoCommand);
    }
}

void CCaptureParamAnimation::Connect(TIParam& param)
{
    Disconnect();
    // The range has to be in place before SetValue below holds the parameter's value to it.
    info.CopyFrom(param.GetInfo());
    timeLink.SetTarget(&param);
    // The link has no source yet, so the goal moves nothing.
    SetValue(param.GetValue());
    // The link finds its source and target equal and starts no glide.
    timeLink.SetSource(this);
    ListenToParam(true);
}

void CCaptureParamAnimation::Disconnect()
{
    ListenToParam(false);
    timeLink.SetTarget(nullptr);
    timeLink.SetSource(nullptr);
}

void CCaptureParamAnimation::SetValue(float v)
{
    setting = true;
    // The comparison comes before the clamping, and a NaN on either side changes nothing.
    if (v != value && v == v && value == value)
    {
        // With range [0, 1] and goal 1, a v of 2 is stored, cut to 1 and still notified.
        value = v;
        if (value > info.GetMax())
            value = info.GetMax();
        else if (value < info.GetMin())
            value = info.GetMin();
        valueChanged.Notify();
    }
    setting = false;
}

void CCaptureParamAnimation::SetEnabled(bool enable)
{
    if (enable == enabled)
        return;
    enabled = enable;
    // While disabled the link runs with duration 0 and the set duration is only remembered, to be
    // restored here on enabling.
    const double glide = enabled ? duration : 0.0;
    if (timeLink.GetDuration() != glide)
        timeLink.SetDuration(static_cast<int>(glide));
    enabledChanged.Notify();
}

void CCaptureParamAnimation::SetDuration(int milliseconds)
{
    duration = milliseconds > 0 ? milliseconds : 0;
    if (enabled && timeLink.GetDuration() != duration)
        timeLink.SetDuration(duration);
}

void CCaptureParamAnimation::OnParamValueChanged()
{
    TIParam* param = timeLink.GetTarget();
    if (param != nullptr && !setting && !timeLink.IsApplying())
        SetValue(param->GetValue());
}

void CCaptureParamAnimation::OnParamInfoChanged()
{
    // Only the description follows; the goal meets the new range at the next SetValue that changes
    // it.
    TIParam* param = timeLink.GetTarget();
    if (param != nullptr)
        info.CopyFrom(param->GetInfo());
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
