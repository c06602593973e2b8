#pragma once

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/Serialization/Serializers.h"

// What the function objects that hold other function objects (proxies,
// compositions, combinations) share: their members travel as run-time typed
// records ("isNull", "type", "content") so that any registered implementation
// can stand there, and missing members fall back to the shared identity or
// average.

namespace Zelvo {
namespace Math {

inline const IFunction& SharedIdentity()
{
    return TFunction<&FunctionsLibrary::Identity>::GetInstance();
}

inline const IBinaryFunction& SharedAverage()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance();
}

// Writes the member's class identifier and content under name.
inline bool WriteFunctionRecord(Serialization::IWriteDataStream& stream, const char* name,
                                const Serialization::ITypeSerializable* member)
{
    return stream.WriteObject(name, Serialization::CTypeSerializer(member));
}

// The member stored under name, created through the object factory as an I;
// the caller owns it. Null when the record is missing, names no class
// registered as I, fails to read, or stores no object: these holders have no
// use for an empty member.
template <class I>
I* ReadFunctionRecord(const Serialization::IReadDataStream& stream, const char* name)
{
    Serialization::TRuntimeDeSerializer<I> record;
    const bool read = stream.ReadObject(name, record);
    I* member = record.Detach();
    if (read)
        return member;
    delete member;
    return nullptr;
}

// Holds, owned, the member read under name; false, with the holder as it
// was, when there is none.
template <class I>
bool ReadHeldFunction(const Serialization::IReadDataStream& stream, const char* name, Core::TOwnership<const I>& holder)
{
    I* member = ReadFunctionRecord<I>(stream, name);
    if (member == nullptr)
        return false;
    holder.Reset(member, 1);
    return true;
}

// As above, but a missing member leaves the holder borrowing fallback.
template <class I>
bool ReadHeldFunction(const Serialization::IReadDataStream& stream, const char* name, Core::TOwnership<const I>& holder,
                      const I& fallback)
{
    if (ReadHeldFunction(stream, name, holder))
        return true;
    holder.Reset(&fallback, 0);
    return false;
}

} // namespace Math
} // namespace Zelvo
