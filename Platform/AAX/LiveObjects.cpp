/*
 * One function-local atomic behind Counter backs all three calls, so threads may add and remove
 * objects concurrently.
 */
#include "AAX/LiveObjects.h"

#include <atomic>

namespace {

std::atomic<int32_t>& Counter()
{
    static std::atomic<int32_t> counter(0);
    return counter;
}

} // namespace

void AAX_CLiveObjects::Add()
{
    Counter().fetch_add(1);
}

void AAX_CLiveObjects::Remove()
{
    Counter().fetch_sub(1);
}

int32_t AAX_CLiveObjects::Count()
{
    return Counter().load();
}
