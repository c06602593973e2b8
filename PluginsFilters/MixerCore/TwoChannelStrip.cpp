/*
 * Keeps the meters, curves and readings of a two-channel strip up to date around the signal path
 * that a derived strip supplies. Curves are exposed through pointers into the strip's own
 * functions, so both constructors have to set these up.
 */
#include "MixerCore/TwoChannelStrip.h"

namespace PluginsFilters {

CTwoChannelStrip::CTwoChannelStrip(const IConstParamsInfo& inputs, const IConstParamsInfo& outputs,
                                   const IConstCurvesInfo& curvesInfo)
{
    for (int q = 0; q < kCurveCount; ++q)
        curves.GetPointers()[q] = &curveFunctions[q];
    SetInputParamsInfo(inputs);
    SetOutputParamsInfo(outputs);
    SetCurvesInfo(curvesInfo);
}

CTwoChannelStrip::CTwoChannelStrip(const CTwoChannelStrip& other)
    : IFilter(), CBaseCoreDSPFilter(other), resetLatch(other.resetLatch), curveFlags(other.curveFlags),
      outputValues(other.outputValues)
{
    // Copying the meters by constructor would start them from zero; ContinueFrom carries over the
    // envelopes, counters and maxima.
    for (int c = 0; c < 2; ++c)
        meters[c].ContinueFrom(other.meters[c]);
    // Aimed at this object's functions; pointers taken from the other strip would dangle once it
    // is destroyed.
    for (int q = 0; q < kCurveCount; ++q)
        curves.GetPointers()[q] = &curveFunctions[q];
}

const Zelvo::Audio::DSP::IProcessInfo& CTwoChannelStrip::GetProcessInfo() const
{
    static const Zelvo::Audio::DSP::CProcessInfo info(2, 2);
    return info;
}

void CTwoChannelStrip::OnInitialize(const Zelvo::Audio::DSP::CInitOptions&, double rate)
{
    for (CStripMeters& channel : meters)
        channel.Configure(rate);
}

void CTwoChannelStrip::ResetState()
{
    for (CStripMeters& channel : meters)
        channel.Reset();
}

// Acts on both edges: going from off to on clears the maxima, and so does going back, while a
// repeated state does nothing.
void CTwoChannelStrip::FollowResetMax(bool on)
{
    if (on == resetLatch)
        return;
    resetLatch = on;
    for (CStripMeters& channel : meters)
        channel.ResetMax();
}

void CTwoChannelStrip::RecoverMeters()
{
    for (CStripMeters& channel : meters)
        channel.RecoverIfNotFinite();
}

void CTwoChannelStrip::SetCurveValue(int curve, float value)
{
    // An unchanged value leaves the flag alone, so only real changes are marked dirty.
    if (curveFunctions[curve].GetValue() == value)
        return;
    curveFunctions[curve].SetValue(value);
    curveFlags.GetStorage()[curve].SetDirty();
}

void CTwoChannelStrip::UpdateReadings()
{
    for (int c = 0; c < 2; ++c)
    {
        // Three readings per channel: output 1 fills indices 0 to 2, output 2 fills 3 to 5.
        outputValues.SetValue(3 * c, meters[c].GetPeakdB());
        outputValues.SetValue(3 * c + 1, meters[c].GetPeakHolddB());
        outputValues.SetValue(3 * c + 2, meters[c].GetMaxPeakdB());
    }
}

} // namespace PluginsFilters
