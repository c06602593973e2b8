#pragma once

// CDualVantoMixer: the whole DSP of the Dual deliverable, a chain of a mid/side encoder, the
// seven-band mixer core (one CDualMixerChannel per band), a dual master channel, a two-channel
// spectrum analyser and a mid/side decoder. One "M/S" switch drives both coders: on, the bands,
// the master and the analyser work on mid and side; off (the default), both coders are bypassed
// and everything in between works on left and right. A change crossfades the encoder's input and
// the decoder's output over the same 10 ms.
//
// The chain's lists are part of the external interface (host parameters, MIDI mappings, saved
// state and skins number them): 92 inputs ("M/S", the core's 83, the master's seven under their
// own names, "Analysis"), 48 outputs (the bands' 42, then the master's six) and 11 curves (the two
// totals and the seven bands, then the instant spectra of both channels).
//
// The inner filters are members, added to the chain without ownership; a copy copies the core and
// the analyser, takes a fresh master (meters from zero) and fresh coders, and wires itself anew.

#include "Dual/DualMixerChannel.h"
#include "MixerCore/VantoMixerCore.h"

#include "Zelvo/Audio/DSP/FilterChain.h"
#include "Zelvo/Audio/DSP/MidSideCoders.h"
#include "Zelvo/Audio/DSP/SpectrumAnalyzer.h"

namespace PluginsFilters {

class CDualVantoMixer : public Zelvo::Audio::DSP::CFilterChain
{
public:
    typedef TVantoMixerCore<CDualMixerChannel> CCore;

    // Input indexes of the two switches.
    static constexpr int kMidSideSwitch = 0;
    static constexpr int kAnalysisSwitch = 91;

    CDualVantoMixer();
    CDualVantoMixer(const CDualVantoMixer& other);
    CDualVantoMixer& operator=(const CDualVantoMixer&) = delete;

    Zelvo::Audio::DSP::IFilter* Clone() const override { return new CDualVantoMixer(*this); }
    // The longest of the inner filters' tails: they run side by side on one signal.
    int GetTailSize() const override;

    CCore& GetCore() { return core; }
    const CCore& GetCore() const { return core; }
    const CDualMixerChannel& GetMaster() const { return master; }

private:
    void BuildChain();

    CCore core;
    CDualMixerChannel master;
    Zelvo::Audio::DSP::Filters::CSpectrumAnalyzer analyser;
    Zelvo::Audio::DSP::Filters::CMSEncoder encoder;
    Zelvo::Audio::DSP::Filters::CMSDecoder decoder;
};

// The configuration of the Dual core: the Mono core's bands and crossovers, each band's gain
// curve shown and the gains reaching output 1 and output 2 summed.
CMixerCoreConfig DualCoreConfig();

} // namespace PluginsFilters

// The core is compiled once, in DualVantoMixer.cpp, not again in every file that uses the chain.
extern template class Zelvo::Audio::DSP::TMultibandFromFilterBase<PluginsFilters::CDualMixerChannel>;
extern template class PluginsFilters::TVantoMixerCore<PluginsFilters::CDualMixerChannel>;
