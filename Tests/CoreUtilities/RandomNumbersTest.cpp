#include "Zelvo/CoreUtilities/RandomNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace RandomNumbersTests {

using namespace Zelvo::CoreUtilities;

namespace {

const std::uint32_t kLargestDraw = 0x7FFFFFFF;

std::vector<float> Draws(int count, float min, float max)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(RandomFloat(min, max));
    return values;
}

} // namespace

TEST(RandomNumbers, SeedsMakeSequencesRepeatable)
{
    SeedRandomGenerator(42);
    const std::vector<float> first = Draws(8, 0.0f, 1.0f);
    SeedRandomGenerator(42);
    EXPECT_EQ(first, Draws(8, 0.0f, 1.0f));
    SeedRandomGenerator(43);
    EXPECT_NE(first, Draws(8, 0.0f, 1.0f));

    // Seeding from the clock does not override a seed a test has set.
    SeedRandomGenerator(42);
    SeedRandomGenerator();
    EXPECT_EQ(first, Draws(8, 0.0f, 1.0f));
}

// The module's generator leaves the C library's one alone: a host's other plug-ins share that.
TEST(RandomNumbers, LeavesTheCLibraryGeneratorAlone)
{
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    SeedRandomGenerator();
    SeedRandomGenerator(5);
    Draws(100, 0.0f, 1.0f);
    EXPECT_EQ(expected, std::rand());
}

TEST(RandomNumbers, ValuesStayInTheirRange)
{
    SeedRandomGenerator(1);
    double sum = 0.0;
    for (float value : Draws(20000, 0.0f, 1.0f))
    {
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(0.5, sum / 20000, 0.02);

    for (float value : Draws(1000, 1.0f, 0.0f))
    {
        ASSERT_GT(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
    for (float value : Draws(1000, -3.0f, 5.0f))
    {
        ASSERT_GE(value, -3.0f);
        ASSERT_LT(value, 5.0f);
    }
    for (float value : Draws(10, 0.25f, 0.25f))
        ASSERT_EQ(0.25f, value);
}

// The draws near 2^31 become 2^31 as floats, and min + almost (max - min) can round onto max: the
// result stays on min's side of max.
TEST(RandomNumbers, ScalingOfSingleDraws)
{
    const struct
    {
        std::uint32_t draw;
        float min, max;
        float value;
    } cases[] = {
        {0, 0.0f, 1.0f, 0.0f},
        {1u << 30, 0.0f, 1.0f, 0.5f},
        {kLargestDraw, 0.0f, 1.0f, std::nextafter(1.0f, 0.0f)},
        {kLargestDraw - 100, 0.0f, 1.0f, std::nextafter(1.0f, 0.0f)},
        {kLargestDraw, 1.0f, 2.0f, std::nextafter(2.0f, 1.0f)},
        {kLargestDraw, -1.0f, 0.0f, std::nextafter(0.0f, -1.0f)},
        {0, 1.0f, 0.0f, 1.0f},
        {kLargestDraw, 1.0f, 0.0f, std::nextafter(0.0f, 1.0f)},
        {kLargestDraw, 3.0f, 3.0f, 3.0f},
        {1u << 30, -2.0f, 2.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, ScaleRandomDraw(c.draw, c.min, c.max)) << c.draw << " in [" << c.min << ", " << c.max << ")";
}

} // namespace RandomNumbersTests
