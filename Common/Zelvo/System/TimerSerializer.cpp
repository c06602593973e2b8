/*
 * Drives many periodic commands from one timer of the provider. AddTimer and RemoveTimer keep
 * basePeriod at the greatest common divisor of the rounded periods and register again when it
 * changes; Execute then adds basePeriod to each counter and fires the entries that are due. A
 * basePeriod of -1 marks the empty state, in which nothing is registered.
 */
#include "Zelvo/System/TimerSerializer.h"

namespace Zelvo {
namespace System {

using Core::ICommand;

namespace {

// Euclid's algorithm. A zero operand yields the other one: (0, 30) becomes (30, 0) after one round
// and returns 30, which RemoveTimer relies on.
int GreatestCommonDivisor(int a, int b)
{
    while (b != 0)
    {
        const int rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* provider)
    : basePeriod(-1), provider(provider), enabled(true)
{
}

CTimerSerializer::~CTimerSerializer()
{
    if (enabled && basePeriod != -1)
        Unregister();
}

int CTimerSerializer::RoundPeriod(int periodMs)
{
    if (periodMs <= 9)
        return 10;
    // Rounds up, so 11 becomes 20 while 20 stays 20.
    return ((periodMs + 9) / 10) * 10;
}

void CTimerSerializer::AddTimer(int periodMs, ICommand* command)
{
    const int period = RoundPeriod(periodMs);
    entries.Append(CEntry{command, 0, period});
    // The first entry sets the base period itself; later ones can only lower it or leave it. With
    // 20 present, adding 30 gives 10.
    ChangeBasePeriod(basePeriod == -1 ? period : GreatestCommonDivisor(basePeriod, period));
}

void CTimerSerializer::RemoveTimer(ICommand*& command, bool destroy)
{
    ICommand* removed = command;
    entries.RemoveFirst([removed](const CEntry& entry) { return entry.command == removed; });
    DestroyRemovedTimer(command, destroy);

    if (entries.IsEmpty())
    {
        Unregister();
        basePeriod = -1;
        return;
    }

    // Zero is the neutral start for the divisor. The whole list is gone through again because a
    // removal can raise the base period: taking 20 away from 20 and 30 moves it from 10 to 30.
    int newBasePeriod = 0;
    entries.ForEach([&newBasePeriod](CEntry& entry) {
        newBasePeriod = GreatestCommonDivisor(newBasePeriod, entry.period);
    });
    if (newBasePeriod < 10)
        newBasePeriod = 10;
    ChangeBasePeriod(newBasePeriod);
}

void CTimerSerializer::ChangeBasePeriod(int newBasePeriod)
{
    if (newBasePeriod == basePeriod)
        return;
    basePeriod = newBasePeriod;
    if (enabled)
    {
        // Switching off and on registers again with the new period; listeners of enabledEvent are
        // notified of both steps.
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CTimerSerializer::SetEnabled(bool newEnabled)
{
    if (newEnabled == enabled)
        return;
    enabled = newEnabled;
    if (enabled && basePeriod != -1)
        Register();
    else
        Unregister();
    enabledEvent.Notify();
}

void CTimerSerializer::SetProvider(ITimerProvider* newProvider)
{
    // Disabling comes first so that the unregistration still reaches the old provider.
    SetEnabled(false);
    provider = newProvider;
    SetEnabled(true);
}

void CTimerSerializer::ResetCounters()
{
    entries.ForEach([](CEntry& entry) { entry.counter = 0; });
}

void CTimerSerializer::Register()
{
    if (provider != nullptr)
        provider->AddTimer(basePeriod, this);
}

void CTimerSerializer::Unregister()
{
    if (provider == nullptr)
        return;
    ICommand* self = this;
    provider->RemoveTimer(self, false);
}

void CTimerSerializer::Execute()
{
    entries.ForEach([this](CEntry& entry) {
        entry.counter += basePeriod;
        // At base 10 a period of 30 fires on every third tick. The test is not for equality
        // because the base period may grow in between: a counter at 10 goes to 40 when the base
        // becomes 30.
        if (entry.counter >= entry.period)
        {
            // Cleared before the command runs, since the command may remove its own timer.
            entry.counter = 0;
            if (entry.command != nullptr)
                entry.command->Execute();
        }
    });
}

} // namespace System
} // namespace Zelvo
