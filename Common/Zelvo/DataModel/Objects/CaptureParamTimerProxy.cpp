/*
 * Announces a source parameter's changes from a timer tick, which runs PublishValue through the
 * publisher's command. The publisher's pending mark is shared with the writable proxy's SetValue,
 * which takes it too, so that a change is announced once.
 */
#include "Zelvo/DataModel/Objects/CaptureParamTimerProxy.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(TIConstCaptureObject<float, IConstParamInfo>& sourceParam,
                                                           System::ITimerProvider& timers)
    : publishCommand(this, &CConstCaptureParamTimerProxy::PublishValue),
      publisher(timers, publishCommand),
      source(&sourceParam)
{
    publisher.Start(sourceParam, sourceParam.GetValueChangedEvent());
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy()
{
    // The publisher must be stopped while the command it calls still exists.
    publisher.Stop();
}

// Taking the mark clears it, so several changes between two ticks give one notification.
void CConstCaptureParamTimerProxy::PublishValue()
{
    if (publisher.TakeValuePending())
        publisher.NotifyValueChanged();
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(TICaptureObject<float, IConstParamInfo>& sourceParam,
                                                 System::ITimerProvider& timers)
    : CConstCaptureParamTimerProxy(sourceParam, timers), writableSource(&sourceParam)
{
}

void CCaptureParamTimerProxy::SetValue(float value)
{
    // Value and mark are read before the write, which can alter both.
    const float before = writableSource->GetValue();
    const bool wasPending = publisher.IsValuePending();
    writableSource->SetValue(value);
    // The source's own report of this write is announced here, not by the next tick.
    publisher.TakeValuePending();
    if (before < value || before > value || wasPending)
        publisher.NotifyValueChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
