/*
 * Builds the input and output parameter descriptions of a multiband filter by copying one band
 * filter's descriptions once per band and adding switches, crossover frequencies and slopes around
 * them. CreateMultibandParamsInfo sizes each list before filling it and writes every input at the
 * index CMultibandLayout gives, so the order of the writes does not decide the positions. The
 * helpers supply prefixed names, switch settings, display texts and default frequencies. Nothing
 * is kept between calls.
 */
#include "Zelvo/Audio/DSP/MultibandParams.h"

#include "Zelvo/DataModel/Objects/EnumToText.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {

using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;

namespace {

// Callers hand the new object straight to SetValueToText and keep no pointer to it, so each
// parameter gets an instance of its own.
CParamValueToText* WholeNumberText()
{
    return new CParamValueToText("%.0f", false, "{value}");
}

void SetSwitch(CParamInfo& info, const Core::CCharString& prefix, const char* name)
{
    Core::CCharString fullName(prefix);
    fullName.Append(name);
    info.SetName(fullName.GetString());
    info.SetType(DataModel::Objects::eParamTypeBoolean);
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetDefault(0.0f);
    info.SetValueToText(new CEnumToText("Off;On", 0), 1);
}

// A copy of source named prefix + its name.
void SetPrefixedCopy(CParamInfo& info, const Core::CCharString& prefix,
                     const DataModel::Objects::IConstParamInfo& source)
{
    // Copying comes first so that the source's plain name is replaced by the prefixed one; a
    // source with a null name ends up with the prefix alone.
    info.CopyFrom(source);
    Core::CCharString fullName(prefix);
    fullName.Append(source.GetName() != nullptr ? source.GetName() : "");
    info.SetName(fullName.GetString());
}

// "6 dB/oct;12 dB/oct;..." up to 6 maximumSlope.
Core::CCharString SlopeTexts(int maximumSlope)
{
    // Text n stands for slope value n, so a slope of 4 reads "24 dB/oct"; a maximumSlope below 1
    // gives an empty list.
    Core::CCharString texts;
    Core::CCharString text;
    for (int n = 1; n <= maximumSlope; ++n)
    {
        text.Format("%d dB/oct", 6 * n);
        if (n > 1)
            texts.Append(";");
        texts.Append(text);
    }
    return texts;
}

} // namespace

// Each result is a weighted geometric mean, low^(1 - t) * high^t, which makes equal steps of t
// equal frequency ratios. With seven bands, k = 1 gives t = 2/7 and about 398 Hz, rounded to 400.
float DefaultCrossoverFrequency(int k, int bandCount, float maximumFrequency)
{
    const int half = bandCount / 2;
    double f;
    if (k < half)
    {
        const float g = 2.0f * static_cast<float>(k) / static_cast<float>(bandCount);
        f = std::pow(80.0, 1.0 - g) * std::pow(22000.0, static_cast<double>(g));
    }
    else
    {
        // The upper half starts from the unrounded value at index half - 1, and h begins one step
        // above 0 so that start is not repeated. For seven bands up to 22000 Hz, start is about
        // 1981 and k = 5 gives h = 6/7, about 15600 Hz, rounded to 16000.
        const float g = 2.0f * static_cast<float>(half - 1) / static_cast<float>(bandCount);
        const float start = static_cast<float>(std::pow(80.0, 1.0 - g) * std::pow(static_cast<double>(maximumFrequency), static_cast<double>(g)));
        const float h = 2.0f * static_cast<float>(k - half + 1) / static_cast<float>(bandCount);
        f = std::pow(static_cast<double>(start), 1.0 - h) * std::pow(static_cast<double>(maximumFrequency), static_cast<double>(h));
    }
    return DataModel::Objects::RoundToSignificantDigits(2, static_cast<float>(f));
}

