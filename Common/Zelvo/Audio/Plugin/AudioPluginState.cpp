// The saved state of an instance: one keyed document for the host's project, preset files, the
// factory bank's presets and the undo snapshots.

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"

#include "Zelvo/Audio/DSP/ParamLimits.h"
#include "Zelvo/Core/Lock.h"
#include "Zelvo/Serialization/EntryNames.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/Serializers.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

const int kStateVersion = 2;
// Automation entries came with this version.
const int kFirstVersionWithAutomation = 2;
const char* const kDefaultProgramName = "Default";
const char* const kSettingItemName = "setting";
const char* const kParamPrefix = "param";

// A stored value as its parameter can take it: inside the description's range, a NaN giving the
// default. Documents come from anywhere, and the DSP trusts its parameters to lie in range.
void SetStoredValue(IPluginInputParam& param, float value)
{
    param.SetValue(DSP::LimitToParamRange(value, param.GetInfo()));
}

// Notes whether the document handed the object an entry to read.
class CReadWatch : public Serialization::IDeSerialize
{
public:
    explicit CReadWatch(Serialization::IDeSerialize& target) : target(target) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        found = true;
        return target.DeSerialize(stream);
    }

    bool WasFound() const { return found; }

private:
    Serialization::IDeSerialize& target;
    bool found = false;
};

// Reads the child object into target; without the entry, target reads an empty document and so
// returns to its defaults.
void ReadChildOrDefaults(const IReadDataStream& stream, const char* name, Serialization::IDeSerialize& target)
{
    CReadWatch watch(target);
    stream.ReadObject(name, watch);
    if (!watch.WasFound())
    {
        const Serialization::CMemDataObject empty;
        target.DeSerialize(empty);
    }
}

// A follow-the-defaults switch and, when it is off, the settings of the instance's own.
template <class Storage>
bool WriteSwitchedSettings(IWriteDataStream& stream, const char* switchKey, bool follows, const char* settingsKey,
                           const Storage& settings)
{
    bool result = stream.WriteBool(switchKey, follows);
    if (!follows)
    {
        const Serialization::TVectorSerializer<Storage> list(settings, kSettingItemName);
        result = stream.WriteObject(settingsKey, list) && result;
    }
    return result;
}

// The switch changes (and notifies) only when the document's value differs. Settings the
// document lacks keep what they hold, the global defaults.
template <class Storage>
void ReadSwitchedSettings(const IReadDataStream& stream, const char* switchKey, Core::TValue<bool>& follows,
                          const char* settingsKey, Storage& settings)
{
    bool value = true;
    stream.ReadBool(switchKey, value);
    follows.SetValue(value);
    if (!value)
    {
        Serialization::TVectorDeSerializer<Storage> list(settings, kSettingItemName);
        stream.ReadObject(settingsKey, list);
    }
}

// What a GUI without state writes and reads: nothing.
class CNoState : public Serialization::ISerializable
{
public:
    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const IReadDataStream&) override { return true; }
};

} // namespace

const char* const CAudioPluginInternalsBase::kProgramNameEntry = "progName";

