#pragma once

// TMultibandFromFilterBase: splits its input into up to N bands with Linkwitz-Riley crossovers,
// runs one band filter (a channel strip, TBandFilter) per band behind a bypass crossfade and a
// mute/solo crossfade, and sums the bands again with allpass compensation, so that with every
// band filter at unity the output is an allpass copy of the input (flat magnitude).
//
// Parameters (MultibandParams.h): "Bands" chooses how many bands take part; each band has
// "Bypass", "Mute" and "Solo" (on from 0.5, DataModel/Objects/ParamSteps.h) and its filter's
// parameters; each crossover a frequency and a slope. A silenced band (muted, or not soloed
// while another band in use is) fades to silence over 10 ms and its filter is bypassed; a
// bypassed band passes its crossover signal unchanged. A solo on a band beyond "Bands" counts
// once "Bands" includes the band. A change of "Bands" takes effect from the first sample of the
// block, without a fade; bands that leave use keep their state and resume with it. Outputs are
// the band filters' outputs, band after band. Curves are left to the derived class.
//
// Parameter updates are tracked band by band for the curves: a band counts as updated when its
// bypass or silencing changed, when a neighbouring crossover took another design or ramped, or
// when a change of "Bands" moved it into or out of use or made it the last band in use. Values
// set from outside a block (SetInputParamsValues: Initialize's defaults, a restored state) update
// every band; a block's values update only what they change, so that automation of other
// parameters leaves the curves alone.
//
// The output values of a band out of use read the lowest value of their descriptions (a meter's
// floor) from the first output update after it left use, whatever its filter last measured.
//
// TBandFilter: default- and copy-constructible IFilter with as many output as input channels and
// the same number of parameters, outputs, strings and curves in every instance.
//
// Silent input: after a Process, ProcessSilence keeps feeding zeros through the crossovers and
// the bands until no band produces output and the crossovers have come to rest (their states too
// small to change any sample, CCrossoverBank::ComeToRest), then stops computing until the next
// Process. Until then a band whose input holds any sample other than zero is processed as sound,
// so skipping work in silence gives the output that processing the zeros gives. Time passes in
// silence: bypass, mute and solo fades go on while the core is stopped, so that a band silenced
// meanwhile stays silent from the first sample of sound.
//
// The crossover states are kept across Initialize, as every filter state is across blocks; a
// state that is no longer finite (a NaN or an infinity reached it) starts again from zero at the
// next block. Processing allocates nothing once the streams reached the longest block. No locks;
// one thread at a time.

#include "Zelvo/Audio/DSP/BandResponses.h"
#include "Zelvo/Audio/DSP/CrossFader.h"
#include "Zelvo/Audio/DSP/CrossoverBank.h"
#include "Zelvo/Audio/DSP/FilterBypassManager.h"
#include "Zelvo/Audio/DSP/MultibandParams.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace MultibandRules {

// "Bands" as a band count in 1 .. bandCount, rounded as every reader of a stepped value rounds
// (a half up, DataModel/Objects/ParamSteps.h); NaN gives (bandCount + 1) / 2.
int ActiveBands(float value, int bandCount);
// A slope value as a cascade order in 1 .. maximumSlope, rounded alike; NaN gives defaultSlope.
int SlopeOrder(float value, int maximumSlope, int defaultSlope);
// 2 pi / sampleRate, or 0 for a rate that is not above 0.
float AngularFactor(double sampleRate);
// Shared by every multiband filter without curves of its own.
IFilter::IDirtyFlags& EmptyDirtyFlags();

} // namespace MultibandRules

template <class TBandFilter>
class TMultibandFromFilterBase : public virtual IFilter
{
public:
    explicit TMultibandFromFilterBase(const CMultibandConfig& config);
    ~TMultibandFromFilterBase() override = default;
    TMultibandFromFilterBase& operator=(const TMultibandFromFilterBase&) = delete;

