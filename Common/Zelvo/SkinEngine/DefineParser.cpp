/*
 * Stores named element definitions, each a set of default attributes with a mandatory base_type,
 * and applies them to elements. Define files a checked copy under its name, Expand fills an
 * element's missing attributes from it and hands back the base type, and the stream methods save
 * and load the whole set. Definitions are owned by the map, and names are looked up by value
 * through temporary CCharString keys.
 */
#include "Zelvo/SkinEngine/DefineParser.h"

#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/Serialization/EntryNames.h"
#include "Zelvo/Serialization/NamedAttributesSerializers.h"
#include "Zelvo/Serialization/Serializers.h"

#include <cstring>

namespace Zelvo {
namespace SkinEngine {

namespace {

const char kBaseType[] = "base_type";

typedef std::unique_ptr<Containers::IConstValueIterator<const char*>> CTextIterator;
typedef Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> CNamedDefinition;

} // namespace

CDefineParser::CDefineParser(Core::IMessageLog* messageLog)
    : log(messageLog)
{
}

void CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return;
    // The old definition goes before the new one is checked, so a rejected new one leaves the name
    // undefined.
    const bool redefined = definitions.erase(Core::CCharString(name)) > 0;
    AddDefinition(name, attributes);
    if (redefined)
        Log(Core::IMessageLog::eWarning, name,
            ": this element has already been defined. The new definition overrides the previous one.");
}

void CDefineParser::AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    const char* baseType = attributes.GetValue(kBaseType);
    if (baseType == nullptr)
    {
        Log(Core::IMessageLog::eError, name,
            ": invalid definition, the mandatory 'base_type' attribute is not defined");
        return;
    }
    // A name that is its own base would lead a caller following Expand's results back to the same
    // name without end.
    if (std::strcmp(baseType, name) == 0)
    {
        Log(Core::IMessageLog::eError, name, ": base_type cannot be the same as the defined element name.");
        return;
    }
    definitions[Core::CCharString(name)].reset(new Containers::CNamedAttributes(attributes));
}

void CDefineParser::Undefine(const char* name)
{
    if (name != nullptr)
        definitions.erase(Core::CCharString(name));
}

// Resolves one level only: the returned base type may itself be a defined name, which takes
// another call. Null means that name has no definition, and attributes is then untouched.
const char* CDefineParser::Expand(const char* name, Containers::INamedAttributes& attributes) const
{
    if (name == nullptr)
        return nullptr;
    const CDefinitions::const_iterator found = definitions.find(Core::CCharString(name));
    if (found == definitions.end())
        return nullptr;
    const Containers::CNamedAttributes& defaults = *found->second;
    CTextIterator names(defaults.CreateNamesIterator());
    CTextIterator values(defaults.CreateValuesIterator());
    // Both iterators advance together and only names is tested for the end, so the two must run in
    // the same order and length. Values already present win: an element with width 10, expanded
    // from defaults of width 5 and height 7, ends with width 10 and height 7.
    for (names->GoToFirst(), values->GoToFirst(); !names->IsEnd(); names->GoToNext(), values->GoToNext())
        if (attributes.GetValue(names->GetValue()) == nullptr)
            attributes.SetValue(names->GetValue(), values->GetValue());
    // Taken from the definition, not from attributes, where a base_type set earlier would have
    // been kept.
    return defaults.GetValue(kBaseType);
}

const char* CDefineParser::GetBaseType(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const CDefinitions::const_iterator found = definitions.find(Core::CCharString(name));
    return found != definitions.end() ? found->second->GetValue(kBaseType) : nullptr;
}

void CDefineParser::Clear()
{
    definitions.clear();
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const
{
    // A failed count does not stop the items from being written, but the method still returns
    // false at the end.
    const bool result = stream.WriteInt("itemsCount", static_cast<int>(definitions.size()));
    int index = 0;
    for (const CDefinitions::value_type& definition : definitions)
    {
        Serialization::CSerializableNamedAttributes attributes(*definition.second);
        const CNamedDefinition item(definition.first.GetString(), &attributes);
        // Entries are numbered from 0 in map order. DeSerialize builds the same indexed names, so
        // prefix and numbering must change in both places.
        if (!stream.WriteObject(Serialization::MakeIndexedEntryName("item", index++).GetString(), item))
            return false;
    }
    return result;
}

// Adds to the definitions already held. The count is checked before the loop uses it, and when an
// item fails to read, those read before it stay.
bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("itemsCount", count) || !Serialization::IsValidItemCount(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<Containers::CNamedAttributes> defaults(new Containers::CNamedAttributes());
        // item points to attributes, which leads to defaults, so ReadObject fills the object that
        // is then moved into the map.
        Serialization::CSerializableNamedAttributes attributes(*defaults);
        CNamedDefinition item(nullptr, &attributes);
        if (!stream.ReadObject(Serialization::MakeIndexedEntryName("item", i).GetString(), item))
            return false;
        // emplace does not replace: a name that is already defined keeps its present definition,
        // unlike in Define.
        definitions.emplace(item.GetName(), std::move(defaults));
    }
    return true;
}

// The phrase is appended directly to the name, which is why the callers' phrases begin with a
// colon. Without a log the message is dropped.
void CDefineParser::Log(int type, const char* name, const char* phrase) const
{
    if (log == nullptr)
        return;
    Core::CCharString message(name);
    message.Append(phrase);
    log->AddMessage(type, message.GetString(), 0);
}

} // namespace SkinEngine
} // namespace Zelvo
