#pragma once

// Decides after each block whether a filter's output data (meters, strings, curves) is due: it is
// when at least sample rate / refresh rate samples have passed since the last output. The count
// restarts at 0 on Reset, so the surplus samples of a due block are dropped, not carried over;
// right after SetSampleRate the first check is due; a refresh rate of 0 makes every block due.
//
// Example: at 44100 Hz and 50 outputs per second the period is 882 samples; with blocks of 512
// frames output is due after blocks 1, 3, 5, 7 ...
//
// Used on the audio thread by the plug-in, which owns one; no locks. The refresh rate is a global
// setting that the thread changing it sets here while the audio thread checks: the rate and the
// period are read and written whole (relaxed atomics), so a check sees the old period or the new.

#include <atomic>

namespace Zelvo {
namespace Audio {
namespace DSP {

class IOutputDataSync
{
public:
    virtual bool IsDue() const = 0;
    virtual void Reset() = 0;
    // Outputs per second.
    virtual void SetRefreshRate(double rate) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() {}
};

class COutputDataSync : public IOutputDataSync
{
public:
    COutputDataSync() = default;
    COutputDataSync(const COutputDataSync&) = delete;
    COutputDataSync& operator=(const COutputDataSync&) = delete;

    bool IsDue() const override { return elapsed >= period.load(std::memory_order_relaxed); }
    void Reset() override { elapsed = 0; }
    // The elapsed count stays: a lower rate set between blocks lengthens the current wait.
    void SetRefreshRate(double rate) override;
    double GetRefreshRate() const override { return refreshRate.load(std::memory_order_relaxed); }

    // Makes the next check due.
    void SetSampleRate(double sampleRate);
    void Advance(int frames);

    int GetPeriod() const { return period.load(std::memory_order_relaxed); }
    int GetElapsed() const { return elapsed; }

private:
    int elapsed = 0;
    std::atomic<int> period{0};
    std::atomic<double> refreshRate{0.0};
    std::atomic<double> sampleRate{0.0};
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
