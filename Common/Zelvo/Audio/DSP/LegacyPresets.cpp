/*
 * Copies a preset table into heap objects the bank owns, counting the flag 0 entries once during
 * construction.
 */
#include "Zelvo/Audio/DSP/LegacyPresets.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* table)
    : presets(nullptr), count(table != nullptr && count > 0 ? count : 0), usedCount(0)
{
    // presets stays null here, which the destructor accepts: its loop runs zero times and delete[]
    // ignores null.
    if (this->count == 0)
        return;
    presets = new CLegacyPreset*[this->count];
    for (int i = 0; i < this->count; ++i)
    {
        presets[i] = new CLegacyPreset(table[i]);
        if (table[i].GetFlag() == ILegacyPreset::eValuesPreset)
            ++usedCount;
    }
}

CLegacyPresets::~CLegacyPresets()
{
    for (int i = 0; i < count; ++i)
        delete presets[i];
    delete[] presets;
}

const ILegacyPresets& GetEmptyLegacyPresets()
{
    // Initialized once, even when several threads make the first call together.
    static const CLegacyPresets empty(0, nullptr);
    return empty;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
