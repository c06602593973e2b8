#pragma once

// A leaf filter for tests that shows what it is asked to do. Each of its output channels c is input
// c plus the current value of parameter 0 (that value alone without input c), so the signal reveals
// both the routing and the parameter's trajectory. Parameters follow the block's variations sample
// by sample (up to three orders), as leaf filters do.
//
// It records every value parameter 0 took per sample (trace), the calls of its hooks, the streams
// of the last block and the last values set. Output values and curves are set by the test.

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Math/Constants.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class CProbeFilter : public Zelvo::Audio::DSP::CBaseCoreDSPFilter
{
public:
    typedef Zelvo::Audio::DSP::IAudioStreams IAudioStreams;

    // Parameters "P0", "P1" ... with the given defaults (range -100 to 100), outputs "O0" ... and
    // curves "C0" ... (flat at 0).
    CProbeFilter(int inputs, int outputs, std::vector<float> defaults, int tail = 0, int outputValues = 0,
                 int curves = 0)
        : processInfo(inputs, outputs), values(defaults), outputs(outputValues), curveObjects(curves),
          curvePointers(curves), curveFlags(curves, nullptr)
    {
        using Zelvo::DataModel::Objects::CParamInfo;
        std::vector<CParamInfo> params;
        for (std::size_t i = 0; i < defaults.size(); ++i)
            params.emplace_back(2, ("P" + std::to_string(i)).c_str(), "", "", nullptr, -100.0f, 100.0f, defaults[i]);
        inputParamsInfo.GetStorage().SetSize(static_cast<int>(params.size()), true);
        for (std::size_t i = 0; i < params.size(); ++i)
            inputParamsInfo.GetStorage()[static_cast<int>(i)] = params[i];

        outputParamsInfo.GetStorage().SetSize(outputValues, true);
        for (int i = 0; i < outputValues; ++i)
            outputParamsInfo.GetStorage()[i].SetName(("O" + std::to_string(i)).c_str());

        curvesInfo.GetStorage().SetSize(curves, true);
        for (int i = 0; i < curves; ++i)
        {
            curvesInfo.GetStorage()[i].SetName(("C" + std::to_string(i)).c_str());
            curveObjects[static_cast<std::size_t>(i)] = std::make_unique<Zelvo::Math::CConstantFunction>(0.0f);
            curvePointers.GetPointers()[i] = curveObjects[static_cast<std::size_t>(i)].get();
        }
        tailSize = tail;
    }

    CProbeFilter(const CProbeFilter& other)
        : IFilter(), CBaseCoreDSPFilter(other), processInfo(other.processInfo), values(other.values),
          outputs(other.outputs), curveObjects(other.curveObjects.size()),
          curvePointers(static_cast<int>(other.curveObjects.size())),
          curveFlags(static_cast<int>(other.curveObjects.size()), nullptr)
    {
        trace = other.trace;
        for (std::size_t i = 0; i < curveObjects.size(); ++i)
        {
            curveObjects[i] = std::make_unique<Zelvo::Math::CConstantFunction>(other.curveObjects[i]->GetValue());
            curvePointers.GetPointers()[static_cast<int>(i)] = curveObjects[i].get();
        }
        ++clones;
    }

    IFilter* Clone() const override { return new CProbeFilter(*this); }
    const Zelvo::DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const Zelvo::DataModel::Objects::CProductInfo info("Probe", "1.0", "", "");
        return info;
    }
    const Zelvo::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return processInfo; }

    void SetInputParamsValues(const Zelvo::Containers::IConstValueVector<float>& newValues) override
    {
        ++setValuesCalls;
        Log("set ");
        for (std::size_t i = 0; i < values.size() && static_cast<int>(i) < newValues.GetCount(); ++i)
            values[i] = newValues.GetValue(static_cast<int>(i));
    }

    const Zelvo::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputs; }
    const ICurves& GetCurves() const override { return curvePointers; }
    IDirtyFlags& GetCurvesDirty() override { return curveFlags; }

    // A new value of curve i and its changed flag set, as UpdateOutputs would leave them.
    void ChangeCurve(int i, float value)
    {
        curveObjects[static_cast<std::size_t>(i)]->SetValue(value);
        dynamic_cast<Zelvo::Core::CDirty&>(curveFlags.GetAt(i)).SetDirty();
    }
    void SetOutputValue(int i, float value) { outputs.SetValue(i, value); }
    void SetTail(int tail) { tailSize = tail; }
    void SetLatency(int samples) { latency = samples; }
    float GetParam(int i) const { return values[static_cast<std::size_t>(i)]; }
    std::int64_t GetSilentSamples() const { return silentSamples; }

    std::vector<float> trace;
    // Trace and log; off for tests that must see the filter allocate nothing while it processes.
    bool record = true;
    int setValuesCalls = 0;
    int streamsCalls = 0;
    int blockCalls = 0;
    // The hooks of initialisation and output updates, and SetInputParamsValues, in call order.
    std::string log;
    int skippedFrames = 0;
    // For identity checks only: the inputs of a silent block live on the stack.
    const IAudioStreams* lastInputs = nullptr;
    int lastInputChannels = -1;
    const IAudioStreams* lastOutputs = nullptr;
    int lastOrders = -1;
    static int clones;

