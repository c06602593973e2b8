/*
 * Records what a plug-in registers about its effects and lets the host read it back by position.
 * The plug-in asks a parent object for a new child, fills it through its interface and hands the
 * pointer back to be added; the parent looks for that pointer among its own objects before
 * accepting it. Adding stores a pointer to the same object, not a copy. Refusals come before any
 * change, so a refused call leaves the description as it was.
 */
#include "AAX/Collection.h"

#include <algorithm>
#include <cstring>

namespace {

// The lower bound is tested first, so a negative position never reaches the index. With three
// items, positions 0 to 2 give an item; -1 and 3 give null.
template <typename T>
const T* ItemAt(const std::vector<T*>& items, int32_t position)
{
    return position >= 0 && position < static_cast<int32_t>(items.size()) ? items[position] : nullptr;
}

// Appends a copy of an acceptable text while fewer than maxCount are there.
AAX_Result AppendText(std::vector<std::string>& texts, const char* text, int32_t maxCount)
{
    const AAX_Result textResult = AAX_CheckText(text);
    if (textResult != AAX_SUCCESS)
        return textResult;
    // The text is checked before the room, so an unacceptable text gets its own error even when
    // the list is full. With maxCount 16, the sixteenth text is stored and the seventeenth
    // refused.
    if (static_cast<int32_t>(texts.size()) >= maxCount)
        return AAX_ERROR_LIMIT;
    texts.emplace_back(text);
    return AAX_SUCCESS;
}

// The result points into the stored string. Appending to the list can move its strings, so a
// caller must not keep the pointer across a later append.
const char* TextAt(const std::vector<std::string>& texts, int32_t position)
{
    return position >= 0 && position < static_cast<int32_t>(texts.size()) ? texts[position].c_str() : nullptr;
}

// The library's own object behind an interface pointer that the plug-in hands back; null when the
// pointer is not one of the owned objects.
template <typename TConcrete, typename TInterface>
TConcrete* FindOwned(const std::vector<std::unique_ptr<TConcrete>>& owned, TInterface* candidate)
{
    // Each owned object is converted to the interface type for the comparison, because a class
    // with several bases can have a different address for each. The candidate is only compared,
    // never dereferenced or cast down, so a foreign pointer simply finds no match.
    for (const std::unique_ptr<TConcrete>& item : owned)
        if (static_cast<TInterface*>(item.get()) == candidate)
            return item.get();
    return nullptr;
}

} // namespace

// --- AAX_CPropertyMap --------------------------------------------------------------------------

AAX_Result AAX_CPropertyMap::AddProperty(AAX_CPropertyID property, AAX_CPropertyValue value)
{
    // Existing entries are searched before the limit is tested, so a full map still accepts a new
    // value for a property it already holds. This search also keeps each property number unique,
    // which FindProperty relies on when it stops at the first match.
    for (std::pair<AAX_CPropertyID, AAX_CPropertyValue>& entry : properties)
        if (entry.first == property)
        {
            entry.second = value;
            return AAX_SUCCESS;
        }
    if (static_cast<int32_t>(properties.size()) >= kMaxProperties)
        return AAX_ERROR_LIMIT;
    properties.emplace_back(property, value);
    return AAX_SUCCESS;
}

bool AAX_CPropertyMap::GetProperty(int32_t position, AAX_CPropertyID* property, AAX_CPropertyValue* value) const
{
    // Both outputs are required here, and neither is written when the result is false.
    if (position < 0 || position >= GetPropertyCount() || property == nullptr || value == nullptr)
        return false;
    *property = properties[position].first;
    *value = properties[position].second;
    return true;
}

bool AAX_CPropertyMap::FindProperty(AAX_CPropertyID property, AAX_CPropertyValue* value) const
{
    for (const std::pair<AAX_CPropertyID, AAX_CPropertyValue>& entry : properties)
        if (entry.first == property)
        {
            // A null value is allowed and turns the call into a plain test for presence.
            if (value != nullptr)
                *value = entry.second;
            return true;
        }
    return false;
}

// --- AAX_CComponentDescriptor ------------------------------------------------------------------

