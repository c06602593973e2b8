/*
 * Stores the three values and notifies the changed event only after storing, so a listener that
 * reads back finds the new data. Single setters go through Store; SetMessage compares all three
 * values first, so a new number and value arriving together give one notification rather than two.
 */
#include "Zelvo/Audio/Plugin/MIDICCMessage.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

void CMIDICCMessage::SetChannel(int newChannel)
{
    Store(channel, newChannel);
}

void CMIDICCMessage::SetNumber(int newNumber)
{
    Store(number, newNumber);
}

void CMIDICCMessage::SetValue(int newValue)
{
    Store(value, newValue);
}

void CMIDICCMessage::SetMessage(const IConstMIDICCMessage& source, bool force)
{
    SetMessage(source.GetChannel(), source.GetNumber(), source.GetValue(), force);
}

void CMIDICCMessage::SetMessage(int newChannel, int newNumber, int newValue, bool force)
{
    const bool differs = newChannel != channel.Get() || newNumber != number.Get() || newValue != value.Get();
    // With force, a repeat of the same message, such as value 64 twice, still notifies.
    if (!force && !differs)
        return;
    channel.Set(newChannel);
    number.Set(newNumber);
    value.Set(newValue);
    changed.Notify();
}

void CMIDICCMessage::Store(TSharedField<int>& field, int newValue)
{
    if (field.Get() == newValue)
        return;
    field.Set(newValue);
    changed.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
