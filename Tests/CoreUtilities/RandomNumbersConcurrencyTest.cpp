#include "Zelvo/CoreUtilities/RandomNumbers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace RandomNumbersConcurrencyTests {

using namespace Zelvo::CoreUtilities;

// Objects that draw random values may be made on any thread: seeding and drawing at once from
// several threads is safe and every value stays in its range.
TEST(RandomNumbersConcurrency, ThreadsSeedAndDrawAtOnce)
{
    std::atomic<int> outOfRange{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([t, &outOfRange] {
            for (int i = 0; i < 5000; ++i)
            {
                if (i % 1000 == 0)
                {
                    if (t == 0)
                        SeedRandomGenerator(static_cast<std::uint64_t>(i));
                    else
                        SeedRandomGenerator();
                }
                const float value = RandomFloat(-1.0f, 1.0f);
                if (!(value >= -1.0f && value < 1.0f))
                    ++outOfRange;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, outOfRange.load());
}

} // namespace RandomNumbersConcurrencyTests
