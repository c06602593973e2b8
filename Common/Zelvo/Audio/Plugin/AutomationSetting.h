#pragma once

// The switch that decides whether the plug-in sends one output value (a meter) to the host as
// automation, so that the host can record it; when it is off the host only sees the value. The
// MIDI controller holds one per output value, the global defaults hold the default of each.
//
// A new switch is on. SetEnabled and a read that changes the flag notify the enabled-changed
// event, then the changed event; copies take the flag and get events of their own, and an
// assignment notifies nothing. The render reads the flag on the audio thread while another
// thread may set it; the events are multi-thread providers.

#include "Zelvo/Audio/Plugin/SharedField.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/System/MTEventProvider.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IAutomationSetting : public virtual Core::IEnable
{
public:
    // Notified by every change of the setting.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
};

class CAutomationSetting : public virtual IAutomationSetting, public virtual Serialization::ISerializable
{
public:
    CAutomationSetting();
    CAutomationSetting(const CAutomationSetting& other);
    explicit CAutomationSetting(const IAutomationSetting& other);
    CAutomationSetting& operator=(const CAutomationSetting& other);

    bool IsEnabled() const override { return enabled.Get(); }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }
    void SetEnabled(bool newEnabled) override;
    Core::IEventProvider& GetChangedEvent() override { return changed; }

    // "version" 1, "enabled".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A missing "enabled" keeps the flag.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    TSharedField<bool> enabled;
    System::CMTEventProvider enabledChanged;
    System::CMTEventProvider changed;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
