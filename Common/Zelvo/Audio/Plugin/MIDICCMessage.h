#pragma once

// One MIDI control-change message (channel, controller number, value) that notifies when it
// changes. The MIDI controller of every plug-in instance keeps the last control change received:
// the render sets it on the audio thread once per block, and the editor and the plug-in model
// watch it through a timer proxy (MIDICCMessageTimerProxy.h) that brings the news to their own
// thread.
//
// Threading: the fields are written by one thread and may be read by any; the changed event is a
// multi-thread provider, so that proxies can come and go while the audio thread notifies.

#include "Zelvo/Audio/Plugin/SharedField.h"
#include "Zelvo/System/MTEventProvider.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IConstMIDICCMessage
{
public:
    // 1 to 16 for a received message; 0 before any.
    virtual int GetChannel() const = 0;
    virtual int GetNumber() const = 0;
    virtual int GetValue() const = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~IConstMIDICCMessage() {}
};

class IMIDICCMessage : public virtual IConstMIDICCMessage
{
public:
    // Each notifies only when the value differs.
    virtual void SetChannel(int channel) = 0;
    virtual void SetNumber(int number) = 0;
    virtual void SetValue(int value) = 0;
    // Takes all three values and notifies once when any differs, or always with force.
    virtual void SetMessage(const IConstMIDICCMessage& source, bool force) = 0;
};

class CMIDICCMessage : public virtual IMIDICCMessage
{
public:
    // Channel, number and value 0.
    CMIDICCMessage() = default;
    CMIDICCMessage(const CMIDICCMessage&) = delete;
    CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;

    int GetChannel() const override { return channel.Get(); }
    int GetNumber() const override { return number.Get(); }
    int GetValue() const override { return value.Get(); }
    Core::IEventProvider& GetChangedEvent() override { return changed; }

    void SetChannel(int newChannel) override;
    void SetNumber(int newNumber) override;
    void SetValue(int newValue) override;
    void SetMessage(const IConstMIDICCMessage& source, bool force) override;
    // The same from the decoded bytes of a control change, for the render.
    void SetMessage(int newChannel, int newNumber, int newValue, bool force);

private:
    void Store(TSharedField<int>& field, int newValue);

    TSharedField<int> channel;
    TSharedField<int> number;
    TSharedField<int> value;
    System::CMTEventProvider changed;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
