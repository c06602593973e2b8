#pragma once

// CStereoMixerChannel: the channel strip of one band (and of the master) of the Stereo mixer. It
// works on one stereo pair:
//   spread s:  L' = L - s R,  R' = R - s L  (-100 %: both sides (L + R) / 2 once normalised;
//              0: unchanged; +100 %: (L - R) / 2 and (R - L) / 2);
//   pan p:     left x (1 - p), right x (1 + p);
//   gain:      G = 1 / (1 + |s|) x 1 / (1 + |p|) x gain, so that spread and pan never raise the
//              level: the louder side of a pan keeps unity.
//
// Ramps follow the block's variations frame by frame: a linear dB ramp of the gain becomes a
// geometric ramp of the factor, spread and pan ramp linearly. Each side is metered like the Mono
// strip ("Peak", "Peak Hold", "Max Peak" with "(L)" or "(R)"; "Reset Max" clears both maxima on
// every change of its state). Curves: 0 is the gain, 1 and 2 the left and right gains with pan.
//
// Parameters are ignored until Initialize gives a sample rate; a vector that does not hold all
// four values changes nothing, and values outside their ranges (or NaN) are limited to them. A
// copy goes on from the original's parameter values and meters; its curves read 0 until its next
// output update.
//
// Audio thread only; no locks; nothing allocated after construction.

#include "MixerCore/TwoChannelStrip.h"

#include "Zelvo/Audio/DSP/FrameProcessor.h"

namespace PluginsFilters {

class CStereoMixerChannel : public CTwoChannelStrip
{
public:
    enum EInput
    {
        eGain,
        eSpread,
        ePan,
        eResetMax,
        eInputCount
    };

    // Variation orders the ramps follow.
    static constexpr int kRampOrders = 3;

    CStereoMixerChannel();
    CStereoMixerChannel(const CStereoMixerChannel& other);
    CStereoMixerChannel& operator=(const CStereoMixerChannel&) = delete;

    Zelvo::Audio::DSP::IFilter* Clone() const override { return new CStereoMixerChannel(*this); }
    const Zelvo::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    void SetInputParamsValues(const Zelvo::Containers::IConstValueVector<float>& values) override;
    // The curves, then the six readings.
    void UpdateOutputs() override;

    // The frame driver's hooks.
    bool UpdateCoefficients(const Zelvo::Containers::IConstValueVector<float>& values, int order);
    void AdvanceCoefficients(int orders);
    void UpdateDerivedCoefficients();
    void ProcessFrame(float* frame);
    // A block of frames without ramps, on side-by-side samples (ProcessSteadyAndMeter).
    void ProcessSteady(const float* const* in, float* const* out, int frames);

protected:
    void ProcessStreams(const Zelvo::Audio::DSP::IAudioStreams& inputs, Zelvo::Audio::DSP::IAudioStreams& outputs,
                        int frames, const Zelvo::Audio::DSP::IParamsVariations* variations) override;

private:
    // The gain as a linear factor, spread and pan as fractions (-1 to 1). In the increment sets of
    // variation orders 1 and 2 the gain is a per-frame factor and the rest per-frame steps.
    struct CCoefficients
    {
        float gain;
        float spread;
        float pan;
    };

    // Set 0 holds the defaults until the first parameter values arrive.
    CCoefficients coefficients[3] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // G, from set 0.
    float normalisedGain = 1.0f;
    Zelvo::Audio::DSP::TFrameProcessor<2, 2> driver;
};

} // namespace PluginsFilters
