/*
 * Builds the two lists of factory presets and does the work of their entries. An entry refers to
 * its preset by the internals and an index and looks the data up again on each call, so the
 * internals must outlive it. Bank-file entries go through ReadObject, which hands the preset's
 * element to a name reader, to the product check or to the internals, whose DeSerialize takes in
 * the whole state. Code-defined entries write values straight into the host's parameters.
 */
#include "Zelvo/Audio/Plugin/AudioPluginPresets.h"

#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/CoreUtilities/RandomNumbers.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/Serialization/EntryNames.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include <cstring>
#include <memory>
#include <string>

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
    // The count sizes the list before any entry is looked at, so a file claiming 1000000 presets
    // yields 4096 entries.
    return count < kMaxPresetCount ? count : kMaxPresetCount;
}

// The most characters of a product's name a refusal repeats: the name comes from the preset.
const std::size_t kMaxShownProductName = 64;

// "paramCount" of a preset's input parameters, when it holds one.
class CParamCountReader : public Serialization::IDeSerialize
{
public:
    explicit CParamCountReader(int& count) : count(count) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return stream.ReadInt("paramCount", count); }

private:
    int& count;
};

// Hands a bank's preset element to IsPresetOfThisProduct.
class CProductCheck : public Serialization::IDeSerialize
{
public:
    CProductCheck(const char* productName, int paramCount, std::string& reason)
        : productName(productName), paramCount(paramCount), reason(reason)
    {
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        taken = IsPresetOfThisProduct(stream, productName, paramCount, reason);
        return true;
    }

    // Also when there was no element to look at.
    bool IsTaken() const { return taken; }

private:
    const char* productName;
    int paramCount;
    std::string& reason;
    bool taken = true;
};

} // namespace

// Files already saved carry this key: under another string their product name would go unfound and
// they would be judged by parameter count alone.
const char* const kPresetProductEntry = "product";

bool IsPresetOfThisProduct(const Serialization::IReadDataStream& preset, const char* productName, int paramCount,
                           std::string& reason)
{
    reason.clear();
    char* text = nullptr;
    // Owns the array ReadString hands over, so that each return below frees it.
    const std::unique_ptr<char[]> named(preset.ReadString(kPresetProductEntry, text) ? text : nullptr);
    if (productName != nullptr && productName[0] != '\0' && named && named[0] != '\0')
    {
        // A preset of this product is read whatever it holds: the product may have had other
        // parameters when it was saved, and the reader gives the missing ones their defaults.
        if (std::strcmp(named.get(), productName) == 0)
            return true;
        reason = std::string("it was saved by ") + CoreUtilities::ShortenedText(named.get(), kMaxShownProductName).GetString()
                 + ", and this is " + productName;
        return false;
    }
    if (paramCount < 0)
        return true;
    // A count that is no number reads as this plug-in's own: nothing tells the preset apart.
    int stored = paramCount;
    // The reader writes into stored through its reference, so ReadObject's result is not needed:
    // with paramCount 51, a document's 92 is refused, while a missing inputParams or paramCount
    // leaves 51 and the preset is taken.
    CParamCountReader count(stored);
    preset.ReadObject("inputParams", count);
    if (stored == paramCount)
        return true;
    reason = "it was saved by another plug-in: it holds " + std::to_string(stored) + " parameters and this plug-in has "
             + std::to_string(paramCount);
    return false;
}

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (const auto* document = dynamic_cast<const Serialization::CXmlBaseDataObject*>(&stream))
    {
        // The peeked text still belongs to the document and must not be freed here; only the
        // shortened copy is kept.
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
    // The text belongs to cachedName, since the reader and its string end with this call; a later
    // GetName may replace it.
    return cachedName.GetString();
}

bool CAudioPluginXMLPreset::IsOfThisProduct(std::string& reason) const
{
    reason.clear();
    if (internals == nullptr)
        return true;
    // Parameter 0 is the master bypass, which the state stores apart from inputParams, so 52
    // described parameters compare as 51. An empty description gives -1, which switches the count
    // comparison off.
    CProductCheck check(internals->GetProductInfo().GetName(), internals->GetInputParamsInfo().GetCount() - 1, reason);
    internals->GetFactoryBank().ReadObject(PresetEntryName(index).GetString(), check);
    return check.IsTaken();
}

void CAudioPluginXMLPreset::Apply()
{
    std::string reason;
    // The check must come first, because the internals' DeSerialize changes the model and the
    // parameters as it reads and does not undo them. The reason is dropped here; a caller that
    // wants to show it asks IsOfThisProduct itself.
    if (internals != nullptr && IsOfThisProduct(reason))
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
        // The values leave out the bypass, so value i - 1 belongs to parameter i. With 52
        // parameters and 10 values count becomes 11: parameters 1 to 10 are set, and 11 to 51 keep
        // what they hold.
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
                // Here the values only select: with 0, 1 and 0.5, parameter 1 is left alone and
                // parameters 2 and 3 are drawn, whatever the size of their values.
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
    // The number of entries is fixed here, while FindPreset checks the index against the DSP's
    // bank again on each call.
    const int count = internals->GetDSP().GetLegacyPresets().GetCount();
    GetStorage().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        GetStorage()[i] = CAudioPluginLegacyPreset(internals, i);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
