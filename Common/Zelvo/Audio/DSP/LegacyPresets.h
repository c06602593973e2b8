#pragma once

// The presets a filter defines in code. Every filter here offers an empty bank; the plug-in turns a
// filter's bank into its factory presets only when no bank file loads.
//
// A preset's flag says what its values mean: 0 sets the parameters to them; 1 gives a random value
// within its range to every parameter whose value is not 0 and leaves the others alone; any other
// flag sets nothing.

#include "Zelvo/Audio/DSP/ParamsValues.h"
#include "Zelvo/CoreUtilities/OwnedText.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

class ILegacyPreset
{
public:
    enum { eValuesPreset = 0, eRandomPreset = 1 };

    virtual int GetFlag() const = 0;
    // Texts may be null.
    virtual const char* GetName() const = 0;
    virtual const char* GetText() const = 0;
    // One value per input parameter of the filter.
    virtual const Containers::IConstValueVector<float>& GetValues() const = 0;
    virtual ~ILegacyPreset() {}
};

// An entry of a code-defined table; copies own copies of the texts and the values.
class CLegacyPreset : public ILegacyPreset
{
public:
    CLegacyPreset(int flag, const char* name, const char* text, int count, const float* values)
        : flag(flag), name(name), text(text), values(count, values)
    {
    }
    CLegacyPreset(const CLegacyPreset& other) = default;

    int GetFlag() const override { return flag; }
    const char* GetName() const override { return name.Get(); }
    const char* GetText() const override { return text.Get(); }
    const Containers::IConstValueVector<float>& GetValues() const override { return values; }

private:
    int flag;
    CoreUtilities::COwnedText name;
    CoreUtilities::COwnedText text;
    CParamsValues values;
};

class ILegacyPresets
{
public:
    virtual int GetCount() const = 0;
    // The presets that set values (flag 0).
    virtual int GetUsedCount() const = 0;
    // No range test: index stays below GetCount.
    virtual const ILegacyPreset& GetPreset(int index) const = 0;
    virtual ~ILegacyPresets() {}
};

class CLegacyPresets : public ILegacyPresets
{
public:
    // Copies of count table entries; no table, or a count of 0 or less, gives an empty bank.
    CLegacyPresets(int count, const CLegacyPreset* table);
    ~CLegacyPresets() override;

    CLegacyPresets(const CLegacyPresets&) = delete;
    CLegacyPresets& operator=(const CLegacyPresets&) = delete;

    int GetCount() const override { return count; }
    int GetUsedCount() const override { return usedCount; }
    const ILegacyPreset& GetPreset(int index) const override { return *presets[index]; }

private:
    CLegacyPreset** presets;
    int count;
    int usedCount;
};

// The one empty bank that every filter without presets returns; built on first use, never changed.
const ILegacyPresets& GetEmptyLegacyPresets();

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
