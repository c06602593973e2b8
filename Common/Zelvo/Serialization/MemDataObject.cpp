/*
 * Keeps a state as a map from entry name to an owned buffer. Typed reads find the buffer and ask
 * it for their kind, so a missing name and an unfitting kind both give false; typed writes all
 * pass through Write, which puts a newly filled buffer in place of the old one. Serialize and
 * DeSerialize carry the whole map through another stream as a count and numbered pairs of name and
 * buffer.
 */
#include "Zelvo/Serialization/MemDataObject.h"

#include "Zelvo/Serialization/EntryNames.h"

namespace Zelvo {
namespace Serialization {

namespace {

// These names are part of the stored form: Serialize and ReadItem must use the same ones, and
// changing them makes existing data unreadable.
const char* const kItemsCountEntry = "ItemsCount";
const char* const kItemNamePrefix = "ItemName";
const char* const kItemPrefix = "Item";

} // namespace

CMemDataObject::CMemDataObject() = default;

CMemDataObject::~CMemDataObject() = default;

const CDataBuffer* CMemDataObject::Find(const char* name) const
{
    // A std::string key cannot be built from null, so a null name is treated as missing.
    if (name == nullptr)
        return nullptr;
    const auto found = entries.find(name);
    return found != entries.end() ? found->second.get() : nullptr;
}

bool CMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetBool(value);
}

bool CMemDataObject::ReadInt(const char* name, int& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetInt(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetFloat(value);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetDouble(value);
}

bool CMemDataObject::ReadString(const char* name, char*& text) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetString(text);
}

bool CMemDataObject::ReadBinary(const char* name, void*& data, int& size) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetBinary(data, size);
}

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetObject(object);
}

bool CMemDataObject::HasEntry(const char* name) const
{
    return Find(name) != nullptr;
}

template <class Setter>
bool CMemDataObject::Write(const char* name, Setter set)
{
    if (name == nullptr)
        return false;
    // Needed because emplace keeps an existing entry, and the last write has to win.
    RemoveEntry(name);
    std::unique_ptr<CDataBuffer> buffer(new CDataBuffer());
    if (!set(*buffer))
        return false;
    entries.emplace(name, std::move(buffer));
    return true;
}

bool CMemDataObject::WriteBool(const char* name, const bool& value)
{
    return Write(name, [&](CDataBuffer& buffer) { return buffer.SetBool(value); });
}

bool CMemDataObject::WriteInt(const char* name, const int& value)
{
    return Write(name, [&](CDataBuffer& buffer) { return buffer.SetInt(value); });
}

bool CMemDataObject::WriteFloat(const char* name, const float& value)
{
    return Write(name, [&](CDataBuffer& buffer) { return buffer.SetFloat(value); });
}

bool CMemDataObject::WriteDouble(const char* name, const double& value)
{
    return Write(name, [&](CDataBuffer& buffer) { return buffer.SetDouble(value); });
}

bool CMemDataObject::WriteString(const char* name, const char* text)
{
    return Write(name, [&](CDataBuffer& buffer) { return buffer.SetString(text); });
}

bool CMemDataObject::WriteBinary(const char* name, const void* data, int size)
{
    return Write(name, [&](CDataBuffer& buffer) { return buffer.SetBinary(data, size); });
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    return Write(name, [&](CDataBuffer& buffer) { return buffer.SetObject(object); });
}

bool CMemDataObject::RemoveEntry(const char* name)
{
    // Removing a null or unknown name does nothing and still succeeds.
    if (name != nullptr)
        entries.erase(name);
    return true;
}

void CMemDataObject::Clear()
{
    entries.clear();
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const
{
    bool result = stream.WriteInt(kItemsCountEntry, static_cast<int>(entries.size()));
    int index = 0;
    // The map's order is unspecified, so an index only ties a name to its buffer within one pass;
    // it says nothing about the order of writing.
    for (const auto& entry : entries)
    {
        // The write stands before "&& result" so that it still runs after an earlier failure.
        result = stream.WriteString(MakeIndexedEntryName(kItemNamePrefix, index).GetString(), entry.first.c_str())
                 && result;
        result = stream.WriteObject(MakeIndexedEntryName(kItemPrefix, index).GetString(), *entry.second) && result;
        ++index;
    }
    return result;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
    // Former entries are dropped before anything is read, so a failed read leaves the object empty
    // or partly filled, not in its old state.
    Clear();
    int count = 0;
    // When the count is missing it stays 0: the loop is skipped and the result is false.
    bool result = stream.ReadInt(kItemsCountEntry, count);
    // Counts such as -1 or 1048577 are refused before any item is read.
    if (!IsValidItemCount(count))
        return false;
    CCountedItemsReadGuard guard;
    for (int index = 0; index < count; ++index)
    {
        const bool itemRead = ReadItem(stream, index);
        result = itemRead && result;
        // With a count of 1000000 and no items stored, reading ends after the 1024th failure in a
        // row; one good item starts the run again from zero.
        if (!guard.KeepReading(itemRead))
            break;
    }
    return result;
}

// An item without its buffer or its name is skipped; the first of two items
// of the same name stays.
bool CMemDataObject::ReadItem(const IReadDataStream& stream, int index)
{
    // Both parts are read even if the first fails, and the buffer frees itself unless it is moved
    // into the map.
    std::unique_ptr<CDataBuffer> buffer(new CDataBuffer());
    const bool bufferRead = stream.ReadObject(MakeIndexedEntryName(kItemPrefix, index).GetString(), *buffer);
    char* name = nullptr;
    const bool nameRead = stream.ReadString(MakeIndexedEntryName(kItemNamePrefix, index).GetString(), name)
                          && name != nullptr;
    // A repeated name leaves the map unchanged but still counts as a read item, so it neither
    // fails the result nor lengthens the guard's run.
    if (bufferRead && nameRead)
        entries.emplace(name, std::move(buffer));
    // The map key is a copy, so the array from ReadString is freed on every path; deleting null is
    // harmless.
    delete[] name;
    return bufferRead && nameRead;
}

} // namespace Serialization
} // namespace Zelvo
