#pragma once

// The host's own copy of a bundle's description: read once through the library's read-only views,
// with every pointer and count checked and every text copied, so that nothing the host keeps
// points into the bundle except its procedures. CheckDescription lists what a host would refuse.

#include "AAX/Descriptions.h"
#include "AAX/EffectGUI.h"
#include "AAX/EffectParameters.h"

#include <string>
#include <utility>
#include <vector>

namespace TesselHost {

struct SFieldDescription
{
    AAX_CFieldIndex index = 0;
    AAX_EFieldKind kind = AAX_eFieldKind_DataInPort;
    uint32_t packetSize = 0;
    int32_t portType = 0;
    int32_t nodeType = 0;
    uint32_t channelMask = 0;
    std::string name;
};

struct SComponentDescription
{
    std::vector<SFieldDescription> fields;
    AAX_CProcessProc processProc = nullptr;
    std::vector<std::pair<AAX_CPropertyID, AAX_CPropertyValue>> properties;

    bool FindProperty(AAX_CPropertyID property, AAX_CPropertyValue& value) const;
    // The stem format of property 51 or 52; no stem when the property is missing.
    AAX_EStemFormat InputStemFormat() const;
    AAX_EStemFormat OutputStemFormat() const;
    // The first field of a kind (and, for MIDI nodes, of a node type); null when none.
    const SFieldDescription* FindField(AAX_EFieldKind kind, int32_t nodeType = -1) const;
};

struct SEffectDescription
{
    std::string identifier;
    std::vector<std::string> names;
    std::vector<SComponentDescription> components;
    AAX_CEffectParametersFactory parametersFactory = nullptr;
    AAX_CEffectGUIFactory guiFactory = nullptr;
};

struct SBundleDescription
{
    std::string manufacturerName;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;
    std::vector<SEffectDescription> effects;
};

// Copies the collection's lists (factories are filled in by the caller, who has the entry points);
// false with the reason when a count is out of its bound or a pointer is missing.
bool CopyCollection(const AAX_ICollectionInfo& collection, SBundleDescription& description, std::string& error);
bool CopyEffect(const AAX_IEffectInfo& effect, SEffectDescription& description, std::string& error);

// What a host would refuse in a description that could be read, one line each; empty when fine.
std::vector<std::string> CheckDescription(const SBundleDescription& description);

// The name of a stem format ("mono", "stereo", ... "no stem") or "unknown".
const char* StemFormatName(uint32_t format);

} // namespace TesselHost
