#include "Zelvo/Audio/DSP/OutputDataSync.h"

#include <limits>

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace {

// sample rate / refresh rate truncated; rates that give no positive period (0, negative, NaN)
// give 0, which makes every block due, and a period beyond the int range is cut to it.
int PeriodOf(double sampleRate, double refreshRate)
{
    if (refreshRate == 0.0)
        return 0;
    const double samples = sampleRate / refreshRate;
    if (!(samples >= 1.0))
        return 0;
    if (samples >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(samples);
}

} // namespace

void COutputDataSync::SetRefreshRate(double rate)
{
    refreshRate.store(rate, std::memory_order_relaxed);
    period.store(PeriodOf(sampleRate.load(std::memory_order_relaxed), rate), std::memory_order_relaxed);
}

void COutputDataSync::SetSampleRate(double rate)
{
    sampleRate.store(rate, std::memory_order_relaxed);
    const int newPeriod = PeriodOf(rate, refreshRate.load(std::memory_order_relaxed));
    period.store(newPeriod, std::memory_order_relaxed);
    elapsed = newPeriod;
}

void COutputDataSync::Advance(int frames)
{
    // A caller that never resets must not wrap the count around to a wait.
    if (frames > 0 && elapsed > std::numeric_limits<int>::max() - frames)
        elapsed = std::numeric_limits<int>::max();
    else
        elapsed += frames;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
