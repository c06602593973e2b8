#pragma once

// Multiplexes any number of periodic commands on one timer of an underlying provider. Periods
// are brought up to multiples of 10 ms, and the serializer ticks at their greatest common divisor,
// the base period; each tick adds the base period to every entry's counter and fires the entries
// whose counter reached their period. It is registered on its provider exactly while it is enabled
// and has at least one entry.
//
// No lock: it is used from one thread, the one on which its provider ticks. Timer commands may add
// and remove timers (their own included) while the serializer is ticking.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/PassSafeList.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/System/TimerProvider.h"

namespace Zelvo {
namespace System {

class CTimerSerializer : private virtual Core::ICommand,
                         public virtual ITimerProvider,
                         public virtual Core::IEnable
{
public:
    explicit CTimerSerializer(ITimerProvider* provider);
    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;
    // Unregisters from the provider first, so that the provider never ticks a destroyed object.
    ~CTimerSerializer() override;

    // The same command added twice has two entries and fires twice.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // Removes the first entry of the command; later duplicates stay.
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledEvent; }

    // Moves to another provider; the serializer is enabled afterwards.
    void SetProvider(ITimerProvider* newProvider);
    // Makes every entry count its period from now on, all in step.
    void ResetCounters();

    // -1 when there are no entries.
    int GetBasePeriod() const { return basePeriod; }

    // The period an entry of periodMs gets: a multiple of 10, at least 10.
    static int RoundPeriod(int periodMs);

private:
    struct CEntry
    {
        Core::ICommand* command;
        int counter;
        int period;
    };

    // The provider's tick.
    void Execute() override;

    void Register();
    void Unregister();
    // Re-registers with the new base period when it changed and the serializer is enabled.
    void ChangeBasePeriod(int newBasePeriod);

    Core::TPassSafeList<CEntry> entries;
    int basePeriod;
    ITimerProvider* provider;
    bool enabled;
    Core::CEventProvider enabledEvent;
};

} // namespace System
} // namespace Zelvo
