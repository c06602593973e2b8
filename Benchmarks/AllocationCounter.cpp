/*
 * Counts allocations as the difference between two readings of one running total, so nothing is
 * reset.
 */
#include "AllocationCounter.h"

#include "Support/CountedAllocations.h"

namespace Benchmarks {

CAllocationWatch::CAllocationWatch() : start(Support::CountedAllocations())
{
}

CAllocationWatch::~CAllocationWatch() = default;

long CAllocationWatch::GetCount() const
{
    return Support::CountedAllocations() - start;
}

void ReportAllocations(benchmark::State& state, const CAllocationWatch& watch)
{
    // Taken before the counter is stored, because inserting into the counters map can itself
    // allocate.
    const long count = watch.GetCount();
    state.counters["allocations"] = static_cast<double>(count);
    if (count != 0)
        state.SkipWithError("the timed loop allocated memory");
}

} // namespace Benchmarks
