/*
 * Stores named values in a map of counted pointers, pointing to the reference's value wherever the
 * new one equals it. Plain kinds go through WriteValue, which compares first and allocates only
 * for a difference; a child object is serialized into a nested snapshot, which is then kept or
 * swapped for the reference's child. After each write a value's count equals the number of map
 * entries pointing to it, which is what lets snapshots be destroyed in any order. The identical
 * flag starts true when there is a reference and is dropped by a difference, so it is meaningful
 * once writing is done.
 */
#include "Zelvo/Serialization/IncrementalSnapshot.h"

#include <algorithm>

namespace Zelvo {
namespace Serialization {

// ---------------------------------------------------------------------------
// CIncrementalDataBuffer

CIncrementalDataBuffer::CIncrementalDataBuffer(uint64_t count)
    : TValueCell<CIncrementalMemDataObject>(count)
{
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const
{
    const CIncrementalMemDataObject* child = GetChild();
    return child != nullptr && object.DeSerialize(*child);
}

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* referenceValue,
                                       bool& identical)
{
    const CIncrementalMemDataObject* referenceChild = referenceValue != nullptr ? referenceValue->GetChild() : nullptr;
    // With no reference child the nested snapshot starts as not identical, so a child new under
    // this name is never taken for an unchanged one.
    CIncrementalMemDataObject* child = new CIncrementalMemDataObject(referenceChild);
    const bool serialized = object.Serialize(*child);
    // The cell takes the child over even when Serialize failed, so the caller frees it by deleting
    // the cell.
    AdoptChild(child);
    identical = child->IsIdenticalToReference();
    return serialized;
}

// ---------------------------------------------------------------------------
// CIncrementalMemDataObject

CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* referenceSnapshot)
    : reference(referenceSnapshot)
    , identical(referenceSnapshot != nullptr)
{
}

CIncrementalMemDataObject::~CIncrementalMemDataObject()
{
    // The map holds plain pointers, so each share must be given back by hand. Values that a later
    // snapshot shares live on, and the reference is not touched.
    for (auto& entry : entries)
        Release(entry.second);
}

void CIncrementalMemDataObject::Release(CSharedValue* value)
{
    // The count is a plain int with no locking, so snapshots that share values must not be changed
    // or destroyed on two threads at once.
    if (--value->references == 0)
        delete value;
}

// Shared values are owned jointly by the snapshots that point to them, so a
// value found in the (const) reference may gain one more owner.
CIncrementalMemDataObject::CSharedValue* CIncrementalMemDataObject::Find(const char* name) const
{
    // The map lookup builds a std::string from the name, which must not be done from null; a null
    // name reads as a missing entry.
    if (name == nullptr)
        return nullptr;
    const auto found = entries.find(name);
    return found != entries.end() ? found->second : nullptr;
}

void CIncrementalMemDataObject::Share(const char* name, CSharedValue* value)
{
    // The caller must have removed its own entry of this name: emplace would keep the old entry,
    // and the added count would never be released.
    ++value->references;
    entries.emplace(name, value);
}

// As in the other reads, a missing name gives false before the destination is touched, and the
// cell's getter decides whether the held kind fits.
bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CSharedValue* shared = Find(name);
    return shared != nullptr && shared->buffer.GetBool(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int& value) const
{
    const CSharedValue* shared = Find(name);
    return shared != nullptr && shared->buffer.GetInt(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CSharedValue* shared = Find(name);
    return shared != nullptr && shared->buffer.GetFloat(value);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CSharedValue* shared = Find(name);
    return shared != nullptr && shared->buffer.GetDouble(value);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& text) const
{
    const CSharedValue* shared = Find(name);
    return shared != nullptr && shared->buffer.GetString(text);
}

bool CIncrementalMemDataObject::ReadBinary(const char* name, void*& data, int& size) const
{
    const CSharedValue* shared = Find(name);
    return shared != nullptr && shared->buffer.GetBinary(data, size);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CSharedValue* shared = Find(name);
    return shared != nullptr && shared->buffer.GetObject(object);
}

bool CIncrementalMemDataObject::HasEntry(const char* name) const
{
    return Find(name) != nullptr;
}

bool CIncrementalMemDataObject::IsIdenticalToReferenceExcept(const std::vector<std::string>& names) const
{
    if (identical)
        return true;
    if (reference == nullptr)
        return false;
    // An entry equal to the reference's shares its value: any other value is a change.
    for (const auto& entry : entries)
    {
        // With x=1 and y=2 in the reference and x=1 and y=3 written here, naming y gives true and
        // an empty list gives false. An entry the reference lacks is also a change, since Find
        // returns null for it.
        const bool named = std::find(names.begin(), names.end(), entry.first) != names.end();
        if (!named && reference->Find(entry.first.c_str()) != entry.second)
            return false;
    }
    return true;
}

// A value written once counts 1, and 2 after the next snapshot shares it. Sharing a child whole
// raises the count of the child's value, not of the entries nested in it.
int CIncrementalMemDataObject::GetShareCount(const char* name) const
{
    const CSharedValue* shared = Find(name);
    return shared != nullptr ? shared->references : 0;
}

template <class Equals, class Setter>
bool CIncrementalMemDataObject::WriteValue(const char* name, Equals equals, Setter set)
{
    if (name == nullptr)
        return false;
    // The old entry goes first because emplace does not overwrite. A later failure in set
    // therefore leaves the name absent, not with its former value.
    RemoveEntry(name);
    CSharedValue* referenceValue = reference != nullptr ? reference->Find(name) : nullptr;
    if (referenceValue != nullptr && equals(referenceValue->buffer))
    {
        Share(name, referenceValue);
        return true;
    }
    // The flag does not recover by itself: with 5 in the reference, writing 6 and then 5 shares
    // the value again but stays not identical until ResetIdenticalFlag.
    identical = false;
    CSharedValue* value = new CSharedValue();
    if (!set(value->buffer))
    {
        // This value was never put in a map, so it is deleted directly instead of released.
        delete value;
        return false;
    }
    // The new value starts with a count of 1, which stands for this entry, so nothing is added
    // here.
    entries.emplace(name, value);
    return true;
}

// The setter lambda reports success, so this write fails only for a null name; the int, float,
// double and string writes work the same way.
bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.EqualsBool(value); },
        [&](CIncrementalDataBuffer& buffer) {
            buffer.SetBool(value);
            return true;
        });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.EqualsInt(value); },
        [&](CIncrementalDataBuffer& buffer) {
            buffer.SetInt(value);
            return true;
        });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.EqualsFloat(value); },
        [&](CIncrementalDataBuffer& buffer) {
            buffer.SetFloat(value);
            return true;
        });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.EqualsDouble(value); },
        [&](CIncrementalDataBuffer& buffer) {
            buffer.SetDouble(value);
            return true;
        });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* text)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.EqualsString(text); },
        [&](CIncrementalDataBuffer& buffer) {
            buffer.SetString(text);
            return true;
        });
}

