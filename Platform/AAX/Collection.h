/*
 * Declares a tree of description objects: collection, effects, components, and their property maps
 * and fields. Each parent owns its children through unique_ptr, so destroying the collection ends
 * every pointer obtained from it. Effects and components are kept in two lists, one that owns all
 * those made and one that points to those added, and the host's getters read the second. The
 * classes do no locking, so callers that share a collection between threads must arrange that
 * themselves.
 */
#pragma once

// The library's own description objects: each implements the interface the plug-in fills and the
// read-only view the host reads (AAX/Descriptions.h). The entry points make one collection per
// bundle; tests make their own. Every list is bounded (AAX_kMaxContextFields fields, and the
// counts below), so a runaway description ends in a refusal, not in unbounded memory.

#include "AAX/Descriptions.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Keeps its entries in a vector rather than a sorted container, so positions follow the order of
// first setting. Lookups are linear, which the limit below keeps short.
class AAX_CPropertyMap final : public AAX_IPropertyMap, public AAX_IPropertyMapInfo
{
public:
    static constexpr int32_t kMaxProperties = 256;

    AAX_Result AddProperty(AAX_CPropertyID property, AAX_CPropertyValue value) override;

    int32_t GetPropertyCount() const override { return static_cast<int32_t>(properties.size()); }
    bool GetProperty(int32_t position, AAX_CPropertyID* property, AAX_CPropertyValue* value) const override;
    bool FindProperty(AAX_CPropertyID property, AAX_CPropertyValue* value) const override;

private:
    // Property numbers are unique here; AddProperty overwrites in place instead of appending a
    // second entry.
    std::vector<std::pair<AAX_CPropertyID, AAX_CPropertyValue>> properties;
};

// One component: its context fields and at most one render procedure. Both interfaces are bases of
// the same object, so the host's view shows later changes without a copying step.
class AAX_CComponentDescriptor final : public AAX_IComponentDescriptor, public AAX_IComponentInfo
{
public:
    static constexpr int32_t kMaxPropertyMaps = 16;

    AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, int32_t portType) override;
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, int32_t nodeType, const char* name, uint32_t channelMask) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties,
                                     AAX_CInstanceInitProc initProc, AAX_CBackgroundProc backgroundProc,
                                     AAX_CSelector* outProcID) override;

    int32_t GetFieldCount() const override { return static_cast<int32_t>(fields.size()); }
    const AAX_SFieldInfo* GetField(int32_t position) const override;
    AAX_CProcessProc GetProcessProc() const override { return processProc; }
    // Null until AddProcessProc_Native succeeds, even when property maps were already made.
    const AAX_IPropertyMapInfo* GetProperties() const override { return processProperties; }

private:
    struct SField
    {
        // Its name member points into the string below, so a copied SField would still refer to
        // the original's text.
        AAX_SFieldInfo info;
        std::string name;
    };

    AAX_Result AddField(AAX_CFieldIndex field, AAX_EFieldKind kind, uint32_t packetSize, int32_t portType,
                        int32_t nodeType, uint32_t channelMask, const char* name);

    // Held by pointer so that each info's name keeps pointing at its own text.
    std::vector<std::unique_ptr<SField>> fields;
    // Owns every map made, including those never registered. The maps are separate heap objects,
    // so growth of this list does not move them.
    std::vector<std::unique_ptr<AAX_CPropertyMap>> propertyMaps;
    AAX_CProcessProc processProc = nullptr;
    // Points into propertyMaps and is set together with processProc, so the two are either both
    // null or both set.
    const AAX_CPropertyMap* processProperties = nullptr;
};

// One effect: its names, its factories and its components. It gets its identifier from the
// collection, not from the plug-in directly, and GetIdentifier gives "" until then.
class AAX_CEffectDescriptor final : public AAX_IEffectDescriptor, public AAX_IEffectInfo
{
public:
    static constexpr int32_t kMaxNames = 16;
    static constexpr int32_t kMaxComponents = 8;

    AAX_Result AddName(const char* name) override;
    AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID id) override;
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;

    const char* GetIdentifier() const override { return identifier.c_str(); }
    int32_t GetNameCount() const override { return static_cast<int32_t>(names.size()); }
    const char* GetName(int32_t position) const override;
    int32_t GetComponentCount() const override { return static_cast<int32_t>(addedComponents.size()); }
    const AAX_IComponentInfo* GetComponent(int32_t position) const override;

    // The factory registered under an identifier, null when none.
    void* GetProcPtr(AAX_CProcPtrID id) const;

    // Set by the collection when the effect is added.
    void SetIdentifier(const char* text) { identifier = text; }
    // The identifier doubles as the flag, so SetIdentifier must never be given an empty text; the
    // effect would still look new and could be added twice.
    bool IsAdded() const { return !identifier.empty(); }

private:
    std::string identifier;
    std::vector<std::string> names;
    // Indexed by AAX_CProcPtrID, with null for a slot not yet filled. The pointers are stored as
    // given and are not owned.
    void* procPtrs[2] = {nullptr, nullptr};
    std::vector<std::unique_ptr<AAX_CComponentDescriptor>> components;
    // A subset of components, in the order of adding and without duplicates; it owns nothing.
    std::vector<const AAX_CComponentDescriptor*> addedComponents;
};

// The root of the description. A plug-in fills it through AAX_ICollection, and the host reads the
// same object through AAX_ICollectionInfo.
class AAX_CCollection final : public AAX_ICollection, public AAX_ICollectionInfo
{
public:
    // Limits the descriptors made: after 64 calls NewDescriptor gives null, even if only a few
    // were added.
    static constexpr int32_t kMaxEffects = 64;
    static constexpr int32_t kMaxPackageNames = 16;

    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* identifier, AAX_IEffectDescriptor* descriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;

    // The pointer refers to the stored string, so a later SetManufacturerName can invalidate it.
    const char* GetManufacturerName() const override { return manufacturerName.c_str(); }
    int32_t GetPackageNameCount() const override { return static_cast<int32_t>(packageNames.size()); }
    const char* GetPackageName(int32_t position) const override;
    uint32_t GetPackageVersion() const override { return packageVersion; }
    int32_t GetEffectCount() const override { return static_cast<int32_t>(addedEffects.size()); }
    const AAX_IEffectInfo* GetEffect(int32_t position) const override;

    // The added effect at a position, with its factories; null out of range.
    const AAX_CEffectDescriptor* GetEffectDescriptor(int32_t position) const;

private:
    std::string manufacturerName;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;
    std::vector<std::unique_ptr<AAX_CEffectDescriptor>> descriptors;
    // Points into descriptors, in the order of adding. Each entry has a non-empty identifier that
    // no other entry shares, and its index is the effectIndex of the entry points.
    std::vector<const AAX_CEffectDescriptor*> addedEffects;
};
