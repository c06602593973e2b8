#pragma once

// CStereoVantoMixer: the whole DSP of the Stereo deliverable, a chain of the seven-band mixer core
// (one CStereoMixerChannel per band), a stereo master channel and a two-channel spectrum analyser
// switched by "Analysis". The master exposes "Gain", "Reset Max" and "Spread", the last described
// as -100 to 0 % so that the master only narrows the image; its "Pan" stays centred.
//
// The chain's lists are part of the external interface (host parameters, MIDI mappings, saved
// state and skins number them): 66 inputs (the core's 62, then "Gain", "Spread", "Reset Max",
// "Analysis"), 48 outputs (the bands' 42, then the master's six) and 11 curves (the two totals and
// the seven bands, then the instant spectra of both channels).
//
// The inner filters are members, added to the chain without ownership; a copy copies the core and
// the analyser, takes a fresh master (meters from zero) and wires itself anew.

#include "MixerCore/VantoMixerCore.h"
#include "Stereo/StereoMixerChannel.h"

#include "Zelvo/Audio/DSP/FilterChain.h"
#include "Zelvo/Audio/DSP/SpectrumAnalyzer.h"

namespace PluginsFilters {

class CStereoVantoMixer : public Zelvo::Audio::DSP::CFilterChain
{
public:
    typedef TVantoMixerCore<CStereoMixerChannel> CCore;

    // Input indexes of the master's parameters and of the analyser's switch.
    static constexpr int kMasterGain = 62;
    static constexpr int kMasterSpread = 63;
    static constexpr int kMasterResetMax = 64;
    static constexpr int kAnalysisSwitch = 65;

    CStereoVantoMixer();
    CStereoVantoMixer(const CStereoVantoMixer& other);
    CStereoVantoMixer& operator=(const CStereoVantoMixer&) = delete;

    Zelvo::Audio::DSP::IFilter* Clone() const override { return new CStereoVantoMixer(*this); }
    // The longest of the inner filters' tails: they run side by side on one signal.
    int GetTailSize() const override;

    CCore& GetCore() { return core; }
    const CCore& GetCore() const { return core; }
    const CStereoMixerChannel& GetMaster() const { return master; }

private:
    void BuildChain();

    CCore core;
    CStereoMixerChannel master;
    Zelvo::Audio::DSP::Filters::CSpectrumAnalyzer analyser;
};

// The configuration of the Stereo core: the Mono core's bands and crossovers, each band's gain
// curve shown and the left and right gains summed.
CMixerCoreConfig StereoCoreConfig();

} // namespace PluginsFilters

// The core is compiled once, in StereoVantoMixer.cpp, not again in every file that uses the chain.
extern template class Zelvo::Audio::DSP::TMultibandFromFilterBase<PluginsFilters::CStereoMixerChannel>;
extern template class PluginsFilters::TVantoMixerCore<PluginsFilters::CStereoMixerChannel>;