    // Band filter 0's.
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        return bandFilters[0].GetProductInfo();
    }
    // Band filters, then their crossfades at the new rate; the crossovers keep their state.
    void Initialize(const CInitOptions& options, double sampleRate) override;
    void ReleaseBuffers() override;
    const IParamsInfo& GetInputParamsInfo() const override { return inputsInfo; }
    IParamsInfo& GetInputParamsInfo() override { return inputsInfo; }
    // Values missing at the end of a short vector count as their defaults.
    void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override { return bandFilters[0].GetProcessInfo(); }
    // The largest of the band filters' and the crossovers' own decay, at least 0.
    int GetTailSize() const override;
    int GetLatency() const override { return LargestOfBands(&IFilter::GetLatency); }
    // A block with fewer inputs or outputs than the band filters' channels is ignored.
    void Process(const CProcessBlock& block) override;
    bool ProcessSilence(const CProcessBlock& block) override;
    IOutputDataSync* GetOutputDataSync() override { return bandFilters[0].GetOutputDataSync(); }
    void UpdateOutputs() override;
    const IParamsInfo& GetOutputParamsInfo() const override { return outputsInfo; }
    IParamsInfo& GetOutputParamsInfo() override { return outputsInfo; }
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputValues; }
    const IStringsInfo& GetStringsInfo() const override { return stringsInfo; }
    IStringsInfo& GetStringsInfo() override { return stringsInfo; }
    const Containers::IConstValueVector<const char*>& GetStringsValues() const override { return stringValues; }
    const ICurvesInfo& GetCurvesInfo() const override { return curvesInfo; }
    ICurvesInfo& GetCurvesInfo() override { return curvesInfo; }
    const ICurves& GetCurves() const override { return curves; }
    IDirtyFlags& GetCurvesDirty() override { return MultibandRules::EmptyDirtyFlags(); }
    const ISurfacesInfo& GetSurfacesInfo() const override { return surfacesInfo; }
    ISurfacesInfo& GetSurfacesInfo() override { return surfacesInfo; }
    const ISurfaces& GetSurfaces() const override { return surfaces; }
    IDirtyFlags& GetSurfacesDirty() override { return MultibandRules::EmptyDirtyFlags(); }
    const ILegacyPresets& GetLegacyPresets() const override { return GetEmptyLegacyPresets(); }

    const CMultibandConfig& GetConfig() const { return config; }
    CMultibandLayout GetLayout() const { return CMultibandLayout(bandParamCount); }
    int GetBandCount() const { return config.bandCount; }
    int GetActiveBandCount() const { return activeBands; }
    TBandFilter& GetBandFilter(int band) { return bandFilters[static_cast<std::size_t>(band)]; }
    const TBandFilter& GetBandFilter(int band) const { return bandFilters[static_cast<std::size_t>(band)]; }
    const CFilterBypassManager& GetBypassManager(int band) const { return bypassManagers[static_cast<std::size_t>(band)]; }
    const CCrossFader& GetBandFader(int band) const { return bandFaders[static_cast<std::size_t>(band)]; }
    const CCrossoverBank& GetCrossoverBank(int channel) const { return *banks[static_cast<std::size_t>(channel)]; }
    const CBandResponses& GetBandResponses() const { return bandResponses; }
    // Whether ProcessSilence still runs the crossovers and bands.
    bool IsProducing() const { return producing; }

protected:
    // Band filters, crossfades, descriptions and parameter state are copied; the crossovers start
    // anew (zero coefficients and state) until the next parameter update.
    TMultibandFromFilterBase(const TMultibandFromFilterBase& other);

    // Whether any band (or the given band) was updated since the last UpdateOutputs, which clears
    // the marks after rebuilding the band responses.
    // After every band filter of a block ran (Process and ProcessSilence, also while stopped),
    // before the silencing fades: for an owner whose band filters leave work to be done for all
    // bands together (their outputs are as the filters left them, valid until the next block).
    virtual void FinishBands(int /*frames*/) {}

    bool AreParametersUpdated() const { return parametersUpdated; }
    bool IsBandUpdated(int band) const { return updatedBands[static_cast<CIndex>(band)] != 0; }

    // For the derived class, which describes and fills the curves.
    CCurvesInfoCollection curvesInfo;
    Containers::TPointersValueVector<const Math::IFunction> curves;

