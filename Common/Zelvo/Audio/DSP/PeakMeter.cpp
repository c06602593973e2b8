/*
 * Converts parameter values into follower times, runs every channel through a peak follower and a
 * hold follower, and turns their levels into limited dB readings. ProcessStreams first finishes
 * blocks noted earlier, then takes the block's start values through SetInputParamsValues, then
 * meters or notes each channel. UpdateOutputs later reads whatever state the followers have
 * reached. Both followers are shared by these steps, so a noted block has to be metered before
 * times change or readings are taken.
 */
#include "Zelvo/Audio/DSP/PeakMeter.h"

#include "Zelvo/Audio/DSP/FilterDescriptions.h"
#include "Zelvo/Audio/DSP/ParamLimits.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Filters {

namespace {

using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::eParamTypeBoolean;
using DataModel::Objects::eParamTypeFloat;
using DataModel::Objects::eParamTypeTrigger;

CParamValueToText* Format(const char* numberFormat)
{
    return new CParamValueToText(numberFormat, false, "{value}");
}

// The order must match EInput, because SetInputParamsValues limits value i with description i and
// then reads it by enumerator. The constructor makes the first call, so the list already exists
// when the audio thread asks for the ranges.
const CParamsInfoCollection& InputDescriptions()
{
    static const CParamsInfoCollection descriptions = MakeParamsInfo({
        CParamInfo(eParamTypeFloat, "Attack", "ms", "", Format("%.0f"), 0.0f, 1000.0f, 0.0f),
        CParamInfo(eParamTypeFloat, "Hold", "ms", "", Format("%.0f"), 0.0f, 500.0f, 0.0f),
        CParamInfo(eParamTypeFloat, "Release", "ms", "", Format("%.0f"), 0.0f, 3000.0f, 400.0f),
        CParamInfo(eParamTypeFloat, "Meter Hold", "ms", "", Format("%.0f"), 0.0f, 3000.0f, 1500.0f),
        CParamInfo(eParamTypeFloat, "Hold Reset Speed", "dB/s", "", Format("%.0f"), 0.0f, 60.0f, 15.0f),
        CParamInfo(eParamTypeTrigger, "Clip Reset", "", "Resets the Clip Memory when value changes", nullptr, 0.0f,
                   1.0f, 0.0f),
        CParamInfo(eParamTypeTrigger, "Max Peak Reset", "", "Resets the Max Value Memory when value changes", nullptr,
                   0.0f, 1.0f, 0.0f),
    });
    return descriptions;
}

// The four outputs of every channel, with the channel number appended when there are several.
CParamsInfoCollection OutputDescriptions(const CPeakMeterConfig& config, int channels)
{
    // Rows follow EOutputRow, since UpdateOutputs writes each reading at that row's index.
    const CParamsInfoCollection perChannel = MakeParamsInfo({
        CParamInfo(eParamTypeFloat, "Peak", "dB", "", Format("%+.1f"), config.floor, config.ceiling, config.floor),
        CParamInfo(eParamTypeFloat, "Peak Hold", "dB", "", Format("%+.1f"), config.floor, config.ceiling,
                   config.floor),
        CParamInfo(eParamTypeFloat, "Peak Max", "dB", "", Format("%+.1f"), config.floor, config.maxCeiling,
                   config.floor),
        CParamInfo(eParamTypeBoolean, "Clipped", "", "", new CEnumToText("No Clip;Clip", 0), 0.0f, 1.0f, 0.0f),
    });
    const int rows = CPeakMeter::eOutputsPerChannel;
    CParamsInfoCollection outputs;
    outputs.GetStorage().SetSize(rows * channels, true);
    for (int c = 0; c < channels; ++c)
    {
        for (int row = 0; row < rows; ++row)
        {
            // Channels lie one after the other: "Peak Max" of channel 1 is output 4 * 1 + 2 = 6.
            CParamInfo& output = outputs.GetStorage()[rows * c + row];
            output = perChannel.GetStorage()[row];
            if (channels > 1)
                output.SetName(ChannelName(output.GetName(), "(", c).GetString());
        }
    }
    return outputs;
}

// Where a stream has no samples the meter reads silence.
const float kSilence = 0.0f;

} // namespace

// The follower turns a negative channel count into 0, and its count then sizes noted and
// outputValues. This relies on peakFollower being declared before both in the class.
CPeakMeter::CPeakMeter(const CPeakMeterConfig& config)
    : processInfo(std::max(config.channelCount, 0), 0), peakFollower(config.channelCount),
      holdFollower(config.channelCount), noted(static_cast<std::size_t>(peakFollower.GetChannelsCount())),
      floor(config.floor), ceiling(config.ceiling), maxCeiling(config.maxCeiling),
      outputValues(eOutputsPerChannel * peakFollower.GetChannelsCount())
{
    SetInputParamsInfo(InputDescriptions());
    SetOutputParamsInfo(OutputDescriptions(config, peakFollower.GetChannelsCount()));
}

