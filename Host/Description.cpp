/*
 * Copies what a plug-in bundle says about itself into the host's own structures, and then judges
 * the copy. CopyCollection reads the general texts and makes room for the effects, and CopyEffect
 * fills one effect with its components; both stop at the first count, text or entry that cannot be
 * read and name it in error. What was copied until then stays in the description, so after false
 * it is incomplete. CheckDescription works on the copy alone and gathers its findings instead of
 * stopping at the first. A missing render procedure or property is therefore no reading error but
 * a problem listed there.
 */
#include "Host/Description.h"

#include "Host/Texts.h"

#include <cstring>
#include <functional>

namespace TesselHost {

namespace {

// Bounds of what the host reads, beyond which a description is refused as broken.
const int32_t MaxEffects = 64;
// Holds for package names and effect names alike, as both go through CopyTexts.
const int32_t MaxNames = 16;
const int32_t MaxComponents = 8;
const int32_t MaxProperties = 256;
// The longest name an AAX host shows.
const size_t MaxShownNameLength = 31;

// The text belongs to the bundle and may be missing or lack its end, so it is measured within a
// bound before it is copied. The copy is changed only on success.
bool CopyText(const char* text, std::string& copy, const char* what, std::string& error)
{
    if (text == nullptr)
    {
        error = std::string("the description gives no ") + what;
        return false;
    }
    // Looks one byte past the limit: a text of exactly AAX_kMaxTextLength bytes passes, while a
    // result one higher means that no end was found in time, and reading stops there.
    const size_t length = strnlen(text, AAX_kMaxTextLength + 1);
    if (length > static_cast<size_t>(AAX_kMaxTextLength))
    {
        error = std::string("the description's ") + what + " is longer than " + std::to_string(AAX_kMaxTextLength) + " bytes";
        return false;
    }
    copy.assign(text, length);
    return true;
}

// The bound itself is allowed: 64 effects pass, and 65 give "the description gives 65 effects (at
// most 64)". Negative counts are refused too, which the loops and the resize that follow rely on.
bool CheckCount(int32_t count, int32_t bound, const char* what, std::string& error)
{
    if (count >= 0 && count <= bound)
        return true;
    error = std::string("the description gives ") + std::to_string(count) + " " + what + " (at most " + std::to_string(bound) + ")";
    return false;
}

// Copies a list of up to MaxNames texts, read one by one through text(position).
bool CopyTexts(int32_t count, const std::function<const char*(int32_t)>& text, std::vector<std::string>& copies, const char* what,
               std::string& error)
{
    // The plural is made here for the message, so what is given in the singular. A count of zero
    // passes and leaves the list empty; CheckDescription decides whether that is a problem.
    if (!CheckCount(count, MaxNames, (std::string(what) + "s").c_str(), error))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        std::string copy;
        if (!CopyText(text(i), copy, what, error))
            return false;
        copies.push_back(copy);
    }
    return true;
}

// Reads the fields first, then the render procedure and the properties. It appends to the lists of
// the description, so it expects a new one.
bool CopyComponent(const AAX_IComponentInfo& component, SComponentDescription& description, std::string& error)
{
    const int32_t fieldCount = component.GetFieldCount();
    if (!CheckCount(fieldCount, AAX_kMaxContextFields, "context fields", error))
        return false;
    for (int32_t i = 0; i < fieldCount; ++i)
    {
        const AAX_SFieldInfo* info = component.GetField(i);
        if (info == nullptr)
        {
            error = "the description lacks context field " + std::to_string(i);
            return false;
        }
        // The index is what the bundle assigned to the field and need not equal its position i in
        // the list, so it has a check of its own. It must lie from 0 to AAX_kMaxContextFields - 1.
        if (info->index < 0 || info->index >= AAX_kMaxContextFields)
        {
            error = "the description gives a context field index of " + std::to_string(info->index);
            return false;
        }
        SFieldDescription field;
        field.index = info->index;
        field.kind = info->kind;
        field.packetSize = info->packetSize;
        field.portType = info->portType;
        field.nodeType = info->nodeType;
        field.channelMask = info->channelMask;
        if (!CopyText(info->name, field.name, "field name", error))
            return false;
        description.fields.push_back(field);
    }
    // Copied even when null, which CheckComponent reports later.
    description.processProc = component.GetProcessProc();
    const AAX_IPropertyMapInfo* properties = component.GetProperties();
    // A component without a property map can still be read; its list stays empty, and
    // CheckComponent then names each required property as lacking.
    if (properties == nullptr)
        return true;
    const int32_t propertyCount = properties->GetPropertyCount();
    if (!CheckCount(propertyCount, MaxProperties, "properties", error))
        return false;
    for (int32_t i = 0; i < propertyCount; ++i)
    {
        AAX_CPropertyID property = 0;
        AAX_CPropertyValue value = 0;
        if (!properties->GetProperty(i, &property, &value))
        {
            error = "the description lacks property " + std::to_string(i);
            return false;
        }
        description.properties.emplace_back(property, value);
    }
    return true;
}

} // namespace

