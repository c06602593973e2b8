#pragma once

// TVantoMixerCore: the band core of every Tessel Mixer deliverable, the multiband splitter and
// summer over the deliverable's channel strip, with the frequency-response curves the editor
// draws. Each band has one curve per strip curve listed in bandCurves: the strip's curve shaped
// by the band's crossover response, in dB. Each strip curve listed in totalCurves gives one total
// curve: that curve summed over all bands, each shaped by its crossover response, in dB. A
// bypassed or silenced band's own curve counts as 1; a silenced band's, or an inactive band's,
// crossover response counts as 0 (-200 dB).
//
// Curve order: the totals first, then for each bandCurves entry the bands in order. The curve
// functions are wired once; UpdateOutputs only switches factors and sets the changed flags of
// curves that may have changed: a band's curves when the band was updated (its flags, its
// crossovers or the band count, see TMultibandFromFilterBase) or its strip's curve changed; a
// total when any band was updated or any strip's curve it sums changed. The first update after
// construction, and after values set from outside a block, flags every curve.

#include "MixerCore/StripMeters.h"

#include "Zelvo/Audio/DSP/MultibandFromFilterBase.h"
#include "Zelvo/Audio/DSP/TodBFunction.h"
#include "Zelvo/Math/FunctionsAggregates.h"

#include <vector>

namespace PluginsFilters {

struct CMixerCoreConfig
{
    // Not read by the core.
    int reserved = 1;
    // Strip curves published once per band.
    std::vector<int> bandCurves;
    // Strip curves summed over all bands into one total curve each.
    std::vector<int> totalCurves;
    Zelvo::Audio::DSP::CMultibandConfig multiband;
};

// "Vanto Mixer Core", shared by every core.
const Zelvo::DataModel::Objects::IConstProductInfo& GetMixerCoreProductInfo();

// The curve descriptions of a core: totalCount totals (y default 0 dB), then bandCurveCount
// band curves (y default -60 dB), over 20 to 22000 Hz and -60 to 60 dB.
void CreateMixerCoreCurvesInfo(int totalCount, int bandCurveCount, Zelvo::Audio::DSP::CCurvesInfoCollection& info);

// The meters of a strip that lists them (ListMeters); none for other band filters.
template <class TStrip>
auto ListStripMeters(TStrip& strip, CStripMeters** list, int) -> decltype(strip.ListMeters(list))
{
    return strip.ListMeters(list);
}

template <class TStrip>
int ListStripMeters(TStrip&, CStripMeters**, long)
{
    return 0;
}

template <class TBandFilter>
class TVantoMixerCore : public Zelvo::Audio::DSP::TMultibandFromFilterBase<TBandFilter>
{
    typedef Zelvo::Audio::DSP::TMultibandFromFilterBase<TBandFilter> CBase;
    typedef Zelvo::Math::TFunctionsOperation<&Zelvo::Math::FunctionsLibrary::Product> CProduct;
    typedef Zelvo::Math::TFunctionsOperation<&Zelvo::Math::FunctionsLibrary::Sum> CSum;
    typedef Zelvo::CoreUtilities::TDynamicCollection<Zelvo::Core::CDirty, Zelvo::Core::IDirty> CCurveFlags;

public:
    explicit TVantoMixerCore(const CMixerCoreConfig& config)
        : Zelvo::Audio::DSP::IFilter(), CBase(config.multiband), bandCurves(config.bandCurves),
          totalCurves(config.totalCurves), curveFlags(CurveCount()), bandProducts(ProductCount(bandCurves)),
          totalProducts(ProductCount(totalCurves)), totalSums(totalCurves.size()), compositions(CurveCount()),
          updatedBands(static_cast<std::size_t>(BandCount())), bandMeters(MeterCapacity()), leftMeters(MeterCapacity())
    {
        CreateMixerCoreCurvesInfo(static_cast<int>(totalCurves.size()), BandCount() * static_cast<int>(bandCurves.size()),
                                  this->curvesInfo);
        ConnectCurves();
        DeferMeters();
    }

    // The copy's functions are its own, wired to its own band filters and responses.
    TVantoMixerCore(const TVantoMixerCore& other)
        : Zelvo::Audio::DSP::IFilter(), CBase(other), bandCurves(other.bandCurves), totalCurves(other.totalCurves),
          curveFlags(other.curveFlags), bandProducts(ProductCount(bandCurves)),
          totalProducts(ProductCount(totalCurves)), totalSums(totalCurves.size()), compositions(CurveCount()),
          updatedBands(static_cast<std::size_t>(BandCount())), bandMeters(MeterCapacity()), leftMeters(MeterCapacity())
    {
        ConnectCurves();
        DeferMeters();
    }

    TVantoMixerCore& operator=(const TVantoMixerCore&) = delete;

