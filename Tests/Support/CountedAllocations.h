#pragma once

// Replaces the program's global operator new and delete by ones that count every allocation, so
// that a test or a benchmark can show that a code path allocates nothing: read
// CountedAllocations() before and after it. The replacements are definitions, not declarations:
// include this header in exactly one source file of a program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace Support {

inline std::atomic<long>& AllocationCounter()
{
    static std::atomic<long> counter{0};
    return counter;
}

// Allocations made by the program so far.
inline long CountedAllocations()
{
    return AllocationCounter().load(std::memory_order_relaxed);
}

inline void* CountedAllocate(std::size_t size)
{
    AllocationCounter().fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace Support

void* operator new(std::size_t size)
{
    return Support::CountedAllocate(size);
}

// Replaced too: a sanitizer runtime's own array and no-throw forms would not reach the counter.
void* operator new[](std::size_t size)
{
    return Support::CountedAllocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Support::CountedAllocate(size);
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
