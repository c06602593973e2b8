/*
 * Holds the settings and rules shared by the mixer chains, so a change here reaches each chain
 * that calls these functions.
 */
#include "MixerCore/MixerChainParts.h"

#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace PluginsFilters {

// The lists hold strip curve indexes; Dual passes {0} for the bands and {1, 2} for the totals.
CMixerCoreConfig MixerCoreConfig(std::vector<int> bandCurves, std::vector<int> totalCurves)
{
    CMixerCoreConfig config;
    config.reserved = 1;
    config.bandCurves = std::move(bandCurves);
    config.totalCurves = std::move(totalCurves);
    config.multiband.minimumFrequency = 20.0f;
    config.multiband.maximumFrequency = 22000.0f;
    config.multiband.maximumSlope = 16;
    config.multiband.defaultSlope = 4;
    config.multiband.bandCount = 7;
    return config;
}

Zelvo::Audio::DSP::Filters::CSpectrumAnalyzerConfig MixerAnalyserConfig(int channels)
{
    Zelvo::Audio::DSP::Filters::CSpectrumAnalyzerConfig config;
    config.channelCount = channels;
    // The same range as the crossovers in MixerCoreConfig, but set separately: changing one leaves
    // the other behind.
    config.minFrequency = 20.0f;
    config.maxFrequency = 22000.0f;
    config.floor = -120.0f;
    return config;
}

void SetMixerChainProductInfo(Zelvo::Audio::DSP::CAggregateFilter& chain, const char* description)
{
    chain.SetProductInfo(Zelvo::DataModel::Objects::CProductInfo(
        "Tessel Mixer", "1.0", Zelvo::DataModel::Objects::ProductTexts::Copyright(), description));
}

// Takes the maximum, starting from 0: tails of 0, 480 and 200 give 480. Items without a filter are
// skipped, and a chain without items gives 0.
int LongestInnerTail(const Zelvo::Audio::DSP::CAggregateFilter& chain)
{
    int tail = 0;
    for (int i = 0; i < chain.GetItemCount(); ++i)
        if (const Zelvo::Audio::DSP::IFilter* inner = chain.GetItem(i).GetFilter())
            if (inner->GetTailSize() > tail)
                tail = inner->GetTailSize();
    return tail;
}

} // namespace PluginsFilters
