/*
 * Holds one typed value as a tag, a byte count and an untyped pointer that the cell owns. Setters
 * release the old value and store a copy of the new bytes, while the Adopt methods take over
 * memory the caller allocated. Getters check the tag first, and hand out strings and binaries as
 * fresh copies. The tag also decides how the memory is freed, so tag and data have to change in
 * the right order.
 */
#pragma once

#include <cstdint>
#include <cstring>

// The storage shared by the data buffer and the incremental data buffer: one
// value in its machine representation under a type tag. TChild is the data
// object a child-object value owns (tag 0).
//
// A value is readable only when data is not null and the byte count is
// nonzero; releasing frees the value but keeps the tag.

namespace Zelvo {
namespace Serialization {

enum EValueTag
{
    kNoValueTag = -1,
    kObjectTag = 0,
    kBoolTag = 1,
    kIntTag = 2,
    kFloatTag = 3,
    kDoubleTag = 4,
    kStringTag = 5,
    kBinaryTag = 6
};

template <class TChild>
class TValueCell
{
public:
    // A nonzero size gives a zeroed buffer without a type, which the typed getters refuse until
    // SetTag names one: a cell of sizeof(int) bytes tagged kIntTag then reads as 0.
    explicit TValueCell(uint64_t size = 0)
        : count(size)
        , tag(kNoValueTag)
        , data(size != 0 ? new unsigned char[size]() : nullptr)
    {
    }

    ~TValueCell() { Release(); }

    // A copy would hold the same pointer, and both destructors would free it.
    TValueCell(const TValueCell&) = delete;
    TValueCell& operator=(const TValueCell&) = delete;

    int GetTag() const { return tag; }
    uint64_t GetCount() const { return count; }
    const unsigned char* GetBytes() const { return tag == kObjectTag ? nullptr : static_cast<const unsigned char*>(data); }

    // Picks the form of delete from the current tag, so it has to run before the tag is changed,
    // as in SetBytes and AdoptChild.
    void Release()
    {
        if (tag == kObjectTag)
            delete static_cast<TChild*>(data);
        else
            delete[] static_cast<unsigned char*>(data);
        data = nullptr;
        count = 0;
    }

    // Frees and converts nothing. Moving to or from kObjectTag is valid only while data is null,
    // or Release would delete the memory as the wrong type.
    void SetTag(int newTag) { tag = newTag; }

    // Takes over a new[] array as the held bytes under the current tag.
    void AdoptBytes(void* bytes, uint64_t size)
    {
        // Release keeps the tag, so kObjectTag must not be in force here: the bytes would later be
        // deleted as a TChild.
        Release();
        data = bytes;
        count = size;
    }

    void AdoptChild(TChild* child)
    {
        Release();
        tag = kObjectTag;
        data = child;
        // For a child the count is only a presence mark: 1 satisfies the nonzero rule that
        // GetChild checks.
        count = child != nullptr ? 1 : 0;
    }

    // The child a tag-0 value holds, or null.
    TChild* GetChild() const
    {
        return tag == kObjectTag && data != nullptr && count != 0 ? static_cast<TChild*>(data) : nullptr;
    }

    bool GetBool(bool& value) const
    {
        if (!HoldsScalar(kBoolTag, 1))
            return false;
        value = *static_cast<const unsigned char*>(data) != 0;
        return true;
    }
    bool GetInt(int& value) const { return GetScalar(kIntTag, value); }
    bool GetFloat(float& value) const { return GetScalar(kFloatTag, value); }
    bool GetDouble(double& value) const { return GetScalar(kDoubleTag, value); }

    // The caller owns the returned array. True with a null text means a string value that holds
    // nothing, as after SetString(nullptr); false means another type and leaves text untouched.
    bool GetString(char*& text) const
    {
        if (tag != kStringTag)
            return false;
        text = static_cast<char*>(CopyHeldBytes());
        return true;
    }

    bool GetBinary(void*& bytes, int& size) const
    {
        if (tag != kBinaryTag)
            return false;
        bytes = CopyHeldBytes();
        size = bytes != nullptr ? static_cast<int>(count) : 0;
        return true;
    }