AAX_Result AAX_CComponentDescriptor::AddField(AAX_CFieldIndex field, AAX_EFieldKind kind, uint32_t packetSize,
                                              int32_t portType, int32_t nodeType, uint32_t channelMask,
                                              const char* name)
{
    if (field < 0 || field >= AAX_kMaxContextFields)
        return AAX_ERROR_INVALID_FIELD;
    // An index already declared gives the same error as one out of range. The search covers all
    // kinds, so an audio input and a MIDI node cannot share an index.
    for (const std::unique_ptr<SField>& existing : fields)
        if (existing->info.index == field)
            return AAX_ERROR_INVALID_FIELD;

    std::unique_ptr<SField> entry(new SField());
    // The name must not be null, since std::string cannot be assigned from a null pointer; callers
    // pass "" or a text that was checked.
    entry->name = name;
    entry->info.index = field;
    entry->info.kind = kind;
    entry->info.packetSize = packetSize;
    entry->info.portType = portType;
    entry->info.nodeType = nodeType;
    entry->info.channelMask = channelMask;
    // Taken from the entry's own copy, and only after that copy was assigned. Moving the
    // unique_ptr into the list leaves the SField where it is, so the pointer stays good.
    entry->info.name = entry->name.c_str();
    fields.push_back(std::move(entry));
    return AAX_SUCCESS;
}

AAX_Result AAX_CComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, int32_t portType)
{
    // The size is tested before the field index, so a call with both wrong reports the packet
    // size.
    if (packetSize == 0 || packetSize > static_cast<uint32_t>(AAX_kMaxPacketSize))
        return AAX_ERROR_PACKET_SIZE;
    return AddField(field, AAX_eFieldKind_DataInPort, packetSize, portType, 0, 0, "");
}

AAX_Result AAX_CComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
    return AddField(field, AAX_eFieldKind_AudioIn, 0, 0, 0, 0, "");
}

AAX_Result AAX_CComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
    return AddField(field, AAX_eFieldKind_AudioOut, 0, 0, 0, 0, "");
}

AAX_Result AAX_CComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return AddField(field, AAX_eFieldKind_AudioBufferLength, 0, 0, 0, 0, "");
}

AAX_Result AAX_CComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, int32_t nodeType, const char* name,
                                                 uint32_t channelMask)
{
    if (nodeType != AAX_eMIDINodeType_LocalInput && nodeType != AAX_eMIDINodeType_LocalOutput)
        return AAX_ERROR_INVALID_ARGUMENT;
    const AAX_Result textResult = AAX_CheckText(name);
    if (textResult != AAX_SUCCESS)
        return textResult;
    return AddField(field, AAX_eFieldKind_MIDINode, 0, 0, nodeType, channelMask, name);
}

AAX_IPropertyMap* AAX_CComponentDescriptor::NewPropertyMap()
{
    // Counts every map handed out, used or not: after 16 calls the component gives null even if no
    // map was registered with a procedure.
    if (static_cast<int32_t>(propertyMaps.size()) >= kMaxPropertyMaps)
        return nullptr;
    propertyMaps.emplace_back(new AAX_CPropertyMap());
    return propertyMaps.back().get();
}

