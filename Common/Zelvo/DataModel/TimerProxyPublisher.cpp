/*
 * Relays a source's events to a proxy's listeners at a timer's pace. Start hooks three listeners
 * to the source and registers the tick; the listeners leave their news in flags, and Tick turns
 * these into notifications. BeginCapture and EndCapture skip that wait and change the published
 * state directly. A null source pointer means stopped.
 */
#include "Zelvo/DataModel/TimerProxyPublisher.h"

namespace Zelvo {
namespace DataModel {

namespace {

const int kDefaultRefreshTime = 50;

} // namespace

CTimerProxyPublisher::CTimerProxyPublisher(System::ITimerProvider& timerProvider, Core::ICommand& valueUpdate)
    : captured(false),
      pendingCaptured(false),
      valuePending(false),
      source(nullptr),
      sourceValueChanged(nullptr),
      timers(&timerProvider),
      update(&valueUpdate),
      valueListener(this, &CTimerProxyPublisher::OnSourceValueChanged),
      tickCommand(nullptr),
      beginListener(this, &CTimerProxyPublisher::OnSourceBeginCapture),
      endListener(this, &CTimerProxyPublisher::OnSourceEndCapture),
      enabled(true),
      refreshTime(kDefaultRefreshTime)
{
}

CTimerProxyPublisher::~CTimerProxyPublisher()
{
    Stop();
}

void CTimerProxyPublisher::Start(Core::IConstCapture& sourceCapture, Core::IEventProvider& valueEvent)
{
    source = &sourceCapture;
    sourceValueChanged = &valueEvent;
    source->GetBeginCaptureEvent().AddListener(&beginListener);
    source->GetEndCaptureEvent().AddListener(&endListener);
    sourceValueChanged->AddListener(&valueListener);
    tickCommand = new Core::TCommand<CTimerProxyPublisher>(this, &CTimerProxyPublisher::Tick);
    timers->AddTimer(refreshTime, tickCommand);
    // Both flags start out equal, so a gesture already running at this point is not announced as a
    // new one by the first tick.
    captured = source->IsCaptured();
    pendingCaptured = source->IsCaptured();
}

void CTimerProxyPublisher::Stop()
{
    // Makes Stop harmless before Start and when repeated, as when the destructor follows an
    // explicit Stop.
    if (source == nullptr)
        return;
    source->GetBeginCaptureEvent().RemoveListener(&beginListener);
    source->GetEndCaptureEvent().RemoveListener(&endListener);
    sourceValueChanged->RemoveListener(&valueListener);
    timers->RemoveTimer(tickCommand, true);
    source = nullptr;
}

void CTimerProxyPublisher::SetRefreshTime(int milliseconds)
{
    // While stopped, only the number is stored, and Start registers the tick with it.
    if (source != nullptr)
    {
        timers->RemoveTimer(tickCommand, true);
        tickCommand = new Core::TCommand<CTimerProxyPublisher>(this, &CTimerProxyPublisher::Tick);
        timers->AddTimer(milliseconds, tickCommand);
    }
    refreshTime = milliseconds;
}

void CTimerProxyPublisher::Tick()
{
    if (!enabled)
        return;
    const bool reported = pendingCaptured;
    // The exchange publishes the reported state and returns the former one. After the proxy's own
    // BeginCapture, captured is already true, so a reported true is no change here and
    // begin-capture is not notified twice.
    const bool changed = captured.exchange(reported) != reported;
    if (changed && reported)
        beginCapture.Notify();
    // Runs on every tick that is not paused, pending value or not; the update itself finds out
    // through TakeValuePending.
    update->Execute();
    // Read again: a listener of the value may have moved the state.
    if (changed && !captured)
        endCapture.Notify();
}

void CTimerProxyPublisher::BeginCapture(Core::ICapture& sourceObject)
{
    const bool was = captured.exchange(true);
    sourceObject.BeginCapture();
    if (!was)
        beginCapture.Notify();
}

void CTimerProxyPublisher::EndCapture(Core::ICapture& sourceObject)
{
    const bool was = captured.exchange(false);
    // The source finishes its own operation before the proxy's listeners hear of the end.
    sourceObject.EndCapture();
    if (was)
        endCapture.Notify();
}

} // namespace DataModel
} // namespace Zelvo
