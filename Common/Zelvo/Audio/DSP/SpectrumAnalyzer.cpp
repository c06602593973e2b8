/*
 * Feeds audio to one analyzer per channel and publishes two curves for each, instant and maximum.
 * Settings arrive through SetInputParamsValues, either directly or from ProcessStreams at the
 * start of a block, and are turned from user units into samples and frame sizes for all channels
 * alike. ProcessStreams only hands samples over; UpdateCurves later asks the channels for new
 * curves and marks the changed ones dirty. Descriptions, curve pointers and dirty flags share one
 * index scheme, 2 * c for the instant curve of channel c and 2 * c + 1 for its maximum, so a
 * change to it must be made in all three.
 */
#include "Zelvo/Audio/DSP/SpectrumAnalyzer.h"

#include "Zelvo/Audio/DSP/FilterDescriptions.h"
#include "Zelvo/Audio/DSP/ParamLimits.h"
#include "Zelvo/CoreUtilities/RandomNumbers.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Filters {

namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::eParamTypeFloat;
using DataModel::Objects::eParamTypeInteger;

const CParamsInfoCollection& AnalyzerInputDescriptions()
{
    // The order here must match the input enumerators: SetInputParamsValues limits value i by
    // entry i and then reads it by enumerator.
    static const CParamsInfoCollection descriptions = MakeParamsInfo({
        CParamInfo(eParamTypeInteger, "Precision", "", "Precision of the audio to frequencies transform.", nullptr,
                   1.0f, 10.0f, 7.0f),
        CParamInfo(eParamTypeFloat, "Speed", "%", "", nullptr, 0.0f, 200.0f, 100.0f),
        CParamInfo(eParamTypeFloat, "Attack", "ms", "", nullptr, 0.0f, 5000.0f, 0.0f),
        CParamInfo(eParamTypeFloat, "Release", "ms", "", nullptr, 0.0f, 5000.0f, 300.0f),
        CParamInfo(eParamTypeFloat, "Peak Reset", "dB/s", "", nullptr, 0.0f, 60.0f, 0.0f),
        CParamInfo(eParamTypeFloat, "Abs Threshold", "dB", "", nullptr, -120.0f, 0.0f, -120.0f),
        CParamInfo(eParamTypeFloat, "Rel Threshold", "%", "", nullptr, 0.0f, 100.0f, 0.0f),
    });
    return descriptions;
}

// Instant and max spectrum of every channel, with the channel number appended when there are
// several. The max spectrum's frequency axis is fixed.
CCurvesInfoCollection CurveDescriptions(const CSpectrumAnalyzerConfig& config, int channels)
{
    const CParamInfo level(eParamTypeFloat, "Gain", "dB", "", nullptr, config.floor, 0.0f, config.floor);
    const CCurveInfo instant("Instant Spectrum", "",
                             CParamInfo(eParamTypeFloat, "Frequency", "Hz", "", nullptr, config.minFrequency,
                                        config.maxFrequency, config.minFrequency),
                             level);
    const CCurveInfo maximum("Max Spectrum", "",
                             CParamInfo(eParamTypeFloat, "Frequency", "Hz", "", nullptr, 10.0f, 22000.0f, 10.0f), level);
    CCurvesInfoCollection curves;
    curves.GetStorage().SetSize(2 * channels, true);
    for (int c = 0; c < channels; ++c)
    {
        curves.GetStorage()[2 * c] = instant;
        curves.GetStorage()[2 * c + 1] = maximum;
        if (channels > 1)
        {
            curves.GetStorage()[2 * c].SetName(ChannelName(instant.GetName(), " (", c).GetString());
            curves.GetStorage()[2 * c + 1].SetName(ChannelName(maximum.GetName(), " (", c).GetString());
        }
    }
    return curves;
}

// Read with stride 0 in ProcessStreams, so this single float stands for a silent block of whatever
// length.
const float kSilentInput = 0.0f;

} // namespace

