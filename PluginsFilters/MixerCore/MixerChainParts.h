#pragma once

// What the top-level chains of the three deliverables have in common: the seven-band core
// configuration, the analyser settings, the chain description and the tail rule.

#include "MixerCore/VantoMixerCore.h"

#include "Zelvo/Audio/DSP/AggregateFilter.h"
#include "Zelvo/Audio/DSP/SpectrumAnalyzer.h"

#include <vector>

namespace PluginsFilters {

// Seven bands of 20 Hz to 22 kHz crossovers, slopes up to 16 (default 4), with the strip curves
// shown per band and those summed over the bands.
CMixerCoreConfig MixerCoreConfig(std::vector<int> bandCurves, std::vector<int> totalCurves);

// channels channels analysed from 20 Hz to 22 kHz down to -120 dB.
Zelvo::Audio::DSP::Filters::CSpectrumAnalyzerConfig MixerAnalyserConfig(int channels);

// "Tessel Mixer" 1.0 with the chain's description text, copied into the chain.
void SetMixerChainProductInfo(Zelvo::Audio::DSP::CAggregateFilter& chain, const char* description);

// The longest tail of the chain's inner filters: they run side by side on one signal, so the
// chain's output falls silent when the last of them does, not after their sum.
int LongestInnerTail(const Zelvo::Audio::DSP::CAggregateFilter& chain);

} // namespace PluginsFilters
