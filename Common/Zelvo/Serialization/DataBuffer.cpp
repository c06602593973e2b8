/*
 * Wraps a value cell as a data holder and moves it to and from streams as a tag plus a value.
 * Setters and getters pass straight to the cell, except for objects, which travel through a nested
 * memory data object. Loading releases the old value, sets the tag, then reads either a child or a
 * byte block, and the cell adopts the result only once it has passed its checks.
 */
#include "Zelvo/Serialization/DataBuffer.h"

#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/MemDataObject.h"

namespace Zelvo {
namespace Serialization {

namespace {

const char* const kTypeEntry = "type";
const char* const kValueEntry = "value";

// Whether bytes read from a document make a value the getters can trust.
bool IsConsistentValue(int tag, const unsigned char* bytes, int size)
{
    switch (tag)
    {
    case kNoValueTag:
        return size == 0;
    case kBoolTag:
        // Only 0 and 1 are accepted, as another byte is not a valid bool representation.
        return size == 1 && bytes[0] <= 1;
    case kIntTag:
        return size == sizeof(int);
    case kFloatTag:
        return size == sizeof(float);
    case kDoubleTag:
        return size == sizeof(double);
    case kStringTag:
        // A string must end in its terminator, or readers would run past the block. Testing for
        // size 0 first also keeps the index from becoming -1.
        return size == 0 || bytes[size - 1] == '\0';
    case kBinaryTag:
        return true;
    default:
        return false;
    }
}

bool IsKnownTag(int tag)
{
    return tag >= kNoValueTag && tag <= kBinaryTag;
}

} // namespace

CDataBuffer::CDataBuffer(uint64_t count)
    : cell(count)
{
}

CDataBuffer::~CDataBuffer() = default;

bool CDataBuffer::GetObject(IDeSerialize& object) const
{
    const CMemDataObject* child = cell.GetChild();
    return child != nullptr && object.DeSerialize(*child);
}

bool CDataBuffer::SetBool(const bool& value)
{
    cell.SetBool(value);
    return true;
}

bool CDataBuffer::SetInt(const int& value)
{
    cell.SetInt(value);
    return true;
}

bool CDataBuffer::SetFloat(const float& value)
{
    cell.SetFloat(value);
    return true;
}

bool CDataBuffer::SetDouble(const double& value)
{
    cell.SetDouble(value);
    return true;
}

bool CDataBuffer::SetString(const char* text)
{
    cell.SetString(text);
    return true;
}

bool CDataBuffer::SetBinary(const void* data, int size)
{
    return cell.SetBinary(data, size);
}

bool CDataBuffer::SetObject(const ISerialize& object)
{
    CMemDataObject* child = new CMemDataObject();
    object.Serialize(*child);
    // The cell keeps its former value until the child is filled, so an object that reads this
    // buffer while serializing still sees the old one.
    cell.AdoptChild(child);
    return true;
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    const int tag = cell.GetTag();
    bool result = stream.WriteInt(kTypeEntry, tag);
    if (tag == kObjectTag)
    {
        const CMemDataObject* child = cell.GetChild();
        if (child != nullptr)
            return stream.WriteObject(kValueEntry, *child) && result;
        // An object value without a child is written as an empty object, because ReadChild fails
        // when the entry is missing.
        return stream.WriteObject(kValueEntry, CMemDataObject()) && result;
    }
    const uint64_t count = cell.GetCount();
    return stream.WriteBinary(kValueEntry, cell.GetBytes(), static_cast<int>(count)) && result;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
    cell.Release();
    int tag = 0;
    const bool typeRead = stream.ReadInt(kTypeEntry, tag);
    if (typeRead)
    {
        if (!IsKnownTag(tag))
            return false;
        // The tag must be in place before the value is read: it selects the reader below, and
        // ReadBytes checks the block against it.
        cell.SetTag(tag);
    }
    const bool valueRead = cell.GetTag() == kObjectTag ? ReadChild(stream) : ReadBytes(stream);
    return typeRead && valueRead;
}

bool CDataBuffer::ReadChild(const IReadDataStream& stream)
{
    CMemDataObject* child = new CMemDataObject();
    if (!stream.ReadObject(kValueEntry, *child))
    {
        // The child belongs to this method until the cell adopts it, so a failed read has to
        // delete it here.
        delete child;
        return false;
    }
    cell.AdoptChild(child);
    return true;
}

bool CDataBuffer::ReadBytes(const IReadDataStream& stream)
{
    void* data = nullptr;
    int size = 0;
    if (!stream.ReadBinary(kValueEntry, data, size))
        return false;
    unsigned char* bytes = static_cast<unsigned char*>(data);
    // A null block counts as empty whatever size came with it, so the check below never
    // dereferences null.
    if (bytes == nullptr)
        size = 0;
    // The sign is tested first because the string check indexes from size. An int tag with a
    // 3-byte block, for example, fails where int has 4 bytes, and the block is freed.
    if (size < 0 || !IsConsistentValue(cell.GetTag(), bytes, size))
    {
        delete[] bytes;
        return false;
    }
    // A block can be allocated yet hold no bytes; it is freed so that the cell gets a null pointer
    // with a zero count.
    if (size == 0)
    {
        delete[] bytes;
        bytes = nullptr;
    }
    cell.AdoptBytes(bytes, static_cast<uint64_t>(size));
    return true;
}

namespace {

// Runs at module load, before anything reads documents. The data buffer has
// no interface of its own: it is created only as itself.
const bool dataBufferRegistered = Runtime::RegisterClassFactories<CDataBuffer>();

} // namespace

} // namespace Serialization
} // namespace Zelvo
