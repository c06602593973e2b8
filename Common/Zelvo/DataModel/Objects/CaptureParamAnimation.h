#pragma once

// A parameter animator stands in front of a parameter and makes every change of value glide to
// it instead of jumping. It is itself a float capture object with a copy of the parameter's
// description: widgets, links and scripts of a skin bind to it instead of the parameter, and
// whenever its value (the goal) changes, the parameter moves linearly from where it stands to the
// goal over the duration (250 ms at first), one step per refresh period (50 ms at first).
// Changes that reach the parameter from elsewhere (the host, another widget) become the goal at
// once and stop a glide in progress. The animator's own edit gesture reaches the parameter as a
// link forwards it: the end when the glide then running ends.
//
// Disabled, the animator writes the goal into the parameter at once; paused, it moves nothing
// until resumed, which glides to the current goal. Unconnected, its description has the range
// [0, 0], so every goal is 0. A NaN goal is ignored; goals are held to the description's range.
// Durations and periods come from skins: a negative duration counts as 0 and a period below 1 ms
// as 1 ms.
//
// The gliding is done by an embedded time link whose source is the animator and whose target is
// the parameter (GetTimeLink). The parameter, its description and the timer provider must
// outlive the animator, or the animator be disconnected first; everything runs on the timer
// provider's thread.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/CaptureObjectWrapper.h"
#include "Zelvo/DataModel/DisconnectAndPause.h"
#include "Zelvo/DataModel/Objects/CaptureParamTimeLink.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<float, IConstParamInfo>,
                               public virtual Core::TIConnect<TICaptureObject<float, IConstParamInfo>>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime,
                               public Core::CCapture
{
public:
    typedef TICaptureObject<float, IConstParamInfo> TIParam;

    CCaptureParamAnimation(System::ITimerProvider& timerProvider, TIParam* param = nullptr);
    ~CCaptureParamAnimation() override;
    CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
    CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;

    // Drives param from now on, its current value as the goal; no glide starts.
    void Connect(TIParam& param) override;
    // Stops driving the parameter; the goal and the description stay.
    void Disconnect() override;

    const IConstParamInfo& GetInfo() const override { return info; }
    IConstParamInfo& GetInfo() override { return info; }
    float GetValue() const override { return value; }
    // Notifies when v differs from the goal, even when the range then keeps the goal unchanged.
    void SetValue(float v) override;
    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }
    void SetEnabled(bool enable) override;

    void SetRefreshTime(int milliseconds) override { timeLink.SetRefreshTime(milliseconds); }
    int GetRefreshTime() override { return timeLink.GetRefreshTime(); }
    void Pause(bool pause) override { timeLink.Pause(pause); }
    void SetDuration(int milliseconds);
    int GetDuration() const { return duration; }

    TIParam* GetParam() const { return timeLink.GetTarget(); }
    CCaptureParamTimeLink& GetTimeLink() { return timeLink; }

private:
    void OnParamValueChanged();
    void OnParamInfoChanged();
    void ListenToParam(bool listen);

    float value;
    bool enabled;
    int duration;
    Core::CEventProvider valueChanged;
    Core::CEventProvider enabledChanged;
    CCaptureParamTimeLink timeLink;
    CParamInfo info;
    Core::TCommand<CCaptureParamAnimation> valueCommand;
    Core::TCommand<CCaptureParamAnimation> infoCommand;
    bool setting;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
