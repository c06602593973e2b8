#pragma once

// A solo left on a band beyond "Bands" changes nothing a mixer chain gives: its sound, its meters,
// its response curves and its analyser read as they do without the solo, until "Bands" takes the
// band in and the solo silences the other bands.

#include "Support/SilenceRenders.h"

#include <gtest/gtest.h>

#include <vector>

namespace HiddenBandSolo {

// Noise through two chains with four bands, one of them with band 5 soloed; coreOffset is where
// the band core's parameters begin among the chain's.
template <class TChain>
void ExpectASoloBeyondTheBandCountToChangeNothing(int channels, int coreOffset)
{
    using Zelvo::Audio::DSP::CMultibandLayout;
    TChain chains[2];
    const CMultibandLayout layout = chains[0].GetCore().GetLayout();
    std::vector<float> values[2];
    for (int i = 0; i < 2; ++i)
    {
        chains[i].Initialize(Zelvo::Audio::DSP::CInitOptions(), SilenceRenders::kRate);
        values[i] = DefaultValues(chains[i]);
        values[i][static_cast<std::size_t>(coreOffset + CMultibandLayout::Bands())] = 4.0f;
    }
    TChain& soloed = chains[1];
    values[1][static_cast<std::size_t>(coreOffset + layout.Solo(4))] = 1.0f;

    SilenceRenders::CChannels input;
    for (int c = 0; c < channels; ++c)
        input.push_back(TestNoise(9600, 11u + static_cast<unsigned>(c)));
    SilenceRenders::CChannels renders[2];
    for (int i = 0; i < 2; ++i)
    {
        chains[i].SetInputParamsValues(ToParams(values[i]));
        renders[i] = SilenceRenders::Render(chains[i], input, 480, false);
        chains[i].UpdateOutputs();
    }
    EXPECT_GT(SilenceRenders::Peak(renders[1]), 0.1);
    EXPECT_EQ(renders[0], renders[1]);
    const Zelvo::Containers::IConstValueVector<float>& meters = soloed.GetOutputParamsValues();
    for (int j = 0; j < meters.GetCount(); ++j)
        EXPECT_EQ(chains[0].GetOutputParamsValues().GetValue(j), meters.GetValue(j)) << "output " << j;
    // The response curves come first. The analyser's follow; each analyser starts its frames at a
    // random offset of its own, so they are only checked to show the signal.
    const int responses = soloed.GetCore().GetCurves().GetCount();
    for (int q = 0; q < soloed.GetCurves().GetCount(); ++q)
        for (float hertz : {30.0f, 250.0f, 1000.0f, 4000.0f, 15000.0f})
        {
            const float reading = soloed.GetCurves().GetValue(q).Evaluate(hertz);
            if (q < responses)
                EXPECT_EQ(chains[0].GetCurves().GetValue(q).Evaluate(hertz), reading)
                    << "curve " << q << " at " << hertz;
            else
                EXPECT_GT(reading, -90.0f) << "curve " << q << " at " << hertz;
        }

    values[1][static_cast<std::size_t>(coreOffset + CMultibandLayout::Bands())] = 5.0f;
    soloed.SetInputParamsValues(ToParams(values[1]));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(soloed.GetCore().GetBandFader(k).GetTarget(), k != 4) << "band " << k;
}

} // namespace HiddenBandSolo
