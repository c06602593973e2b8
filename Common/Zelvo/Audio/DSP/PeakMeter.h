#pragma once

// CPeakMeter: measures the peak level of each input channel and publishes four output values per
// channel (output 4c + row): "Peak", "Peak Hold" and "Peak Max" in dB, and "Clipped". It writes no
// audio: it declares input channels only.
//
// Each channel runs two peak followers: stage 1 follows the input with "Attack", "Hold" and
// "Release", keeps the largest envelope ("Peak Max") and the clip flag; stage 2 follows stage 1
// with "Meter Hold" and then falls at "Hold Reset Speed" dB per second ("Peak Hold"). The times are
// derived from the parameters once per block, at the block's start values. Every crossing of 0.5
// by "Clip Reset" (or "Max Peak Reset"), upwards or downwards, clears the clip flags (maxima);
// nothing else clears them, Initialize included.
//
// Levels read the configured floor when there is no signal; "Peak" and "Peak Hold" stop at the
// ceiling, "Peak Max" at the maximum ceiling. The tail lets the readings fall to the floor after
// the input went silent, and never exceeds ten seconds.
//
// An owner that runs other meters as well may meter this one's channels side by side with its
// own (SetDeferred): a block's channels are then noted instead of metered, and the owner meters
// them (ListNoted) before the samples change and before the readings are updated.
//
// Audio thread only; allocates nothing after construction.

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Audio/DSP/PeakEnvelopeFollower.h"

#include <vector>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Filters {

struct CPeakMeterConfig
{
    // Input channels and follower channels; below 1 the meter has none.
    int channelCount = 1;
    // dB: the lowest reading of the three levels.
    float floor = -60.0f;
    // dB: the highest reading of "Peak" and "Peak Hold".
    float ceiling = 0.0f;
    // dB: the highest reading of "Peak Max".
    float maxCeiling = 10.0f;
};

class CPeakMeter : public CBaseCoreDSPFilter
{
public:
    enum EInput
    {
        eAttack,
        eHold,
        eRelease,
        eMeterHold,
        eHoldResetSpeed,
        eClipReset,
        eMaxPeakReset,
        eInputCount
    };

    enum EOutputRow
    {
        ePeak,
        ePeakHold,
        ePeakMax,
        eClipped,
        eOutputsPerChannel
    };

    explicit CPeakMeter(const CPeakMeterConfig& config);
    CPeakMeter(const CPeakMeter& other);
    CPeakMeter& operator=(const CPeakMeter&) = delete;

    IFilter* Clone() const override { return new CPeakMeter(*this); }
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Needs a sample rate and one value per input parameter; values outside a parameter's range
    // are limited to it.
    void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override { return processInfo; }
    int GetTailSize() const override;
    // The base's; the silence it reads lives only during the call.
    bool ProcessSilence(const CProcessBlock& block) override;
    // Replaces the base's update: the readings are the meter's only outputs.
    void UpdateOutputs() override;
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputValues; }

    // The followers of stage 1 (peak, maximum, clip) and stage 2 (peak hold).
    const Algorithm::TMemPeakEnvelopeFollower<float>& GetPeakFollower() const { return peakFollower; }
    const Algorithm::TPeakEnvelopeFollower<float>& GetHoldFollower() const { return holdFollower; }

    // While deferring, a block's channels are noted, after the block's start values were taken,
    // instead of metered; a block noted over another meters the other first, and a silent block
    // is metered before ProcessSilence returns. Off by default and in copies; turning it off
    // drops noted blocks.
    void SetDeferred(bool on);
    // The channels' noted blocks (one per channel, empty where nothing is noted), for the owner to
    // meter (TNotedMeterBlock::Meter or side by side with others); list has room for the channel
    // count, which is returned.
    int ListNoted(Algorithm::TNotedMeterBlock<float>** list);

protected:
    void ResetState() override;
    void ProcessStreams(const IAudioStreams& inputs, IAudioStreams& outputs, int frames,
                        const IParamsVariations* variations) override;

private:
    float ToReading(float level, float ceilingdB) const;

    CProcessInfo processInfo;
    Algorithm::TMemPeakEnvelopeFollower<float> peakFollower;
    Algorithm::TPeakEnvelopeFollower<float> holdFollower;
    bool deferred = false;
    // One per channel, sized at construction; they point at this meter's followers while noted.
    std::vector<Algorithm::TNotedMeterBlock<float>> noted;
    bool clipResetState = false;
    bool maxResetState = false;
    float floor;
    float ceiling;
    float maxCeiling;
    CParamsValues outputValues;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
