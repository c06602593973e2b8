#include "Dual/DualVantoMixer.h"

#include "Support/SilenceRenders.h"

#include <gtest/gtest.h>

namespace DualSilenceTests {

using PluginsFilters::CDualVantoMixer;

// Skipping work in silence gives what processing the zeros gives, for every band count, slope,
// block size and solo choice.
TEST(DualSilenceTest, SkippingSilentBlocksChangesNoSample)
{
    SilenceRenders::ExpectSilenceChangesNothing<CDualVantoMixer>(2, {1, CDualVantoMixer::kAnalysisSwitch});
}

} // namespace DualSilenceTests