AAX_Result AAX_CComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties,
                                                           AAX_CInstanceInitProc initProc,
                                                           AAX_CBackgroundProc backgroundProc,
                                                           AAX_CSelector* outProcID)
{
    if (proc == nullptr || properties == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (initProc != nullptr || backgroundProc != nullptr)
        return AAX_ERROR_UNIMPLEMENTED;
    // Only a map made by this same component is accepted; one from another component is refused
    // although its type fits. This keeps the stored pointer alive as long as the component.
    const AAX_CPropertyMap* ownMap = FindOwned(propertyMaps, properties);
    if (ownMap == nullptr)
        return AAX_ERROR_INVALID_ARGUMENT;
    if (processProc != nullptr)
        return AAX_ERROR_DUPLICATE;
    processProc = proc;
    // The map itself is kept, not a snapshot, so properties the plug-in sets on it after this call
    // also show up in GetProperties.
    processProperties = ownMap;
    // A component holds a single procedure, so the identifier is a constant. After a refusal
    // outProcID is left untouched.
    if (outProcID != nullptr)
        *outProcID = 1;
    return AAX_SUCCESS;
}

const AAX_SFieldInfo* AAX_CComponentDescriptor::GetField(int32_t position) const
{
    return position >= 0 && position < GetFieldCount() ? &fields[position]->info : nullptr;
}

// --- AAX_CEffectDescriptor ---------------------------------------------------------------------

AAX_Result AAX_CEffectDescriptor::AddName(const char* name)
{
    return AppendText(names, name, kMaxNames);
}

AAX_Result AAX_CEffectDescriptor::AddProcPtr(void* procPtr, AAX_CProcPtrID id)
{
    if (procPtr == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The identifier is used directly as the index into the two slots of procPtrs, so this test
    // has to stay ahead of the access below; a further identifier needs a larger array too.
    if (id != AAX_eProcPtrID_EffectParameters && id != AAX_eProcPtrID_EffectGUI)
        return AAX_ERROR_INVALID_ARGUMENT;
    if (procPtrs[id] != nullptr)
        return AAX_ERROR_DUPLICATE;
    procPtrs[id] = procPtr;
    return AAX_SUCCESS;
}

AAX_IComponentDescriptor* AAX_CEffectDescriptor::NewComponentDescriptor()
{
    // The limit is on components made, not added, so abandoned ones use up places as well. It also
    // bounds addedComponents, which takes each of them at most once.
    if (static_cast<int32_t>(components.size()) >= kMaxComponents)
        return nullptr;
    components.emplace_back(new AAX_CComponentDescriptor());
    return components.back().get();
}

AAX_Result AAX_CEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
    if (component == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    const AAX_CComponentDescriptor* own = FindOwned(components, component);
    if (own == nullptr)
        return AAX_ERROR_INVALID_ARGUMENT;
    if (std::find(addedComponents.begin(), addedComponents.end(), own) != addedComponents.end())
        return AAX_ERROR_DUPLICATE;
    // The order of these calls, not the order of creation, sets the positions that GetComponent
    // uses.
    addedComponents.push_back(own);
    return AAX_SUCCESS;
}

const char* AAX_CEffectDescriptor::GetName(int32_t position) const
{
    return TextAt(names, position);
}

const AAX_IComponentInfo* AAX_CEffectDescriptor::GetComponent(int32_t position) const
{
    return ItemAt(addedComponents, position);
}

void* AAX_CEffectDescriptor::GetProcPtr(AAX_CProcPtrID id) const
{
    // Tests the identifier again because it comes from the caller of ACFGetClassFactory and would
    // otherwise index past the array.
    return id == AAX_eProcPtrID_EffectParameters || id == AAX_eProcPtrID_EffectGUI ? procPtrs[id] : nullptr;
}

// --- AAX_CCollection ---------------------------------------------------------------------------

AAX_IEffectDescriptor* AAX_CCollection::NewDescriptor()
{
    if (static_cast<int32_t>(descriptors.size()) >= kMaxEffects)
        return nullptr;
    descriptors.emplace_back(new AAX_CEffectDescriptor());
    return descriptors.back().get();
}

AAX_Result AAX_CCollection::AddEffect(const char* identifier, AAX_IEffectDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    const AAX_Result textResult = AAX_CheckText(identifier);
    if (textResult != AAX_SUCCESS)
        return textResult;
    AAX_CEffectDescriptor* own = FindOwned(descriptors, descriptor);
    if (own == nullptr)
        return AAX_ERROR_INVALID_ARGUMENT;
    // This catches the same descriptor added twice; the loop below catches a second descriptor
    // under an identifier already taken. The comparison is exact, so identifiers that differ in
    // case are distinct.
    if (own->IsAdded())
        return AAX_ERROR_DUPLICATE;
    for (const AAX_CEffectDescriptor* added : addedEffects)
        if (std::strcmp(added->GetIdentifier(), identifier) == 0)
            return AAX_ERROR_DUPLICATE;
    // Setting the identifier also marks the descriptor as added, so it waits until every check has
    // passed. A descriptor refused for a taken identifier can still be added under another one.
    own->SetIdentifier(identifier);
    addedEffects.push_back(own);
    return AAX_SUCCESS;
}

AAX_Result AAX_CCollection::SetManufacturerName(const char* name)
{
    const AAX_Result textResult = AAX_CheckText(name);
    // A refused name leaves the earlier one in place; an accepted one replaces it.
    if (textResult == AAX_SUCCESS)
        manufacturerName = name;
    return textResult;
}

AAX_Result AAX_CCollection::AddPackageName(const char* name)
{
    return AppendText(packageNames, name, kMaxPackageNames);
}

AAX_Result AAX_CCollection::SetPackageVersion(uint32_t version)
{
    packageVersion = version;
    return AAX_SUCCESS;
}

const char* AAX_CCollection::GetPackageName(int32_t position) const
{
    return TextAt(packageNames, position);
}

const AAX_IEffectInfo* AAX_CCollection::GetEffect(int32_t position) const
{
    return ItemAt(addedEffects, position);
}

const AAX_CEffectDescriptor* AAX_CCollection::GetEffectDescriptor(int32_t position) const
{
    // Same object and position as GetEffect, but as the concrete type, because GetProcPtr is not
    // part of AAX_IEffectInfo.
    return ItemAt(addedEffects, position);
}
