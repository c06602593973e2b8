#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Zelvo/Serialization/DataBuffer.h"
#include "Zelvo/Serialization/DataStreams.h"

// The in-memory data stream: entry name -> data buffer holding the value in
// its machine representation, with no text conversion. Kinds are held apart:
// an entry reads only as the kind it was written with. Being serializable
// itself, a state kept in memory can be written into any other stream and
// read back from one, as "ItemsCount", then "ItemName<i>" (the entry's name)
// and "Item<i>" (its buffer) for each entry.

namespace Zelvo {
namespace Serialization {

class CMemDataObject : public IReadWriteDataStream, public ISerializable
{
public:
    CMemDataObject();
    ~CMemDataObject() override;

    CMemDataObject(const CMemDataObject&) = delete;
    CMemDataObject& operator=(const CMemDataObject&) = delete;

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& text) const override;
    bool ReadBinary(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;

    bool HasEntry(const char* name) const;

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteBinary(const char* name, const void* data, int size) override;
    bool WriteObject(const char* name, const ISerialize& object) override;

    bool RemoveEntry(const char* name);
    void Clear();

    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    const CDataBuffer* Find(const char* name) const;
    // Replaces the entry by a new buffer that set fills; a failed set leaves no entry.
    template <class Setter>
    bool Write(const char* name, Setter set);
    bool ReadItem(const IReadDataStream& stream, int index);

    std::unordered_map<std::string, std::unique_ptr<CDataBuffer>> entries;
};

} // namespace Serialization
} // namespace Zelvo