    Zelvo::Audio::DSP::IFilter* Clone() const override { return new TVantoMixerCore(*this); }
    const Zelvo::DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        return GetMixerCoreProductInfo();
    }
    Zelvo::Audio::DSP::IFilter::IDirtyFlags& GetCurvesDirty() override { return curveFlags; }
    void UpdateOutputs() override;

    // For an owner that meters more channels after the core (a master meter): the strips'
    // blocks then stay noted after a block, and the owner meters them together with its own
    // (ListNotedMeters, MeterNotedBlocks) before the core's next block and before the outputs are
    // updated. The blocks of a band whose output the core rewrites after the strip ran (a
    // silencing fade) and the silence strips write into the caller's streams while the core
    // rests are metered within the block all the same. Off by default and in copies.
    void LeaveMetersToOwner(bool on)
    {
        leaveMetersToOwner = on;
        leftMeterCount = 0;
    }
    // The blocks the last block left noted, at most GetMeterCapacity() of them; returns their
    // count. Each is listed once.
    int ListNotedMeters(CNotedMeterBlock** list)
    {
        const int count = leftMeterCount;
        for (int i = 0; i < count; ++i)
            list[i] = leftMeters[static_cast<std::size_t>(i)];
        leftMeterCount = 0;
        return count;
    }
    int GetMeterCapacity() const { return static_cast<int>(leftMeters.size()); }

protected:
    // The meters of the bands in use, all together, or those the owner may not meter later.
    void FinishBands(int /*frames*/) override
    {
        int count = 0;
        leftMeterCount = 0;
        for (int band = 0; band < this->GetActiveBandCount(); ++band)
        {
            CStripMeters* meters[kMetersPerStrip];
            const int listed = ListStripMeters(this->GetBandFilter(band), meters, 0);
            // The fade rewrites the band's output in place after this; while the core rests, the
            // strips wrote into the caller's streams.
            const Zelvo::Audio::DSP::CCrossFader& fader = this->GetBandFader(band);
            const bool leave = leaveMetersToOwner && this->IsProducing() && !fader.IsFading() && !fader.GetTarget();
            for (int i = 0; i < listed; ++i)
            {
                if (leave)
                    leftMeters[static_cast<std::size_t>(leftMeterCount++)] = &meters[i]->GetNoted();
                else
                    bandMeters[static_cast<std::size_t>(count++)] = &meters[i]->GetNoted();
            }
        }
        MeterNotedBlocks(bandMeters.data(), count);
    }

private:
    static constexpr std::size_t kMetersPerStrip = 2;

    int BandCount() const { return this->GetBandCount(); }
    std::size_t MeterCapacity() const { return kMetersPerStrip * static_cast<std::size_t>(BandCount()); }
    // The strips meter their blocks when FinishBands runs: one loop for every band's meters.
    void DeferMeters()
    {
        for (int band = 0; band < BandCount(); ++band)
        {
            CStripMeters* meters[kMetersPerStrip];
            const int count = ListStripMeters(this->GetBandFilter(band), meters, 0);
            for (int i = 0; i < count; ++i)
                meters[i]->SetDeferred(true);
        }
    }
    int CurveCount() const
    {
        return static_cast<int>(totalCurves.size()) + BandCount() * static_cast<int>(bandCurves.size());
    }
    std::size_t ProductCount(const std::vector<int>& list) const
    {
        return list.size() * static_cast<std::size_t>(BandCount());
    }
    CProduct& BandProduct(int band, std::size_t entry)
    {
        return bandProducts[entry * static_cast<std::size_t>(BandCount()) + static_cast<std::size_t>(band)];
    }
    CProduct& TotalProduct(int band, std::size_t total)
    {
        return totalProducts[total * static_cast<std::size_t>(BandCount()) + static_cast<std::size_t>(band)];
    }
    void SetCurveChanged(int curve)
    {
        curveFlags.GetStorage()[curve].SetDirty();
    }

    void ConnectCurves();
    // Band's own curve as it takes part now, and its crossover response as it takes part now.
    const Zelvo::Math::IFunction* BandFactor(int band, int stripCurve);
    const Zelvo::Math::IFunction* ResponseFactor(int band);

    std::vector<int> bandCurves;
    std::vector<int> totalCurves;
    CCurveFlags curveFlags;
    // Sized at construction, never resized (the functions point at one another).
    std::vector<CProduct> bandProducts;
    std::vector<CProduct> totalProducts;
    std::vector<CSum> totalSums;
    std::vector<Zelvo::Math::CFunctionsComposition> compositions;
    Zelvo::Audio::DSP::Algorithm::CTodBFunction todB;
    // The base's band marks, read before its UpdateOutputs clears them.
    std::vector<unsigned char> updatedBands;
    // Room for every strip's noted blocks: those FinishBands meters, and those it leaves.
    std::vector<CNotedMeterBlock*> bandMeters;
    std::vector<CNotedMeterBlock*> leftMeters;
    int leftMeterCount = 0;
    bool leaveMetersToOwner = false;
};

