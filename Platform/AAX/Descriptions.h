#pragma once

// The effect description: what a plug-in registers when the library asks it to describe itself
// (the collection, effect and component descriptors and property maps), and the read-only views
// through which the host reads the result back.
//
// Ownership (ours): the collection owns every effect descriptor it hands out, an effect descriptor
// every component descriptor, a component descriptor every property map, whether or not they were
// added afterwards; the plug-in deletes none of them. Every operation checks its arguments and
// reports a refusal by its result; nothing is registered twice. Texts are copied.

#include "AAX/AAX.h"

class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() {}
    // Sets a property; a number set again keeps its place and takes the new value.
    virtual AAX_Result AddProperty(AAX_CPropertyID property, AAX_CPropertyValue value) = 0;
};

class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() {}

    // Context fields; each index from 0 to AAX_kMaxContextFields - 1 is declared at most once.
    // A data-in port takes packets of exactly packetSize bytes (1 to AAX_kMaxPacketSize); the
    // port type is recorded for the host as a number.
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, int32_t portType) = 0;
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    // nodeType is AAX_eMIDINodeType_LocalInput or _LocalOutput; the name is not empty.
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, int32_t nodeType, const char* name, uint32_t channelMask) = 0;

    // A new empty property map of this component (null when none can be made).
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;

    // The render procedure with the properties it runs under, once per component. The map must
    // come from this component's NewPropertyMap. initProc and backgroundProc must be null; when
    // outProcID is given it receives the procedure's identifier.
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties,
                                             AAX_CInstanceInitProc initProc = nullptr,
                                             AAX_CBackgroundProc backgroundProc = nullptr,
                                             AAX_CSelector* outProcID = nullptr) = 0;
};

class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() {}

    // Names of the effect, longest first, at most AAX_kMaxTextLength characters each.
    virtual AAX_Result AddName(const char* name) = 0;
    // A factory under AAX_eProcPtrID_EffectParameters (an AAX_CEffectParametersFactory) or
    // AAX_eProcPtrID_EffectGUI (an AAX_CEffectGUIFactory), once each.
    virtual AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID id) = 0;
    // A new component descriptor of this effect (null when none can be made).
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    // Adds a component made by this effect's NewComponentDescriptor, once.
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
};

class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() {}

    // A new effect descriptor of this collection (null when none can be made).
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    // Registers a descriptor of this collection under an identifier not used before.
    virtual AAX_Result AddEffect(const char* identifier, AAX_IEffectDescriptor* descriptor) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};

// The entry of the plug-in that the library calls to fill the collection; every bundle defines it.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

// --- The host's read-only view of a finished description -------------------------------------

enum AAX_EFieldKind : int32_t
{
    AAX_eFieldKind_DataInPort = 0,
    AAX_eFieldKind_AudioIn = 1,
    AAX_eFieldKind_AudioOut = 2,
    AAX_eFieldKind_AudioBufferLength = 3,
    AAX_eFieldKind_MIDINode = 4,
};

struct AAX_SFieldInfo
{
    AAX_CFieldIndex index;
    AAX_EFieldKind kind;
    // Data-in ports.
    uint32_t packetSize;
    int32_t portType;
    // MIDI nodes; the name is "" for other kinds.
    int32_t nodeType;
    uint32_t channelMask;
    const char* name;
};

class AAX_IPropertyMapInfo
{
public:
    virtual ~AAX_IPropertyMapInfo() {}
    virtual int32_t GetPropertyCount() const = 0;
    // The property at a position, in the order they were first set; false out of range.
    virtual bool GetProperty(int32_t position, AAX_CPropertyID* property, AAX_CPropertyValue* value) const = 0;
    virtual bool FindProperty(AAX_CPropertyID property, AAX_CPropertyValue* value) const = 0;
};

class AAX_IComponentInfo
{
public:
    virtual ~AAX_IComponentInfo() {}
    // Fields in the order they were declared; null out of range.
    virtual int32_t GetFieldCount() const = 0;
    virtual const AAX_SFieldInfo* GetField(int32_t position) const = 0;
    // Null when no render procedure was registered.
    virtual AAX_CProcessProc GetProcessProc() const = 0;
    // The properties the render procedure was registered with; null without a render procedure.
    virtual const AAX_IPropertyMapInfo* GetProperties() const = 0;
};

class AAX_IEffectInfo
{
public:
    virtual ~AAX_IEffectInfo() {}
    virtual const char* GetIdentifier() const = 0;
    virtual int32_t GetNameCount() const = 0;
    virtual const char* GetName(int32_t position) const = 0;
    // Only added components count.
    virtual int32_t GetComponentCount() const = 0;
    virtual const AAX_IComponentInfo* GetComponent(int32_t position) const = 0;
};

class AAX_ICollectionInfo
{
public:
    virtual ~AAX_ICollectionInfo() {}
    // "" when none was set.
    virtual const char* GetManufacturerName() const = 0;
    virtual int32_t GetPackageNameCount() const = 0;
    virtual const char* GetPackageName(int32_t position) const = 0;
    virtual uint32_t GetPackageVersion() const = 0;
    // Only added effects count, in the order they were added.
    virtual int32_t GetEffectCount() const = 0;
    virtual const AAX_IEffectInfo* GetEffect(int32_t position) const = 0;
};
