#include "Dual/DualMixerChannel.h"

#include "MixerCore/StripDescriptions.h"

#include "Zelvo/Audio/DSP/FilterDescriptions.h"
#include "Zelvo/Audio/DSP/ParamLimits.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"
#include "Zelvo/Math/FunctionsLibrary.h"

#include <algorithm>
#include <cmath>

namespace PluginsFilters {

using Zelvo::Math::FunctionsLibrary::FromdB;

namespace {

// The descriptions every dual strip shares, built once.
struct CDescriptions
{
    Zelvo::Audio::DSP::CParamsInfoCollection inputs = Zelvo::Audio::DSP::MakeParamsInfo({
        StripGainInfo("Gain Ch1"),
        StripGainInfo("Gain Ch2"),
        StripPercentInfo("Pan Ch1", -100.0f),
        StripPercentInfo("Pan Ch2", 100.0f),
        StripSwitchInfo("Mute Ch1"),
        StripSwitchInfo("Mute Ch2"),
        StripResetMaxInfo(),
    });
    Zelvo::Audio::DSP::CParamsInfoCollection outputs = Zelvo::Audio::DSP::MakeParamsInfo({
        MeterReadingInfo("Peak Ch1", 0.0f),
        MeterReadingInfo("Peak Hold Ch1", 0.0f),
        MeterReadingInfo("Max Peak Ch1", 10.0f),
        MeterReadingInfo("Peak Ch2", 0.0f),
        MeterReadingInfo("Peak Hold Ch2", 0.0f),
        MeterReadingInfo("Max Peak Ch2", 10.0f),
    });
    Zelvo::Audio::DSP::CCurvesInfoCollection curves = MakeStripCurvesInfo(
        {"Frequency Response (Gain)", "Frequency Response (Gain) 1", "Frequency Response (Gain) 2"});
};

const CDescriptions& Descriptions()
{
    static const CDescriptions descriptions;
    return descriptions;
}

bool AreFinite(const Zelvo::Containers::IConstValueVector<float>& values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values.GetValue(i)))
            return false;
    return true;
}

// The part of a channel that passes, 1 - mute: a ramp's steps may carry it past its range (toward
// a value beyond it, or by their rounding), which would turn the channel's phase over or lift it.
float Kept(float keep)
{
    return std::min(std::max(keep, 0.0f), 1.0f);
}

} // namespace

CDualMixerChannel::CDualMixerChannel()
    : CTwoChannelStrip(Descriptions().inputs, Descriptions().outputs, Descriptions().curves)
{
}

// The parameter values go on where the original's are (set 0 and what derives from it), so that
// a copy sounds like the original until the next values arrive.
CDualMixerChannel::CDualMixerChannel(const CDualMixerChannel& other)
    : IFilter(), CTwoChannelStrip(other), driver(other.driver)
{
    coefficients[0] = other.coefficients[0];
    normalisedGain[0] = other.normalisedGain[0];
    normalisedGain[1] = other.normalisedGain[1];
}

const Zelvo::DataModel::Objects::IConstProductInfo& CDualMixerChannel::GetProductInfo() const
{
    static const Zelvo::DataModel::Objects::CProductInfo info(
        "Dual Mixer Channel", "1", Zelvo::DataModel::Objects::ProductTexts::Copyright(), "");
    return info;
}

bool CDualMixerChannel::UpdateCoefficients(const Zelvo::Containers::IConstValueVector<float>& values, int order)
{
    if (values.GetCount() != eInputCount)
        return false;
    CCoefficients& set = coefficients[order];
    if (order == 0)
    {
        // Start values come from hosts, presets and MIDI: each is limited to its range.
        float limited[eResetMax];
        for (int i = 0; i < eResetMax; ++i)
            limited[i] = Zelvo::Audio::DSP::LimitToParamRange(values.GetValue(i), inputParamsInfo.GetAt(i));
        for (int c = 0; c < 2; ++c)
        {
            set.gain[c] = FromdB(limited[eGain1 + c]);
            set.pan[c] = 0.01f * limited[ePan1 + c];
            // At rest a mute is on or off as every reader takes it, never half way.
            set.keep[c] = Zelvo::DataModel::Objects::IsSwitchOn(limited[eMute1 + c]) ? 0.0f : 1.0f;
        }
        return true;
    }

    // A step that is not a number would spoil the rest of the block: the ramp stops instead.
    if (!AreFinite(values, eResetMax))
        return false;
    for (int c = 0; c < 2; ++c)
    {
        // A per-frame dB step is a per-frame gain factor; 1 - mute moves against the mute.
        set.gain[c] = FromdB(values.GetValue(eGain1 + c));
        set.pan[c] = 0.01f * values.GetValue(ePan1 + c);
        set.keep[c] = -values.GetValue(eMute1 + c);
    }
    return true;
}

