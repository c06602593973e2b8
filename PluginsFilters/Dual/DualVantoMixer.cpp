/*
 * Wires the member filters into the Dual chain. Both constructors run BuildChain, so a copy's
 * chain refers to its own members, not the original's. The order of calls there fixes the signal
 * path and the external numbering alike, so moving one renumbers parameters that hosts and saved
 * state rely on.
 */
#include "Dual/DualVantoMixer.h"

#include "MixerCore/MixerChainParts.h"

namespace PluginsFilters {

namespace {

// Exactly the items BuildChain adds, so that the items stay the members themselves.
const int kItemCount = 5;

} // namespace

CMixerCoreConfig DualCoreConfig()
{
    return MixerCoreConfig({0}, {1, 2});
}

CDualVantoMixer::CDualVantoMixer()
    : IFilter(), CFilterChain(kItemCount), core(DualCoreConfig()), analyser(MixerAnalyserConfig(2))
{
    BuildChain();
}

CDualVantoMixer::CDualVantoMixer(const CDualVantoMixer& other)
    : IFilter(), CFilterChain(kItemCount), core(other.core), analyser(other.analyser)
{
    BuildChain();
}

void CDualVantoMixer::BuildChain()
{
    SetMixerChainProductInfo(*this, "Dual Channels Spectrum Shaper");

    AddFilter(&encoder, false);
    const int midSide = AddBypassSwitch("M/S", false);

    AddFilter(&core, false);
    ExposeAllInputParams();
    ExposeAllOutputParams();
    ExposeAllCurves();

    AddFilter(&master, false);
    ExposeAllInputParams();
    ExposeAllOutputParams();

    AddFilter(&analyser, false);
    AddBypassSwitch("Analysis", true);
    ExposeCurve(0);
    ExposeCurve(2);

    AddFilter(&decoder, false);
    // Reusing the encoder's switch keeps both coders in step and adds no input: 1 + 83 + 7 + 1 =
    // 92.
    ShareBypassSwitch(midSide);
}

int CDualVantoMixer::GetTailSize() const
{
    return LongestInnerTail(*this);
}

} // namespace PluginsFilters

// These instantiations match the extern template declarations in the header; without them the
// chain's users would not link.
template class Zelvo::Audio::DSP::TMultibandFromFilterBase<PluginsFilters::CDualMixerChannel>;
template class PluginsFilters::TVantoMixerCore<PluginsFilters::CDualMixerChannel>;
