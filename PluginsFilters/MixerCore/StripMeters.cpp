#include "MixerCore/StripMeters.h"

#include "Zelvo/Core/LookupTable.h"
#include "Zelvo/Math/FunctionsLibrary.h"

#include <cmath>
#include <cstdint>

namespace PluginsFilters {

namespace {

typedef Zelvo::Core::TLookupTable<float, Zelvo::Core::TLinearInterpolator<float, float>> CdBTable;

const CdBTable& LevelTable()
{
    static const CdBTable table(2048, &Zelvo::Math::FunctionsLibrary::TodB, Zelvo::Math::FunctionsLibrary::FromdB(-60.0f),
                                Zelvo::Math::FunctionsLibrary::FromdB(0.0f));
    return table;
}

const CdBTable& OverLevelTable()
{
    static const CdBTable table(2048, &Zelvo::Math::FunctionsLibrary::TodB, Zelvo::Math::FunctionsLibrary::FromdB(0.0f),
                                Zelvo::Math::FunctionsLibrary::FromdB(10.0f));
    return table;
}

// hold + trunc(3.5 release lengths), in 64 bits and saturated.
std::int64_t FollowerTail(int holdLength, int releaseLength)
{
    const std::int64_t fall =
        releaseLength > 0 ? static_cast<std::int64_t>(3.5f * static_cast<float>(releaseLength)) : 0;
    return static_cast<std::int64_t>(holdLength > 0 ? holdLength : 0) + fall;
}

} // namespace

float MeterLevelTodB(float level)
{
    return LevelTable().Interpolate(level);
}

float MeterOverLevelTodB(float level)
{
    return OverLevelTable().Interpolate(level);
}

CStripMeters::CStripMeters(const CStripMeters& other) : peak(other.peak), hold(other.hold)
{
    Reset();
    peak.ResetMax();
    peak.ResetClip();
    hold.ResetClip();
}

void CStripMeters::Configure(double fs)
{
    if (!Zelvo::Audio::DSP::IsUsableSampleRate(fs))
        fs = 0.0;
    hold.SetHoldTime(Zelvo::Audio::DSP::TruncateToInt(1.5 * fs + 0.5));
    hold.SetReleaseTime(static_cast<float>(0.8 * fs));
    hold.SetAttackTime(0.0f);
    peak.SetHoldTime(0);
    peak.SetReleaseTime(static_cast<float>(0.6 * fs));
    peak.SetAttackTime(0.0f);
}

void CStripMeters::Reset()
{
    peak.Reset();
    hold.Reset();
}

void CStripMeters::RecoverIfNotFinite()
{
    if (!std::isfinite(peak.GetEnvelope(0)) || !std::isfinite(hold.GetEnvelope(0)))
        Reset();
}

int CStripMeters::GetTailSize() const
{
    const std::int64_t peakTail = FollowerTail(peak.GetHoldTime(), peak.GetReleaseTime());
    const std::int64_t holdTail = FollowerTail(hold.GetHoldTime(), hold.GetReleaseTime());
    const std::int64_t tail = peakTail > holdTail ? peakTail : holdTail;
    return tail < INT32_MAX ? static_cast<int>(tail) : INT32_MAX;
}

float CStripMeters::GetPeakdB() const
{
    return MeterLevelTodB(peak.GetEnvelope(0));
}

float CStripMeters::GetPeakHolddB() const
{
    return MeterLevelTodB(hold.GetEnvelope(0));
}

float CStripMeters::GetMaxPeakdB() const
{
    const float maximum = peak.GetMax(0);
    return maximum > 1.0f ? MeterOverLevelTodB(maximum) : MeterLevelTodB(maximum);
}

} // namespace PluginsFilters
