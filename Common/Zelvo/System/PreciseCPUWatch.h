#pragma once

// A stopwatch on the host's monotonic clock (CLOCK_MONOTONIC, in nanoseconds, so its time base is
// 1/1). Elapsed time counts from the last start, up to now while running or to the last stop.
//
// The clock a watch reads can be replaced (SetClockSource): the objects of the data model that
// move in time (glides, histories) own a watch, and tests drive them with a clock they advance
// themselves instead of waiting.

#include <cstdint>

namespace Zelvo {
namespace System {

// A source of clock units, read through the watch's time base like the monotonic clock.
class IClockSource
{
public:
    virtual uint64_t Now() const = 0;
    virtual ~IClockSource() {}
};

class CPreciseCPUWatch
{
public:
    // Stopped, with nothing elapsed, on the monotonic clock.
    CPreciseCPUWatch();
    virtual ~CPreciseCPUWatch() {}

    void Start();
    void Stop();
    // Stopped at now, with nothing elapsed.
    void Reset();
    bool IsRunning() const { return running; }

    // In clock units.
    uint64_t GetElapsed() const;
    // In milliseconds.
    double GetElapsedTime() const { return UnitsToMilliseconds(GetElapsed()); }

    // Conversions between milliseconds and clock units through the time base.
    uint64_t MillisecondsToUnits(int milliseconds) const;
    double UnitsToMilliseconds(uint64_t units) const;

    // Reads source from now on (null: the monotonic clock again); the time elapsed so far is
    // kept. The source is not owned and must outlive its use by the watch.
    void SetClockSource(const IClockSource* source);

    static uint64_t Now();

private:
    uint64_t ReadClock() const;

    uint64_t startTime;
    uint64_t stopTime;
    bool running;
    uint32_t timebaseNumer;
    uint32_t timebaseDenom;
    const IClockSource* clockSource;
};

} // namespace System
} // namespace Zelvo
