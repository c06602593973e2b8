/*
 * Checks the stereo product's identity and the independence of its mixers against one shared set
 * of expected values.
 */
#include "Stereo/StereoVantoMixer.h"

#include "Support/ProductDefinitionChecks.h"

#include <gtest/gtest.h>

namespace StereoProductDefinitionTests {

namespace {

const CProductExpectation kStereo = {"Halvard's Tessel Mixer (Stereo)", "14c0", 66, 48, 11, 2};

} // namespace

TEST(StereoProductDefinitionTest, NamesTheProductAndItsCode)
{
    ExpectProductIdentity(kStereo);
    // The number is "14c0" in ASCII, first character highest: 0x31, 0x34, 0x63, 0x30.
    EXPECT_EQ(Zelvo::Audio::Plugin::GetPluginProductId(), 0x31346330u);
}

TEST(StereoProductDefinitionTest, CreatesIndependentMixers)
{
    ExpectIndependentMixers<PluginsFilters::CStereoVantoMixer>(kStereo);
}

} // namespace StereoProductDefinitionTests
