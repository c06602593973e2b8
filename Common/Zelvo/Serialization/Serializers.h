#pragma once

#include <cstddef>

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/Serialization/EntryNames.h"

// Adapters that put an owner's container, named value or polymorphic member
// into a data stream as one child object, so that owners do not repeat entry
// names and loops. Each is made on the stack in the owner's own Serialize or
// DeSerialize and points at the owner's data without owning it; the named
// values and pointers also serve as long-lived list elements.
//
// Forms (prefix stands for the adapter's prefix, i for the decimal index):
//   vectors, lists     int prefix+"Count", then element i under prefix+i
//                      (a child object, or a float for float elements)
//   named value        string "name", "value" of the value's kind
//   named pointer      string "name", child object "value"
//   type serializer    bool "isNull"; unless null, string "type" (the class
//                      identifier) and child object "content"

namespace Zelvo {
namespace Serialization {

namespace SerializerDetail {

inline Core::CCharString CountName(const char* prefix)
{
    Core::CCharString name(prefix);
    name.Append("Count");
    return name;
}

inline bool WriteElement(IWriteDataStream& stream, const char* name, const float& value)
{
    return stream.WriteFloat(name, value);
}

template <class T>
bool WriteElement(IWriteDataStream& stream, const char* name, const T& object)
{
    return stream.WriteObject(name, object);
}

inline bool ReadElement(const IReadDataStream& stream, const char* name, float& value)
{
    return stream.ReadFloat(name, value);
}

template <class T>
bool ReadElement(const IReadDataStream& stream, const char* name, T& object)
{
    return stream.ReadObject(name, object);
}

// A read text taken over by a string; a failed read leaves the string.
inline bool ReadString(const IReadDataStream& stream, const char* name, Core::CCharString& text)
{
    char* read = nullptr;
    if (!stream.ReadString(name, read))
        return false;
    text.Attach(read);
    return true;
}

} // namespace SerializerDetail

// Writes a dynamic vector of floats or of serializable elements.
template <class V>
class TVectorSerializer : public ISerialize
{
public:
    TVectorSerializer(const V& source, const char* entryPrefix)
        : vector(&source)
        , prefix(entryPrefix)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const int count = vector->GetCount();
        bool result = stream.WriteInt(SerializerDetail::CountName(prefix).GetString(), count);
        for (int i = 0; i < count; ++i)
        {
            const Core::CCharString name = MakeIndexedEntryName(prefix, i);
            result = SerializerDetail::WriteElement(stream, name.GetString(), (*vector)[i]) && result;
        }
        return result;
    }

private:
    const V* vector;
    const char* prefix;
};

// Reads the elements of a vector its owner has already sized; reads no count.
// Elements whose entries are missing keep their values.
template <class V>
class TVectorDeSerializer : public IDeSerialize
{
public:
    TVectorDeSerializer(V& target, const char* entryPrefix)
        : vector(&target)
        , prefix(entryPrefix)
    {
    }

    bool DeSerialize(const IReadDataStream& stream) override { return ReadElements(stream, false); }

protected:
    // With a count read from the stream, a long run of failed elements ends the reading.
    bool ReadElements(const IReadDataStream& stream, bool countFromStream)
    {
        bool result = true;
        CCountedItemsReadGuard guard;
        const int count = vector->GetCount();
        for (int i = 0; i < count; ++i)
        {
            const Core::CCharString name = MakeIndexedEntryName(prefix, i);
            const bool elementRead = SerializerDetail::ReadElement(stream, name.GetString(), (*vector)[i]);
            result = elementRead && result;
            if (countFromStream && !guard.KeepReading(elementRead))
                break;
        }
        return result;
    }

    V* vector;
    const char* prefix;
};

// Sizes the vector to the stored count first. A missing count, or one no
// real state has (negative, beyond the ceiling), fails and leaves the vector.
template <class V>
class TDynamicVectorDeSerializer : public TVectorDeSerializer<V>
{
public:
    TDynamicVectorDeSerializer(V& target, const char* entryPrefix)
        : TVectorDeSerializer<V>(target, entryPrefix)
    {
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        int count = 0;
        if (!stream.ReadInt(SerializerDetail::CountName(this->prefix).GetString(), count) || !IsValidItemCount(count))
            return false;
        this->vector->SetSize(count, true);
        return this->ReadElements(stream, true);
    }
};

// Writes a standard list of serializable elements in list order.
template <class C>
class TStdContainerSerializer : public ISerialize
{
public:
    TStdContainerSerializer(const C& source, const char* entryPrefix)
        : list(&source)
        , prefix(entryPrefix)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const int count = static_cast<int>(list->size());
        bool result = stream.WriteInt(SerializerDetail::CountName(prefix).GetString(), count);
        int index = 0;
        for (typename C::const_iterator item = list->begin(); item != list->end(); ++item, ++index)
            result = stream.WriteObject(MakeIndexedEntryName(prefix, index).GetString(), *item) && result;
        return result;
    }

private:
    const C* list;
    const char* prefix;
};

// What becomes of an item read but not appended to a list: nothing, unless
// it holds an object of its own (see TSerializableNamedTypedPointer).
template <class T>
void DiscardUnlistedItem(T&)
{
}

