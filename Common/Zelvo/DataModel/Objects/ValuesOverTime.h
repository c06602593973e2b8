#pragma once

// Values over time: read-only capture objects whose value is the recent history of another
// object, sampled on a timer.
//   - CCurveFromParamOverTime: a curve whose function is a parameter's history; its x axis is
//     "time" in "s", from minus the history length up to 0 (now), its y axis the parameter's
//     description. 10 s sampled every 50 ms at first.
//   - CCaptureSurfaceFromCurveOverTime: a surface whose function is a curve's history; x is the
//     time as above, y the curve's x axis, z its y axis. 10 s sampled every 100 ms at first.
// A sample is taken at every tick while the object has a source and is not paused, and every
// sample notifies value-changed. An empty history reads as the source's default (the surface: a
// flat curve at the default of the curve's y axis). Changing the refresh time or the history
// length empties the history. The capture state never changes.
//
// The history's slots come from history length / refresh time, both from model files: a negative
// length counts as 0, a period below 1 ms as 1 ms, and the slots are capped (MaxCurveSlots,
// MaxSurfaceSlots: a surface keeps a whole curve per slot) so that no model file can exhaust
// memory. The source is only read by the tick; it must outlive the object or be disconnected
// first. The timer provider must outlive the object and tick on the source's thread.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/DataModel/CaptureObjectWrapper.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"
#include "Zelvo/Math/SweptCurvesFunction.h"
#include "Zelvo/Math/SweptValues.h"
#include "Zelvo/System/PreciseCPUWatch.h"
#include "Zelvo/System/TimerProvider.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

// The number of samples a history of the given length holds at the period, within [0, ceiling].
int HistorySlots(double milliseconds, float period, int ceiling);
// The x axis of a history of the given length: the age of a sample, in seconds, up to now.
CParamInfo HistoryTimeAxis(int milliseconds);

// What both share. F is the function type, History the swept history (a function of that type),
// CInfo the description, Source the sampled object.
template <class F, class Info, class CInfo, class History, class Source>
class TValueOverTime : public virtual TIConstCaptureObjectWrapper<const F&, Info>,
                       public virtual Core::IRefreshTime,
                       public Core::CCaptureState
{
public:
    TValueOverTime(const TValueOverTime&) = delete;
    TValueOverTime& operator=(const TValueOverTime&) = delete;

    ~TValueOverTime() override { timerProvider.RemoveTimer(tickCommand, true); }

    // Notifies nothing; a period below 1 ms counts as 1 ms.
    void SetRefreshTime(int milliseconds) override
    {
        refreshPeriod = milliseconds < 1 ? 1.0f : static_cast<float>(milliseconds);
        timerProvider.RemoveTimer(tickCommand, true);
        tickCommand = new Core::TCommand<TValueOverTime>(this, &TValueOverTime::Tick);
        timerProvider.AddTimer(static_cast<int>(refreshPeriod), tickCommand);
        const double length = CoreUtilities::TruncateToInt(1000.0 * history.GetDuration());
        history.SetCapacity(HistorySlots(length, refreshPeriod, maxSlots));
    }
    int GetRefreshTime() override { return static_cast<int>(refreshPeriod); }

    const Info& GetInfo() const override { return info; }
    Info& GetInfo() override { return info; }
    // For the creator, who names the object.
    CInfo& GetEditableInfo() { return info; }
    const F& GetValue() const override { return history; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }

    bool IsPaused() const { return !running; }
    void SetPaused(bool paused) { running = !paused; }

    System::CPreciseCPUWatch& GetClock() { return clock; }
    int GetHistoryCapacity() const { return history.GetCapacity(); }

protected:
    TValueOverTime(System::ITimerProvider& provider, float period, int ceiling)
        : info("", ""), timerProvider(provider), refreshPeriod(period), maxSlots(ceiling)
    {
    }

    // Sizes the history for its new length, which empties it, and names the time axis.
    void ResizeHistory(int milliseconds)
    {
        if (milliseconds < 0)
            milliseconds = 0;
        history.SetDuration(static_cast<float>(milliseconds * 0.001));
        history.SetCapacity(HistorySlots(milliseconds * 0.001 * 1000.0, refreshPeriod, maxSlots));
        info.SetXInfo(HistoryTimeAxis(milliseconds));
    }

    // Adds the source's current value to the history, stamped time seconds.
    virtual void Sample(float time) = 0;

    Source* source = nullptr;
    Core::CEventProvider valueChanged;
    History history;
    CInfo info;

private:
    void Tick()
    {
        if (!running || source == nullptr)
            return;
        Sample(static_cast<float>(clock.GetElapsedTime() * 0.001));
        valueChanged.Notify();
    }

    System::ITimerProvider& timerProvider;
    Core::ICommand* tickCommand = nullptr;
    float refreshPeriod;
    int maxSlots;
    bool running = true;
    System::CPreciseCPUWatch clock;
};

class CCurveFromParamOverTime
    : public TValueOverTime<Math::IFunction, IConstCurveInfo, CCurveInfo, Math::CSweptValues,
                            TIConstCaptureObject<float, IConstParamInfo>>
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TISource;

    static constexpr int MaxCurveSlots = 65536;

    CCurveFromParamOverTime(TISource& source, System::ITimerProvider& timerProvider);
    ~CCurveFromParamOverTime() override;

    // Keeps the samples taken so far; notifies nothing.
    void SetSource(TISource& source);
    // Keeps the samples; the default becomes 0. Notifies nothing.
    void Disconnect() override;
    void SetHistoryLength(int milliseconds) { ResizeHistory(milliseconds); }

protected:
    void Sample(float time) override;
};

class CCaptureSurfaceFromCurveOverTime
    : public TValueOverTime<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo, Math::CSweptCurvesFunction,
                            TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>>
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TISource;

    static constexpr int MaxSurfaceSlots = 4096;

    CCaptureSurfaceFromCurveOverTime(TISource& source, System::ITimerProvider& timerProvider);
    ~CCaptureSurfaceFromCurveOverTime() override;

    // Disconnects first (which notifies), then takes the new source; keeps the samples.
    void SetSource(TISource& source);
    // Keeps the samples; the default becomes a flat 0. Notifies value-changed.
    void Disconnect() override;
    // Notifies value-changed.
    void SetHistoryLength(int milliseconds);

protected:
    void Sample(float time) override;

private:
    void DropSource();
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
