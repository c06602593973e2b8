#pragma once

// The contract through which every saveable object of the framework writes
// and reads its state: named, typed entries in a tree of levels. The storage
// behind a stream (XML element tree, in-memory map, undo snapshot) is chosen
// by whoever creates it; objects never know which one they talk to.
//
// Rules every stream and every serializable object follows:
// - a read of a missing name returns false and leaves the destination as the
//   caller preset it;
// - a write replaces any entry of the same name (the last write wins);
// - ReadString and ReadBinary hand out arrays made with new[], owned by the
//   caller (delete[]); a byte-block size is never negative;
// - Serialize returns the AND of its writes, DeSerialize reads every entry it
//   knows, goes on after a failed one and returns the AND of its reads.
// Nothing here throws; failure is a false result.

namespace Zelvo {
namespace Serialization {

class IReadDataStream;
class IWriteDataStream;

// An object that can write its state into a stream.
class ISerialize
{
public:
    virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() {}
};

// An object that can read its state back from a stream.
class IDeSerialize
{
public:
    virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() {}
};

// Serializable in both directions.
class ISerializable : public virtual ISerialize, public virtual IDeSerialize
{
};

// A serializable object that can be recreated through the object factory
// from the class identifier it reports (a GUID text in braces).
class ITypeSerializable : public virtual ISerializable
{
public:
    virtual const char* GetTypeID() const = 0;
};

class IReadDataStream
{
public:
    virtual bool ReadBool(const char* name, bool& value) const = 0;
    virtual bool ReadInt(const char* name, int& value) const = 0;
    virtual bool ReadFloat(const char* name, float& value) const = 0;
    virtual bool ReadDouble(const char* name, double& value) const = 0;
    virtual bool ReadString(const char* name, char*& text) const = 0;
    virtual bool ReadBinary(const char* name, void*& data, int& size) const = 0;
    virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    virtual ~IReadDataStream() {}
};

class IWriteDataStream
{
public:
    virtual bool WriteBool(const char* name, const bool& value) = 0;
    virtual bool WriteInt(const char* name, const int& value) = 0;
    virtual bool WriteFloat(const char* name, const float& value) = 0;
    virtual bool WriteDouble(const char* name, const double& value) = 0;
    virtual bool WriteString(const char* name, const char* text) = 0;
    virtual bool WriteBinary(const char* name, const void* data, int size) = 0;
    virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual ~IWriteDataStream() {}
};

// Every concrete stream reads and writes.
class IReadWriteDataStream : public IReadDataStream, public virtual IWriteDataStream
{
};

} // namespace Serialization
} // namespace Zelvo
