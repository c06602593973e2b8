/*
 * Checks the dual product's identity and the independence of its mixers, both against the one
 * expectation in kDual.
 */
#include "Dual/DualVantoMixer.h"

#include "Support/ProductDefinitionChecks.h"

#include <gtest/gtest.h>

namespace DualProductDefinitionTests {

namespace {

const CProductExpectation kDual = {"Halvard's Tessel Mixer (Dual)", "k692", 92, 48, 11, 2};

} // namespace

TEST(DualProductDefinitionTest, NamesTheProductAndItsCode)
{
    ExpectProductIdentity(kDual);
    // The code "k692" read as ASCII bytes, first character highest: 0x6B is k, 0x32 is 2.
    EXPECT_EQ(Zelvo::Audio::Plugin::GetPluginProductId(), 0x6B363932u);
}

TEST(DualProductDefinitionTest, CreatesIndependentMixers)
{
    ExpectIndependentMixers<PluginsFilters::CDualVantoMixer>(kDual);
}

} // namespace DualProductDefinitionTests
