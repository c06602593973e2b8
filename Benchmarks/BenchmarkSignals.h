#pragma once

// What the benchmarks share: repeatable test signals and the per-sample time counter by which the
// audio paths are compared.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace Benchmarks {

// White noise in [-1, 1), the same on every run.
template <class T = float>
std::vector<T> Noise(int count, unsigned seed = 1)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<T> uniform(T(-1), T(1));
    std::vector<T> values(count);
    for (T& value : values)
        value = uniform(generator);
    return values;
}

// Reports the time per sample ("per_sample") and the samples per second, for a loop that handles
// samplesPerIteration samples per iteration.
inline void CountSamples(benchmark::State& state, int samplesPerIteration)
{
    state.SetItemsProcessed(state.iterations() * samplesPerIteration);
    state.counters["per_sample"] = benchmark::Counter(
        samplesPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Reports the time per sample in nanoseconds as the counter "ns_per_sample" (shown with the unit
// "s", the library's unit of an inverted rate; the number is nanoseconds).
inline void CountNanosecondsPerSample(benchmark::State& state, int samplesPerIteration)
{
    state.counters["ns_per_sample"] = benchmark::Counter(
        samplesPerIteration * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace Benchmarks
