#include "Zelvo/Audio/Plugin/AudioPluginPresets.h"

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/CoreUtilities/RandomNumbers.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/Serialization/EntryNames.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include <memory>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

Core::CCharString PresetEntryName(int index)
{
    return Serialization::MakeIndexedEntryName("Preset", index);
}

// The count a bank file gives, as far as a bank lists presets.
int BankPresetCount(const Serialization::IReadDataStream& bank)
{
    int count = 0;
    if (!bank.ReadInt("PresetCount", count) || count < 0)
        return 0;
    return count < kMaxPresetCount ? count : kMaxPresetCount;
}

} // namespace

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (const auto* document = dynamic_cast<const Serialization::CXmlBaseDataObject*>(&stream))
    {
        const char* text = document->PeekString("progName");
        if (text == nullptr)
            return false;
        name = CoreUtilities::ShortenedText(text, kMaxPresetNameLength);
        return true;
    }
    char* text = nullptr;
    if (!stream.ReadString("progName", text))
        return false;
    const std::unique_ptr<char[]> read(text);
    name = CoreUtilities::ShortenedText(text, kMaxPresetNameLength);
    return true;
}

const char* CAudioPluginXMLPreset::GetName() const
{
    if (internals == nullptr)
        return "";
    CProgramNameDeSerializer reader;
    if (internals->GetFactoryBank().ReadObject(PresetEntryName(index).GetString(), reader))
        cachedName.Assign(reader.GetName());
    return cachedName.GetString();
}

void CAudioPluginXMLPreset::Apply()
{
    if (internals != nullptr)
        internals->GetFactoryBank().ReadObject(PresetEntryName(index).GetString(), *internals);
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase* internals)
{
    const int count = BankPresetCount(internals->GetFactoryBank());
    GetStorage().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        GetStorage()[i] = CAudioPluginXMLPreset(internals, i);
}

const DSP::ILegacyPreset* CAudioPluginLegacyPreset::FindPreset() const
{
    if (internals == nullptr)
        return nullptr;
    const DSP::ILegacyPresets& bank = internals->GetDSP().GetLegacyPresets();
    return index >= 0 && index < bank.GetCount() ? &bank.GetPreset(index) : nullptr;
}

const char* CAudioPluginLegacyPreset::GetName() const
{
    const DSP::ILegacyPreset* preset = FindPreset();
    const char* name = preset != nullptr ? preset->GetName() : nullptr;
    return name != nullptr ? name : "";
}

void CAudioPluginLegacyPreset::Apply()
{
    const DSP::ILegacyPreset* preset = FindPreset();
    if (preset == nullptr)
        return;
    if (IPluginInputParams* params = internals->GetHostInputParams())
    {
        const Containers::IConstValueVector<float>& values = preset->GetValues();
        // A preset with fewer values than the DSP has parameters sets the ones it has.
        int count = params->GetCount();
        if (count > values.GetCount() + 1)
            count = values.GetCount() + 1;
        if (params->GetCount() > 0)
            params->GetAt(0).SetValue(0.0f);
        if (preset->GetFlag() == DSP::ILegacyPreset::eValuesPreset)
        {
            for (int i = 1; i < count; ++i)
                params->GetAt(i).SetValue(values.GetValue(i - 1));
        }
        else if (preset->GetFlag() == DSP::ILegacyPreset::eRandomPreset)
        {
            CoreUtilities::SeedRandomGenerator();
            for (int i = 1; i < count; ++i)
            {
                if (values.GetValue(i - 1) == 0.0f)
                    continue;
                IPluginInputParam& param = params->GetAt(i);
                param.SetValue(CoreUtilities::RandomFloat(param.GetInfo().GetMin(), param.GetInfo().GetMax()));
            }
        }
    }
    internals->SetProgramName(preset->GetName());
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase* internals)
{
    const int count = internals->GetDSP().GetLegacyPresets().GetCount();
    GetStorage().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        GetStorage()[i] = CAudioPluginLegacyPreset(internals, i);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
