/*
 * Implements an on/off flag that can be copied, observed and streamed. Reading from a stream goes
 * through SetEnabled, so a load notifies listeners just as a direct call does.
 */
#include "Zelvo/Audio/Plugin/AutomationSetting.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

CAutomationSetting::CAutomationSetting() : enabled(true)
{
}

CAutomationSetting::CAutomationSetting(const CAutomationSetting& other)
    : IAutomationSetting(), ISerializable(), enabled(other.IsEnabled())
{
}

CAutomationSetting::CAutomationSetting(const IAutomationSetting& other) : enabled(other.IsEnabled())
{
}

CAutomationSetting& CAutomationSetting::operator=(const CAutomationSetting& other)
{
    enabled.Set(other.IsEnabled());
    return *this;
}

void CAutomationSetting::SetEnabled(bool newEnabled)
{
    if (enabled.Get() == newEnabled)
        return;
    enabled.Set(newEnabled);
    enabledChanged.Notify();
    changed.Notify();
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Kept in a variable and tested last, so that a failed version write does not short-circuit
    // past writing the flag.
    const bool versionWritten = stream.WriteInt("version", 1);
    return stream.WriteBool("enabled", enabled.Get()) && versionWritten;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    // Starts as the current flag, so a read that leaves it untouched makes SetEnabled return
    // without notifying.
    bool readEnabled = enabled.Get();
    const bool versionRead = stream.ReadInt("version", version);
    const bool enabledRead = stream.ReadBool("enabled", readEnabled);
    SetEnabled(readEnabled);
    // False when either field failed to read, though a flag that was read has already been
    // applied; the version's value is not examined.
    return versionRead && enabledRead;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
