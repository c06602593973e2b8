/*
 * Runs the mixer core, master gain, master meter and analyser as one chain and meters all its
 * noted blocks in one go. Both constructors wire the members through BuildChain. Each block,
 * silent or not, first passes through the chain and is then metered by MeterNoted.
 */
#include "Mono/VantoMixer.h"

#include "MixerCore/MixerChainParts.h"

namespace PluginsFilters {

using Zelvo::Audio::DSP::Filters::CPeakMeter;

namespace {

// Exactly the items BuildChain adds, so that the items stay the members themselves.
const int kItemCount = 4;

Zelvo::Audio::DSP::Filters::CPeakMeterConfig MeterConfig()
{
    Zelvo::Audio::DSP::Filters::CPeakMeterConfig config;
    config.channelCount = 1;
    config.floor = -60.0f;
    config.ceiling = 0.0f;
    config.maxCeiling = 10.0f;
    return config;
}

} // namespace

CMixerCoreConfig MonoCoreConfig()
{
    return MixerCoreConfig({0}, {0});
}

// noted is sized from core and meter, so it must be declared after both. Seven bands with two
// slots each give 14, plus the master's channels.
CVantoMixer::CVantoMixer()
    : IFilter(), CFilterChain(kItemCount), core(MonoCoreConfig()), analyser(MixerAnalyserConfig(1)), meter(MeterConfig()),
      noted(static_cast<std::size_t>(core.GetMeterCapacity() + meter.GetPeakFollower().GetChannelsCount()))
{
    BuildChain();
}

CVantoMixer::CVantoMixer(const CVantoMixer& other)
    : IFilter(), CFilterChain(kItemCount), core(other.core), analyser(other.analyser), meter(other.meter),
      noted(other.noted.size())
{
    BuildChain();
}

void CVantoMixer::BuildChain()
{
    // Copies need this as well, since a copied core starts with it off.
    core.LeaveMetersToOwner(true);
    meter.SetDeferred(true);
    SetMixerChainProductInfo(*this, "Spectrum Shaper");

    // The order of these calls numbers the exposed parameters and curves, so moving one renumbers
    // the interface.
    AddFilter(&core, false);
    ExposeAllInputParams();
    ExposeAllOutputParams();
    ExposeAllCurves();

    AddFilter(&gain, false);
    ExposeInputParam(0);

    AddFilter(&meter, false);
    ExposeInputParam(CPeakMeter::eMaxPeakReset);
    ExposeOutputParam(CPeakMeter::ePeak);
    ExposeOutputParam(CPeakMeter::ePeakHold);
    ExposeOutputParam(CPeakMeter::ePeakMax);

    AddFilter(&analyser, false);
    AddBypassSwitch("Analysis", true);
    ExposeCurve(0);
}

int CVantoMixer::GetTailSize() const
{
    return LongestInnerTail(*this);
}

void CVantoMixer::Process(const Zelvo::Audio::DSP::CProcessBlock& block)
{
    CFilterChain::Process(block);
    // This must come before the next block, when the core starts its list again.
    MeterNoted();
}

bool CVantoMixer::ProcessSilence(const Zelvo::Audio::DSP::CProcessBlock& block)
{
    const bool produced = CFilterChain::ProcessSilence(block);
    MeterNoted();
    return produced;
}

void CVantoMixer::MeterNoted()
{
    int count = core.ListNotedMeters(noted.data());
    // The master's blocks go behind the strips': after seven strips they start at noted[7].
    count += meter.ListNoted(noted.data() + count);
    MeterNotedBlocks(noted.data(), count);
}

} // namespace PluginsFilters

// The header declares both templates extern, so files using the chain link against these
// instantiations.
template class Zelvo::Audio::DSP::TMultibandFromFilterBase<PluginsFilters::CMixerChannel>;
template class PluginsFilters::TVantoMixerCore<PluginsFilters::CMixerChannel>;
