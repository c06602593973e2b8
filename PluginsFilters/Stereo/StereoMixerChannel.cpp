/*
 * Mixes two channels into each other by the spread, weights them by pan and gain, and meters both
 * results. Set 0 of the coefficients holds the current values and the higher sets their steps per
 * frame. normalisedGain is derived from set 0 and has to be refreshed whenever that set changes.
 * ProcessStreams tries the steady path first and falls back to the frame driver; UpdateOutputs
 * publishes the gains as curves.
 */
#include "Stereo/StereoMixerChannel.h"

#include "MixerCore/StripDescriptions.h"

#include "Zelvo/Audio/DSP/FilterDescriptions.h"
#include "Zelvo/Audio/DSP/ParamLimits.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"
#include "Zelvo/Math/FunctionsLibrary.h"

#include <cmath>

namespace PluginsFilters {

using Zelvo::Math::FunctionsLibrary::FromdB;

namespace {

// The descriptions every stereo strip shares, built once.
struct CDescriptions
{
    // The input indices look up both the values and these limits, so the two must keep the same
    // order.
    Zelvo::Audio::DSP::CParamsInfoCollection inputs = Zelvo::Audio::DSP::MakeParamsInfo({
        StripGainInfo("Gain"),
        StripPercentInfo("Spread", 0.0f),
        StripPercentInfo("Pan", 0.0f),
        StripResetMaxInfo(),
    });
    Zelvo::Audio::DSP::CParamsInfoCollection outputs = Zelvo::Audio::DSP::MakeParamsInfo({
        MeterReadingInfo("Peak(L)", 0.0f),
        MeterReadingInfo("Peak Hold(L)", 0.0f),
        MeterReadingInfo("Max Peak(L)", 10.0f),
        MeterReadingInfo("Peak(R)", 0.0f),
        MeterReadingInfo("Peak Hold(R)", 0.0f),
        MeterReadingInfo("Max Peak(R)", 10.0f),
    });
    // In the order UpdateOutputs fills them: the gain alone, then the left and the right channel's
    // gain with pan.
    Zelvo::Audio::DSP::CCurvesInfoCollection curves = MakeStripCurvesInfo(
        {"Frequency Response (Gain)", "Frequency Response (Gain) 1", "Frequency Response (Gain) 2"});
};

const CDescriptions& Descriptions()
{
    static const CDescriptions descriptions;
    return descriptions;
}

// 1 / (1 + |x|), divided in double precision.
float Attenuation(float x)
{
    // The divisor is at least 1, so zero needs no special case: 0 gives 1, 0.5 gives about 0.667,
    // and 1 or -1 gives 0.5.
    return static_cast<float>(1.0 / (1.0 + std::fabs(static_cast<double>(x))));
}

} // namespace

CStereoMixerChannel::CStereoMixerChannel()
    : CTwoChannelStrip(Descriptions().inputs, Descriptions().outputs, Descriptions().curves)
{
}

// The parameter values go on where the original's are (set 0 and G), so that a copy sounds like
// the original until the next values arrive.
CStereoMixerChannel::CStereoMixerChannel(const CStereoMixerChannel& other)
    : IFilter(), CTwoChannelStrip(other), normalisedGain(other.normalisedGain), driver(other.driver)
{
    coefficients[0] = other.coefficients[0];
}

const Zelvo::DataModel::Objects::IConstProductInfo& CStereoMixerChannel::GetProductInfo() const
{
    return GetMixerChannelProductInfo();
}

bool CStereoMixerChannel::UpdateCoefficients(const Zelvo::Containers::IConstValueVector<float>& values, int order)
{
    // A vector of the wrong size leaves the set as it was.
    if (values.GetCount() != eInputCount)
        return false;
    CCoefficients& set = coefficients[order];
    if (order == 0)
    {
        // Start values come from hosts, presets and MIDI: each is limited to its range.
        auto limited = [&](int i) {
            return Zelvo::Audio::DSP::LimitToParamRange(values.GetValue(i), inputParamsInfo.GetAt(i));
        };
        set.gain = FromdB(limited(eGain));
        set.pan = limited(ePan) * 0.01f;
        set.spread = limited(eSpread) * 0.01f;
        return true;
    }

    // A step that is not a number would spoil the rest of the block: the ramp stops instead.
    const float gainStep = values.GetValue(eGain);
    // Steps are differences, not values, so they are not limited to the parameter ranges.
    const float spreadStep = values.GetValue(eSpread);
    const float panStep = values.GetValue(ePan);
    // All three are checked before any is stored, so a rejected step leaves no half-written set.
    if (!std::isfinite(gainStep) || !std::isfinite(spreadStep) || !std::isfinite(panStep))
        return false;
    // A per-frame dB step is a per-frame gain factor.
    set.gain = FromdB(gainStep);
    set.pan = panStep * 0.01f;
    set.spread = spreadStep * 0.01f;
    return true;
}

void CStereoMixerChannel::SetInputParamsValues(const Zelvo::Containers::IConstValueVector<float>& values)
{
    // UpdateCoefficients checks the vector's size, so it must succeed before the reset value is
    // read below.
    if (sampleRate == 0.0 || !UpdateCoefficients(values, 0))
        return;
    FollowResetMax(Zelvo::DataModel::Objects::IsSwitchOn(values.GetValue(eResetMax)));
    UpdateDerivedCoefficients();
}

void CStereoMixerChannel::AdvanceCoefficients(int orders)
{
    // The higher order goes first, so set 0 takes the step already updated. With three orders, pan
    // 0 and both steps 0.1, the pan becomes 0.2, then 0.5. normalisedGain is not touched here.
    for (int k = orders - 2; k >= 0; --k)
    {
        coefficients[k].gain *= coefficients[k + 1].gain;
        coefficients[k].pan += coefficients[k + 1].pan;
        coefficients[k].spread += coefficients[k + 1].spread;
    }
}

void CStereoMixerChannel::UpdateDerivedCoefficients()
{
    const CCoefficients& set = coefficients[0];
    // The divisors match the largest growth: the spread can raise a peak by 1 + |spread| and the
    // pan by 1 + |pan|, so, rounding aside, the output peak stays within gain times the input
    // peak. With spread and pan 0.5 and gain 1 this is about 0.444, which makes the left factor
    // 0.222 and the right 0.667.
    normalisedGain = Attenuation(set.spread) * Attenuation(set.pan) * set.gain;
}

// Inlined into the frame driver, which calls it once per frame.
__attribute__((always_inline)) inline void CStereoMixerChannel::ProcessFrame(float* frame)
{
    const CCoefficients& set = coefficients[0];
    // Both mixes are taken before the frame is overwritten, as each needs both inputs. At spread 1
    // equal channels cancel; a negative spread adds the other channel.
    const float left = frame[0] - set.spread * frame[1];
    const float right = frame[1] - set.spread * frame[0];
    const float outLeft = Zelvo::Audio::DSP::FlushSubnormal(left * ((1.0f - set.pan) * normalisedGain));
    const float outRight = Zelvo::Audio::DSP::FlushSubnormal(right * ((1.0f + set.pan) * normalisedGain));
    MeterFrame(outLeft, outRight);
    frame[0] = outLeft;
    frame[1] = outRight;
}

void CStereoMixerChannel::ProcessSteady(const float* const* in, float* const* out, int frames)
{
    // ProcessFrame's operations, with the factors that do not change during the block taken once.
    const CCoefficients& set = coefficients[0];
    const float spread = set.spread;
    const float leftGain = (1.0f - set.pan) * normalisedGain;
    const float rightGain = (1.0f + set.pan) * normalisedGain;
    // left and right arrive by value, so writing outLeft does not change what the right output is
    // made from. A change to this formula belongs in ProcessFrame too, or steady and ramped blocks
    // would differ.
    ForEachFrame(in, out, frames, [=](float left, float right, float& outLeft, float& outRight) {
        outLeft = Zelvo::Audio::DSP::FlushSubnormal((left - spread * right) * leftGain);
        outRight = Zelvo::Audio::DSP::FlushSubnormal((right - spread * left) * rightGain);
    });
}

void CStereoMixerChannel::ProcessStreams(const Zelvo::Audio::DSP::IAudioStreams& inputs,
                                         Zelvo::Audio::DSP::IAudioStreams& outputs, int frames,
                                         const Zelvo::Audio::DSP::IParamsVariations* variations)
{
    // A false result means the steady path did not take the block, so the driver processes it
    // instead.
    if (!ProcessSteadyAndMeter(&inputs, &outputs, frames, variations, *this))
        DriveAndMeter(driver, &inputs, &outputs, frames, variations, *this);
}

void CStereoMixerChannel::UpdateOutputs()
{
    const CCoefficients& set = coefficients[0];
    // The spread has no part in the curves. Gain 2 and pan 0.5 give about 0.667 for the left curve
    // and 2 for the right.
    const float panned = Attenuation(set.pan);
    SetCurveValue(0, set.gain);
    SetCurveValue(1, (1.0f - set.pan) * set.gain * panned);
    SetCurveValue(2, (1.0f + set.pan) * set.gain * panned);
    UpdateReadings();
}

} // namespace PluginsFilters
