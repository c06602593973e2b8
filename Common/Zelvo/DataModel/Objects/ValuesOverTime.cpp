/*
 * Sets up the two history objects, binds them to their sources and takes their samples. Each
 * constructor sets the source, the refresh time and the history length, and starts the clock last.
 * From then on the base's tick calls Sample, which stores the source's value under the clock's
 * time.
 */
#include "Zelvo/DataModel/Objects/ValuesOverTime.h"

#include "Zelvo/Math/Constants.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

int HistorySlots(double milliseconds, float period, int ceiling)
{
    // Only whole periods count: 125 ms at a 50 ms period is 2.5, which gives 2 slots.
    const int slots = CoreUtilities::TruncateToInt(milliseconds / period);
    if (slots < 0)
        return 0;
    return slots < ceiling ? slots : ceiling;
}

CParamInfo HistoryTimeAxis(int milliseconds)
{
    const float seconds = static_cast<float>(milliseconds * 0.001);
    // 10000 ms gives an axis from -10 to 0. The test keeps a zero length at 0, where plain
    // negation would give minus zero.
    return CParamInfo(eParamTypeFloat, "time", "s", "", nullptr, seconds > 0.0f ? -seconds : 0.0f, 0.0f, 0.0f);
}

CCurveFromParamOverTime::CCurveFromParamOverTime(TISource& initialSource, System::ITimerProvider& provider)
    : TValueOverTime(provider, 50.0f, MaxCurveSlots)
{
    SetSource(initialSource);
    SetRefreshTime(50);
    // Must follow SetRefreshTime, whose period it divides by: 10000 / 50 gives 200 slots.
    SetHistoryLength(10000);
    GetClock().Start();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
    Disconnect();
}

void CCurveFromParamOverTime::SetSource(TISource& newSource)
{
    Disconnect();
    source = &newSource;
    history.SetDefaultValue(newSource.GetInfo().GetDefault());
    info.SetYInfo(newSource.GetInfo());
}

void CCurveFromParamOverTime::Disconnect()
{
    source = nullptr;
    history.SetDefaultValue(0.0f);
}

void CCurveFromParamOverTime::Sample(float time)
{
    // The source is not null here, because Tick returns before Sample when there is none.
    history.AddValue(time, source->GetValue());
}

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(TISource& initialSource,
                                                                   System::ITimerProvider& provider)
    : TValueOverTime(provider, 100.0f, MaxSurfaceSlots)
{
    SetSource(initialSource);
    SetRefreshTime(100);
    SetHistoryLength(10000);
    GetClock().Start();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    // Without the event: nobody may observe an object that is going.
    DropSource();
}

void CCaptureSurfaceFromCurveOverTime::DropSource()
{
    source = nullptr;
    history.SetDefaultCurve(Math::CConstantFunction(0.0f));
}

void CCaptureSurfaceFromCurveOverTime::SetSource(TISource& newSource)
{
    // Listeners of value-changed run inside this call, when the source is null and the default is
    // a flat 0; the new default and axes come after it.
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
    ResizeHistory(milliseconds);
    valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::Sample(float time)
{
    history.AddCurve(time, source->GetValue());
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
