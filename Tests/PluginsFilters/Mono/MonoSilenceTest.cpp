#include "Mono/VantoMixer.h"

#include "Support/SilenceRenders.h"

#include <gtest/gtest.h>

namespace MonoSilenceTests {

// Skipping work in silence gives what processing the zeros gives, for every band count, slope,
// block size and solo choice.
TEST(MonoSilenceTest, SkippingSilentBlocksChangesNoSample)
{
    SilenceRenders::ExpectSilenceChangesNothing<PluginsFilters::CVantoMixer>(1, {0, 50});
}

} // namespace MonoSilenceTests