template <class TBandFilter>
void TVantoMixerCore<TBandFilter>::ConnectCurves()
{
    const int bands = BandCount();
    const int totals = static_cast<int>(totalCurves.size());
    this->curves.GetPointers().SetSize(CurveCount(), true);
    for (std::size_t l = 0; l < bandCurves.size(); ++l)
    {
        for (int i = 0; i < bands; ++i)
        {
            CProduct& product = BandProduct(i, l);
            product.SetCount(2);
            product.SetFunction(0, &this->GetBandFilter(i).GetCurves().GetValue(bandCurves[l]));
            product.SetFunction(1, this->GetBandResponses().GetBandResponse(i));
            const int curve = totals + static_cast<int>(l) * bands + i;
            Zelvo::Math::CFunctionsComposition& composition = compositions[static_cast<std::size_t>(curve)];
            composition.SetCount(2);
            composition.SetFunction(0, &product);
            composition.SetFunction(1, &todB);
            this->curves.GetPointers()[curve] = &composition;
        }
    }
    for (int c = 0; c < totals; ++c)
    {
        CSum& sum = totalSums[static_cast<std::size_t>(c)];
        sum.SetCount(bands);
        Zelvo::Math::CFunctionsComposition& composition = compositions[static_cast<std::size_t>(c)];
        composition.SetCount(2);
        composition.SetFunction(0, &sum);
        composition.SetFunction(1, &todB);
        this->curves.GetPointers()[c] = &composition;
        for (int i = 0; i < bands; ++i)
        {
            CProduct& product = TotalProduct(i, static_cast<std::size_t>(c));
            product.SetCount(2);
            product.SetFunction(0, &this->GetBandFilter(i).GetCurves().GetValue(totalCurves[static_cast<std::size_t>(c)]));
            product.SetFunction(1, this->GetBandResponses().GetBandResponse(i));
            sum.SetFunction(i, &product);
        }
    }
}

template <class TBandFilter>
const Zelvo::Math::IFunction* TVantoMixerCore<TBandFilter>::BandFactor(int band, int stripCurve)
{
    if (!this->GetBypassManager(band).IsActive())
        return &Zelvo::Audio::DSP::GetConstantOne();
    return &this->GetBandFilter(band).GetCurves().GetValue(stripCurve);
}

template <class TBandFilter>
const Zelvo::Math::IFunction* TVantoMixerCore<TBandFilter>::ResponseFactor(int band)
{
    if (band >= this->GetActiveBandCount() || this->GetBandFader(band).GetTarget())
        return &Zelvo::Audio::DSP::GetConstantZero();
    return this->GetBandResponses().GetBandResponse(band);
}

template <class TBandFilter>
void TVantoMixerCore<TBandFilter>::UpdateOutputs()
{
    const int bands = BandCount();
    const int totals = static_cast<int>(totalCurves.size());
    const bool updated = this->AreParametersUpdated();
    for (int i = 0; i < bands; ++i)
        updatedBands[static_cast<std::size_t>(i)] = this->IsBandUpdated(i) ? 1 : 0;
    CBase::UpdateOutputs();

    // Totals first, while the flags of strip curves that the band curves show as well are still set.
    for (int c = 0; c < totals; ++c)
    {
        bool changed = updated;
        for (int i = 0; i < bands && !changed; ++i)
            changed = this->GetBandFilter(i).GetCurvesDirty().GetAt(totalCurves[static_cast<std::size_t>(c)]).IsDirty();
        if (changed)
            SetCurveChanged(c);
    }

    for (int i = 0; i < bands; ++i)
    {
        const bool bandUpdated = updatedBands[static_cast<std::size_t>(i)] != 0;
        Zelvo::Audio::DSP::IFilter::IDirtyFlags& stripFlags = this->GetBandFilter(i).GetCurvesDirty();
        for (std::size_t l = 0; l < bandCurves.size(); ++l)
        {
            if (bandUpdated)
            {
                BandProduct(i, l).SetFunction(0, BandFactor(i, bandCurves[l]));
                BandProduct(i, l).SetFunction(1, ResponseFactor(i));
            }
            Zelvo::Core::IDirty& flag = stripFlags.GetAt(bandCurves[l]);
            if (bandUpdated || flag.IsDirty())
            {
                flag.ClearDirty();
                SetCurveChanged(totals + static_cast<int>(l) * bands + i);
            }
        }
        if (bandUpdated)
        {
            for (int c = 0; c < totals; ++c)
            {
                TotalProduct(i, static_cast<std::size_t>(c)).SetFunction(0, BandFactor(i, totalCurves[static_cast<std::size_t>(c)]));
                TotalProduct(i, static_cast<std::size_t>(c)).SetFunction(1, ResponseFactor(i));
            }
        }
    }

    for (int c = 0; c < totals; ++c)
        for (int i = 0; i < bands; ++i)
            this->GetBandFilter(i).GetCurvesDirty().GetAt(totalCurves[static_cast<std::size_t>(c)]).ClearDirty();
}

} // namespace PluginsFilters
