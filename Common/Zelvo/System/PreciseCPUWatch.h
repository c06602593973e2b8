#pragma once

// A stopwatch on the host's monotonic clock (CLOCK_MONOTONIC, in nanoseconds, so its time base is
// 1/1). Elapsed time counts from the last start, up to now while running or to the last stop.

#include <cstdint>

namespace Zelvo {
namespace System {

class CPreciseCPUWatch
{
public:
    // Stopped, with nothing elapsed.
    CPreciseCPUWatch();
    virtual ~CPreciseCPUWatch() {}

    void Start();
    void Stop();
    // Stopped at now, with nothing elapsed.
    void Reset();
    bool IsRunning() const { return running; }

    // In clock units.
    uint64_t GetElapsed() const;

    // Conversions between milliseconds and clock units through the time base.
    uint64_t MillisecondsToUnits(int milliseconds) const;
    double UnitsToMilliseconds(uint64_t units) const;

    static uint64_t Now();

private:
    uint64_t startTime;
    uint64_t stopTime;
    bool running;
    uint32_t timebaseNumer;
    uint32_t timebaseDenom;
};

} // namespace System
} // namespace Zelvo
