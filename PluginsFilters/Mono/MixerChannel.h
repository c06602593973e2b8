#pragma once

// CMixerChannel: the channel strip of one band of the Mono mixer. It multiplies its one channel by
// the band gain ("Gain", -60 to +60 dB, with sample-accurate ramps: a linear dB ramp becomes a
// geometric gain ramp, one multiplication per sample and order), meters the result ("Peak",
// "Peak Hold", "Max Peak" in dB; "Reset Max" clears the maximum on every change of its state)
// and publishes its gain as a flat frequency-response curve of linear gain, flagged as changed
// when the gain changed since the last output update.
//
// Parameters are ignored until Initialize gives a sample rate; a vector that does not hold both
// values leaves the gain unchanged, and a gain outside its range (or NaN) is limited to it. The
// gain starts at unity. A copy keeps the gain and the parameter state; its meters start afresh.
//
// Audio thread only; no locks; nothing allocated after construction.

#include "MixerCore/StripMeters.h"

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Math/Constants.h"

namespace PluginsFilters {

class CMixerChannel : public Zelvo::Audio::DSP::CBaseCoreDSPFilter
{
public:
    CMixerChannel();
    CMixerChannel(const CMixerChannel& other);
    CMixerChannel& operator=(const CMixerChannel&) = delete;

    Zelvo::Audio::DSP::IFilter* Clone() const override { return new CMixerChannel(*this); }
    const Zelvo::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    void SetInputParamsValues(const Zelvo::Containers::IConstValueVector<float>& values) override;
    const Zelvo::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    int GetTailSize() const override { return meters.GetTailSize(); }
    // The curve, then the three readings.
    void UpdateOutputs() override;
    const Zelvo::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputValues; }
    const ICurves& GetCurves() const override { return curves; }
    IDirtyFlags& GetCurvesDirty() override { return curveFlags; }

    // The linear gain applied to the next sample.
    float GetGain() const { return gain[0]; }
    const CStripMeters& GetMeters() const { return meters; }
    // The strip's meters, for an owner that meters many strips together; returns their count.
    int ListMeters(CStripMeters** list)
    {
        list[0] = &meters;
        return 1;
    }

protected:
    void OnInitialize(const Zelvo::Audio::DSP::CInitOptions& options, double rate) override;
    // Envelopes and hold counters to 0; the maximum stays.
    void ResetState() override { meters.Reset(); }
    void ProcessStreams(const Zelvo::Audio::DSP::IAudioStreams& inputs, Zelvo::Audio::DSP::IAudioStreams& outputs,
                        int frames, const Zelvo::Audio::DSP::IParamsVariations* variations) override;

private:
    // The gain of the next sample and its per-sample factors of variation orders 1 and 2.
    float gain[3] = {1.0f, 1.0f, 1.0f};
    CStripMeters meters;
    // The last state of "Reset Max".
    bool resetLatch = false;
    Zelvo::Math::CConstantFunction curve{0.0f};
    Zelvo::Containers::TPointersValueVector<const Zelvo::Math::IFunction> curves{1};
    Zelvo::CoreUtilities::TDynamicCollection<Zelvo::Core::CDirty, Zelvo::Core::IDirty> curveFlags{1};
    Zelvo::Audio::DSP::CParamsValues outputValues{3};
};

} // namespace PluginsFilters
