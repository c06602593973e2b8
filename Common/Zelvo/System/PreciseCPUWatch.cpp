/*
 * Measures elapsed time as the unsigned difference of two readings from ReadClock, which asks
 * clockSource when one is set and the monotonic clock otherwise. Start moves startTime, Stop
 * freezes stopTime, and GetElapsed uses the live reading or the frozen one depending on running.
 */
#include "Zelvo/System/PreciseCPUWatch.h"

#include <ctime>

namespace Zelvo {
namespace System {

CPreciseCPUWatch::CPreciseCPUWatch()
    : startTime(0), stopTime(0), running(false), timebaseNumer(1), timebaseDenom(1), clockSource(nullptr)
{
}

uint64_t CPreciseCPUWatch::Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t CPreciseCPUWatch::ReadClock() const
{
    return clockSource != nullptr ? clockSource->Now() : Now();
}

void CPreciseCPUWatch::Start()
{
    running = true;
    startTime = ReadClock();
}

void CPreciseCPUWatch::Stop()
{
    stopTime = ReadClock();
    running = false;
}

void CPreciseCPUWatch::Reset()
{
    startTime = stopTime = ReadClock();
    running = false;
}

uint64_t CPreciseCPUWatch::GetElapsed() const
{
    // Unsigned arithmetic: the difference is right even when a new source reads less than the
    // old one did at the start.
    return (running ? ReadClock() : stopTime) - startTime;
}

void CPreciseCPUWatch::SetClockSource(const IClockSource* source)
{
    // The elapsed time is taken on the old clock before the switch, then startTime is placed that
    // far behind the new reading. With 500 units elapsed and a new source at 100, startTime wraps
    // below zero and 100 - startTime still gives 500.
    const uint64_t elapsed = GetElapsed();
    clockSource = source;
    const uint64_t now = ReadClock();
    if (!running)
        stopTime = now;
    startTime = now - elapsed;
}

uint64_t CPreciseCPUWatch::MillisecondsToUnits(int milliseconds) const
{
    if (milliseconds <= 0)
        return 0;
    // Multiplying by a double first keeps the product out of int, which would overflow from 2148
    // ms on.
    return static_cast<uint64_t>(milliseconds * 1000000.0 * timebaseDenom / timebaseNumer);
}

double CPreciseCPUWatch::UnitsToMilliseconds(uint64_t units) const
{
    return static_cast<double>(units) * timebaseNumer / (timebaseDenom * 1000000.0);
}

} // namespace System
} // namespace Zelvo
