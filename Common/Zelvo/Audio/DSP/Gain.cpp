/*
 * Scales one audio channel by a gain that may ramp within the block. Values in dB become linear
 * factors, held in a small array shared by parameter setting, block processing and the curves.
 * Processing loads the block's start value and increments into that array, picks a loop for the
 * number of orders present, and leaves the advanced factors there for the next block. Curve
 * updates read the same current gain, so after a ramp they show where it ended.
 */
#include "Zelvo/Audio/DSP/Gain.h"

#include "Zelvo/Audio/DSP/FilterDescriptions.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"
#include "Zelvo/Math/FunctionsLibrary.h"

#include <algorithm>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Filters {

namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::eParamTypeFloat;
using Math::FunctionsLibrary::FromdB;

const CParamsInfoCollection& InputDescriptions()
{
    static const CParamsInfoCollection descriptions = MakeParamsInfo({
        CParamInfo(eParamTypeFloat, "Gain", "dB", "", new DataModel::Objects::CParamValueToText("%+.1f", false, "{value}"),
                   -60.0f, 60.0f, 0.0f),
    });
    return descriptions;
}

const CCurvesInfoCollection& CurveDescriptions()
{
    // Entry order must match PointCurves: 0 is the gain, 1 the phase.
    static const CCurvesInfoCollection descriptions = [] {
        const CParamInfo frequency(eParamTypeFloat, "Frequency", "Hz", "", nullptr, 20.0f, 22000.0f, 20.0f);
        // Linear gains on an axis labelled in dB.
        const CParamInfo gain(eParamTypeFloat, "Gain", "dB", "", nullptr, FromdB(-40.0f), FromdB(40.0f), FromdB(0.0f));
        const CParamInfo phase(eParamTypeFloat, "Phase", "", "", nullptr, 0.0f, 1.0f, 0.0f);
        CCurvesInfoCollection curves;
        curves.GetStorage().SetSize(2, true);
        curves.GetStorage()[0] = CCurveInfo("Frequency Response (Gain)", "", frequency, gain);
        curves.GetStorage()[1] = CCurveInfo("Frequency Response (Phase)", "", frequency, phase);
        return curves;
    }();
    return descriptions;
}

// Multiplies frames samples by gains[0], advancing the gains of the given number of orders after
// every sample (from the highest order down); out may be null.
template <int Orders>
void Apply(const float* in, int inStride, float* out, int outStride, int frames, float* gains)
{
    float g0 = gains[0];
    float g1 = gains[1];
    const float g2 = gains[2];
    for (int i = 0; i < frames; ++i)
    {
        if (out != nullptr)
            out[i * outStride] = in[i * inStride] * g0;
        // The highest order steps first, so a step already includes its own change. With orders of
        // 0, 1 and 0.5 dB, the first three samples get 0, 1.5 and 3.5 dB.
        if (Orders == 3)
            g1 *= g2;
        if (Orders >= 2)
            g0 *= g1;
    }
    // gains[2] is constant within a block, so only the two lower factors need storing.
    gains[0] = g0;
    gains[1] = g1;
}

} // namespace

CGain::CGain()
{
    PointCurves();
    SetInputParamsInfo(InputDescriptions());
    SetCurvesInfo(CurveDescriptions());
}

// The curve pointers must lead to this object's own members; pointers taken from the source would
// dangle once it is destroyed.
CGain::CGain(const CGain& other) : IFilter(), CBaseCoreDSPFilter(other)
{
    std::copy(other.gains, other.gains + 3, gains);
    PointCurves();
}

void CGain::PointCurves()
{
    curves.GetPointers()[0] = &gainCurve;
    curves.GetPointers()[1] = &phaseCurve;
}

const DataModel::Objects::IConstProductInfo& CGain::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Gain", "1", DataModel::Objects::ProductTexts::Copyright(), "");
    return info;
}

const IProcessInfo& CGain::GetProcessInfo() const
{
    static const CProcessInfo info(1, 1);
    return info;
}

void CGain::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
    if (sampleRate != 0.0 && values.GetCount() == 1)
        gains[0] = FromdB(values.GetValue(0));
}

void CGain::UpdateCurves()
{
    // The flag is raised only on a change, so an unchanged gain causes no redraw. The phase is
    // constant and raises none.
    if (gainCurve.GetValue() != gains[0])
    {
        gainCurve.SetValue(gains[0]);
        static_cast<Core::CDirty&>(curveFlags.GetStorage()[0]).SetDirty();
    }
    phaseCurve.SetValue(0.0f);
}

void CGain::ProcessStreams(const IAudioStreams& inputs, IAudioStreams& outputs, int frames,
                           const IParamsVariations* variations)
{
    // Returning here leaves the gains as they were: the block's variations are not taken.
    if (inputs.GetCount() == 0 || outputs.GetCount() == 0)
        return;

    const int orders = variations != nullptr ? std::min(variations->GetCount(), 3) : 0;
    for (int k = 0; k < orders; ++k)
    {
        const Containers::IConstValueVector<float>& order = variations->GetVariation(k);
        // An order without exactly one value keeps its previous factor but still counts towards
        // the loop chosen below.
        if (order.GetCount() == 1)
            gains[k] = FromdB(order.GetValue(0));
    }

    const IAudioStream& input = inputs.GetAt(0);
    IAudioStream& output = outputs.GetAt(0);
    const float* in = input.GetData();
    // Without samples to read or write the ramp still runs, so that it ends where it should.
    float* out = in != nullptr ? output.GetData() : nullptr;
    switch (orders)
    {
    // With no increments the gain is constant, whether just loaded from order 0 or kept from
    // before.
    case 0:
    case 1:
        Apply<1>(in, input.GetStride(), out, output.GetStride(), frames, gains);
        break;
    case 2:
        Apply<2>(in, input.GetStride(), out, output.GetStride(), frames, gains);
        break;
    default:
        Apply<3>(in, input.GetStride(), out, output.GetStride(), frames, gains);
        break;
    }
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