bool CAudioPluginInternalsBase::CInputParamsSerializer::Serialize(IWriteDataStream& stream) const
{
    const int count = params->GetCount() - 1;
    if (count <= 0)
        return true;
    bool result = stream.WriteInt("paramCount", count);
    for (int i = 0; i < count; ++i)
    {
        const float value = params->GetAt(i + 1).GetValue();
        result = stream.WriteFloat(Serialization::MakeIndexedEntryName(kParamPrefix, i).GetString(), value) && result;
    }
    return result;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::DeSerialize(const IReadDataStream& stream)
{
    const int count = params->GetCount() - 1;
    if (count <= 0)
        return true;
    // The stored count is not used: a document sets the parameters this DSP has, no more.
    int storedCount = 0;
    const bool result = stream.ReadInt("paramCount", storedCount);
    for (int i = 0; i < count; ++i)
    {
        IPluginInputParam& param = params->GetAt(i + 1);
        // Also what an entry that holds no number leaves.
        const float defaultValue = param.GetInfo().GetDefault();
        float value = defaultValue;
        if (stream.ReadFloat(Serialization::MakeIndexedEntryName(kParamPrefix, i).GetString(), value))
            SetStoredValue(param, value);
        else
            param.SetValue(defaultValue);
    }
    return result;
}

bool CAudioPluginInternalsBase::Serialize(IWriteDataStream& stream) const
{
    bool result = true;
    {
        const Core::CAutoLock guard(&stateLock);
        result = stream.WriteInt("version", kStateVersion);
        result = stream.WriteString(kProgramNameEntry, programName.GetString()) && result;

        if (IPluginInputParams* params = GetHostInputParams())
        {
            if (params->GetCount() > 0)
                result = stream.WriteFloat("bypass", params->GetAt(0).GetValue()) && result;
            result = stream.WriteObject("inputParams", CInputParamsSerializer(*params)) && result;
        }

        result = WriteSwitchedSettings(stream, "MIDIInputDefault", midiInputDefault.GetValue(), "MIDIInputSettings",
                                       midiController.GetInputCCCollection().GetStorage()) &&
                 result;
        result = WriteSwitchedSettings(stream, "MIDIOutputDefault", midiOutputDefault.GetValue(),
                                       "MIDIOutputSettings", midiController.GetOutputCCCollection().GetStorage()) &&
                 result;
    }

    // The editor and the model guard their own state; the instance's lock is not held meanwhile.
    if (gui)
        result = stream.WriteObject("GUI", *gui) && result;
    else
        result = stream.WriteObject("GUI", CNoState()) && result;
    result = stream.WriteObject("model", pluginModel) && result;

    const Core::CAutoLock guard(&stateLock);
    result = WriteSwitchedSettings(stream, "AutomationOutputDefault", automationOutputDefault.GetValue(),
                                   "AutomationOutputSettings", midiController.GetAutomationCollection().GetStorage()) &&
             result;
    return result;
}

bool CAudioPluginInternalsBase::MakeStateText(std::string& text, bool nameProduct) const
{
    text.clear();
    Serialization::CXmlDataObject document("Preset", Serialization::kXmlElements);
    if (nameProduct && !document.WriteString(kPresetProductEntry, GetProductInfo().GetName()))
        return false;
    char* printed = nullptr;
    const bool written = Serialize(document) && document.GetText(printed) && printed != nullptr;
    if (written)
        text.assign(printed);
    delete[] printed;
    return written;
}

void CAudioPluginInternalsBase::SetProgramName(const char* name)
{
    const Core::CAutoLock guard(&stateLock);
    programName.Assign(name);
}

bool CAudioPluginInternalsBase::DeSerialize(const IReadDataStream& stream)
{
    // The model first: its links act on the parameters as they change, so they must already be
    // as the state has them (an exclusive solo switched off before the solos it held apart come
    // back), not as they were.
    ReadChildOrDefaults(stream, "model", pluginModel);

    int version = 0;
    {
        const Core::CAutoLock guard(&stateLock);
        stream.ReadInt("version", version);

        char* name = nullptr;
        if (stream.ReadString(kProgramNameEntry, name))
            programName.Attach(name);
        else
            programName.Assign(kDefaultProgramName);

        ReadHostParams(stream);
        ReadMIDISettings(stream);
    }

    if (gui)
        ReadChildOrDefaults(stream, "GUI", *gui);

    const Core::CAutoLock guard(&stateLock);
    ReadAutomationSettings(stream, version);
    return true;
}

bool CAudioPluginInternalsBase::CUndoState::Serialize(IWriteDataStream& stream) const
{
    internals.pluginModel.CatchUp();
    return internals.Serialize(stream);
}

bool CAudioPluginInternalsBase::CUndoState::DeSerialize(const IReadDataStream& stream)
{
    const bool result = internals.DeSerialize(stream);
    internals.pluginModel.CatchUp();
    return result;
}

void CAudioPluginInternalsBase::ReadHostParams(const IReadDataStream& stream)
{
    IPluginInputParams* params = GetHostInputParams();
    if (params == nullptr)
        return;
    if (params->GetCount() > 0)
    {
        float bypass = 0.0f;
        stream.ReadFloat("bypass", bypass);
        SetStoredValue(params->GetAt(0), bypass);
    }
    CInputParamsSerializer values(*params);
    ReadChildOrDefaults(stream, "inputParams", values);
}

void CAudioPluginInternalsBase::ReadMIDISettings(const IReadDataStream& stream)
{
    IAudioPluginDefaultSettings& defaults = staticSettings->GetDefaultSettings();
    defaults.GetInputCCSettings(midiController.GetInputCCSettings());
    ReadSwitchedSettings(stream, "MIDIInputDefault", midiInputDefault, "MIDIInputSettings",
                         midiController.GetInputCCCollection().GetStorage());
    defaults.GetOutputCCSettings(midiController.GetOutputCCSettings());
    ReadSwitchedSettings(stream, "MIDIOutputDefault", midiOutputDefault, "MIDIOutputSettings",
                         midiController.GetOutputCCCollection().GetStorage());
}

void CAudioPluginInternalsBase::ReadAutomationSettings(const IReadDataStream& stream, int version)
{
    staticSettings->GetDefaultSettings().GetAutomationSettings(midiController.GetAutomationSettings());
    if (version >= kFirstVersionWithAutomation)
        ReadSwitchedSettings(stream, "AutomationOutputDefault", automationOutputDefault, "AutomationOutputSettings",
                             midiController.GetAutomationCollection().GetStorage());
    else
        automationOutputDefault.SetValue(true);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
