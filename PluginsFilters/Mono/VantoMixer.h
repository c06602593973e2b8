#pragma once

// CVantoMixer: the whole DSP of the Mono deliverable, a chain of the seven-band mixer core (one
// CMixerChannel per band), a master gain, a master peak meter and a spectrum analyser that
// measure the signal after the master gain, switched by "Analysis".
//
// The chain's lists are part of the external interface (host parameters, MIDI mappings, saved
// state and skins number them): 51 inputs (the core's 48, then "Gain", "Max Peak Reset",
// "Analysis"), 24 outputs (the bands' 21, then the master's "Peak", "Peak Hold", "Peak Max") and
// 9 curves (the total and the seven bands, then "Instant Spectrum").
//
// The inner filters are members, added to the chain without ownership; a copy copies the core,
// the analyser and the meter, takes a fresh master gain and wires itself anew.
//
// The meters (one per band strip and the master's) each follow a short recurrence per sample, so
// one alone waits on its own latency: the strips and the master only note their blocks while the
// chain runs, and the chain meters them all side by side once the master gain has made its
// block, before it returns. The readings are those of metering every block at once.

#include "MixerCore/VantoMixerCore.h"
#include "Mono/MixerChannel.h"

#include "Zelvo/Audio/DSP/FilterChain.h"
#include "Zelvo/Audio/DSP/Gain.h"
#include "Zelvo/Audio/DSP/PeakMeter.h"
#include "Zelvo/Audio/DSP/SpectrumAnalyzer.h"

#include <vector>

namespace PluginsFilters {

class CVantoMixer : public Zelvo::Audio::DSP::CFilterChain
{
public:
    typedef TVantoMixerCore<CMixerChannel> CCore;

    CVantoMixer();
    CVantoMixer(const CVantoMixer& other);
    CVantoMixer& operator=(const CVantoMixer&) = delete;

    Zelvo::Audio::DSP::IFilter* Clone() const override { return new CVantoMixer(*this); }
    // The longest of the inner filters' tails: they run side by side on one signal.
    int GetTailSize() const override;
    // The chain's, then the meters' blocks.
    void Process(const Zelvo::Audio::DSP::CProcessBlock& block) override;
    bool ProcessSilence(const Zelvo::Audio::DSP::CProcessBlock& block) override;

    CCore& GetCore() { return core; }
    const CCore& GetCore() const { return core; }

private:
    void BuildChain();
    // Every block the strips and the master meter noted in the chain's block.
    void MeterNoted();

    CCore core;
    Zelvo::Audio::DSP::Filters::CSpectrumAnalyzer analyser;
    Zelvo::Audio::DSP::Filters::CGain gain;
    Zelvo::Audio::DSP::Filters::CPeakMeter meter;
    // Room for the strips' and the master's blocks, sized at construction.
    std::vector<CNotedMeterBlock*> noted;
};

// The configuration of the Mono core: seven bands of 20 Hz to 22 kHz crossovers, slopes up to 16
// (default 4), the strip's curve once per band and summed.
CMixerCoreConfig MonoCoreConfig();

} // namespace PluginsFilters

// The core is compiled once, in VantoMixer.cpp, not again in every file that uses the chain.
extern template class Zelvo::Audio::DSP::TMultibandFromFilterBase<PluginsFilters::CMixerChannel>;
extern template class PluginsFilters::TVantoMixerCore<PluginsFilters::CMixerChannel>;
