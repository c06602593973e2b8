#include "Zelvo/DataModel/Objects/ValuesOverTime.h"

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/Math/Constants.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {

float TickPeriod(int milliseconds)
{
    return milliseconds < 1 ? 1.0f : static_cast<float>(milliseconds);
}

// The number of samples a history of the given length holds at the period, within [0, ceiling].
int HistorySlots(double milliseconds, float period, int ceiling)
{
    const int slots = CoreUtilities::TruncateToInt(milliseconds / period);
    if (slots < 0)
        return 0;
    return slots < ceiling ? slots : ceiling;
}

// The x axis of a history of the given length: the age of a sample, in seconds, up to now.
CParamInfo TimeAxis(int milliseconds)
{
    const float seconds = static_cast<float>(milliseconds * 0.001);
    return CParamInfo(eParamTypeFloat, "time", "s", "", nullptr, seconds > 0.0f ? -seconds : 0.0f, 0.0f, 0.0f);
}

// Unregisters (and deletes) the current tick command and registers a new one at period.
template <class Owner>
void ReplaceTickCommand(System::ITimerProvider& timerProvider, Core::ICommand*& tickCommand, Owner* owner,
                        void (Owner::*tick)(), float period)
{
    timerProvider.RemoveTimer(tickCommand, true);
    tickCommand = new Core::TCommand<Owner>(owner, tick);
    timerProvider.AddTimer(static_cast<int>(period), tickCommand);
}

// The length of a history, in whole milliseconds, as the capacity is computed from it.
double WholeMilliseconds(float durationSeconds)
{
    return CoreUtilities::TruncateToInt(1000.0 * durationSeconds);
}

} // namespace

CCurveFromParamOverTime::CCurveFromParamOverTime(TISource& initialSource, System::ITimerProvider& provider)
    : source(nullptr), timerProvider(provider), tickCommand(nullptr), info("", ""), refreshPeriod(50.0f), running(true)
{
    SetSource(initialSource);
    SetRefreshTime(50);
    SetHistoryLength(10000);
    clock.Start();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
    Disconnect();
    timerProvider.RemoveTimer(tickCommand, true);
}

void CCurveFromParamOverTime::SetSource(TISource& newSource)
{
    source = nullptr;
    history.SetDefaultValue(0.0f);
    source = &newSource;
    history.SetDefaultValue(newSource.GetInfo().GetDefault());
    info.SetYInfo(newSource.GetInfo());
}

void CCurveFromParamOverTime::Disconnect()
{
    source = nullptr;
    history.SetDefaultValue(0.0f);
}

void CCurveFromParamOverTime::SetHistoryLength(int milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    history.SetDuration(static_cast<float>(milliseconds * 0.001));
    history.SetCapacity(HistorySlots(milliseconds * 0.001 * 1000.0, refreshPeriod, MaxCurveSlots));
    info.SetXInfo(TimeAxis(milliseconds));
}

void CCurveFromParamOverTime::SetRefreshTime(int milliseconds)
{
    refreshPeriod = TickPeriod(milliseconds);
    ReplaceTickCommand(timerProvider, tickCommand, this, &CCurveFromParamOverTime::Tick, refreshPeriod);
    history.SetCapacity(HistorySlots(WholeMilliseconds(history.GetDuration()), refreshPeriod, MaxCurveSlots));
}

void CCurveFromParamOverTime::Tick()
{
    if (!running || source == nullptr)
        return;
    history.AddValue(static_cast<float>(clock.GetElapsedTime() * 0.001), source->GetValue());
    valueChanged.Notify();
}

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(TISource& initialSource,
                                                                   System::ITimerProvider& provider)
    : source(nullptr), timerProvider(provider), tickCommand(nullptr), info("", ""), refreshPeriod(100.0f), running(true)
{
    SetSource(initialSource);
    SetRefreshTime(100);
    SetHistoryLength(10000);
    clock.Start();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    // Without the event: nobody may observe an object that is going.
    DropSource();
    timerProvider.RemoveTimer(tickCommand, true);
}

void CCaptureSurfaceFromCurveOverTime::DropSource()
{
    source = nullptr;
    history.SetDefaultCurve(Math::CConstantFunction(0.0f));
}

void CCaptureSurfaceFromCurveOverTime::SetSource(TISource& newSource)
{
    Disconnect();
    source = &newSource;
    IConstCurveInfo& curveInfo = newSource.GetInfo();
    history.SetDefaultCurve(Math::CConstantFunction(curveInfo.GetYInfo().GetDefault()));
    info.SetYInfo(curveInfo.GetXInfo());
    info.SetZInfo(curveInfo.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    DropSource();
    valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetHistoryLength(int milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    history.SetDuration(static_cast<float>(milliseconds * 0.001));
    history.SetCapacity(HistorySlots(milliseconds * 0.001 * 1000.0, refreshPeriod, MaxSurfaceSlots));
    info.SetXInfo(TimeAxis(milliseconds));
    valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int milliseconds)
{
    refreshPeriod = TickPeriod(milliseconds);
    ReplaceTickCommand(timerProvider, tickCommand, this, &CCaptureSurfaceFromCurveOverTime::Tick, refreshPeriod);
    history.SetCapacity(HistorySlots(WholeMilliseconds(history.GetDuration()), refreshPeriod, MaxSurfaceSlots));
}

void CCaptureSurfaceFromCurveOverTime::Tick()
{
    if (!running || source == nullptr)
        return;
    history.AddCurve(static_cast<float>(clock.GetElapsedTime() * 0.001), source->GetValue());
    valueChanged.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
