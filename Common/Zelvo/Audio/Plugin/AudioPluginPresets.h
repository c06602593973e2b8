#pragma once

// The factory presets the editor's menu lists. The bank comes from one of two sources, chosen once
// when the internals are built: the bank file "factory.presets" of the data folder, whose root
// holds "PresetCount" and one state document "Preset<i>" per preset (CAudioPluginXMLPresets), or,
// when that file does not load, the presets the DSP defines in code (CAudioPluginLegacyPresets).
//
// A preset gives its name and applies itself to the internals it was made for. A bank-file preset
// is applied exactly as a preset file or the host's saved state is read; a code-defined one sets
// the parameters through the host's parameters, as an edit in the editor would, and names the
// program. Both run on the editor's thread; the bank holds no lock.
//
// The count a bank file gives is outside input: a negative count gives an empty bank and a larger
// count than kMaxPresetCount lists that many. Entries whose element is missing stay in the list
// with an empty name and apply nothing.

#include "Zelvo/Audio/DSP/LegacyPresets.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/Serialization/DataStreams.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

class CAudioPluginInternalsBase;

// The most entries a bank file can list.
const int kMaxPresetCount = 4096;
// The most characters of a name a bank-file preset keeps: a longer one ends in an ellipsis.
const int kMaxPresetNameLength = 256;

class IPreset
{
public:
    // Never null.
    virtual const char* GetName() const = 0;
    virtual void Apply() = 0;
    virtual ~IPreset() {}
};

// Reads nothing of a preset but its name, the text entry "progName", of which it keeps at most
// kMaxPresetNameLength characters (ShortenedText, TextHelpers.h). From an XML document it copies
// only those: a bank may hold a name of many megabytes.
class CProgramNameDeSerializer : public Serialization::IDeSerialize
{
public:
    // True when "progName" was read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Empty until a name was read.
    const char* GetName() const { return name.GetString(); }

private:
    Core::CCharString name;
};

// Preset index of a bank file.
class CAudioPluginXMLPreset : public IPreset
{
public:
    CAudioPluginXMLPreset() = default;
    CAudioPluginXMLPreset(CAudioPluginInternalsBase* internals, int index) : internals(internals), index(index) {}

    // The "progName" of the preset's element; the last name read when the element or its name is
    // missing (empty at first).
    const char* GetName() const override;
    // Reads the preset's element into the internals; nothing when it is missing.
    void Apply() override;

private:
    CAudioPluginInternalsBase* internals = nullptr;
    int index = 0;
    mutable Core::CCharString cachedName;
};

class CAudioPluginXMLPresets : public CoreUtilities::TDynamicCollection<CAudioPluginXMLPreset, IPreset>
{
public:
    // One entry per preset the internals' loaded bank file counts.
    explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase* internals);
};

// Preset index of the DSP's code-defined bank.
class CAudioPluginLegacyPreset : public IPreset
{
public:
    CAudioPluginLegacyPreset() = default;
    CAudioPluginLegacyPreset(CAudioPluginInternalsBase* internals, int index) : internals(internals), index(index) {}

    const char* GetName() const override;
    // With the host's parameters connected: the master bypass off, then the preset's values
    // (flag 0) or random values within each parameter's range for the parameters whose preset
    // value is not 0 (flag 1). Then, connected or not, the program takes the preset's name.
    void Apply() override;

private:
    const DSP::ILegacyPreset* FindPreset() const;

    CAudioPluginInternalsBase* internals = nullptr;
    int index = 0;
};

class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<CAudioPluginLegacyPreset, IPreset>
{
public:
    // One entry per preset of the internals' DSP, random presets included.
    explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase* internals);
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
