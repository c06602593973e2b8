#include "Zelvo/CoreUtilities/RandomNumbers.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Zelvo {
namespace CoreUtilities {

namespace {

// SplitMix64: a draw advances the state by a fixed odd step (one atomic addition, so concurrent
// draws never get the same state) and scrambles the new state into the value.
const std::uint64_t kStep = 0x9E3779B97F4A7C15ULL;

std::atomic<std::uint64_t> generatorState{0x853C49E6748FEA9BULL};
std::atomic<bool> generatorSeeded{false};

std::uint64_t Scramble(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// 31 bits, like the C library's rand() with its maximum of 2^31 - 1.
std::uint32_t NextDraw()
{
    const std::uint64_t state = generatorState.fetch_add(kStep, std::memory_order_relaxed) + kStep;
    return static_cast<std::uint32_t>(Scramble(state) >> 33);
}

} // namespace

void SeedRandomGenerator()
{
    bool seeded = false;
    if (!generatorSeeded.compare_exchange_strong(seeded, true))
        return;
    // The clock, the processor time and where the module was loaded: processes started at the
    // same moment still differ.
    const std::uint64_t ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t cpu = static_cast<std::uint64_t>(std::clock());
    const std::uint64_t address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&generatorState));
    generatorState.store(Scramble(ticks ^ (cpu << 32) ^ address), std::memory_order_relaxed);
}

void SeedRandomGenerator(std::uint64_t seed)
{
    generatorSeeded.store(true);
    generatorState.store(seed, std::memory_order_relaxed);
}

float RandomFloat(float min, float max)
{
    return ScaleRandomDraw(NextDraw(), min, max);
}

float ScaleRandomDraw(std::uint32_t draw, float min, float max)
{
    const float scale = (max - min) * 0x1p-31f;
    const float value = static_cast<float>(draw) * scale + min;
    // The draw converted to float rounds up to 2^31 near its top, and the sum rounds as well.
    const bool reachedMax = min < max ? !(value < max) : (max < min && !(value > max));
    return reachedMax ? std::nextafter(max, min) : value;
}

} // namespace CoreUtilities
} // namespace Zelvo
