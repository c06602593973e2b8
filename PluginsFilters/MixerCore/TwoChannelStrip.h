#pragma once

// CTwoChannelStrip: what the Dual and Stereo strips share beside their signal path: two channels
// in and out, a meter pair per output channel (the Mono strip's, so the same timing, tail, reset
// and dB readings), "Reset Max" clearing both maxima on every change of its state, three flat
// curves of linear gain flagged when they change, and the six readings ("Peak", "Peak Hold",
// "Max Peak" of output 1, then of output 2).
//
// A copy's meters go on from the original's; its curves read 0 until its next output update, the
// changed flags and readings are copied. Audio thread only; nothing allocated after construction.

#include "MixerCore/StripMeters.h"

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Math/Constants.h"

namespace PluginsFilters {

class CTwoChannelStrip : public Zelvo::Audio::DSP::CBaseCoreDSPFilter
{
public:
    static constexpr int kCurveCount = 3;

    const Zelvo::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    int GetTailSize() const override { return meters[0].GetTailSize(); }
    const Zelvo::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputValues; }
    const ICurves& GetCurves() const override { return curves; }
    IDirtyFlags& GetCurvesDirty() override { return curveFlags; }

    const CStripMeters& GetMeters(int channel) const { return meters[channel]; }
    // The strip's meters, for an owner that meters many strips together; returns their count.
    int ListMeters(CStripMeters** list)
    {
        list[0] = &meters[0];
        list[1] = &meters[1];
        return 2;
    }

protected:
    // Copies of the descriptions.
    CTwoChannelStrip(const IConstParamsInfo& inputs, const IConstParamsInfo& outputs, const IConstCurvesInfo& curves);
    CTwoChannelStrip(const CTwoChannelStrip& other);
    CTwoChannelStrip& operator=(const CTwoChannelStrip&) = delete;

    void OnInitialize(const Zelvo::Audio::DSP::CInitOptions& options, double rate) override;
    // Envelopes and hold counters to 0; the maxima stay.
    void ResetState() override;

    // "Reset Max" as it stands now.
    void FollowResetMax(bool on);
    // A block through the strip's frame driver (user being the strip), then the meters: after
    // the block, both side by side, when both outputs can be read back; else MeterFrame meters
    // each frame as the strip makes it. Meters that a NaN reached start again first.
    template <class TDriver, class TUser>
    void DriveAndMeter(const TDriver& driver, const Zelvo::Audio::DSP::IAudioStreams* inputs,
                       Zelvo::Audio::DSP::IAudioStreams* outputs, int frames,
                       const Zelvo::Audio::DSP::IParamsVariations* variations, TUser& user)
    {
        RecoverMeters();
        meterAfterBlock = outputs != nullptr && outputs->GetCount() >= 2 && outputs->GetAt(0).GetData() != nullptr &&
                          outputs->GetAt(1).GetData() != nullptr;
        if (driver.Process(inputs, outputs, frames, variations, user) && meterAfterBlock)
            CStripMeters::ProcessBlocks(meters[0], outputs->GetAt(0).GetData(), outputs->GetAt(0).GetStride(),
                                        meters[1], outputs->GetAt(1).GetData(), outputs->GetAt(1).GetStride(),
                                        frames);
        meterAfterBlock = false;
    }
    // A block without ramps (no variations, or the start values alone) whose four streams hold
    // side-by-side samples: the start values taken, user.ProcessSteady(in, out, frames) on the
    // whole streams, then the meters, as DriveAndMeter would do them. Returns false, having done
    // nothing, for any other block: the frame driver takes that one.
    template <class TUser>
    bool ProcessSteadyAndMeter(const Zelvo::Audio::DSP::IAudioStreams* inputs,
                               Zelvo::Audio::DSP::IAudioStreams* outputs, int frames,
                               const Zelvo::Audio::DSP::IParamsVariations* variations, TUser& user)
    {
        if (inputs == nullptr || outputs == nullptr || inputs->GetCount() < 2 || outputs->GetCount() < 2 ||
            (variations != nullptr && variations->GetCount() > 1))
            return false;
        const float* in[2];
        float* out[2];
        for (int c = 0; c < 2; ++c)
        {
            in[c] = inputs->GetAt(c).GetData();
            out[c] = outputs->GetAt(c).GetData();
            if (in[c] == nullptr || out[c] == nullptr || inputs->GetAt(c).GetStride() != 1 ||
                outputs->GetAt(c).GetStride() != 1)
                return false;
        }
        RecoverMeters();
        if (variations != nullptr && variations->GetCount() == 1)
            user.SetInputParamsValues(variations->GetVariation(0));
        user.ProcessSteady(in, out, frames);
        CStripMeters::ProcessBlocks(meters[0], out[0], 1, meters[1], out[1], 1, frames);
        return true;
    }
    // step(input1, input2, output1, output2) for every frame of whole streams. The inputs of a run
    // of frames are read before its outputs are written (the outputs may be the inputs), so the
    // loop runs on vectors.
    template <class TStep>
    static void ForEachFrame(const float* const* in, float* const* out, int frames, TStep step)
    {
        constexpr int kRun = 64;
        float first[kRun];
        float second[kRun];
        for (int start = 0; start < frames; start += kRun)
        {
            const int n = frames - start < kRun ? frames - start : kRun;
            for (int t = 0; t < n; ++t)
            {
                first[t] = in[0][start + t];
                second[t] = in[1][start + t];
            }
            float* const out1 = out[0] + start;
            float* const out2 = out[1] + start;
            for (int t = 0; t < n; ++t)
                step(first[t], second[t], out1[t], out2[t]);
        }
    }
    void MeterFrame(float output1, float output2)
    {
        if (meterAfterBlock)
            return;
        meters[0].Process(output1);
        meters[1].Process(output2);
    }
    void SetCurveValue(int curve, float value);
    void UpdateReadings();

private:
    void RecoverMeters();

    CStripMeters meters[2];
    // Whether the block under way is metered after it.
    bool meterAfterBlock = false;
    // The last state of "Reset Max".
    bool resetLatch = false;
    Zelvo::Math::CConstantFunction curveFunctions[kCurveCount] = {Zelvo::Math::CConstantFunction(0.0f),
                                                                  Zelvo::Math::CConstantFunction(0.0f),
                                                                  Zelvo::Math::CConstantFunction(0.0f)};
    Zelvo::Containers::TPointersValueVector<const Zelvo::Math::IFunction> curves{kCurveCount};
    Zelvo::CoreUtilities::TDynamicCollection<Zelvo::Core::CDirty, Zelvo::Core::IDirty> curveFlags{kCurveCount};
    Zelvo::Audio::DSP::CParamsValues outputValues{6};
};

} // namespace PluginsFilters
