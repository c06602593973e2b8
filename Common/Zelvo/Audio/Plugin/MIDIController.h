#pragma once

// Everything of one plug-in instance that maps MIDI control changes and host automation onto its
// parameters: an input CC setting per input parameter (the master bypass, index 0, included), an
// output CC setting and an automation setting per output value, and the last control change
// received. It holds data only: the render applies the settings on the audio thread, the editor
// edits them, the state document saves them and the internals keep them in step with the global
// defaults.
//
// The collections have the sizes given at construction for the controller's whole life; every
// copy and read works element by element on the existing settings, so listeners on them stay.
// The controller takes no lock (see the settings for what crosses threads); the last message is
// set by the render only, and other threads watch it through a timer proxy.

#include "Zelvo/Audio/Plugin/MIDICCMessage.h"
#include "Zelvo/Audio/Plugin/SettingCollections.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IMIDIController
{
public:
    virtual const Containers::IVector<IMIDICCSetting>& GetInputCCSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetInputCCSettings() = 0;
    virtual const Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() = 0;
    virtual const Containers::IVector<IAutomationSetting>& GetAutomationSettings() const = 0;
    virtual Containers::IVector<IAutomationSetting>& GetAutomationSettings() = 0;
    // Channel, number and value 0 until a control change arrives.
    virtual IConstMIDICCMessage& GetLastMessage() = 0;
    virtual ~IMIDIController() {}
};

class CMIDIController : public virtual IMIDIController
{
public:
    // inputCount counts the master bypass; default settings throughout.
    CMIDIController(int inputCount, int outputCount);
    CMIDIController(const CMIDIController&) = delete;
    CMIDIController& operator=(const CMIDIController&) = delete;

    const Containers::IVector<IMIDICCSetting>& GetInputCCSettings() const override { return inputCCSettings; }
    Containers::IVector<IMIDICCSetting>& GetInputCCSettings() override { return inputCCSettings; }
    const Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() const override { return outputCCSettings; }
    Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() override { return outputCCSettings; }
    const Containers::IVector<IAutomationSetting>& GetAutomationSettings() const override { return automationSettings; }
    Containers::IVector<IAutomationSetting>& GetAutomationSettings() override { return automationSettings; }
    IConstMIDICCMessage& GetLastMessage() override { return lastMessage; }

    // The writable last message, for the render that receives the control changes.
    CMIDICCMessage& GetReceivedMessage() { return lastMessage; }
    // The controller's own event; the controller never notifies it itself.
    Core::IEventProvider& GetChangedEvent() { return changed; }

    // The collections themselves, for the state document, which stores them as setting lists.
    CMIDICCSettings& GetInputCCCollection() { return inputCCSettings; }
    const CMIDICCSettings& GetInputCCCollection() const { return inputCCSettings; }
    CMIDICCSettings& GetOutputCCCollection() { return outputCCSettings; }
    const CMIDICCSettings& GetOutputCCCollection() const { return outputCCSettings; }
    CAutomationSettings& GetAutomationCollection() { return automationSettings; }
    const CAutomationSettings& GetAutomationCollection() const { return automationSettings; }

private:
    CMIDICCSettings inputCCSettings;
    CMIDICCSettings outputCCSettings;
    CAutomationSettings automationSettings;
    CMIDICCMessage lastMessage;
    Core::CEventProvider changed;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
