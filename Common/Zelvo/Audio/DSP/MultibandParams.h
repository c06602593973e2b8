#pragma once

// The flat parameter list of a multiband filter, and its output list. Inputs: "Bands", then per
// band k (from 0) a block of its "Bypass", "Mute" and "Solo" switches, the band filter's own h
// parameters and, except for the last band, the frequency and the slope of crossover k (between
// bands k and k + 1), every name prefixed with the band number counted from 1 ("B3 Gain",
// "Freq 3-4"). Outputs: every band filter's outputs, band after band, prefixed the same way.
//
// The positions are part of the external interface (host parameters, MIDI mappings and saved
// state number parameters by them), so they are computed in one place, CMultibandLayout.

#include "Zelvo/Audio/DSP/Filter.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

struct CMultibandConfig
{
    // Range of every crossover frequency parameter, in Hz; the maximum also spreads the default
    // frequencies.
    float minimumFrequency = 20.0f;
    float maximumFrequency = 22000.0f;
    // Largest slope value: each crossover low-pass cascade has room for maximumSlope / 2 sections.
    int maximumSlope = 16;
    int defaultSlope = 4;
    int bandCount = 7;
};

// Where each parameter sits, for band filters of h parameters.
class CMultibandLayout
{
public:
    explicit CMultibandLayout(int bandParams) : h(bandParams) {}

    static int Bands() { return 0; }
    int Bypass(int band) const { return 1 + band * (h + 5); }
    int Mute(int band) const { return 2 + band * (h + 5); }
    int Solo(int band) const { return 3 + band * (h + 5); }
    int BandParam(int band, int j) const { return 4 + band * (h + 5) + j; }
    int Frequency(int crossover) const { return 4 + crossover * (h + 5) + h; }
    int Slope(int crossover) const { return 5 + crossover * (h + 5) + h; }
    int Count(int bands) const { return (h + 5) * bands - 1; }
    int GetBandParamCount() const { return h; }

private:
    int h;
};

// The default frequency of crossover k of bandCount bands, in Hz: the lower half of the crossovers
// spread evenly on a logarithmic scale from 80 Hz, the upper half continuing from the last of them
// toward maximumFrequency, rounded to two significant digits (80, 400, 2000, 3900, 7800 and
// 16000 Hz for seven bands up to 22000 Hz).
float DefaultCrossoverFrequency(int k, int bandCount, float maximumFrequency);

// Fills inputs and outputs (replacing what they held) for config's band count and band filters
// described by bandInputs and bandOutputs.
void CreateMultibandParamsInfo(const CMultibandConfig& config, const IFilter::IParamsInfo& bandInputs,
                               const IFilter::IParamsInfo& bandOutputs, CParamsInfoCollection& inputs,
                               CParamsInfoCollection& outputs);

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
