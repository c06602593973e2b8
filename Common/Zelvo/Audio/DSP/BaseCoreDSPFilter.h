#pragma once

// CBaseCoreDSPFilter: the common base of leaf filters (gain, meters, analyser, channel strips).
// It keeps the descriptions, the sample rate, tail and latency, runs initialisation in a fixed
// order and turns blocks into calls of the hooks, so that a leaf filter writes only its signal
// processing and its parameter handling. Leaf filters fill the descriptions in their constructors
// and override the hooks they need; Clone, GetProductInfo and GetProcessInfo stay theirs.
//
// Silent input: while the samples of silence processed since the last Process stay below the tail
// size, ProcessSilence runs the hooks on a silent input and returns true; afterwards it only applies
// the block's start values, clears the outputs and returns false. With a tail of T samples and
// blocks of N frames that is ceil(T / N) blocks of processing; a tail of 0 never processes silence.
//
// A filter without output values, strings, curves or surfaces returns shared empty ones, the same
// objects for every filter; a filter that has some overrides the getters and keeps its own.

#include "Zelvo/Audio/DSP/Filter.h"

#include <cstdint>

namespace Zelvo {
namespace Audio {
namespace DSP {

class CBaseCoreDSPFilter : public virtual IFilter
{
public:
    // Initialize: stores the rate, OnInitialize, the defaults (when asked for), the silent count back
    // to 0, ResetState, UpdateOutputs.
    void Initialize(const CInitOptions& options, double sampleRate) override;
    void ReleaseBuffers() override {}
    const IParamsInfo& GetInputParamsInfo() const override { return inputParamsInfo; }
    IParamsInfo& GetInputParamsInfo() override { return inputParamsInfo; }
    void SetInputParamsValues(const Containers::IConstValueVector<float>&) override {}
    int GetTailSize() const override { return tailSize; }
    int GetLatency() const override { return latency; }
    // The silent count back to 0; ProcessStreams when there are inputs and outputs; ProcessBlock.
    void Process(const CProcessBlock& block) override;
    // Does nothing and returns false for a block without outputs.
    bool ProcessSilence(const CProcessBlock& block) override;
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    // UpdateOutputValues, then UpdateCurves.
    void UpdateOutputs() override;
    const IParamsInfo& GetOutputParamsInfo() const override { return outputParamsInfo; }
    IParamsInfo& GetOutputParamsInfo() override { return outputParamsInfo; }
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override;
    const IStringsInfo& GetStringsInfo() const override { return stringsInfo; }
    IStringsInfo& GetStringsInfo() override { return stringsInfo; }
    const Containers::IConstValueVector<const char*>& GetStringsValues() const override;
    const ICurvesInfo& GetCurvesInfo() const override { return curvesInfo; }
    ICurvesInfo& GetCurvesInfo() override { return curvesInfo; }
    const ICurves& GetCurves() const override;
    IDirtyFlags& GetCurvesDirty() override;
    const ISurfacesInfo& GetSurfacesInfo() const override { return surfacesInfo; }
    ISurfacesInfo& GetSurfacesInfo() override { return surfacesInfo; }
    const ISurfaces& GetSurfaces() const override;
    IDirtyFlags& GetSurfacesDirty() override;
    const ILegacyPresets& GetLegacyPresets() const override { return GetEmptyLegacyPresets(); }

    double GetSampleRate() const { return sampleRate; }

protected:
    CBaseCoreDSPFilter() = default;
    // Everything, the silent count included.
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other) = default;
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;

    // For subclass constructors: full copies of every source description, replacing the current ones.
    typedef Containers::IConstVector<DataModel::Objects::IConstParamInfo> IConstParamsInfo;
    typedef Containers::IConstVector<DataModel::Objects::IConstCurveInfo> IConstCurvesInfo;
    void SetInputParamsInfo(const IConstParamsInfo& source);
    void SetOutputParamsInfo(const IConstParamsInfo& source);
    void SetCurvesInfo(const IConstCurvesInfo& source);

    // Hooks, empty here.
    // A silent block was not processed because the tail is used up.
    virtual void OnSkippedFrames(int) {}
    virtual void UpdateOutputValues() {}
    virtual void UpdateCurves() {}
    // Right after the sample rate is stored, before the defaults are applied.
    virtual void OnInitialize(const CInitOptions&, double) {}
    // After the defaults are applied.
    virtual void ResetState() {}
    // After ProcessStreams, for every block; the inputs of a silent block are an empty set.
    virtual void ProcessBlock(const CProcessBlock&) {}
    // The signal work of a block; variations may be null.
    virtual void ProcessStreams(const IAudioStreams&, IAudioStreams&, int, const IParamsVariations*) {}

    double sampleRate = 0.0;
    int tailSize = 0;
    int latency = 0;
    CParamsInfoCollection inputParamsInfo;
    CParamsInfoCollection outputParamsInfo;
    CStringsInfoCollection stringsInfo;
    CCurvesInfoCollection curvesInfo;
    CSurfacesInfoCollection surfacesInfo;
    // Samples of silent input processed or skipped since the last Process.
    std::int64_t silentSamples = 0;
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
