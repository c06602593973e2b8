/*
 * Checks that a preset bank keeps its own copy of the table it is built from, counts its value
 * presets, and is empty when the table or the count is unusable.
 */
#include "Zelvo/Audio/DSP/LegacyPresets.h"

#include <gtest/gtest.h>

namespace LegacyPresetsTests {

using namespace Zelvo::Audio::DSP;

TEST(LegacyPresets, BankCopiesItsTableAndCountsValuePresets)
{
    const float loud[] = {6.0f, 1.0f};
    const float random[] = {1.0f, 0.0f};
    const CLegacyPreset table[] = {
        {ILegacyPreset::eValuesPreset, "Loud", "louder", 2, loud},
        {ILegacyPreset::eRandomPreset, "Random", nullptr, 2, random},
        {ILegacyPreset::eValuesPreset, nullptr, nullptr, 2, loud},
    };
    const CLegacyPresets bank(3, table);
    EXPECT_EQ(3, bank.GetCount());
    // Entries 0 and 2 hold values and count as used; the random preset between them does not.
    EXPECT_EQ(2, bank.GetUsedCount());
    const ILegacyPreset& first = bank.GetPreset(0);
    // This compares addresses, not text: the name must be a copy, so the bank does not depend on
    // the table's strings.
    EXPECT_NE(table[0].GetName(), first.GetName());
    EXPECT_STREQ("Loud", first.GetName());
    EXPECT_STREQ("louder", first.GetText());
    EXPECT_EQ(6.0f, first.GetValues().GetValue(0));
    EXPECT_EQ(nullptr, bank.GetPreset(1).GetText());
    EXPECT_EQ(nullptr, bank.GetPreset(2).GetName());
}

TEST(LegacyPresets, EmptyBanks)
{
    const CLegacyPreset table[] = {{0, "One", nullptr, 0, nullptr}};
    // A zero count, a null table and a negative count each have to give an empty bank.
    for (const CLegacyPresets* bank : {new CLegacyPresets(0, table), new CLegacyPresets(1, nullptr),
                                       new CLegacyPresets(-2, table)})
    {
        EXPECT_EQ(0, bank->GetCount());
        EXPECT_EQ(0, bank->GetUsedCount());
        delete bank;
    }
    // Equal addresses show that both calls return the same shared bank.
    EXPECT_EQ(&GetEmptyLegacyPresets(), &GetEmptyLegacyPresets());
    EXPECT_EQ(0, GetEmptyLegacyPresets().GetCount());
}

} // namespace LegacyPresetsTests
