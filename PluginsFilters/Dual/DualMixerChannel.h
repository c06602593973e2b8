#pragma once

// CDualMixerChannel: the channel strip of one band (and of the master) of the Dual mixer. It takes
// two channels, mutes, amplifies and pans each, and mixes them into two outputs:
//   out1 = (1 - pan2) G2 keep2 x2 + (1 - pan1) G1 keep1 x1
//   out2 = (1 + pan2) G2 keep2 x2 + (1 + pan1) G1 keep1 x1,   Gk = gk / (1 + |pank|),
// so the louder side of a channel always gets its full gain gk and the other side
// gk (1 - |pan|) / (1 + |pan|); at pan 0 both get gk (no pan law). The defaults (pans -100 % and
// +100 %) pass input 1 to output 1 and input 2 to output 2 unchanged.
//
// Ramps follow the block's variations frame by frame: a linear dB ramp of a gain becomes a
// geometric ramp of the factor, pan and mute ramp linearly (a mute ramp fades; where a ramp starts,
// a mute is on from 0.5 and off below, whole, as DataModel/Objects/ParamSteps.h reads a switch, and
// a host's ramps run between such whole values). Each output is
// metered like the Mono strip ("Peak", "Peak Hold", "Max Peak" with " Ch1" or " Ch2"; "Reset Max"
// clears both maxima on every change of its state). Curves: 0 is the geometric mean of the two
// channel gains, 1 and 2 the gains reaching output 1 and output 2; each flagged when it changed.
//
// Parameters are ignored until Initialize gives a sample rate; a vector that does not hold all
// seven values changes nothing, and values outside their ranges (or NaN) are limited to them. A
// copy goes on from the original's parameter values and meters; its curves read 0 until its next
// output update.
//
// Audio thread only; no locks; nothing allocated after construction.

#include "MixerCore/TwoChannelStrip.h"

#include "Zelvo/Audio/DSP/FrameProcessor.h"

namespace PluginsFilters {

class CDualMixerChannel : public CTwoChannelStrip
{
public:
    enum EInput
    {
        eGain1,
        eGain2,
        ePan1,
        ePan2,
        eMute1,
        eMute2,
        eResetMax,
        eInputCount
    };

    // Variation orders the ramps follow.
    static constexpr int kRampOrders = 3;

    CDualMixerChannel();
    CDualMixerChannel(const CDualMixerChannel& other);
    CDualMixerChannel& operator=(const CDualMixerChannel&) = delete;

    Zelvo::Audio::DSP::IFilter* Clone() const override { return new CDualMixerChannel(*this); }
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
    void ProcessBlock(const Zelvo::Audio::DSP::CProcessBlock& block) override;

private:
    // Per channel: the gain as a linear factor, the pan as a fraction (-1 to 1) and 1 - mute. In
    // the increment sets of variation orders 1 and 2 the gains are per-frame factors and the rest
    // per-frame steps.
    struct CCoefficients
    {
        float gain[2];
        float pan[2];
        float keep[2];
    };

    // Set 0 holds the defaults until the first parameter values arrive.
    CCoefficients coefficients[3] = {{{1.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}},
                                     {{1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
                                     {{1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}};
    // gain / (1 + |pan|) per channel, from set 0.
    float normalisedGain[2] = {0.5f, 0.5f};
    Zelvo::Audio::DSP::TFrameProcessor<2, 2> driver;
};

} // namespace PluginsFilters
