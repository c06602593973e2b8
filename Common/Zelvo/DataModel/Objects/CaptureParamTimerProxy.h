#pragma once

// Timer proxies of float parameters: a parameter whose value and gestures change on another
// thread (the DSP side) shown under its own interface, with its changes published from a timer
// tick on the timer provider's thread (see TimerProxyPublisher.h). The proxy keeps no copy:
// GetValue reads the source on every call, and GetInfo hands out the source's description.
// IsCaptured is the published state, not the source's current one.
//
// The writable proxy's SetValue, BeginCapture and EndCapture go straight to the source on the
// caller's thread and are announced at once: SetValue notifies value-changed when the value
// given differs from what the source held (also when the source clamps it back to that value)
// or when a change was pending, and the next tick does not repeat it.
//
// The source and the timer provider must outlive the proxy. The pause switch (SetPaused) stops
// publishing until it is released; the plug-in model publishes it as a parameter.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectProxy.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/TimerProxyPublisher.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CConstCaptureParamTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>>
{
public:
    CConstCaptureParamTimerProxy(TIConstCaptureObject<float, IConstParamInfo>& source, System::ITimerProvider& timers);
    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
    CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;
    ~CConstCaptureParamTimerProxy() override;

    Core::IEventProvider& GetValueChangedEvent() override { return publisher.GetValueChangedEvent(); }
    float GetValue() const override { return source->GetValue(); }
    const IConstParamInfo& GetInfo() const override { return source->GetInfo(); }
    IConstParamInfo& GetInfo() override { return source->GetInfo(); }
    Core::IEventProvider& GetBeginCaptureEvent() override { return publisher.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return publisher.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return publisher.IsCaptured(); }
    void SetRefreshTime(int milliseconds) override { publisher.SetRefreshTime(milliseconds); }
    int GetRefreshTime() override { return publisher.GetRefreshTime(); }
    // Notifies value-changed when a change was pending.
    void Update() override { PublishValue(); }

    bool IsPaused() const { return publisher.IsPaused(); }
    void SetPaused(bool paused) { publisher.SetPaused(paused); }

private:
    // Made before the publisher, which keeps it (binding it to its interface reads its vtable).
    Core::TCommand<CConstCaptureParamTimerProxy> publishCommand;

protected:
    CTimerProxyPublisher publisher;

private:
    void PublishValue();

    TIConstCaptureObject<float, IConstParamInfo>* source;
};

class CCaptureParamTimerProxy
    : public CConstCaptureParamTimerProxy,
      public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                               TICaptureObject<float, IConstParamInfo>>
{
public:
    CCaptureParamTimerProxy(TICaptureObject<float, IConstParamInfo>& source, System::ITimerProvider& timers);

    void BeginCapture() override { publisher.BeginCapture(*writableSource); }
    void EndCapture() override { publisher.EndCapture(*writableSource); }
    void SetValue(float value) override;

private:
    TICaptureObject<float, IConstParamInfo>* writableSource;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
