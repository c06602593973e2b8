#pragma once

// A read-only view of a MIDI control-change message for the editor and the plug-in model, which
// must not react on the audio thread where the message changes. A change of the source only
// marks the proxy dirty; a periodic tick of the proxy's timer provider (50 ms until
// SetRefreshTime changes it) then notifies the proxy's own changed event, on the provider's
// thread, once for however many changes arrived since the previous tick. The values are read
// from the source itself.
//
// The source and the timer provider must outlive the proxy, or the proxy is detached first: it
// leaves both when it dies or is detached. A detached proxy keeps the values it read last and
// changes no more.

#include "Zelvo/Audio/Plugin/MIDICCMessage.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/System/TimerProvider.h"

#include <atomic>

namespace Zelvo {
namespace Audio {
namespace Plugin {

class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime
{
public:
    CConstMIDICCMessageTimerProxy(IConstMIDICCMessage& source, System::ITimerProvider* timerProvider);
    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
    CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
    ~CConstMIDICCMessageTimerProxy() override;

    int GetChannel() const override { return source != nullptr ? source->GetChannel() : channel; }
    int GetNumber() const override { return source != nullptr ? source->GetNumber() : number; }
    int GetValue() const override { return source != nullptr ? source->GetValue() : value; }
    Core::IEventProvider& GetChangedEvent() override { return changed; }

    // Registers the tick again at the new period.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() override { return refreshTime; }

    virtual void OnTimer();
    // Leaves the source and the timer provider now (their owner is about to destroy them); the
    // thread of the timer provider.
    void Detach();

private:
    void OnSourceChanged();

    Core::CEventProvider changed;
    // Set on the source's thread, cleared on the timer's.
    std::atomic<bool> dirty;
    IConstMIDICCMessage* source;
    System::ITimerProvider* timerProvider;
    Core::ICommand* sourceListener;
    Core::ICommand* tick;
    int refreshTime;
    // What the source held when the proxy was detached.
    int channel = 0;
    int number = 0;
    int value = 0;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
