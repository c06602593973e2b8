#pragma once

// The part every timer proxy shares: it records what the source reports and publishes it from a
// periodic timer tick, so that readers get at most one notification per refresh period, always
// on the timer provider's thread. Each timer proxy embeds one publisher.
//
// Recording. The listeners on the source's events only set a flag each (value pending, pending
// captured state); they read nothing, take no lock and run on whatever thread the source
// notifies on. The flags are atomic bytes, so that thread needs nothing else from the reader.
//
// Publishing. A tick (every 50 ms until SetRefreshTime) does nothing while paused, and the
// flags keep accumulating; otherwise it moves the published capture state to the last reported
// one and notifies, in this order: begin-capture when the state turned true, the proxy's value
// update (which notifies value-changed when a change was pending, also for an unchanged value),
// end-capture when the state turned false. A gesture that began and ended between two ticks is
// not published; a value change in that period still is.
//
// The proxy starts with the source's captured state and nothing pending. Stop (also run by the
// destructor) leaves the source's events and the timer; with a provider that runs its ticks on
// another thread, RemoveTimer waits for a running tick, so the proxy may free its state after.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/System/TimerProvider.h"

#include <atomic>

namespace Zelvo {
namespace DataModel {

class CTimerProxyPublisher
{
public:
    // update: the proxy's value publication, run by the tick; it calls TakeValuePending.
    CTimerProxyPublisher(System::ITimerProvider& timers, Core::ICommand& update);
    CTimerProxyPublisher(const CTimerProxyPublisher&) = delete;
    CTimerProxyPublisher& operator=(const CTimerProxyPublisher&) = delete;
    ~CTimerProxyPublisher();

    // Registers the listeners and the tick, and takes the source's captured state.
    void Start(Core::IConstCapture& source, Core::IEventProvider& sourceValueChanged);
    void Stop();

    // True when a change was pending; it is no longer.
    bool TakeValuePending() { return valuePending.exchange(false); }
    bool IsValuePending() const { return valuePending; }

    // The writable proxies' own operations on the source, run on the caller's thread: the state
    // moves at once and is announced when it changed; the source's operation runs in every case.
    void BeginCapture(Core::ICapture& source);
    void EndCapture(Core::ICapture& source);

    Core::IEventProvider& GetValueChangedEvent() { return valueChanged; }
    Core::IEventProvider& GetBeginCaptureEvent() { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEvent() { return endCapture; }
    bool IsCaptured() const { return captured; }
    void NotifyValueChanged() const { valueChanged.Notify(); }

    // Replaces the tick command by a new one registered with the period, whatever it is (the
    // provider decides what zero or negative periods do).
    void SetRefreshTime(int milliseconds);
    int GetRefreshTime() const { return refreshTime; }
    bool IsPaused() const { return !enabled; }
    void SetPaused(bool paused) { enabled = !paused; }

private:
    void OnSourceValueChanged() { valuePending = true; }
    void OnSourceBeginCapture() { pendingCaptured = true; }
    void OnSourceEndCapture() { pendingCaptured = false; }
    void Tick();

    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    std::atomic<bool> captured;
    std::atomic<bool> pendingCaptured;
    std::atomic<bool> valuePending;
    Core::IConstCapture* source;
    Core::IEventProvider* sourceValueChanged;
    System::ITimerProvider* timers;
    Core::ICommand* update;
    Core::TCommand<CTimerProxyPublisher> valueListener;
    Core::ICommand* tickCommand;
    Core::TCommand<CTimerProxyPublisher> beginListener;
    Core::TCommand<CTimerProxyPublisher> endListener;
    std::atomic<bool> enabled;
    int refreshTime;
};

} // namespace DataModel
} // namespace Zelvo
