/*
 * Scales one channel by a gain and meters the result. Parameter values, set directly or taken from
 * variation order 0, become the linear gain in gain[0]. ProcessStreams multiplies the input by it,
 * moves it on after each sample when higher orders are given, and passes the result to the meters.
 * UpdateOutputs then publishes the gain as a curve and the meters' readings as output values, so
 * neither shows until it runs.
 */
#include "Mono/MixerChannel.h"

#include "MixerCore/StripDescriptions.h"

#include "Zelvo/Audio/DSP/FilterDescriptions.h"
#include "Zelvo/Audio/DSP/ParamLimits.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"
#include "Zelvo/Math/FunctionsLibrary.h"

namespace PluginsFilters {

using Zelvo::Math::FunctionsLibrary::FromdB;

namespace {

// These indices pick both the values and their limits, so they must follow the order of the inputs
// list in CDescriptions.
enum EInput
{
    eGain,
    eResetMax,
    eInputCount
};

// The descriptions every strip shares, built once.
struct CDescriptions
{
    Zelvo::Audio::DSP::CParamsInfoCollection inputs =
        Zelvo::Audio::DSP::MakeParamsInfo({StripGainInfo("Gain"), StripResetMaxInfo()});
    // UpdateOutputs writes its readings by position in this list: 0, 1 and 2.
    Zelvo::Audio::DSP::CParamsInfoCollection outputs = Zelvo::Audio::DSP::MakeParamsInfo({
        MeterReadingInfo("Peak", 0.0f),
        MeterReadingInfo("Peak Hold", 0.0f),
        MeterReadingInfo("Max Peak", 10.0f),
    });
    Zelvo::Audio::DSP::CCurvesInfoCollection curves = MakeStripCurvesInfo({"Frequency Response (Gain)"});
};

const CDescriptions& Descriptions()
{
    static const CDescriptions descriptions;
    return descriptions;
}

} // namespace

CMixerChannel::CMixerChannel()
{
    curves.GetPointers()[0] = &curve;
    SetInputParamsInfo(Descriptions().inputs);
    SetOutputParamsInfo(Descriptions().outputs);
    SetCurvesInfo(Descriptions().curves);
}

CMixerChannel::CMixerChannel(const CMixerChannel& other)
    : IFilter(), CBaseCoreDSPFilter(other), meters(other.meters), resetLatch(other.resetLatch),
      curveFlags(other.curveFlags), outputValues(other.outputValues)
{
    gain[0] = other.gain[0];
    // The copy must point at its own curve, or it would show the gain of another strip. That curve
    // starts at 0, below any limited gain, so the copy's first UpdateOutputs flags it.
    curves.GetPointers()[0] = &curve;
}

const Zelvo::DataModel::Objects::IConstProductInfo& CMixerChannel::GetProductInfo() const
{
    return GetMixerChannelProductInfo();
}

const Zelvo::Audio::DSP::IProcessInfo& CMixerChannel::GetProcessInfo() const
{
    static const Zelvo::Audio::DSP::CProcessInfo info(1, 1);
    return info;
}

void CMixerChannel::OnInitialize(const Zelvo::Audio::DSP::CInitOptions&, double rate)
{
    meters.Configure(rate);
}

void CMixerChannel::SetInputParamsValues(const Zelvo::Containers::IConstValueVector<float>& values)
{
    if (sampleRate == 0.0 || values.GetCount() != eInputCount)
        return;
    gain[0] = FromdB(Zelvo::Audio::DSP::LimitToParamRange(values.GetValue(eGain), inputParamsInfo.GetAt(eGain)));
    const bool reset = Zelvo::DataModel::Objects::IsSwitchOn(values.GetValue(eResetMax));
    // Only a change of state clears the maximum, so a value repeated with every block does
    // nothing: off, on, on, off clears it twice.
    if (reset != resetLatch)
    {
        resetLatch = reset;
        meters.ResetMax();
    }
}

void CMixerChannel::ProcessStreams(const Zelvo::Audio::DSP::IAudioStreams& inputs,
                                   Zelvo::Audio::DSP::IAudioStreams& outputs, int frames,
                                   const Zelvo::Audio::DSP::IParamsVariations* variations)
{
    if (inputs.GetCount() == 0 || outputs.GetCount() == 0)
        return;

    int orders = 0;
    if (variations != nullptr)
    {
        // gain holds three orders, so further variations are ignored.
        orders = variations->GetCount() < 3 ? variations->GetCount() : 3;
        // A per-sample dB increment is a per-sample gain factor.
        for (int k = 1; k < orders; ++k)
            if (variations->GetVariation(k).GetCount() == eInputCount)
                gain[k] = FromdB(variations->GetVariation(k).GetValue(eGain));
        if (orders >= 1)
            SetInputParamsValues(variations->GetVariation(0));
    }
    meters.RecoverIfNotFinite();

    // A stream without data reads as silence; one that cannot be written is not written.
    static const float silence = 0.0f;
    const float* in = inputs.GetAt(0).GetData();
    // Stride 0 keeps every index at 0, so the one silent sample serves a block of any length.
    const int inStride = in != nullptr ? inputs.GetAt(0).GetStride() : 0;
    if (in == nullptr)
        in = &silence;
    float* out = outputs.GetAt(0).GetData();
    const int outStride = outputs.GetAt(0).GetStride();

    // Without an output the gain and the meters still advance, so a ramp ends where it would have
    // ended with one.
    if (out == nullptr)
    {
        for (int i = 0; i < frames; ++i)
        {
            meters.Process(Zelvo::Audio::DSP::FlushSubnormal(in[i * inStride] * gain[0]));
            // The higher order goes first, so gain[0] takes the factor already updated: {1, 0.5,
            // 0.5} gives gains of 1, 0.25 and 0.03125. With fewer than two orders the loop does
            // not run.
            for (int k = orders - 2; k >= 0; --k)
                gain[k] *= gain[k + 1];
        }
        return;
    }
    // The gains in local variables: the output could alias the members, which would keep every
    // sample waiting on a reload and a steady gain's loop from running on vectors.
    if (orders < 2 && inStride == 1 && outStride == 1)
    {
        // Order 0 alone only sets the gain before the block, so it counts as steady too.
        const float g = gain[0];
        for (int i = 0; i < frames; ++i)
            out[i] = Zelvo::Audio::DSP::FlushSubnormal(in[i] * g);
    }
    else
    {
        float g[3] = {gain[0], gain[1], gain[2]};
        for (int i = 0; i < frames; ++i)
        {
            out[i * outStride] = Zelvo::Audio::DSP::FlushSubnormal(in[i * inStride] * g[0]);
            for (int k = orders - 2; k >= 0; --k)
                g[k] *= g[k + 1];
        }
        // The next block, GetGain and the curve go on from where the ramp ended.
        for (int k = 0; k < 3; ++k)
            gain[k] = g[k];
    }
    // The meters after the gain: their recursion does not hold up the gain's loop.
    meters.ProcessBlock(out, outStride, frames);
}

void CMixerChannel::UpdateOutputs()
{
    // The flag is only set here; the mixer core clears it once it has marked its own curves.
    if (curve.GetValue() != gain[0])
    {
        curve.SetValue(gain[0]);
        curveFlags.GetStorage()[0].SetDirty();
    }
    // If the meters are deferred, their noted blocks must have been metered before this.
    outputValues.SetValue(0, meters.GetPeakdB());
    outputValues.SetValue(1, meters.GetPeakHolddB());
    outputValues.SetValue(2, meters.GetMaxPeakdB());
}

} // namespace PluginsFilters