// A negative channel count becomes 0, which leaves an analyzer without channels or curves.
// PointCurves has to wait until the channels exist, because it stores addresses inside them.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzerConfig& config)
    : processInfo(std::max(config.channelCount, 0), 0),
      channels(static_cast<std::size_t>(std::max(config.channelCount, 0))), curves(2 * GetChannelsCount()),
      curveFlags(2 * GetChannelsCount()), minFrequency(config.minFrequency), maxFrequency(config.maxFrequency),
      floor(config.floor)
{
    SetInputParamsInfo(AnalyzerInputDescriptions());
    SetCurvesInfo(CurveDescriptions(config, GetChannelsCount()));
    PointCurves();
    StartChannels();
}

// The curve list is built anew rather than copied: the other object's pointers lead into its own
// channels and would dangle once it is destroyed.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzer& other)
    : IFilter(), CBaseCoreDSPFilter(other), processInfo(other.processInfo), channels(other.channels),
      curves(2 * GetChannelsCount()), curveFlags(other.curveFlags), minFrequency(other.minFrequency),
      maxFrequency(other.maxFrequency), floor(other.floor)
{
    PointCurves();
    // A fresh offset, so that the copy's frames do not run in step with the original's.
    StartChannels();
}

void CSpectrumAnalyzer::PointCurves()
{
    for (int c = 0; c < GetChannelsCount(); ++c)
    {
        // These addresses point into the channels vector, so resizing it later would require
        // calling this again.
        curves.GetPointers()[2 * c] = &channels[static_cast<std::size_t>(c)].GetInstantCurve();
        curves.GetPointers()[2 * c + 1] = &channels[static_cast<std::size_t>(c)].GetMaxCurve();
    }
}

void CSpectrumAnalyzer::StartChannels()
{
    CoreUtilities::SeedRandomGenerator();
    // One offset is drawn for all channels, so that they stay in step with each other.
    const float offset = CoreUtilities::RandomFloat(0.0f, 1.0f);
    for (CChannelAnalyzer& channel : channels)
    {
        channel.SetAllowShrinking(false);
        channel.SetFloor(-200.0f);
        channel.SetFrameOffset(offset);
    }
}

const DataModel::Objects::IConstProductInfo& CSpectrumAnalyzer::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Spectrum Analyzer", "1.0",
                                                       DataModel::Objects::ProductTexts::Copyright(),
                                                       "Spectrum Analyzer");
    return info;
}

// Scales the frame with the sample rate, so that a precision covers about the same time span at
// different rates, then picks the nearer power of two. At 44100 Hz precision 7 gives 2^11 = 2048
// exactly.
int CSpectrumAnalyzer::FrameSize(double sampleRate, int precision)
{
    const double nominal = sampleRate * (1.0 / 44100.0) * std::ldexp(1.0, precision + 4) + 0.5;
    // Written as a negated comparison so that NaN also ends here, before the conversion to int,
    // which would be undefined for it or for a huge value.
    if (!(nominal < static_cast<double>(MaxFrameSize)))
        return MaxFrameSize;
    const int c = nominal > 0.0 ? static_cast<int>(nominal) : 0;
    if (c == 0 || (c & (c - 1)) == 0)
        return c;
    int upper = 1;
    while (upper <= c)
        upper <<= 1;
    const int lower = upper / 2;
    // At 48000 Hz and precision 7, c is 2229 between 2048 and 4096; the midpoint is 3072, so 2048
    // is taken. A tie goes to the lower size.
    return c > (lower + upper) / 2 ? upper : lower;
}

