#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> openWatches{0};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size)
{
    if (openWatches.load(std::memory_order_relaxed) > 0)
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

// The replaced operators take their memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace Benchmarks {

CAllocationWatch::CAllocationWatch() : start(allocations.load())
{
    ++openWatches;
}

CAllocationWatch::~CAllocationWatch()
{
    --openWatches;
}

long CAllocationWatch::GetCount() const
{
    return allocations.load() - start;
}

void ReportAllocations(benchmark::State& state, const CAllocationWatch& watch)
{
    const long count = watch.GetCount();
    state.counters["allocations"] = static_cast<double>(count);
    if (count != 0)
        state.SkipWithError("the timed loop allocated memory");
}

} // namespace Benchmarks