// The first entry wins when a property is listed twice. The value is left as it was when there is
// none, so callers set it beforehand or test the result.
bool SComponentDescription::FindProperty(AAX_CPropertyID property, AAX_CPropertyValue& value) const
{
    for (const std::pair<AAX_CPropertyID, AAX_CPropertyValue>& entry : properties)
        if (entry.first == property)
        {
            value = entry.second;
            return true;
        }
    return false;
}

// A missing property and a declared format of no stem give the same answer here. Use FindProperty
// where the two must be told apart, as CheckComponent does.
AAX_EStemFormat SComponentDescription::InputStemFormat() const
{
    AAX_CPropertyValue value = 0;
    return FindProperty(AAX_eProperty_InputStemFormat, value) ? static_cast<AAX_EStemFormat>(static_cast<uint32_t>(value)) : AAX_eStemFormat_None;
}

AAX_EStemFormat SComponentDescription::OutputStemFormat() const
{
    AAX_CPropertyValue value = 0;
    return FindProperty(AAX_eProperty_OutputStemFormat, value) ? static_cast<AAX_EStemFormat>(static_cast<uint32_t>(value)) : AAX_eStemFormat_None;
}

// A negative nodeType matches every node type. The pointer leads into the fields list and holds
// only while that list is neither changed nor destroyed.
const SFieldDescription* SComponentDescription::FindField(AAX_EFieldKind kind, int32_t nodeType) const
{
    for (const SFieldDescription& field : fields)
        if (field.kind == kind && (nodeType < 0 || field.nodeType == nodeType))
            return &field;
    return nullptr;
}

bool CopyCollection(const AAX_ICollectionInfo& collection, SBundleDescription& description, std::string& error)
{
    if (!CopyText(collection.GetManufacturerName(), description.manufacturerName, "manufacturer name", error))
        return false;
    if (!CopyTexts(collection.GetPackageNameCount(), [&](int32_t i) { return collection.GetPackageName(i); }, description.packageNames,
                   "package name", error))
        return false;
    description.packageVersion = collection.GetPackageVersion();
    const int32_t effectCount = collection.GetEffectCount();
    if (!CheckCount(effectCount, MaxEffects, "effects", error))
        return false;
    // Makes one empty entry per effect for CopyEffect to fill. The count was checked just above,
    // as a negative one would turn into a huge size here.
    description.effects.resize(effectCount);
    return true;
}

// Leaves both factories null, as the views read here do not give them; CheckDescription reports a
// parameter factory that is still missing when it runs.
bool CopyEffect(const AAX_IEffectInfo& effect, SEffectDescription& description, std::string& error)
{
    if (!CopyText(effect.GetIdentifier(), description.identifier, "effect identifier", error))
        return false;
    if (!CopyTexts(effect.GetNameCount(), [&](int32_t i) { return effect.GetName(i); }, description.names, "effect name", error))
        return false;
    const int32_t componentCount = effect.GetComponentCount();
    if (!CheckCount(componentCount, MaxComponents, "components", error))
        return false;
    for (int32_t i = 0; i < componentCount; ++i)
    {
        const AAX_IComponentInfo* component = effect.GetComponent(i);
        if (component == nullptr)
        {
            error = "the description lacks component " + std::to_string(i);
            return false;
        }
        // The entry is added first and filled in place, so a component that fails halfway remains
        // as the last one in the list.
        description.components.emplace_back();
        if (!CopyComponent(*component, description.components.back(), error))
            return false;
    }
    return true;
}