private:
    typedef typename std::vector<TBandFilter>::size_type CIndex;

    // The band flags, the active band count and the crossover designs from a full value vector.
    void UpdateFromParams(const Containers::IConstValueVector<float>& values);
    // values itself, or a copy completed with defaults when it is too short.
    const Containers::IConstValueVector<float>& CompleteValues(const Containers::IConstValueVector<float>& values);
    // Band's slice of the block's variations.
    void UpdateBandVariations(int band, const IParamsVariations* variations);
    // The frequency of crossover index for this block, from the variations when they hold it.
    CFrequencyRamp PrepareRamp(int index, const IParamsVariations* variations);
    // Splits every active band off the work streams into its band inputs, the last one taking
    // the rest.
    void SplitActiveBands(int frames, const IParamsVariations* variations);
    // Band's silencing fade on its output.
    void FadeBand(int band, int frames);
    // The faded band outputs summed into the outputs with compensation.
    void MixBands(IAudioStreams& outputs, int frames);
    CProcessBlock BandBlock(const CProcessBlock& block, int band);
    // The streams sized for the block, the crossover states settled.
    void PrepareBlock(int frames);
    void CreateCrossovers();
    void UpdateBandResponses();
    // Bands first .. last (within the band count) and the parameters-updated flag.
    void MarkBandsUpdated(int first, int last);
    // Records the design crossover takes; returns whether it differs from the one it holds.
    bool RecordDesign(int crossover, int order, float w);
    int LargestOfBands(int (IFilter::*size)() const) const;
    // The band filters' current output values and strings into the core's.
    void GatherBandOutputs();

    CMultibandConfig config;
    std::vector<TBandFilter> bandFilters;
    int inputChannels;
    int outputChannels;
    std::vector<std::unique_ptr<CCrossoverBank>> banks;
    // banks as the kernels take them.
    std::vector<CCrossoverBank*> bankPointers;
    std::vector<CFilterBypassManager> bypassManagers;
    std::vector<CCrossFader> bandFaders;
    CBandResponses bandResponses;
    CParamsInfoCollection inputsInfo;
    CParamsInfoCollection outputsInfo;
    CStringsInfoCollection stringsInfo;
    CSurfacesInfoCollection surfacesInfo;
    CParamsValues outputValues;
    Containers::TValueVector<const char*, Core::CCharString> stringValues;
    Containers::TPointersValueVector<const Math::IBinaryFunction> surfaces;
    // Crossover frequencies in radians per sample, and their per-sample increments of first and
    // second order during a ramp.
    std::vector<float> w0;
    std::vector<float> w1;
    std::vector<float> w2;
    bool parametersUpdated = true;
    std::vector<unsigned char> updatedBands;
    // The order and frequency of each crossover's current design; order 0 while it is unknown
    // (before the first design, and after a ramp moved it).
    std::vector<int> designedOrders;
    std::vector<float> designedFrequencies;
    int activeBands;
    bool producing = false;
    // The signal still to be split; each band's input and output.
    CDynamicAudioStreams workStreams;
    std::vector<std::unique_ptr<CDynamicAudioStreams>> bandInputs;
    std::vector<std::unique_ptr<CDynamicAudioStreams>> bandOutputs;
    // The same as the kernels take them.
    std::vector<IAudioStreams*> bandInputPointers;
    std::vector<const IAudioStreams*> bandOutputPointers;
    CDynamicParamsVariations bandVariations;
    // A short value vector completed with defaults.
    CDynamicParamsValues completedValues;
    float angularFactor = 0.0f;
    double sampleRate = 0.0;
    int bandParamCount;
};

