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

class CCurveFromParamOverTime : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
                                public virtual Core::IRefreshTime,
                                public Core::CCaptureState
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TISource;

    static constexpr int MaxCurveSlots = 65536;

    CCurveFromParamOverTime(TISource& source, System::ITimerProvider& timerProvider);
    ~CCurveFromParamOverTime() override;
    CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
    CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;

    // Keeps the samples taken so far; notifies nothing.
    void SetSource(TISource& source);
    void Disconnect() override;
    void SetHistoryLength(int milliseconds);

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() override { return static_cast<int>(refreshPeriod); }

    const IConstCurveInfo& GetInfo() const override { return info; }
    IConstCurveInfo& GetInfo() override { return info; }
    const Math::IFunction& GetValue() const override { return history; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }

    bool IsPaused() const { return !running; }
    void SetPaused(bool paused) { running = !paused; }

    System::CPreciseCPUWatch& GetClock() { return clock; }
    int GetHistoryCapacity() const { return history.GetCapacity(); }

private:
    void Tick();

    TISource* source;
    System::ITimerProvider& timerProvider;
    Core::ICommand* tickCommand;
    Core::CEventProvider valueChanged;
    Math::CSweptValues history;
    CCurveInfo info;
    float refreshPeriod;
    bool running;
    System::CPreciseCPUWatch clock;
};

class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
      public virtual Core::IRefreshTime,
      public Core::CCaptureState
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TISource;

    static constexpr int MaxSurfaceSlots = 4096;

    CCaptureSurfaceFromCurveOverTime(TISource& source, System::ITimerProvider& timerProvider);
    ~CCaptureSurfaceFromCurveOverTime() override;
    CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
    CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;

    // Disconnects first (which notifies), then takes the new source; keeps the samples.
    void SetSource(TISource& source);
    // Notifies value-changed: the default curve changed.
    void Disconnect() override;
    // Notifies value-changed.
    void SetHistoryLength(int milliseconds);

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() override { return static_cast<int>(refreshPeriod); }

    const IConstSurfaceInfo& GetInfo() const override { return info; }
    IConstSurfaceInfo& GetInfo() override { return info; }
    const Math::IBinaryFunction& GetValue() const override { return history; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }

    bool IsPaused() const { return !running; }
    void SetPaused(bool paused) { running = !paused; }

    System::CPreciseCPUWatch& GetClock() { return clock; }
    int GetHistoryCapacity() const { return history.GetCapacity(); }

private:
    void Tick();
    void DropSource();

    TISource* source;
    System::ITimerProvider& timerProvider;
    Core::ICommand* tickCommand;
    Core::CEventProvider valueChanged;
    Math::CSweptCurvesFunction history;
    CSurfaceInfo info;
    float refreshPeriod;
    bool running;
    System::CPreciseCPUWatch clock;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