// The noted blocks are made anew instead of copied, because they point at the other meter's
// followers. The reset states are copied, so that the copy's first parameter values do not look
// like a crossing and clear the copied clip flags or maxima.
CPeakMeter::CPeakMeter(const CPeakMeter& other)
    : IFilter(), CBaseCoreDSPFilter(other), processInfo(other.processInfo), peakFollower(other.peakFollower),
      holdFollower(other.holdFollower), noted(static_cast<std::size_t>(peakFollower.GetChannelsCount())),
      clipResetState(other.clipResetState), maxResetState(other.maxResetState), floor(other.floor), ceiling(other.ceiling), maxCeiling(other.maxCeiling), outputValues(other.outputValues)
{
}

const DataModel::Objects::IConstProductInfo& CPeakMeter::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Peak Meter", "1.0",
                                                       DataModel::Objects::ProductTexts::Copyright(),
                                                       "Peak Level Meter");
    return info;
}

// Without a usable sample rate, or with a wrong number of values, the earlier times and reset
// states stay as they are.
void CPeakMeter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
    const double fs = sampleRate;
    if (!IsUsableSampleRate(fs) || values.GetCount() != eInputCount)
        return;
    float value[eInputCount];
    for (int i = 0; i < eInputCount; ++i)
        value[i] = LimitToParamRange(values.GetValue(i), InputDescriptions().GetAt(i));

    // Adding 0.5 rounds to the nearest sample: 1.7 ms at 44100 Hz is 74.97 samples and becomes 75.
    peakFollower.SetHoldTime(TruncateToInt(static_cast<double>(value[eHold]) * 0.001 * fs + 0.5));
    peakFollower.SetReleaseTime(static_cast<float>(static_cast<double>(value[eRelease]) * 0.001 * fs));
    peakFollower.SetAttackTime(static_cast<float>(static_cast<double>(value[eAttack]) * 0.001 * fs));

    // Dividing dB per second by 20 gives decades per second, and by the rate decades per sample.
    // At 48000 Hz, 15 dB/s becomes 0.000015625, a release length of about 64000 samples for 20 dB.
    // A speed of 0 keeps the held peak until a higher one arrives.
    holdFollower.SetReleaseSpeed(value[eHoldResetSpeed] / (20.0f * static_cast<float>(fs)));
    holdFollower.SetHoldTime(TruncateToInt(static_cast<double>(value[eMeterHold]) * 0.001 * fs));
    // An instant attack lets the held level jump to any higher stage 1 envelope on the same
    // sample.
    holdFollower.SetAttackTime(0.0f);

    // Resets act on every crossing of 0.5, so that a button that toggles resets on each press.
    const bool clipReset = DataModel::Objects::IsSwitchOn(value[eClipReset]);
    // Comparing with the stored state clears the flags once per change; a button left on does not
    // clear them again in every block.
    if (clipReset != clipResetState)
    {
        clipResetState = clipReset;
        peakFollower.ResetClip();
    }
    const bool maxReset = DataModel::Objects::IsSwitchOn(value[eMaxPeakReset]);
    if (maxReset != maxResetState)
    {
        maxResetState = maxReset;
        peakFollower.ResetMax();
    }
}

// The longer of the two stages counts, not their sum. With the default parameters and
// configuration at 48000 Hz, stage 1 needs about 19200 * 70 / 20 = 67200 samples and stage 2 about
// 72000 + 64000 * 60 / 20 = 264000, so the tail is about 5.5 seconds.
int CPeakMeter::GetTailSize() const
{
    const float span = std::fabs(ceiling - floor);
    // The hold, then the release through the span of levels that can still be read.
    auto stageTail = [](int hold, int release, float levels) -> std::int64_t {
        // The factor 0.05 is 1/20, as the release length covers 20 dB. The sum is formed in 64
        // bits, so that a long hold plus a long release cannot overflow an int.
        const std::int64_t falling = release != 0 ? TruncateToInt(static_cast<float>(release) * 0.05f * levels) : 0;
        return static_cast<std::int64_t>(hold) + falling;
    };
    const std::int64_t holdTail = stageTail(holdFollower.GetHoldTime(), holdFollower.GetReleaseTime(), span);
    // Stage 1 counts 10 dB more: its maximum is read above the ceiling.
    const std::int64_t peakTail =
        stageTail(peakFollower.GetHoldTime(), peakFollower.GetReleaseTime(), std::fabs(ceiling - floor + 10.0f));
    const std::int64_t limit = TruncateToInt(10.0 * sampleRate);
    return static_cast<int>(std::max<std::int64_t>(std::min(std::max(peakTail, holdTail), limit), 0));
}

