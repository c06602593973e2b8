#pragma once

#include <cstdint>

#include "Zelvo/Serialization/DataHolder.h"
#include "Zelvo/Serialization/ValueCell.h"

// One value of any stream kind in its machine representation: the cell of the
// memory data object. A child-object value owns a nested memory data object.
//
// Serialized form: "type" (the tag) and "value" (the held bytes as a byte
// block, or the child's own serialized form). Reading checks the tag and the
// bytes against each other, so a corrupted document cannot plant a value that
// the getters would misread.

namespace Zelvo {
namespace Serialization {

class CMemDataObject;

class CDataBuffer : public IDataHolder, public ITypeSerializable
{
public:
    static const char* ClassID() { return "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}"; }

    // A raw count other than 0 reserves zeroed bytes with no kind (tag -1).
    explicit CDataBuffer(uint64_t count = 0);
    ~CDataBuffer() override;

    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;

    int GetTag() const { return cell.GetTag(); }

    bool GetBool(bool& value) const override { return cell.GetBool(value); }
    bool GetInt(int& value) const override { return cell.GetInt(value); }
    bool GetFloat(float& value) const override { return cell.GetFloat(value); }
    bool GetDouble(double& value) const override { return cell.GetDouble(value); }
    bool GetString(char*& text) const override { return cell.GetString(text); }
    bool GetBinary(void*& data, int& size) const override { return cell.GetBinary(data, size); }
    bool GetObject(IDeSerialize& object) const override;

    bool SetBool(const bool& value) override;
    bool SetInt(const int& value) override;
    bool SetFloat(const float& value) override;
    bool SetDouble(const double& value) override;
    bool SetString(const char* text) override;
    // A negative size holds nothing and fails.
    bool SetBinary(const void* data, int size) override;
    bool SetObject(const ISerialize& object) override;

    bool EqualsBool(const bool& value) const { return cell.EqualsBool(value); }
    bool EqualsInt(const int& value) const { return cell.EqualsInt(value); }
    bool EqualsFloat(const float& value) const { return cell.EqualsFloat(value); }
    bool EqualsDouble(const double& value) const { return cell.EqualsDouble(value); }
    bool EqualsString(const char* text) const { return cell.EqualsString(text); }
    bool EqualsBinary(const void* data, int size) const { return cell.EqualsBinary(data, size); }

    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;
    const char* GetTypeID() const override { return ClassID(); }

private:
    bool ReadChild(const IReadDataStream& stream);
    bool ReadBytes(const IReadDataStream& stream);

    TValueCell<CMemDataObject> cell;
};

} // namespace Serialization
} // namespace Zelvo
