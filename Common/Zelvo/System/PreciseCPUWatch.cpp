#include "Zelvo/System/PreciseCPUWatch.h"

#include <ctime>

namespace Zelvo {
namespace System {

CPreciseCPUWatch::CPreciseCPUWatch()
    : startTime(0), stopTime(0), running(false), timebaseNumer(1), timebaseDenom(1)
{
}

uint64_t CPreciseCPUWatch::Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(now.tv_nsec);
}

void CPreciseCPUWatch::Start()
{
    running = true;
    startTime = Now();
}

void CPreciseCPUWatch::Stop()
{
    stopTime = Now();
    running = false;
}

void CPreciseCPUWatch::Reset()
{
    startTime = stopTime = Now();
    running = false;
}

uint64_t CPreciseCPUWatch::GetElapsed() const
{
    return (running ? Now() : stopTime) - startTime;
}

uint64_t CPreciseCPUWatch::MillisecondsToUnits(int milliseconds) const
{
    if (milliseconds <= 0)
        return 0;
    return static_cast<uint64_t>(milliseconds * 1000000.0 * timebaseDenom / timebaseNumer);
}

double CPreciseCPUWatch::UnitsToMilliseconds(uint64_t units) const
{
    return static_cast<double>(units) * timebaseNumer / (timebaseDenom * 1000000.0);
}

} // namespace System
} // namespace Zelvo