void CSpectrumAnalyzer::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
    const double fs = sampleRate;
    // Without a usable sample rate or with the wrong number of values the call does nothing and
    // the channels keep their previous settings.
    if (!IsUsableSampleRate(fs) || values.GetCount() != eInputCount)
        return;
    float value[eInputCount];
    for (int i = 0; i < eInputCount; ++i)
        value[i] = LimitToParamRange(values.GetValue(i), AnalyzerInputDescriptions().GetAt(i));

    const int size = FrameSize(fs, static_cast<int>(value[ePrecision]));
    // About t transforms per second; frames shorter than fs / t are not overlapped.
    const float t = value[eSpeed] * 0.095f + 1.0f;
    const float u = static_cast<float>(size) / static_cast<float>(fs / t);
    // Rounds to the nearest whole overlap, at least 1. Speed 100 gives t = 10.5, one transform per
    // 4200 samples at 44100 Hz: a frame of 8192 gives 1.95 and so overlap 2, while 2048 gives
    // 0.49, raised to 1.
    const int overlap = static_cast<int>(std::max(u, 1.0f) + 0.5f);
    // Milliseconds become samples: a release of 300 ms at 44100 Hz is 13230.
    const float attackLength = static_cast<float>(fs * 0.001 * value[eAttack]);
    const float releaseLength = static_cast<float>(fs * 0.001 * value[eRelease]);
    // From dB per second to dB per sample: 60 dB/s at 48000 Hz is 0.00125.
    const float peakDecay = value[ePeakReset] / static_cast<float>(fs);

    for (CChannelAnalyzer& channel : channels)
    {
        // The 22000 Hz limit is the same as the upper end of the max spectrum's axis in
        // CurveDescriptions.
        channel.Setup(fs, attackLength, releaseLength, 22000.0f, size, overlap);
        channel.SetAbsoluteThreshold(value[eAbsThreshold]);
        channel.SetRelativeThreshold(value[eRelThreshold] * 0.01f);
        channel.SetPeakDecay(peakDecay);
    }
}

// Estimates how many samples the curves need to fall to the floor after the input ends: two frames
// plus the slower of release and peak decay. The first channel can speak for all, since they
// receive the same settings. With a floor of -200 dB, a release length of 13230 and frames of
// 2048, that is about 4096 + 132300 samples.
int CSpectrumAnalyzer::GetTailSize() const
{
    if (channels.empty())
        return 0;
    const CChannelAnalyzer& channel = channels.front();
    const float depth = std::fabs(channel.GetFloor());
    // The release falls 20 dB per release length; the max curve at the peak decay.
    const std::int64_t release = TruncateToInt(channel.GetReleaseLength() * depth * 0.05f);
    // A decay at or near 0 would divide by zero or give an enormous tail, so it adds nothing. At
    // 48000 Hz this concerns rates up to about 0.48 dB/s.
    const std::int64_t decay =
        channel.GetPeakDecay() > 0.00001f ? TruncateToInt(depth / channel.GetPeakDecay()) : 0;
    const std::int64_t tail = 2 * static_cast<std::int64_t>(channel.GetFrameSize()) + std::max(release, decay);
    // The sum is kept in 64 bits and limited here, so that long releases cannot overflow the int
    // result.
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(tail, 0), INT32_MAX));
}

void CSpectrumAnalyzer::UpdateCurves()
{
    for (int c = 0; c < GetChannelsCount(); ++c)
    {
        // Both curves of the channel are marked together, even if only one of them changed. The
        // flags are only raised here, not cleared.
        if (channels[static_cast<std::size_t>(c)].UpdateCurves())
        {
            static_cast<Core::CDirty&>(curveFlags.GetStorage()[2 * c]).SetDirty();
            static_cast<Core::CDirty&>(curveFlags.GetStorage()[2 * c + 1]).SetDirty();
        }
    }
}

void CSpectrumAnalyzer::ResetState()
{
    for (CChannelAnalyzer& channel : channels)
        channel.Reset();
}

void CSpectrumAnalyzer::ProcessStreams(const IAudioStreams& inputs, IAudioStreams&, int frames,
                                       const IParamsVariations* variations)
{
    // With too few inputs the whole block is dropped, its parameter changes included. The output
    // streams are not written in any case.
    if (inputs.GetCount() < GetChannelsCount())
        return;
    // Settings change once per block, at the block's start values.
    if (variations != nullptr && variations->GetCount() > 0)
        SetInputParamsValues(variations->GetVariation(0));

    for (int c = 0; c < GetChannelsCount(); ++c)
    {
        const IAudioStream& stream = inputs.GetAt(c);
        const float* data = stream.GetData();
        // A missing stream still counts as frames of silence, so its channel advances by as many
        // samples as the others and its curves can fall.
        if (data != nullptr)
            channels[static_cast<std::size_t>(c)].AddSamples(data, stream.GetStride(), frames);
        else
            channels[static_cast<std::size_t>(c)].AddSamples(&kSilentInput, 0, frames);
    }
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
