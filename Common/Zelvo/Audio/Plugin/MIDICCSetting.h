#pragma once

// The mapping of one plug-in parameter to a MIDI control change: whether it is on, the channel
// (1 to 16; 0 on an input setting means any channel), the controller number, the response curve
// and the parameter values at the bottom (min) and the top (max) of the curve. The MIDI controller
// holds one per input parameter for MIDI input and one per output value for MIDI output, the
// global defaults hold the default of each, and the state document stores them. What a setting
// means for the control changes going in and out is in MIDICCMapping.h.
//
// Setters store and notify only on a real change (min and max only when the new value is less or
// greater, so a NaN is never stored); the enabled switch notifies its own event, then the changed
// event. No range is enforced: a stored setting is used as it was saved. Copies take the six
// values and get events of their own; an assignment notifies nothing.
//
// Threading: the render reads the fields on the audio thread while the editor or the global
// defaults write them; each field is read whole. The events are multi-thread providers, notified
// on the thread that made the change.

#include "Zelvo/Audio/Plugin/SharedField.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/System/MTEventProvider.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

// The response curves are the data model's parameter value curves, indices 0 to 12; any other
// index behaves as "Linear".
const int kMIDICCCurveCount = 13;
const int kLinearMIDICCCurve = 6;

// The name a document stores for a curve index ("Log3" ... "Exp3"), or null outside 0 to 12.
const char* GetMIDICCCurveName(int curve);
// The index of a stored name, matched case-sensitively; -1 for any other text.
int FindMIDICCCurve(const char* name);

class IMIDICCSetting : public virtual Core::IEnable
{
public:
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetNumber() const = 0;
    virtual void SetNumber(int number) = 0;
    virtual int GetCurve() const = 0;
    virtual void SetCurve(int curve) = 0;
    virtual float GetMin() const = 0;
    virtual void SetMin(float min) = 0;
    virtual float GetMax() const = 0;
    virtual void SetMax(float max) = 0;
    // Notified by every change of any field.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
};

// The fields of a setting, each once, in this order: channel, enabled, number, curve, max, min.
// visit(get, set) is called with the interface's getter and setter of each field. The copies
// through the setters (SettingCollections.h, the edits of the settings dialog among them) and the
// comparison (AreMIDICCSettingsEqual: the dialog's check for edits, the notice of a read) go over
// this one list: a field one of them left out would be stored and yet not seen as edited.
template <class Visit>
void ForEachMIDICCSettingField(Visit&& visit)
{
    visit(&IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel);
    visit(&IMIDICCSetting::IsEnabled, &IMIDICCSetting::SetEnabled);
    visit(&IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber);
    visit(&IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve);
    visit(&IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax);
    visit(&IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin);
}

// Whether every field holds the same value in both.
bool AreMIDICCSettingsEqual(const IMIDICCSetting& a, const IMIDICCSetting& b);

class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ITypeSerializable
{
public:
    static const char* ClassID() { return "{F6541269-6409-4db8-B203-22D1BA7AD106}"; }

    // Disabled, any channel, controller 0, "Linear", min and max 0.
    CMIDICCSetting();
    CMIDICCSetting(const CMIDICCSetting& other);
    explicit CMIDICCSetting(const IMIDICCSetting& other);
    CMIDICCSetting& operator=(const CMIDICCSetting& other);

    bool IsEnabled() const override { return enabled.Get(); }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }
    void SetEnabled(bool newEnabled) override;

    int GetChannel() const override { return channel.Get(); }
    void SetChannel(int newChannel) override;
    int GetNumber() const override { return number.Get(); }
    void SetNumber(int newNumber) override;
    int GetCurve() const override { return curve.Get(); }
    void SetCurve(int newCurve) override;
    float GetMin() const override { return min.Get(); }
    void SetMin(float newMin) override;
    float GetMax() const override { return max.Get(); }
    void SetMax(float newMax) override;
    Core::IEventProvider& GetChangedEvent() override { return changed; }

    // "channel", "version" 1, "number", "enabled", "curve" (by name), "min", "max". A curve index
    // that has no name is left out, and the result is then false.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Missing entries keep their values, except the curve, which becomes "Linear" unless a known
    // name is read (false otherwise). A NaN min or max is refused like a missing one. Notifies
    // once after reading, when something changed.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeID() const override { return ClassID(); }

private:
    void CopyValues(const IMIDICCSetting& other);
    void StoreInt(TSharedField<int>& field, int newValue);
    void StoreFloat(TSharedField<float>& field, float newValue);

    TSharedField<int> channel;
    TSharedField<int> number;
    TSharedField<bool> enabled;
    TSharedField<float> min;
    TSharedField<float> max;
    TSharedField<int> curve;
    System::CMTEventProvider enabledChanged;
    System::CMTEventProvider changed;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
