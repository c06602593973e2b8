/*
 * Makes parameters follow MIDI control changes by editing the plug-in's own saved state. Every
 * read or change saves the chunks, picks the one whose text parses as the expected document and
 * works on that tree; a change is written back as one rebuilt record through RestoreChunks.
 * Parameter names are first resolved to indices, because the settings in the document are named by
 * index. Nothing is kept between calls, so each sees the state as it is then. Reading the
 * followers can change the instance too, since it may first have to be given settings of its own.
 */
#include "Host/MIDIMapping.h"

#include "Host/ParameterLookup.h"
#include "Host/Texts.h"

#include <tinyxml.h>

#include <cstring>

namespace TesselHost {

namespace {

const char* const RootName = "Preset";
// The text "0" means the instance has its own settings; any other text, or none, counts as
// following the defaults.
const char* const FollowsDefaults = "MIDIInputDefault";
const char* const InputSettings = "MIDIInputSettings";
// The parameter's index follows directly: "setting12" belongs to the parameter at index 12.
const char* const SettingPrefix = "setting";

// A state chunk whose text is the plug-in's "Preset" document.
struct SStateDocument
{
    // Index into the chunks of the same save; it means nothing for a later one.
    size_t chunk = 0;
    TiXmlDocument document;
    // The record's bytes after the text's terminating zero, which a record rebuilt keeps.
    size_t trailingBytes = 0;
};

// False only says that this record is not the wanted one, so the search goes on and no error is
// set.
bool ParseDocument(const SChunkRecord& record, SStateDocument& state)
{
    if (record.bytes.size() <= AAX_kChunkHeaderSize)
        return false;
    const char* text = reinterpret_cast<const char*>(record.bytes.data()) + AAX_kChunkHeaderSize;
    const size_t capacity = record.bytes.size() - AAX_kChunkHeaderSize;
    const size_t length = strnlen(text, capacity);
    // No zero was found within the record, so the text has no end that could be relied on.
    if (length == capacity)
        return false;
    // Values keep their white space, as the plug-in reads them.
    TiXmlBase::SetCondenseWhiteSpace(false);
    // The same state is tried on one chunk after another, and Parse adds to the nodes already
    // there, so each attempt starts from an empty document.
    state.document = TiXmlDocument();
    state.document.Parse(std::string(text, length).c_str());
    const TiXmlElement* root = state.document.RootElement();
    if (state.document.Error() || root == nullptr || std::strcmp(root->Value(), RootName) != 0 || root->FirstChildElement(FollowsDefaults) == nullptr)
        return false;
    // With 100 bytes after the header and a text of 90, the terminating zero takes one and 9
    // remain.
    state.trailingBytes = capacity - length - 1;
    return true;
}

// The first chunk that holds the MIDI settings.
bool FindStateDocument(CHostInstance& instance, std::vector<SChunkRecord>& chunks, SStateDocument& state, std::string& error)
{
    if (!instance.SaveChunks(chunks, error))
    {
        error = "the plug-in " + error;
        return false;
    }
    for (size_t i = 0; i < chunks.size(); ++i)
        if (ParseDocument(chunks[i], state))
        {
            state.chunk = i;
            return true;
        }
    error = "the plug-in keeps no MIDI control-change settings in its state, so the host cannot map control changes for it";
    return false;
}

// Replaces whatever the child held, and adds the child when it is missing. InsertEndChild stores a
// copy, so the element to fill is the one it returns.
void SetText(TiXmlElement& parent, const char* name, const std::string& value)
{
    TiXmlElement* element = parent.FirstChildElement(name);
    if (element == nullptr)
        element = parent.InsertEndChild(TiXmlElement(name))->ToElement();
    element->Clear();
    element->InsertEndChild(TiXmlText(value.c_str()));
}

// Hands back only the edited chunk. The original must have passed ParseDocument, which ensures
// that it has a whole header to copy.
bool Restore(CHostInstance& instance, const SChunkRecord& original, const SStateDocument& state, std::string& error)
{
    TiXmlPrinter printer;
    state.document.Accept(&printer);
    const std::string text = printer.Str();
    SChunkRecord record;
    record.id = original.id;
    record.bytes.assign(original.bytes.begin(), original.bytes.begin() + AAX_kChunkHeaderSize);
    record.bytes.insert(record.bytes.end(), text.begin(), text.end());
    // The added bytes are all zero: the first ends the text, the others make up the trailing
    // length.
    record.bytes.resize(record.bytes.size() + 1 + state.trailingBytes, 0);
    AAX_SPlugInChunk* header = reinterpret_cast<AAX_SPlugInChunk*>(record.bytes.data());
    // The copied header still gives the old size, while the text may have grown or shrunk.
    header->size = static_cast<uint32_t>(record.bytes.size());
    // The size is tested first, so a record over the limit never reaches the plug-in.
    if (record.bytes.size() > AAX_kMaxChunkSize || !instance.RestoreChunks({record}, error))
    {
        error = "the plug-in did not take the MIDI settings back: " + (error.empty() ? std::string("its state grew too large") : error);
        return false;
    }
    return true;
}

// The first chunk that holds the MIDI settings, with settings of the instance's own. While the
// instance follows the global defaults its state holds none: it is turned to its own first, and
// then holds a copy of the defaults, which it follows as it followed them.
bool FindOwnSettings(CHostInstance& instance, std::vector<SChunkRecord>& chunks, SStateDocument& state, std::string& error)
{
    if (!FindStateDocument(instance, chunks, state, error))
        return false;
    const char* followsText = state.document.RootElement()->FirstChildElement(FollowsDefaults)->GetText();
    if (followsText != nullptr && std::strcmp(followsText, "0") == 0)
        return true;
    SetText(*state.document.RootElement(), FollowsDefaults, "0");
    // The document at hand was saved before the switch and lacks the settings, so the state is
    // saved and parsed again. Restore must come first, as it still needs the old chunk's header.
    return Restore(instance, chunks[state.chunk], state, error) && FindStateDocument(instance, chunks, state, error);
}

bool ReadInteger(const TiXmlElement& setting, const char* name, long long& value)
{
    const TiXmlElement* element = setting.FirstChildElement(name);
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr && ParseInteger(text, value);
}

} // namespace

// Stops at the first name that fails, with the mappings before it already in resolved.
bool ResolveControlMappings(CHostInstance& instance, const std::vector<SControlMapping>& mappings, std::vector<SResolvedMapping>& resolved,
                            std::string& error)
{
    AAX_IEffectParameters& effect = instance.Effect();
    resolved.clear();
    for (const SControlMapping& mapping : mappings)
    {
        const AAX_IParameter* parameter = FindParameterByName(effect, mapping.parameter, error);
        if (parameter == nullptr)
            return false;
        if (IsOutputParameter(*parameter))
        {
            error = std::string(parameter->GetIdentifier()) + " " + Quote(parameter->GetName()) + " is a value the plug-in reports; it follows no control change";
            return false;
        }
        SResolvedMapping entry;
        entry.identifier = parameter->GetIdentifier();
        // The index is found by comparing addresses, since the lookup by name gives only the
        // parameter.
        for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
            if (effect.GetParameter(i) == parameter)
                entry.index = i;
        entry.channel = mapping.channel;
        entry.number = mapping.number;
        resolved.push_back(entry);
    }
    return true;
}

// A document without a settings element gives an empty list and still succeeds.
bool ReadControlFollowers(CHostInstance& instance, std::vector<SControlFollower>& followers, std::string& error)
{
    followers.clear();
    std::vector<SChunkRecord> chunks;
    SStateDocument state;
    if (!FindOwnSettings(instance, chunks, state, error))
        return false;
    const TiXmlElement* settings = state.document.RootElement()->FirstChildElement(InputSettings);
    const size_t prefix = std::strlen(SettingPrefix);
    for (const TiXmlElement* setting = settings != nullptr ? settings->FirstChildElement() : nullptr; setting != nullptr;
         setting = setting->NextSiblingElement())
    {
        long long index = 0;
        long long enabled = 0;
        long long channel = 0;
        long long number = 0;
        // Entries that are not enabled, incomplete or named otherwise are passed over without an
        // error. The index is checked against the parameter count before it is narrowed to 32
        // bits.
        if (std::strncmp(setting->Value(), SettingPrefix, prefix) != 0 || !ParseInteger(setting->Value() + prefix, index)
            || !ReadInteger(*setting, "enabled", enabled) || enabled != 1 || !ReadInteger(*setting, "channel", channel)
            || !ReadInteger(*setting, "number", number) || index < 0 || index >= instance.Effect().GetNumberOfParameters())
            continue;
        SControlFollower follower;
        follower.index = static_cast<int32_t>(index);
        follower.channel = static_cast<int>(channel);
        follower.number = static_cast<int>(number);
        followers.push_back(follower);
    }
    return true;
}

// Channel 0 in a follower stands for every channel: with number 7 it follows 7 on channel 3, while
// a follower on channel 2 does not.
bool FollowsControlChange(const SControlFollower& follower, int channel, int number)
{
    return follower.number == number && (follower.channel == 0 || follower.channel == channel);
}

// All mappings are set in the parsed document and restored together, so an unknown setting leaves
// none of them applied, though the instance may already have been turned to its own settings. Of
// two mappings for one parameter the later wins.
bool MapControlChanges(CHostInstance& instance, const std::vector<SResolvedMapping>& mappings, std::string& error)
{
    std::vector<SChunkRecord> chunks;
    SStateDocument state;
    if (!FindOwnSettings(instance, chunks, state, error))
        return false;
    TiXmlElement* settings = state.document.RootElement()->FirstChildElement(InputSettings);
    for (const SResolvedMapping& mapping : mappings)
    {
        const std::string name = SettingPrefix + std::to_string(mapping.index);
        TiXmlElement* setting = settings != nullptr ? settings->FirstChildElement(name.c_str()) : nullptr;
        // A setting is not created here: its absence means the plug-in offers none for that
        // parameter.
        if (setting == nullptr)
        {
            error = "the plug-in keeps no MIDI setting for " + mapping.identifier;
            return false;
        }
        SetText(*setting, "enabled", "1");
        SetText(*setting, "channel", std::to_string(mapping.channel));
        SetText(*setting, "number", std::to_string(mapping.number));
    }
    return Restore(instance, chunks[state.chunk], state, error);
}

} // namespace TesselHost