// A level of 0 skips the logarithm, which would be minus infinity, and reads the floor. With the
// default limits, level 0.5 reads about -6.0 dB, while level 2.0 reads 0 dB as "Peak" and about
// +6.0 dB as "Peak Max".
float CPeakMeter::ToReading(float level, float ceilingdB) const
{
    double dB = floor;
    if (level > 0.0f)
        dB = std::max(20.0 * std::log10(static_cast<double>(level)), static_cast<double>(floor));
    // The floor wins over a ceiling below it.
    return std::max(floor, std::min(static_cast<float>(dB), ceilingdB));
}

void CPeakMeter::UpdateOutputs()
{
    const int rows = eOutputsPerChannel;
    for (int c = 0; c < peakFollower.GetChannelsCount(); ++c)
    {
        outputValues.SetValue(rows * c + ePeak, ToReading(peakFollower.GetEnvelope(c), ceiling));
        outputValues.SetValue(rows * c + ePeakHold, ToReading(holdFollower.GetEnvelope(c), ceiling));
        outputValues.SetValue(rows * c + ePeakMax, ToReading(peakFollower.GetMax(c), maxCeiling));
        outputValues.SetValue(rows * c + eClipped, peakFollower.GetClip(c) ? 1.0f : 0.0f);
    }
}

// "Peak" and "Peak Hold" start again from silence, while "Peak Max" and "Clipped" keep their
// memory.
void CPeakMeter::ResetState()
{
    peakFollower.Reset();
    holdFollower.Reset();
}

// Every call empties the notes, also one that turns deferring on again, so blocks that still count
// must be metered beforehand.
void CPeakMeter::SetDeferred(bool on)
{
    deferred = on;
    for (Algorithm::TNotedMeterBlock<float>& block : noted)
        block = Algorithm::TNotedMeterBlock<float>();
}

// The pointers lead to the meter's own entries, which stay in place because noted is not resized
// after construction. Metering through them clears the entry itself, so the next ProcessStreams
// does not meter that block twice.
int CPeakMeter::ListNoted(Algorithm::TNotedMeterBlock<float>** list)
{
    int count = 0;
    for (Algorithm::TNotedMeterBlock<float>& block : noted)
        list[count++] = &block;
    return count;
}

bool CPeakMeter::ProcessSilence(const CProcessBlock& block)
{
    // The silence the base passes lives only during the call: none of it may stay noted.
    const bool wasDeferred = deferred;
    // The flag is set directly because SetDeferred would also drop blocks noted earlier and not
    // metered yet.
    deferred = false;
    const bool produced = CBaseCoreDSPFilter::ProcessSilence(block);
    deferred = wasDeferred;
    return produced;
}

void CPeakMeter::ProcessStreams(const IAudioStreams& inputs, IAudioStreams&, int frames,
                                const IParamsVariations* variations)
{
    const int channels = peakFollower.GetChannelsCount();
    // With too few input streams the whole block is skipped: envelopes stand still and its
    // parameter values are not taken.
    if (inputs.GetCount() < channels)
        return;
    // An earlier block goes through the followers before this block's values reach them.
    for (Algorithm::TNotedMeterBlock<float>& block : noted)
        block.Meter();
    // Times change once per block, at the block's start values.
    if (variations != nullptr && variations->GetCount() > 0)
        SetInputParamsValues(variations->GetVariation(0));
    // Channel after channel, the followers' states in local variables: the same values as frame
    // after frame, without the memory traffic.
    for (int c = 0; c < channels; ++c)
    {
        const IAudioStream& stream = inputs.GetAt(c);
        const float* samples = stream.GetData();
        // Stride 0 makes every frame read the same single sample, so one constant serves as
        // silence of any length.
        const int stride = samples != nullptr ? stream.GetStride() : 0;
        // A null pointer would mean that nothing is noted, and the envelopes would freeze instead
        // of releasing. The constant has static storage, so a noted silent block stays readable
        // after this call.
        if (samples == nullptr)
            samples = &kSilence;
        Algorithm::TNotedMeterBlock<float> block{&peakFollower, &holdFollower, c, samples, stride, frames};
        if (deferred)
            noted[static_cast<std::size_t>(c)] = block;
        else
            block.Meter();
    }
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
