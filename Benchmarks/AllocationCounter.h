#pragma once

// Shows that a timed loop allocates nothing: the program's global operator new counts every
// allocation (Tests/Support/CountedAllocations.h). A benchmark opens a watch around its loop and
// reports the allocations made meanwhile; any allocation marks the benchmark as failed.

#include <benchmark/benchmark.h>

namespace Benchmarks {

class CAllocationWatch
{
public:
    CAllocationWatch();
    ~CAllocationWatch();
    CAllocationWatch(const CAllocationWatch&) = delete;
    CAllocationWatch& operator=(const CAllocationWatch&) = delete;

    // Allocations since the watch opened.
    long GetCount() const;

private:
    long start;
};

// Reports the watch's count as the counter "allocations" and fails the benchmark when it is not 0.
void ReportAllocations(benchmark::State& state, const CAllocationWatch& watch);

} // namespace Benchmarks