template <class TBandFilter>
TMultibandFromFilterBase<TBandFilter>::TMultibandFromFilterBase(const CMultibandConfig& newConfig)
    : config(newConfig), bandFilters(static_cast<CIndex>(newConfig.bandCount)),
      inputChannels(bandFilters[0].GetProcessInfo().GetInputs().GetCount()),
      outputChannels(bandFilters[0].GetProcessInfo().GetOutputs().GetCount()),
      bypassManagers(static_cast<CIndex>(newConfig.bandCount)), bandFaders(static_cast<CIndex>(newConfig.bandCount)),
      outputValues(bandFilters[0].GetOutputParamsValues().GetCount() * newConfig.bandCount),
      stringValues(bandFilters[0].GetStringsValues().GetCount() * newConfig.bandCount), activeBands(newConfig.bandCount),
      bandVariations(0, 0), bandParamCount(bandFilters[0].GetInputParamsInfo().GetCount())
{
    CreateMultibandParamsInfo(config, bandFilters[0].GetInputParamsInfo(), bandFilters[0].GetOutputParamsInfo(),
                              inputsInfo, outputsInfo);
    CreateCrossovers();
}

template <class TBandFilter>
TMultibandFromFilterBase<TBandFilter>::TMultibandFromFilterBase(const TMultibandFromFilterBase& other)
    : IFilter(), curvesInfo(other.curvesInfo), curves(other.curves.GetCount()), config(other.config),
      bandFilters(other.bandFilters), inputChannels(other.inputChannels), outputChannels(other.outputChannels),
      bypassManagers(other.bypassManagers), bandFaders(other.bandFaders), inputsInfo(other.inputsInfo),
      outputsInfo(other.outputsInfo), stringsInfo(other.stringsInfo), surfacesInfo(other.surfacesInfo),
      outputValues(other.outputValues.GetCount()), stringValues(other.stringValues.GetCount()),
      parametersUpdated(other.parametersUpdated), activeBands(other.activeBands), producing(other.producing),
      bandVariations(0, 0), angularFactor(other.angularFactor), sampleRate(other.sampleRate),
      bandParamCount(other.bandParamCount)
{
    CreateCrossovers();
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::CreateCrossovers()
{
    PrepareWorkStreams(workStreams, inputChannels, 0);
    bandInputs.clear();
    bandOutputs.clear();
    bandInputPointers.clear();
    bandOutputPointers.clear();
    for (int i = 0; i < config.bandCount; ++i)
    {
        bandInputs.emplace_back(new CDynamicAudioStreams());
        bandOutputs.emplace_back(new CDynamicAudioStreams());
        PrepareWorkStreams(*bandInputs.back(), inputChannels, 0);
        PrepareWorkStreams(*bandOutputs.back(), outputChannels, 0);
        bandInputPointers.push_back(bandInputs.back().get());
        bandOutputPointers.push_back(bandOutputs.back().get());
    }
    // Room for the variations of three orders, so that a block's slices allocate nothing.
    bandVariations.Reserve(3, bandParamCount);
    completedValues.SetCount(inputsInfo.GetCount());
    w0.assign(static_cast<CIndex>(config.bandCount), 0.0f);
    w1.assign(static_cast<CIndex>(config.bandCount), 0.0f);
    w2.assign(static_cast<CIndex>(config.bandCount), 0.0f);
    banks.clear();
    bankPointers.clear();
    for (int c = 0; c < inputChannels; ++c)
    {
        banks.emplace_back(new CCrossoverBank(config.maximumSlope, config.bandCount));
        bankPointers.push_back(banks.back().get());
    }
    designedOrders.assign(static_cast<CIndex>(config.bandCount), 0);
    designedFrequencies.assign(static_cast<CIndex>(config.bandCount), 0.0f);
    UpdateBandResponses();
    updatedBands.assign(static_cast<CIndex>(config.bandCount), 0);
    MarkBandsUpdated(0, config.bandCount - 1);
    GatherBandOutputs();
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::Initialize(const CInitOptions& options, double rate)
{
    sampleRate = rate;
    producing = false;
    angularFactor = MultibandRules::AngularFactor(rate);
    for (TBandFilter& filter : bandFilters)
        filter.Initialize(options, rate);
    bandParamCount = bandFilters[0].GetInputParamsInfo().GetCount();
    for (CIndex i = 0; i < bypassManagers.size(); ++i)
    {
        bypassManagers[i].SetSampleRate(rate);
        bypassManagers[i].SetFadeTime(10.0f);
        bandFaders[i].SetSampleRate(rate);
        bandFaders[i].SetFadeTime(10.0f);
    }
    if (options.loadDefaults)
    {
        CParamsValues defaults(inputsInfo.GetCount());
        for (int i = 0; i < defaults.GetCount(); ++i)
            defaults.SetValue(i, inputsInfo.GetAt(i).GetDefault());
        SetInputParamsValues(defaults);
    }
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::ReleaseBuffers()
{
    const auto release = [](CDynamicAudioStreams& streams) {
        for (int c = 0; c < streams.GetCount(); ++c)
            streams.GetStorage()[c].Release();
    };
    release(workStreams);
    for (CIndex i = 0; i < bandInputs.size(); ++i)
    {
        release(*bandInputs[i]);
        release(*bandOutputs[i]);
    }
    for (TBandFilter& filter : bandFilters)
        filter.ReleaseBuffers();
}

template <class TBandFilter>
const Containers::IConstValueVector<float>&
TMultibandFromFilterBase<TBandFilter>::CompleteValues(const Containers::IConstValueVector<float>& values)
{
    const int count = inputsInfo.GetCount();
    if (values.GetCount() >= count)
        return values;
    for (int i = 0; i < count; ++i)
        completedValues.SetValue(i, ValueOr(values, i, inputsInfo.GetAt(i).GetDefault()));
    return completedValues;
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::SetInputParamsValues(const Containers::IConstValueVector<float>& given)
{
    const Containers::IConstValueVector<float>& values = CompleteValues(given);
    const CMultibandLayout layout(bandParamCount);
    CConstParamsValuesDeMux window(values);
    for (int i = 0; i < config.bandCount; ++i)
    {
        window.SetRange(layout.BandParam(i, 0), bandParamCount);
        bandFilters[static_cast<CIndex>(i)].SetInputParamsValues(window);
    }
    UpdateFromParams(values);
    MarkBandsUpdated(0, config.bandCount - 1);
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::UpdateFromParams(const Containers::IConstValueVector<float>& given)
{
    const Containers::IConstValueVector<float>& values = CompleteValues(given);
    const CMultibandLayout layout(bandParamCount);
    const int bands = config.bandCount;
    const int previousBands = activeBands;
    activeBands = MultibandRules::ActiveBands(values.GetValue(CMultibandLayout::Bands()), bands);

    // Only the bands in use count for solo: a solo left on a band beyond "Bands" would silence
    // everything that is heard. It counts again, with the fade of any solo change, once "Bands"
    // includes its band.
    bool anySolo = false;
    for (int k = 0; k < activeBands && !anySolo; ++k)
        anySolo = DataModel::Objects::IsSwitchOn(values.GetValue(layout.Solo(k)));
    for (int k = 0; k < bands; ++k)
    {
        const bool bypass = DataModel::Objects::IsSwitchOn(values.GetValue(layout.Bypass(k)));
        const bool mute = DataModel::Objects::IsSwitchOn(values.GetValue(layout.Mute(k)));
        const bool solo = DataModel::Objects::IsSwitchOn(values.GetValue(layout.Solo(k)));
        const bool silenced = mute || (anySolo && !solo);
        CFilterBypassManager& manager = bypassManagers[static_cast<CIndex>(k)];
        CCrossFader& fader = bandFaders[static_cast<CIndex>(k)];
        const bool wasActive = manager.IsActive();
        const bool wasSilenced = fader.GetTarget();
        manager.SetBypass(bypass || silenced);
        fader.SetTarget(silenced);
        if (manager.IsActive() != wasActive || fader.GetTarget() != wasSilenced)
            MarkBandsUpdated(k, k);
    }

    for (int k = 0; k < bands - 1; ++k)
        w0[static_cast<CIndex>(k)] = values.GetValue(layout.Frequency(k)) * angularFactor;

    // The last band in use before and after, and every band between, change their responses.
    if (activeBands != previousBands)
        MarkBandsUpdated((activeBands < previousBands ? activeBands : previousBands) - 1,
                         (activeBands > previousBands ? activeBands : previousBands) - 1);
    for (CCrossoverBank* bank : bankPointers)
        bank->SetActiveBands(activeBands);
    for (int k = 0; k < activeBands - 1; ++k)
    {
        const int order =
            MultibandRules::SlopeOrder(values.GetValue(layout.Slope(k)), config.maximumSlope, config.defaultSlope);
        // Every block that moves any parameter comes through here: a crossover whose design
        // stands keeps its coefficients instead of running the trigonometry again per channel.
        if (!RecordDesign(k, order, w0[static_cast<CIndex>(k)]))
            continue;
        MarkBandsUpdated(k, k + 1);
        for (CCrossoverBank* bank : bankPointers)
            bank->Design(k, order, w0[static_cast<CIndex>(k)]);
    }
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::UpdateBandVariations(int band, const IParamsVariations* variations)
{
    bandVariations.SetOrderCount(0);
    if (variations == nullptr || variations->GetCount() == 0)
        return;
    const CMultibandLayout layout(bandParamCount);
    bandVariations.SetOrderCount(variations->GetCount());
    bandVariations.SetParamCount(bandParamCount);
    for (int o = 0; o < variations->GetCount(); ++o)
    {
        const Containers::IConstValueVector<float>& order = variations->GetVariation(o);
        CDynamicParamsValues& slice = bandVariations.GetOrder(o);
        for (int j = 0; j < bandParamCount; ++j)
        {
            // A value missing from order 0 is the parameter's default; a missing increment none.
            const int index = layout.BandParam(band, j);
            const float fallback = o == 0 ? inputsInfo.GetAt(index).GetDefault() : 0.0f;
            slice.SetValue(j, ValueOr(order, index, fallback));
        }
    }
    bandVariations.Trim();
}

template <class TBandFilter>
CFrequencyRamp TMultibandFromFilterBase<TBandFilter>::PrepareRamp(int index, const IParamsVariations* variations)
{
    CFrequencyRamp ramp;
    const CIndex i = static_cast<CIndex>(index);
    float* orders[3] = {&w0[i], &w1[i], &w2[i]};
    if (variations != nullptr)
    {
        const int frequency = CMultibandLayout(bandParamCount).Frequency(index);
        ramp.orders = variations->GetCount() < 3 ? variations->GetCount() : 3;
        for (int o = 0; o < ramp.orders; ++o)
        {
            // A start value missing from a short order 0 stays as the block's update left it.
            const Containers::IConstValueVector<float>& order = variations->GetVariation(o);
            if (frequency < order.GetCount())
                *orders[o] = order.GetValue(frequency) * angularFactor;
            else if (o > 0)
                *orders[o] = 0.0f;
        }
        while (ramp.orders > 0 && *orders[ramp.orders - 1] == 0.0f)
            --ramp.orders;
    }
    for (int o = 0; o < 3; ++o)
        ramp.w[o] = *orders[o];
    return ramp;
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::SplitActiveBands(int frames, const IParamsVariations* variations)
{
    const int crossovers = activeBands - 1;
    bool ramping = crossovers > kMaxWavefront;
    for (int i = 0; i < crossovers && !ramping; ++i)
        ramping = PrepareRamp(i, variations).orders >= 2;
    if (!ramping)
    {
        SplitBands(bankPointers.data(), inputChannels, crossovers, workStreams, bandInputPointers.data(), frames);
    }
    else
    {
        // A ramp redesigns its crossover as it goes: band after band, each crossover over the
        // whole block.
        for (int i = 0; i < crossovers; ++i)
        {
            CFrequencyRamp ramp = PrepareRamp(i, variations);
            if (ramp.orders >= 2)
            {
                // The next design is new whatever it is.
                designedOrders[static_cast<CIndex>(i)] = 0;
                MarkBandsUpdated(i, i + 1);
            }
            SplitBand(bankPointers.data(), inputChannels, i, workStreams, *bandInputPointers[static_cast<CIndex>(i)],
                      frames, ramp);
            const CIndex k = static_cast<CIndex>(i);
            w0[k] = ramp.w[0];
            w1[k] = ramp.w[1];
            w2[k] = ramp.w[2];
        }
    }
    CopyStreams(workStreams, *bandInputPointers[static_cast<CIndex>(activeBands - 1)], frames);
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::FadeBand(int band, int frames)
{
    CDynamicAudioStreams& output = *bandOutputs[static_cast<CIndex>(band)];
    bandFaders[static_cast<CIndex>(band)].Process(output, CEmptyStreams(outputChannels, frames), output, frames);
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::MixBands(IAudioStreams& outputs, int frames)
{
    CopyStreams(*bandOutputPointers[0], outputs, frames);
    AddBands(bankPointers.data(), outputChannels, activeBands, outputs, bandOutputPointers.data(), frames);
}

template <class TBandFilter>
CProcessBlock TMultibandFromFilterBase<TBandFilter>::BandBlock(const CProcessBlock& block, int band)
{
    CProcessBlock bandBlock = block;
    bandBlock.inputs = bandInputPointers[static_cast<CIndex>(band)];
    bandBlock.outputs = bandOutputs[static_cast<CIndex>(band)].get();
    bandBlock.variations = &bandVariations;
    return bandBlock;
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::PrepareBlock(int frames)
{
    PrepareWorkStreams(workStreams, inputChannels, frames);
    for (int i = 0; i < activeBands; ++i)
    {
        PrepareWorkStreams(*bandInputs[static_cast<CIndex>(i)], inputChannels, frames);
        PrepareWorkStreams(*bandOutputs[static_cast<CIndex>(i)], outputChannels, frames);
    }
    for (CCrossoverBank* bank : bankPointers)
        bank->SettleStates();
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::Process(const CProcessBlock& block)
{
    if (block.inputs == nullptr || block.inputs->GetCount() < inputChannels || block.outputs == nullptr ||
        block.outputs->GetCount() < outputChannels)
        return;
    producing = true;
    if (block.variations != nullptr && block.variations->GetCount() > 0)
        UpdateFromParams(block.variations->GetVariation(0));
    PrepareBlock(block.frames);
    CopyStreams(*block.inputs, workStreams, block.frames);

    SplitActiveBands(block.frames, block.variations);
    for (int i = 0; i < activeBands; ++i)
    {
        UpdateBandVariations(i, block.variations);
        bypassManagers[static_cast<CIndex>(i)].Process(bandFilters[static_cast<CIndex>(i)], BandBlock(block, i));
    }
    FinishBands(block.frames);
    for (int i = 0; i < activeBands; ++i)
        FadeBand(i, block.frames);
    MixBands(*block.outputs, block.frames);
}

template <class TBandFilter>
bool TMultibandFromFilterBase<TBandFilter>::ProcessSilence(const CProcessBlock& block)
{
    if (block.variations != nullptr && block.variations->GetCount() > 0)
        UpdateFromParams(block.variations->GetVariation(0));

    if (!producing)
    {
        for (int i = 0; i < activeBands; ++i)
        {
            UpdateBandVariations(i, block.variations);
            CProcessBlock bandBlock = block;
            bandBlock.inputs = nullptr;
            bandBlock.variations = &bandVariations;
            bypassManagers[static_cast<CIndex>(i)].ProcessSilence(bandFilters[static_cast<CIndex>(i)], bandBlock);
            bandFaders[static_cast<CIndex>(i)].Advance(block.frames);
        }
        // The band filters' silent paths may have left work for all bands too.
        FinishBands(block.frames);
        if (block.outputs != nullptr)
            ClearStreams(*block.outputs);
        return false;
    }
    if (block.outputs == nullptr || block.outputs->GetCount() < outputChannels)
        return false;

    PrepareBlock(block.frames);
    CopyStreams(CEmptyStreams(inputChannels, block.frames), workStreams, block.frames);

    bool produced = false;
    SplitActiveBands(block.frames, block.variations);
    for (int i = 0; i < activeBands; ++i)
    {
        UpdateBandVariations(i, block.variations);
        CFilterBypassManager& manager = bypassManagers[static_cast<CIndex>(i)];
        const CProcessBlock bandBlock = BandBlock(block, i);
        // Any sample other than zero is sound to the band.
        if (AreStreamsSilent(*bandBlock.inputs, 0.0f))
        {
            produced = manager.ProcessSilence(bandFilters[static_cast<CIndex>(i)], bandBlock) || produced;
        }
        else
        {
            manager.Process(bandFilters[static_cast<CIndex>(i)], bandBlock);
            produced = true;
        }
    }
    FinishBands(block.frames);
    for (int i = 0; i < activeBands; ++i)
        FadeBand(i, block.frames);
    MixBands(*block.outputs, block.frames);
    bool resting = true;
    for (CCrossoverBank* bank : bankPointers)
        resting = bank->ComeToRest() && resting;
    producing = produced || !resting;
    return producing;
}

template <class TBandFilter>
int TMultibandFromFilterBase<TBandFilter>::GetTailSize() const
{
    const int bands = LargestOfBands(&IFilter::GetTailSize);
    const int crossovers = banks.empty() ? 0 : banks[0]->GetTailSize();
    return bands > crossovers ? bands : crossovers;
}

template <class TBandFilter>
int TMultibandFromFilterBase<TBandFilter>::LargestOfBands(int (IFilter::*size)() const) const
{
    int largest = 0;
    for (const TBandFilter& filter : bandFilters)
        if ((filter.*size)() > largest)
            largest = (filter.*size)();
    return largest;
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::UpdateBandResponses()
{
    if (!banks.empty())
        bandResponses.Update(*banks[0], sampleRate);
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::MarkBandsUpdated(int first, int last)
{
    for (int i = first > 0 ? first : 0; i <= last && i < config.bandCount; ++i)
        updatedBands[static_cast<CIndex>(i)] = 1;
    parametersUpdated = true;
}

template <class TBandFilter>
bool TMultibandFromFilterBase<TBandFilter>::RecordDesign(int crossover, int order, float w)
{
    const CIndex k = static_cast<CIndex>(crossover);
    // Compared bit for bit: the design is a function of exactly these two values.
    const bool same = designedOrders[k] == order && std::memcmp(&designedFrequencies[k], &w, sizeof w) == 0;
    designedOrders[k] = order;
    designedFrequencies[k] = w;
    return !same;
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::UpdateOutputs()
{
    if (parametersUpdated)
    {
        UpdateBandResponses();
        parametersUpdated = false;
        std::fill(updatedBands.begin(), updatedBands.end(), 0);
    }
    for (TBandFilter& filter : bandFilters)
        filter.UpdateOutputs();
    GatherBandOutputs();
}

template <class TBandFilter>
void TMultibandFromFilterBase<TBandFilter>::GatherBandOutputs()
{
    int value = 0;
    int text = 0;
    for (int band = 0; band < config.bandCount; ++band)
    {
        const TBandFilter& filter = bandFilters[static_cast<CIndex>(band)];
        const Containers::IConstValueVector<float>& values = filter.GetOutputParamsValues();
        // A band out of use is not processed, so its readings would stand still where it left
        // them: it reads the lowest value each output shows (a meter's floor) until it is back.
        const bool inUse = band < activeBands;
        for (int j = 0; j < values.GetCount(); ++j, ++value)
            outputValues.SetValue(value, inUse ? values.GetValue(j) : outputsInfo.GetAt(value).GetMin());
        const Containers::IConstValueVector<const char*>& texts = filter.GetStringsValues();
        for (int j = 0; j < texts.GetCount() && text < stringValues.GetCount(); ++j)
            stringValues.SetValue(text++, texts.GetValue(j));
    }
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
