#include "Mono/VantoMixer.h"

#include "Support/ProductDefinitionChecks.h"

#include <gtest/gtest.h>

namespace MonoProductDefinitionTests {

namespace {

// One input and one output, so the effect is described with one component.
const CProductExpectation kMono = {"Halvard's Tessel Mixer (Mono)", "13tk", 51, 24, 9, 1};

} // namespace

TEST(MonoProductDefinitionTest, NamesTheProductAndItsCode)
{
    ExpectProductIdentity(kMono);
    EXPECT_EQ(Zelvo::Audio::Plugin::GetPluginProductId(), 0x3133746Bu);
}

TEST(MonoProductDefinitionTest, CreatesIndependentMixers)
{
    ExpectIndependentMixers<PluginsFilters::CVantoMixer>(kMono);
}

} // namespace MonoProductDefinitionTests