bool CIncrementalMemDataObject::WriteBinary(const char* name, const void* data, int size)
{
    // Refused before WriteValue runs, so an entry already held under this name stays as it was.
    if (size < 0)
        return false;
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.EqualsBinary(data, size); },
        [&](CIncrementalDataBuffer& buffer) { return buffer.SetBinary(data, size); });
}

// An object cannot be compared with a stored value directly, so it is always serialized into a
// nested snapshot first, and that snapshot tells whether anything differed. A change deep in a
// tree thus makes new values only along its path, while unchanged siblings stay shared.
bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (name == nullptr)
        return false;
    RemoveEntry(name);
    CSharedValue* referenceValue = reference != nullptr ? reference->Find(name) : nullptr;
    CSharedValue* value = new CSharedValue();
    bool childIdentical = false;
    const bool serialized =
        value->buffer.SetObject(object, referenceValue != nullptr ? &referenceValue->buffer : nullptr, childIdentical);
    identical = identical && childIdentical;
    if (!serialized)
    {
        delete value;
        return false;
    }
    // True only if the nested snapshot had a reference child, so referenceValue cannot be null
    // here.
    if (childIdentical)
    {
        // An unchanged child is shared whole.
        delete value;
        Share(name, referenceValue);
        return true;
    }
    entries.emplace(name, value);
    return true;
}

void CIncrementalMemDataObject::Clear()
{
    // Values must be released before the map is emptied, as clearing it would only drop the
    // pointers.
    for (auto& entry : entries)
        Release(entry.second);
    entries.clear();
    identical = false;
}

// A null or unknown name counts as removed already, so the result is always true.
bool CIncrementalMemDataObject::RemoveEntry(const char* name)
{
    if (name == nullptr)
        return true;
    const auto found = entries.find(name);
    if (found != entries.end())
    {
        Release(found->second);
        entries.erase(found);
    }
    return true;
}

// The reference is borrowed, neither owned nor counted, and must live while this snapshot is
// written. Entries already held stay. To rewrite the snapshot, call ResetIdenticalFlag after this
// and after Clear, since both drop the flag.
void CIncrementalMemDataObject::SetReference(const CIncrementalMemDataObject* referenceSnapshot)
{
    reference = referenceSnapshot;
    identical = false;
}

} // namespace Serialization
} // namespace Zelvo