    void SetBool(const bool& value)
    {
        // Stored as one byte whatever sizeof(bool) is, which is the size GetBool asks for.
        const unsigned char byte = value ? 1 : 0;
        SetBytes(kBoolTag, &byte, 1);
    }
    void SetInt(const int& value) { SetBytes(kIntTag, &value, sizeof value); }
    void SetFloat(const float& value) { SetBytes(kFloatTag, &value, sizeof value); }
    void SetDouble(const double& value) { SetBytes(kDoubleTag, &value, sizeof value); }

    // The terminator is counted, so "abc" takes 4 bytes and "" takes 1; an empty string thus stays
    // distinct from a null one, which takes 0.
    void SetString(const char* text) { SetBytes(kStringTag, text, text != nullptr ? std::strlen(text) + 1 : 0); }

    bool SetBinary(const void* bytes, int size)
    {
        if (size < 0)
        {
            // A negative size still replaces the old value: the cell becomes a binary without
            // bytes.
            Release();
            tag = kBinaryTag;
            return false;
        }
        SetBytes(kBinaryTag, bytes, bytes != nullptr ? static_cast<uint64_t>(size) : 0);
        return true;
    }

    bool EqualsBool(const bool& value) const
    {
        bool held = false;
        return GetBool(held) && held == value;
    }
    bool EqualsInt(const int& value) const { return EqualsScalar(kIntTag, value); }
    bool EqualsFloat(const float& value) const { return EqualsScalar(kFloatTag, value); }
    bool EqualsDouble(const double& value) const { return EqualsScalar(kDoubleTag, value); }

    bool EqualsString(const char* text) const
    {
        if (tag != kStringTag)
            return false;
        if (text == nullptr || data == nullptr)
            return text == nullptr && data == nullptr;
        if (count == 0)
            return false;
        // The lengths are compared first, so memcmp does not run past a shorter text: a held "abc"
        // counts 4, "ab" gives 3, and the comparison ends there.
        return count == std::strlen(text) + 1 && std::memcmp(data, text, count) == 0;
    }

    bool EqualsBinary(const void* bytes, int size) const
    {
        if (tag != kBinaryTag)
            return false;
        if (bytes == nullptr || data == nullptr)
            return bytes == nullptr && data == nullptr;
        return size >= 0 && count == static_cast<uint64_t>(size) && std::memcmp(data, bytes, count) == 0;
    }

private:
    bool HoldsScalar(int scalarTag, uint64_t size) const
    {
        // The exact size matters because AdoptBytes and SetTag can pair a scalar tag with bytes of
        // another length.
        return tag == scalarTag && count == size && data != nullptr;
    }

    template <class T>
    bool GetScalar(int scalarTag, T& value) const
    {
        if (!HoldsScalar(scalarTag, sizeof(T)))
            return false;
        // memcpy reads the value without treating the byte array as a T object.
        std::memcpy(&value, data, sizeof(T));
        return true;
    }

    template <class T>
    bool EqualsScalar(int scalarTag, const T& value) const
    {
        T held;
        // held is set only when GetScalar succeeds, so it is not read otherwise. The comparison is
        // by value, not by bytes: 0.0 equals -0.0, and a NaN does not equal itself.
        return GetScalar(scalarTag, held) && held == value;
    }

    void SetBytes(int newTag, const void* bytes, uint64_t size)
    {
        // The old value is freed before the copy is made, so bytes must not point into this cell's
        // own data.
        Release();
        tag = newTag;
        // The new tag stays with null data: a value of known type that holds nothing.
        if (size == 0)
            return;
        unsigned char* copy = new unsigned char[size];
        std::memcpy(copy, bytes, size);
        data = copy;
        count = size;
    }

    void* CopyHeldBytes() const
    {
        if (data == nullptr || count == 0)
            return nullptr;
        unsigned char* copy = new unsigned char[count];
        std::memcpy(copy, data, count);
        return copy;
    }

    uint64_t count;
    int tag;
    void* data;
};

} // namespace Serialization
} // namespace Zelvo
