/*
 * Gain is the state everything shares: a parameter vector or the start of a block sets it,
 * ProcessStreams applies and ramps it, and UpdateCurves publishes it. Processing only records the
 * level and the gain; the values and curves a reader sees change when the two update methods run
 * afterwards. A test can therefore compare what was processed with what was reported.
 */
#pragma once

// A one-channel band filter for multiband tests: multiplies by its "Gain" parameter (a linear
// factor, default 1, following the block's variations sample by sample), reports the last
// output's magnitude as its output "Level" and publishes its gain as a flat curve whose changed
// flag is set when the gain changed since the last output update. Its tail is set by the test.

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Math/Constants.h"

#include <cmath>

class CTestStrip : public Zelvo::Audio::DSP::CBaseCoreDSPFilter
{
public:
    CTestStrip() : processInfo(1, 1), outputs(1), curvePointers(1), curveFlags(1, nullptr)
    {
        using Zelvo::DataModel::Objects::CParamInfo;
        inputParamsInfo.GetStorage().SetSize(1, true);
        inputParamsInfo.GetStorage()[0] = CParamInfo(2, "Gain", "x", "", nullptr, 0.0f, 4.0f, 1.0f);
        outputParamsInfo.GetStorage().SetSize(1, true);
        outputParamsInfo.GetStorage()[0] = CParamInfo(2, "Level", "", "", nullptr, 0.0f, 4.0f, 0.0f);
        curvesInfo.GetStorage().SetSize(1, true);
        curvesInfo.GetStorage()[0].SetName("Gain Curve");
        curvePointers.GetPointers()[0] = &curve;
    }

    // IFilter is a virtual base, so this most derived class constructs it itself. Gain, level and
    // curve value carry over, while the reported outputs and the curve flags start afresh, so a
    // copy shows the level only after its next output update.
    CTestStrip(const CTestStrip& other)
        : IFilter(), CBaseCoreDSPFilter(other), processInfo(other.processInfo), gain(other.gain), level(other.level),
          outputs(1), curve(other.curve.GetValue()), curvePointers(1), curveFlags(1, nullptr)
    {
        // The copy must point to its own curve; the original's address would show the original's
        // gain and dangle once that is destroyed.
        curvePointers.GetPointers()[0] = &curve;
    }

    // The caller owns the new strip.
    IFilter* Clone() const override { return new CTestStrip(*this); }
    const Zelvo::DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const Zelvo::DataModel::Objects::CProductInfo info("Test Strip", "1", "", "");
        return info;
    }
    const Zelvo::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return processInfo; }
    void SetInputParamsValues(const Zelvo::Containers::IConstValueVector<float>& values) override
    {
        // An empty vector keeps the current gain, and no limiting to the declared 0 to 4 takes
        // place here.
        if (values.GetCount() > 0)
            gain = values.GetValue(0);
    }
    const Zelvo::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputs; }
    const ICurves& GetCurves() const override { return curvePointers; }
    IDirtyFlags& GetCurvesDirty() override { return curveFlags; }

    void SetTail(int samples) { tailSize = samples; }
    float GetGain() const { return gain; }

protected:
    void ProcessStreams(const Zelvo::Audio::DSP::IAudioStreams& in, Zelvo::Audio::DSP::IAudioStreams& out, int frames,
                        const Zelvo::Audio::DSP::IParamsVariations* variations) override
    {
        float step = 0.0f;
        // Order 0 holds the start value and order 1 the step per sample. From 1 with step 0.5,
        // three frames use 1, 1.5 and 2, and leave gain at 2.5 for the next block. Without
        // variations the gain stays constant.
        if (variations != nullptr && variations->GetCount() > 0 && variations->GetVariation(0).GetCount() > 0)
        {
            gain = variations->GetVariation(0).GetValue(0);
            if (variations->GetCount() > 1 && variations->GetVariation(1).GetCount() > 0)
                step = variations->GetVariation(1).GetValue(0);
        }
        const float* x = in.GetAt(0).GetData();
        float* y = out.GetAt(0).GetData();
        for (int t = 0; t < frames; ++t)
        {
            const float sample = x[t * in.GetAt(0).GetStride()] * gain;
            y[t * out.GetAt(0).GetStride()] = sample;
            level = std::fabs(sample);
            gain += step;
        }
    }

    void UpdateOutputValues() override { outputs.SetValue(0, level); }
    void UpdateCurves() override
    {
        // The curve starts at 0, so the default gain of 1 already raises the flag at the first
        // update.
        if (curve.GetValue() != gain)
        {
            curve.SetValue(gain);
            dynamic_cast<Zelvo::Core::CDirty&>(curveFlags.GetAt(0)).SetDirty();
        }
    }

private:
    Zelvo::Audio::DSP::CProcessInfo processInfo;
    float gain = 1.0f;
    float level = 0.0f;
    Zelvo::Audio::DSP::CParamsValues outputs;
    Zelvo::Math::CConstantFunction curve{0.0f};
    Zelvo::Containers::TPointersValueVector<const Zelvo::Math::IFunction> curvePointers;
    Zelvo::CoreUtilities::TCollection<Zelvo::Core::CDirty, Zelvo::Core::IDirty> curveFlags;
};
