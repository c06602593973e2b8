#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/Serialization/ValueCell.h"

// Undo snapshots that cost only what changed. A snapshot is written against
// the previous one (its reference): every value whose name and content are
// unchanged is shared with the reference through a reference count instead of
// being copied, and an unchanged child object is shared whole. A snapshot in
// which everything written was equal reports itself identical, so the history
// can drop it.
//
// Kinds are held apart as in the memory data object. A snapshot reads its
// reference only while it is being written; afterwards the reference may be
// gone and is never followed again.

namespace Zelvo {
namespace Serialization {

class CIncrementalMemDataObject;

// One value of a snapshot; a child-object value owns a nested snapshot.
class CIncrementalDataBuffer : public TValueCell<CIncrementalMemDataObject>
{
public:
    explicit CIncrementalDataBuffer(uint64_t count = 0);

    bool GetObject(IDeSerialize& object) const;
    // Serializes the object into a new nested snapshot written against the
    // child that reference holds (if any); identical tells whether everything
    // written there was equal to it. Returns the object's Serialize result.
    bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* reference, bool& identical);
};

class CIncrementalMemDataObject : public IReadWriteDataStream
{
public:
    explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* referenceSnapshot = nullptr);
    ~CIncrementalMemDataObject() override;

    CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
    CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;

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

    // Also makes the snapshot no longer identical.
    void Clear();
    bool RemoveEntry(const char* name);

    bool IsIdenticalToReference() const { return identical; }
    // For a snapshot just written, while its reference lives: whether every entry but those named
    // holds its reference's value (a child object whole).
    bool IsIdenticalToReferenceExcept(const std::vector<std::string>& names) const;
    // Also makes the snapshot no longer identical.
    void SetReference(const CIncrementalMemDataObject* referenceSnapshot);
    // Identical again when there is a reference: for rewriting the snapshot.
    void ResetIdenticalFlag() { identical = reference != nullptr; }

    // How many snapshot entries share the value of this entry; 0 when missing.
    int GetShareCount(const char* name) const;

private:
    struct CSharedValue
    {
        CIncrementalDataBuffer buffer;
        int references = 1;
    };

    CSharedValue* Find(const char* name) const;
    // Points the entry to a value another snapshot holds.
    void Share(const char* name, CSharedValue* value);
    static void Release(CSharedValue* value);
    // Shares the reference's value when equals accepts it, else stores a new one filled by set.
    template <class Equals, class Setter>
    bool WriteValue(const char* name, Equals equals, Setter set);

    const CIncrementalMemDataObject* reference;
    std::unordered_map<std::string, CSharedValue*> entries;
    bool identical;
};

} // namespace Serialization
} // namespace Zelvo