void CDualMixerChannel::SetInputParamsValues(const Zelvo::Containers::IConstValueVector<float>& values)
{
    if (sampleRate == 0.0 || !UpdateCoefficients(values, 0))
        return;
    FollowResetMax(Zelvo::DataModel::Objects::IsSwitchOn(values.GetValue(eResetMax)));
    UpdateDerivedCoefficients();
}

void CDualMixerChannel::AdvanceCoefficients(int orders)
{
    for (int k = orders - 2; k >= 0; --k)
    {
        CCoefficients& set = coefficients[k];
        const CCoefficients& step = coefficients[k + 1];
        for (int c = 0; c < 2; ++c)
        {
            set.gain[c] *= step.gain[c];
            set.pan[c] += step.pan[c];
            set.keep[c] += step.keep[c];
        }
    }
}

void CDualMixerChannel::UpdateDerivedCoefficients()
{
    const CCoefficients& set = coefficients[0];
    for (int c = 0; c < 2; ++c)
        normalisedGain[c] = static_cast<float>(static_cast<double>(set.gain[c]) /
                                               (std::fabs(static_cast<double>(set.pan[c])) + 1.0));
}

// Inlined into the frame driver, which calls it once per frame.
__attribute__((always_inline)) inline void CDualMixerChannel::ProcessFrame(float* frame)
{
    const CCoefficients& set = coefficients[0];
    const float a = frame[0] * Kept(set.keep[0]);
    const float b = frame[1] * Kept(set.keep[1]);
    const float y0 = Zelvo::Audio::DSP::FlushSubnormal((1.0f - set.pan[1]) * normalisedGain[1] * b +
                                                       (1.0f - set.pan[0]) * normalisedGain[0] * a);
    const float y1 = Zelvo::Audio::DSP::FlushSubnormal((1.0f + set.pan[1]) * normalisedGain[1] * b +
                                                       (1.0f + set.pan[0]) * normalisedGain[0] * a);
    MeterFrame(y0, y1);
    frame[0] = y0;
    frame[1] = y1;
}

void CDualMixerChannel::ProcessSteady(const float* const* in, float* const* out, int frames)
{
    // ProcessFrame's operations, with the factors that do not change during the block taken once.
    const CCoefficients& set = coefficients[0];
    const float keep1 = Kept(set.keep[0]);
    const float keep2 = Kept(set.keep[1]);
    const float first1 = (1.0f - set.pan[1]) * normalisedGain[1];
    const float first0 = (1.0f - set.pan[0]) * normalisedGain[0];
    const float second1 = (1.0f + set.pan[1]) * normalisedGain[1];
    const float second0 = (1.0f + set.pan[0]) * normalisedGain[0];
    ForEachFrame(in, out, frames, [=](float input1, float input2, float& y0, float& y1) {
        const float a = input1 * keep1;
        const float b = input2 * keep2;
        y0 = Zelvo::Audio::DSP::FlushSubnormal(first1 * b + first0 * a);
        y1 = Zelvo::Audio::DSP::FlushSubnormal(second1 * b + second0 * a);
    });
}

void CDualMixerChannel::ProcessBlock(const Zelvo::Audio::DSP::CProcessBlock& block)
{
    if (!ProcessSteadyAndMeter(block.inputs, block.outputs, block.frames, block.variations, *this))
        DriveAndMeter(driver, block.inputs, block.outputs, block.frames, block.variations, *this);
}

void CDualMixerChannel::UpdateOutputs()
{
    const CCoefficients& set = coefficients[0];
    const float keep1 = Kept(set.keep[0]);
    const float keep2 = Kept(set.keep[1]);
    SetCurveValue(0, std::sqrt(keep1 * set.gain[0] * set.gain[1] * keep2));
    SetCurveValue(1, ((1.0f - set.pan[1]) * normalisedGain[1] + (1.0f - set.pan[0]) * normalisedGain[0]) * keep1);
    SetCurveValue(2, ((1.0f + set.pan[1]) * normalisedGain[1] + (1.0f + set.pan[0]) * normalisedGain[0]) * keep2);
    UpdateReadings();
}

} // namespace PluginsFilters
