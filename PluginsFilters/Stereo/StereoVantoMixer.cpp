#include "Stereo/StereoVantoMixer.h"

#include "MixerCore/MixerChainParts.h"
#include "MixerCore/StripDescriptions.h"

namespace PluginsFilters {

namespace {

// Exactly the items BuildChain adds, so that the items stay the members themselves.
const int kItemCount = 3;

} // namespace

CMixerCoreConfig StereoCoreConfig()
{
    return MixerCoreConfig({0}, {1, 2});
}

CStereoVantoMixer::CStereoVantoMixer()
    : IFilter(), CFilterChain(kItemCount), core(StereoCoreConfig()), analyser(MixerAnalyserConfig(2))
{
    BuildChain();
}

CStereoVantoMixer::CStereoVantoMixer(const CStereoVantoMixer& other)
    : IFilter(), CFilterChain(kItemCount), core(other.core), analyser(other.analyser)
{
    BuildChain();
}

void CStereoVantoMixer::BuildChain()
{
    SetMixerChainProductInfo(*this, "Spectrum Shaper");

    AddFilter(&core, false);
    ExposeAllInputParams();
    ExposeAllOutputParams();
    ExposeAllCurves();

    AddFilter(&master, false);
    ExposeInputParam(CStereoMixerChannel::eGain);
    // Described from -100 % (both sides carry the mid signal) to 0 (the image unchanged); the
    // value reaches the master unscaled, and reads as every percentage of the strips does.
    Zelvo::DataModel::Objects::CParamInfo narrowing = StripPercentInfo("Spread", 0.0f);
    narrowing.SetMin(-100.0f);
    narrowing.SetMax(0.0f);
    ExposeInputParam(CStereoMixerChannel::eSpread, &narrowing);
    ExposeInputParam(CStereoMixerChannel::eResetMax);
    ExposeAllOutputParams();

    AddFilter(&analyser, false);
    AddBypassSwitch("Analysis", true);
    ExposeCurve(0);
    ExposeCurve(2);
}

int CStereoVantoMixer::GetTailSize() const
{
    return LongestInnerTail(*this);
}

} // namespace PluginsFilters

template class Zelvo::Audio::DSP::TMultibandFromFilterBase<PluginsFilters::CStereoMixerChannel>;
template class PluginsFilters::TVantoMixerCore<PluginsFilters::CStereoMixerChannel>;