void CreateMultibandParamsInfo(const CMultibandConfig& config, const IFilter::IParamsInfo& bandInputs,
                               const IFilter::IParamsInfo& bandOutputs, CParamsInfoCollection& inputs,
                               CParamsInfoCollection& outputs)
{
    // Has to be at least 1, because the layout's Count(0) is -1.
    const int bands = config.bandCount;
    const CMultibandLayout layout(bandInputs.GetCount());
    const Core::CCharString slopeTexts = SlopeTexts(config.maximumSlope);

    // The band descriptions are read after this point, so bandInputs and bandOutputs must not be
    // views of the lists being emptied and refilled.
    inputs.GetStorage().SetSize(0, true);
    inputs.GetStorage().SetSize(layout.Count(bands), true);
    CParamInfo& bandCount = inputs.GetStorage()[CMultibandLayout::Bands()];
    bandCount.SetName("Bands");
    bandCount.SetType(DataModel::Objects::eParamTypeInteger);
    bandCount.SetMin(1.0f);
    bandCount.SetMax(static_cast<float>(bands));
    // The middle of the range, rounded up: 4 of 7 bands.
    bandCount.SetDefault(static_cast<float>((bands + 1) / 2));
    bandCount.SetValueToText(WholeNumberText(), 1);

    Core::CCharString prefix;
    for (int k = 0; k < bands; ++k)
    {
        prefix.Format("B%d ", k + 1);
        SetSwitch(inputs.GetStorage()[layout.Bypass(k)], prefix, "Bypass");
        SetSwitch(inputs.GetStorage()[layout.Mute(k)], prefix, "Mute");
        SetSwitch(inputs.GetStorage()[layout.Solo(k)], prefix, "Solo");
        for (int j = 0; j < bandInputs.GetCount(); ++j)
            SetPrefixedCopy(inputs.GetStorage()[layout.BandParam(k, j)], prefix, bandInputs.GetAt(j));
        // The last band has no crossover above it and the list ends with its band parameters. With
        // seven bands of 2 parameters Count is 48, and Frequency(6) would be index 48, one past
        // the end.
        if (k == bands - 1)
            continue;

        Core::CCharString name;
        // Reusing prefix is possible only because this band's own names are finished; the next
        // pass formats it again.
        prefix.Format("%d-%d", k + 1, k + 2);
        CParamInfo& frequency = inputs.GetStorage()[layout.Frequency(k)];
        name.Assign("Freq ");
        name.Append(prefix);
        frequency.SetName(name.GetString());
        frequency.SetType(DataModel::Objects::eParamTypeFloat);
        frequency.SetMin(config.minimumFrequency);
        frequency.SetMax(config.maximumFrequency);
        frequency.SetDefault(DefaultCrossoverFrequency(k, bands, config.maximumFrequency));
        frequency.SetUnit("Hz");
        frequency.SetValueToText(WholeNumberText(), 1);

        CParamInfo& slope = inputs.GetStorage()[layout.Slope(k)];
        name.Assign("Slope ");
        name.Append(prefix);
        slope.SetName(name.GetString());
        slope.SetType(DataModel::Objects::eParamTypeInteger);
        slope.SetMin(1.0f);
        slope.SetMax(static_cast<float>(config.maximumSlope));
        slope.SetDefault(static_cast<float>(config.defaultSlope));
        slope.SetValueToText(new CEnumToText(slopeTexts.GetString(), 1), 1);
    }

    const int bandOutputCount = bandOutputs.GetCount();
    outputs.GetStorage().SetSize(0, true);
    outputs.GetStorage().SetSize(bands * bandOutputCount, true);
    // Outputs have no switches or crossovers between them, so the index is plain: with 2 outputs
    // per band, the second band starts at index 2.
    for (int k = 0; k < bands; ++k)
    {
        prefix.Format("B%d ", k + 1);
        for (int j = 0; j < bandOutputCount; ++j)
            SetPrefixedCopy(outputs.GetStorage()[k * bandOutputCount + j], prefix, bandOutputs.GetAt(j));
    }
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