// CheckComponent compares the result with the word "unknown" to find formats the host does not
// know, so that word must not change in one place alone.
const char* StemFormatName(uint32_t format)
{
    switch (format)
    {
    case AAX_eStemFormat_None: return "no stem";
    case AAX_eStemFormat_Mono: return "mono";
    case AAX_eStemFormat_Stereo: return "stereo";
    case AAX_eStemFormat_LCR: return "LCR";
    case AAX_eStemFormat_Quad: return "quad";
    case AAX_eStemFormat_5_0: return "5.0";
    case AAX_eStemFormat_5_1: return "5.1";
    case AAX_eStemFormat_7_0: return "7.0";
    case AAX_eStemFormat_7_1: return "7.1";
    default: return "unknown";
    }
}

namespace {

void CheckComponent(const SComponentDescription& component, const std::string& where, std::vector<std::string>& problems)
{
    if (component.processProc == nullptr)
        problems.push_back(where + " has no render procedure");
    // The fields a component must declare exactly once. None and several are both problems: two
    // audio inputs give "declares 2 audio input fields instead of one". Data-in ports and MIDI
    // nodes may occur in any number and are not counted.
    const struct
    {
        AAX_EFieldKind kind;
        const char* name;
    } singleFields[] = {
        {AAX_eFieldKind_AudioIn, "audio input"},
        {AAX_eFieldKind_AudioOut, "audio output"},
        {AAX_eFieldKind_AudioBufferLength, "audio buffer length"},
    };
    for (const auto& single : singleFields)
    {
        int count = 0;
        for (const SFieldDescription& field : component.fields)
            count += field.kind == single.kind ? 1 : 0;
        if (count != 1)
            problems.push_back(where + " declares " + std::to_string(count) + " " + single.name + " fields instead of one");
    }
    // Asks for presence only; the values of the two codes are not judged, and those of the stem
    // formats are looked at below.
    for (const AAX_CPropertyID required : {AAX_eProperty_ManufacturerCode, AAX_eProperty_ProductCode,
                                           AAX_eProperty_InputStemFormat, AAX_eProperty_OutputStemFormat})
    {
        AAX_CPropertyValue value = 0;
        if (!component.FindProperty(required, value))
            problems.push_back(where + " lacks property " + std::to_string(required));
    }
    // A missing stem format reads as no stem, which has a name, so it is reported once as a
    // lacking property and not again as unknown.
    for (const AAX_EStemFormat format : {component.InputStemFormat(), component.OutputStemFormat()})
        if (std::string(StemFormatName(format)) == "unknown")
            problems.push_back(where + " gives the unknown stem format " + FormatHex(format));
}

} // namespace

// The order of the lines follows the description: the bundle first, then each effect with its
// names, factory and components. An effect without an editor factory is no problem.
std::vector<std::string> CheckDescription(const SBundleDescription& description)
{
    std::vector<std::string> problems;
    if (description.manufacturerName.empty())
        problems.push_back("no manufacturer name");
    if (description.effects.empty())
        problems.push_back("no effect");
    for (size_t e = 0; e < description.effects.size(); ++e)
    {
        const SEffectDescription& effect = description.effects[e];
        const std::string where = "effect " + std::to_string(e);
        if (effect.names.empty())
            problems.push_back(where + " has no name");
        // Each name is held against the limit by itself: 31 passes and 32 is reported, even when
        // the effect also has a shorter name.
        for (const std::string& name : effect.names)
            if (name.size() > MaxShownNameLength)
                problems.push_back(where + ": the name " + Quote(name.c_str()) + " is longer than " + std::to_string(MaxShownNameLength) + " characters");
        if (effect.parametersFactory == nullptr)
            problems.push_back(where + " has no parameter factory");
        if (effect.components.empty())
            problems.push_back(where + " has no component");
        // Builds the start of each message from both positions, counted from zero, as in "effect
        // 0, component 1 has no render procedure".
        for (size_t c = 0; c < effect.components.size(); ++c)
            CheckComponent(effect.components[c], where + ", component " + std::to_string(c), problems);
    }
    return problems;
}

} // namespace TesselHost
