#pragma once

// Pseudo-random floats for the framework (the analysers' frame offsets, random presets).
//
// The generator is the module's own, never the C library's: a host's other plug-ins share that
// one, so reseeding it would disturb them and their draws would make ours unrepeatable. It is
// lock-free: any thread may seed it and draw from it at any time, and threads drawing at once get
// different values of the one sequence. Its quality suits such uses, not cryptography.

#include <cstdint>

namespace Zelvo {
namespace CoreUtilities {

// Seeds the generator from the clock, once: later calls keep the running sequence, so that
// objects made one after the other still draw different values. After SeedRandomGenerator(seed)
// it does nothing at all, so that a test's seed holds for the objects the test makes.
void SeedRandomGenerator();

// Restarts the sequence from seed; the same seed gives the same values.
void SeedRandomGenerator(std::uint64_t seed);

// A uniform value from min up to, not including, max (from max, excluded, up to min when max is
// below min; min when both are equal).
float RandomFloat(float min, float max);

// The value RandomFloat gives for the draw r (0 to 2^31 - 1): min + r ((max - min) 2^-31),
// computed in single precision in that order. Rounding can carry that onto max; the result is
// then the float next to max on min's side.
float ScaleRandomDraw(std::uint32_t draw, float min, float max);

} // namespace CoreUtilities
} // namespace Zelvo
