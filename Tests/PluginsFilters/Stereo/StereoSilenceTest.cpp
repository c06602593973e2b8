#include "Stereo/StereoVantoMixer.h"

#include "Support/SilenceRenders.h"

#include <gtest/gtest.h>

namespace StereoSilenceTests {

using PluginsFilters::CStereoVantoMixer;

// Skipping work in silence gives what processing the zeros gives, for every band count, slope,
// block size and solo choice.
TEST(StereoSilenceTest, SkippingSilentBlocksChangesNoSample)
{
    SilenceRenders::ExpectSilenceChangesNothing<CStereoVantoMixer>(2, {0, CStereoVantoMixer::kAnalysisSwitch});
}

} // namespace StereoSilenceTests