// Appends the stored elements of type T after the list's existing ones. After
// the first failed read no further element is appended, though the remaining
// entries are still read.
template <class T, class C>
class TStdContainerDeSerializer : public IDeSerialize
{
public:
    TStdContainerDeSerializer(C& target, const char* entryPrefix)
        : list(&target)
        , prefix(entryPrefix)
    {
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        int count = 0;
        bool result = stream.ReadInt(SerializerDetail::CountName(prefix).GetString(), count);
        if (!IsValidItemCount(count))
            return false;
        CCountedItemsReadGuard guard;
        for (int i = 0; i < count; ++i)
        {
            T item;
            const bool itemRead = stream.ReadObject(MakeIndexedEntryName(prefix, i).GetString(), item);
            result = itemRead && result;
            if (result)
                list->push_back(item);
            else
                DiscardUnlistedItem(item);
            if (!guard.KeepReading(itemRead))
                break;
        }
        return result;
    }

private:
    C* list;
    const char* prefix;
};

// A name with a string (T = char*, held as a string), int or float value.
template <class T>
struct TNamedValueKind;

template <>
struct TNamedValueKind<int>
{
    typedef int Stored;
    static bool Write(IWriteDataStream& stream, const int& value) { return stream.WriteInt("value", value); }
    static bool Read(const IReadDataStream& stream, int& value) { return stream.ReadInt("value", value); }
};

template <>
struct TNamedValueKind<float>
{
    typedef float Stored;
    static bool Write(IWriteDataStream& stream, const float& value) { return stream.WriteFloat("value", value); }
    static bool Read(const IReadDataStream& stream, float& value) { return stream.ReadFloat("value", value); }
};

template <>
struct TNamedValueKind<char*>
{
    typedef Core::CCharString Stored;
    static bool Write(IWriteDataStream& stream, const Core::CCharString& value)
    {
        return stream.WriteString("value", value.GetString());
    }
    static bool Read(const IReadDataStream& stream, Core::CCharString& value)
    {
        return SerializerDetail::ReadString(stream, "value", value);
    }
};

// A missing entry leaves its field as it was.
template <class T>
class TSerializableNamedValue : public ISerializable
{
public:
    typedef typename TNamedValueKind<T>::Stored Stored;

    TSerializableNamedValue()
        : value()
    {
    }
    TSerializableNamedValue(const char* entryName, const Stored& entryValue)
        : name(entryName)
        , value(entryValue)
    {
    }

    const Core::CCharString& GetName() const { return name; }
    const Stored& GetValue() const { return value; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", name.GetString());
        return TNamedValueKind<T>::Write(stream, value) && nameWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool nameRead = SerializerDetail::ReadString(stream, "name", name);
        return TNamedValueKind<T>::Read(stream, value) && nameRead;
    }

private:
    Core::CCharString name;
    Stored value;
};

// A name with a serializable object it points to but does not own.
template <class T>
class TSerializableNamedPointer : public ISerializable
{
public:
    TSerializableNamedPointer()
        : object(nullptr)
    {
    }
    TSerializableNamedPointer(const char* entryName, T* pointed)
        : name(entryName)
        , object(pointed)
    {
    }

    const Core::CCharString& GetName() const { return name; }
    T* GetPointer() const { return object; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", name.GetString());
        return object != nullptr && stream.WriteObject("value", *object) && nameWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool nameRead = SerializerDetail::ReadString(stream, "name", name);
        return object != nullptr && stream.ReadObject("value", *object) && nameRead;
    }

private:
    Core::CCharString name;
    T* object;
};

// Writes a polymorphic member with its class identifier, so that a reader can
// recreate the right class through the object factory.
class CTypeSerializer : public ISerialize
{
public:
    explicit CTypeSerializer(const ITypeSerializable* member = nullptr)
        : object(member)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override;

private:
    const ITypeSerializable* object;
};

// Recreates a polymorphic member seen as the interface I (which declares
// InterfaceID()) from what CTypeSerializer wrote. The caller takes the new
// object with Detach and owns it from then on.
template <class I>
class TRuntimeDeSerializer : public IDeSerialize
{
public:
    TRuntimeDeSerializer()
        : result(nullptr)
    {
    }

    I* Detach()
    {
        I* created = result;
        result = nullptr;
        return created;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        result = nullptr;
        bool isNull = false;
        if (!stream.ReadBool("isNull", isNull))
            return false;
        if (isNull)
            return true;
        char* type = nullptr;
        if (!stream.ReadString("type", type))
            return false;
        I* created = type != nullptr ? static_cast<I*>(Runtime::CreateRegisteredObject(type, I::InterfaceID())) : nullptr;
        delete[] type;
        if (created == nullptr)
            return false;
        if (!stream.ReadObject("content", *created))
        {
            delete created;
            return false;
        }
        result = created;
        return true;
    }

private:
    I* result;
};

// A name with a polymorphic member. The holder does not own the member:
// copies share it, and whoever owns the holders deletes it, except that
// DeSerialize first deletes the member it replaces.
template <class I>
class TSerializableNamedTypedPointer : public ISerializable
{
public:
    TSerializableNamedTypedPointer()
        : object(nullptr)
    {
    }
    TSerializableNamedTypedPointer(const char* entryName, I* member)
        : name(entryName)
        , object(member)
    {
    }

    const Core::CCharString& GetName() const { return name; }
    I* GetPointer() const { return object; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", name.GetString());
        return stream.WriteObject("value", CTypeSerializer(object)) && nameWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        delete object;
        object = nullptr;
        const bool nameRead = SerializerDetail::ReadString(stream, "name", name);
        TRuntimeDeSerializer<I> member;
        const bool valueRead = stream.ReadObject("value", member);
        object = member.Detach();
        return nameRead && valueRead && object != nullptr;
    }

private:
    Core::CCharString name;
    I* object;
};

// A holder read but not listed would otherwise leave its member to nobody.
template <class I>
void DiscardUnlistedItem(TSerializableNamedTypedPointer<I>& item)
{
    delete item.GetPointer();
}

} // namespace Serialization
} // namespace Zelvo