protected:
    void Log(const char* text)
    {
        if (record)
            log += text;
    }

    void OnInitialize(const Zelvo::Audio::DSP::CInitOptions&, double) override { Log("init "); }
    void ResetState() override { Log("reset "); }
    void UpdateOutputValues() override { Log("update "); }
    void OnSkippedFrames(int frames) override { skippedFrames += frames; }
    void ProcessBlock(const Zelvo::Audio::DSP::CProcessBlock& block) override
    {
        ++blockCalls;
        lastInputs = block.inputs;
        lastInputChannels = block.inputs != nullptr ? block.inputs->GetCount() : -1;
        lastOutputs = block.outputs;
        lastOrders = block.variations != nullptr ? block.variations->GetCount() : -1;
    }

    void ProcessStreams(const IAudioStreams& in, IAudioStreams& out, int frames,
                        const Zelvo::Audio::DSP::IParamsVariations* variations) override
    {
        ++streamsCalls;
        const int params = static_cast<int>(values.size());
        int orders = variations != nullptr ? variations->GetCount() : 0;
        if (orders > 3)
            orders = 3;
        for (int k = 0; k < orders; ++k)
        {
            if (variations->GetVariation(k).GetCount() != params)
                orders = k;
        }
        std::fill(step.begin(), step.end(), 0.0f);
        std::fill(curve.begin(), curve.end(), 0.0f);
        for (int i = 0; i < params; ++i)
        {
            if (orders > 0)
                values[static_cast<std::size_t>(i)] = variations->GetVariation(0).GetValue(i);
            if (orders > 1)
                step[static_cast<std::size_t>(i)] = variations->GetVariation(1).GetValue(i);
            if (orders > 2)
                curve[static_cast<std::size_t>(i)] = variations->GetVariation(2).GetValue(i);
        }
        for (int k = 0; k < frames; ++k)
        {
            const float p0 = params > 0 ? values[0] : 0.0f;
            if (record)
                trace.push_back(p0);
            const int channels = processInfo.GetOutputs().GetCount();
            for (int c = 0; c < out.GetCount() && c < channels; ++c)
            {
                float* o = out.GetAt(c).GetData();
                if (o == nullptr)
                    continue;
                const float x = c < in.GetCount() ? in.GetAt(c).GetData()[k * in.GetAt(c).GetStride()] : 0.0f;
                o[k * out.GetAt(c).GetStride()] = x + p0;
            }
            for (std::size_t i = 0; i < values.size(); ++i)
            {
                step[i] += curve[i];
                values[i] += step[i];
            }
        }
    }

private:
    Zelvo::Audio::DSP::CProcessInfo processInfo;
    std::vector<float> values;
    // Per-sample increments of the values and of the increments, during a block.
    std::vector<float> step = std::vector<float>(values.size());
    std::vector<float> curve = std::vector<float>(values.size());
    Zelvo::Audio::DSP::CParamsValues outputs;
    std::vector<std::unique_ptr<Zelvo::Math::CConstantFunction>> curveObjects;
    Zelvo::Containers::TPointersValueVector<const Zelvo::Math::IFunction> curvePointers;
    Zelvo::CoreUtilities::TCollection<Zelvo::Core::CDirty, Zelvo::Core::IDirty> curveFlags;
};

inline int CProbeFilter::clones = 0;
