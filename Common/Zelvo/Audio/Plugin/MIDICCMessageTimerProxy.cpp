/*
 * Carries change notices from the source's thread to the timer's thread through one atomic flag.
 * OnSourceChanged raises the flag, and OnTimer takes it down and notifies. Both commands point at
 * this object, so Detach must unregister them before it dies; the destructor sees to that.
 */
#include "Zelvo/Audio/Plugin/MIDICCMessageTimerProxy.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

const int kDefaultRefreshTime = 50;

} // namespace

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(IConstMIDICCMessage& source,
                                                             System::ITimerProvider* timerProvider)
    : dirty(false)
    , source(&source)
    , timerProvider(timerProvider)
    , sourceListener(new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnSourceChanged))
    , tick(new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer))
    , refreshTime(kDefaultRefreshTime)
{
    source.GetChangedEvent().AddListener(sourceListener);
    timerProvider->AddTimer(refreshTime, tick);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
    Detach();
}

void CConstMIDICCMessageTimerProxy::Detach()
{
    // A null source marks a detached proxy, so the destructor may follow an explicit Detach.
    if (source == nullptr)
        return;
    // Copied while the source is still reachable, because the getters switch to these copies once
    // the pointer is null.
    channel = source->GetChannel();
    number = source->GetNumber();
    value = source->GetValue();
    source->GetChangedEvent().RemoveOwnedListener(sourceListener, true);
    timerProvider->RemoveTimer(tick, true);
    source = nullptr;
    timerProvider = nullptr;
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds)
{
    refreshTime = milliseconds;
    // After Detach only the stored period changes, as no provider is left to register with.
    if (timerProvider == nullptr)
        return;
    timerProvider->RemoveTimer(tick, true);
    tick = new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer);
    timerProvider->AddTimer(refreshTime, tick);
}

void CConstMIDICCMessageTimerProxy::OnTimer()
{
    // Reads and clears in one step: a change that arrives during the notification raises the flag
    // again and is reported at the next tick.
    if (dirty.exchange(false))
        changed.Notify();
}

void CConstMIDICCMessageTimerProxy::OnSourceChanged()
{
    dirty.store(true);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
