#pragma once

// Element definitions of a skin or model file: inside DEFINE, an element names a new element type,
// says with "base_type" which element it stands for, and gives defaults in its other attributes.
// An element of the new name is then handled as its base element, with every default it does not
// set itself added to its attributes. Definitions may build on definitions; the nearest one's
// defaults win.
//
// The skin parser owns one and clears it at the end of every parse. Messages go to the log given
// to the constructor (none when it is null). Single thread.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Serialization/DataStreams.h"

#include <map>
#include <memory>

namespace Zelvo {
namespace Core {
class IMessageLog;
}

namespace SkinEngine {

class CDefineParser : public virtual Serialization::ISerializable
{
public:
    explicit CDefineParser(Core::IMessageLog* messageLog);
    CDefineParser(const CDefineParser&) = delete;
    CDefineParser& operator=(const CDefineParser&) = delete;

    // Defines name with a copy of attributes ("base_type" included). A definition of the same name
    // is replaced, with a warning, even when the new one is refused.
    void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
    // Nothing, and no message, when name is not defined.
    void Undefine(const char* name);
    // For a defined name: adds to attributes every default they lack and returns the base element
    // name, which lives as long as the definition. Null for a name that is not defined.
    const char* Expand(const char* name, Containers::INamedAttributes& attributes) const;
    // The "base_type" of the definition, or null.
    const char* GetBaseType(const char* name) const;
    void Clear();

    // "itemsCount", then "item<i>": the defined name and its attribute set.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Adds the stored definitions; a name defined already keeps its definition.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    // Ordered, not hashed: the names come from the file and could be chosen to collide.
    typedef std::map<Core::CCharString, std::unique_ptr<Containers::CNamedAttributes>> CDefinitions;

    // Refuses, with an error, a definition without "base_type" or based on itself.
    void AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);
    void Log(int type, const char* name, const char* phrase) const;

    Core::IMessageLog* log;
    CDefinitions definitions;
};

} // namespace SkinEngine
} // namespace Zelvo
