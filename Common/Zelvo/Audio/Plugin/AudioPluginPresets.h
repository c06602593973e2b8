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
//
// A state document sets the parameters by position, so a preset of another product (a preset
// file the Dual editor saved, loaded into Mono; a bank copied from another bundle) would give
// every parameter a value meant for another one. Preset files and banks name the product that
// saved them (kPresetProductEntry), beside the state; a preset is applied only when
// IsPresetOfThisProduct takes it. The state document itself (a host's chunk, the undo snapshots)
// carries the name only where its format asks for it (MakeStateText of the internals).

#include "Zelvo/Audio/DSP/LegacyPresets.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/Serialization/DataStreams.h"

#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

class CAudioPluginInternalsBase;

// The most entries a bank file can list.
const int kMaxPresetCount = 4096;
// The most characters of a name a bank-file preset keeps: a longer one ends in an ellipsis.
const int kMaxPresetNameLength = 256;

// The text entry of a preset file or a bank's preset that holds the name of the product that saved
// it ("Halvard's Tessel Mixer (Mono)"). Readers of the state pass it by, as they pass by every
// entry they do not know.
extern const char* const kPresetProductEntry;

// Whether the preset read from the stream is one of this product's, so that its values mean what
// this plug-in's parameters mean. A preset that names its product must name this one
// (productName; not compared when empty); one that names none, as every preset saved before the
// name was written, must hold as many input parameter values ("paramCount" of "inputParams") as
// this plug-in has (paramCount, the DSP's inputs; not compared when negative). A preset that tells
// neither is taken. Otherwise false, and reason says why for a person ("it was saved by another
// plug-in: it holds 92 parameters and this plug-in has 51").
bool IsPresetOfThisProduct(const Serialization::IReadDataStream& preset, const char* productName, int paramCount,
                           std::string& reason);

class IPreset
{
public:
    // Never null.
    virtual const char* GetName() const = 0;
    // Sets nothing when the preset is not this product's (see IsPresetOfThisProduct).
    virtual void Apply() = 0;
    virtual ~IPreset() {}
    // False, with the reason, when Apply would refuse the preset as another product's.
    virtual bool IsOfThisProduct(std::string& reason) const = 0;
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
    // Reads the preset's element into the internals; nothing when it is missing or not this
    // product's.
    void Apply() override;
    // True also when the element is missing.
    bool IsOfThisProduct(std::string& reason) const override;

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
    // The DSP's own presets are always its product's.
    bool IsOfThisProduct(std::string&) const override { return true; }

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
