#pragma once

// The Linkwitz-Riley crossovers of one channel of a multiband filter, and the allpasses that
// realign the bands' phases when they are summed again.
//
// Crossover k separates band k from bands k + 1 and up: the low band is the input through two
// identical Butterworth low-passes of order O (a low-pass of order 2 O), the high band the input
// through the allpass with the same poles minus the low band, so that low + high is an allpass
// copy of the input. Splitting runs from the bottom (crossover 0 takes band 0 off the input,
// crossover 1 band 1 off what remains ...), the last active band takes what is left. Summing runs
// from the bottom too: before band j + 1 is added, the partial sum passes compensation allpass
// j - a coefficient copy of crossover j + 1's allpass with its own state - so that every band
// reaches the output through the same allpasses; the last two bands are added plainly.
//
// A bank has all its crossovers and compensations from construction on, each with room for the
// largest order; the active band count decides only how many take part. Filters that leave use
// keep their state and resume with it; stages that an order change brings into use start from
// zero state. Frequencies are normalized angular frequencies (radians per sample).
//
// Between stages samples are single precision, flushed to +0 when subnormal; inside the cascades
// double. No operation allocates after construction; one thread at a time.

#include "Zelvo/Audio/DSP/AudioStreams.h"
#include "Zelvo/Audio/DSP/ButterworthFilter.h"
#include "Zelvo/Audio/DSP/CascadePair.h"
#include "Zelvo/Audio/DSP/SectionLanes.h"

#include <vector>

namespace Zelvo {
namespace Audio {
namespace DSP {

// A design at or above half the sample rate would put poles outside the unit circle, and a
// filter state that has grown without bound never recovers: such a frequency (or a NaN) is
// designed at 0.499 times the sample rate. Every frequency below half the sample rate is
// designed as given.
float LimitDesignFrequency(float w);

class CCrossoverBank
{
public:
    typedef Algorithm::TButterworthFilter<float> CCascade;

    struct CCrossover
    {
        explicit CCrossover(int maximumOrder)
            : lowPass1(maximumOrder), lowPass2(maximumOrder), allPass(maximumOrder),
              lowPassAndAllPass(maximumOrder / 2)
        {
        }

        CCascade lowPass1;
        // Always a coefficient copy of lowPass1.
        CCascade lowPass2;
        // The allpass with lowPass1's poles.
        CCascade allPass;
        // Runs lowPass1 and allPass, which take the same input, side by side during a block.
        Algorithm::TCascadePair<float> lowPassAndAllPass;
    };

    // bandCount - 1 crossovers and bandCount - 2 compensations (none below 0), every cascade with
    // room for maximumSlope / 2 sections, set to order maximumSlope with zero coefficients and
    // state, all in use.
    CCrossoverBank(int maximumSlope, int bandCount);
    CCrossoverBank(const CCrossoverBank&) = delete;
    CCrossoverBank& operator=(const CCrossoverBank&) = delete;

    int GetCrossoverCount() const { return crossoverCount; }
    int GetCompensationCount() const { return compensationCount; }
    int GetCrossoversInUse() const { return crossoversInUse; }
    int GetCompensationsInUse() const { return compensationsInUse; }
    CCrossover& GetCrossover(int index) { return crossovers[index]; }
    const CCrossover& GetCrossover(int index) const { return crossovers[index]; }
    CCascade& GetCompensation(int index) { return compensations[index]; }
    const CCascade& GetCompensation(int index) const { return compensations[index]; }

    // Crossovers bands - 1 and compensations bands - 2 take part (never below 0, never above the
    // counts).
    void SetActiveBands(int bands);

    // The design at a parameter update: crossover k (and compensation k - 1, which follows
    // crossover k's allpass) takes order `order` and is designed at w.
    void Design(int k, int order, float w);
    // A redesign of crossover k at w during a frequency ramp; the order and the compensation stay.
    void Redesign(int k, float w);
    // Crossover k's coefficients from another bank's crossover k (every channel of a ramp follows
    // channel 0's design).
    void CopyCoefficients(int k, const CCrossoverBank& source);

    // Between blocks: crossovers and compensations in use whose state is no longer finite start
    // again from zero state; in the others, states below 1e-200 in magnitude become +0. Such a
    // state can no longer change any single-precision sample (1e-38 is the smallest), but as it
    // decays further its products with small coefficients would turn subnormal and slow the
    // whole decay after a loud passage down many times over.
    void SettleStates();

    // After a block on silent input: when every state of the crossovers and compensations in use
    // is below the resting level, clears those states and returns true. The resting level lies
    // 2^100 below the smallest normal float: no gain of the tree and the strips after it brings
    // such a state up to a sample the band core would not flush to zero, so a bank at rest can
    // stop computing without changing any sample.
    bool ComeToRest();

    // Samples of silent input after which the crossovers and compensations in use, whatever
    // signal up to +120 dB over full scale they held, are at rest: the decay of their slowest pole
    // from that level to the resting level, doubled for the poles that the two low-passes and the
    // compensations repeat. 0 without crossovers, the largest int for a design that does not decay.
    int GetTailSize() const;

    // The lanes SplitBands and AddBands run the crossovers and compensations in: the first
    // low-passes (lane k of count crossovers) and the allpasses (lane count + k), the second
    // low-passes (lane k, run on the first ones' rows) and the compensations (lane k).
    Algorithm::CSectionLanes& GetSplitLanes() { return splitLanes; }
    Algorithm::CSectionLanes& GetLowLanes() { return lowLanes; }
    Algorithm::CSectionLanes& GetCompensationLanes() { return compensationLanes; }

private:
    // Sized at construction, never resized.
    std::vector<CCrossover> crossovers;
    std::vector<CCascade> compensations;
    int crossoverCount;
    int compensationCount;
    int crossoversInUse;
    int compensationsInUse;
    Algorithm::CSectionLanes splitLanes;
    Algorithm::CSectionLanes lowLanes;
    Algorithm::CSectionLanes compensationLanes;
};

// The frequency of a crossover during one block: w[0] the value at the current sample, w[1] and
// w[2] its per-sample increments of first and second order; orders below 2 mean no ramp.
struct CFrequencyRamp
{
    int orders = 0;
    float w[3] = {0.0f, 0.0f, 0.0f};
};

// The bank of each of `channels` channels, indexed by channel.
typedef CCrossoverBank* const* CCrossoverBanks;

// Splits band `index` off the remainder held in work, for every channel: the band goes to band,
// the remainder of the bands above it stays in work. During a ramp the crossover follows
// ramp.w[0], advanced after every sample and redesigned on channel 0 after every odd sample, whose
// coefficients the other channels copy; the ramp is left advanced.
void SplitBand(CCrossoverBanks banks, int channels, int index, IAudioStreams& work, IAudioStreams& band, int frames,
               CFrequencyRamp& ramp);

// Adds band index + 1 to the partial sum held in sum, for every channel, through compensation
// `index` while it is in use.
void AddBand(CCrossoverBanks banks, int channels, int index, IAudioStreams& sum, const IAudioStreams& band,
             int frames);

// The most crossovers SplitBands and AddBands run side by side; beyond it they take one after
// another.
const int kMaxWavefront = 16;

// The instruction set of the lanes in which SplitBands and AddBands run their filters (and the
// band strips their meters): the largest the processor has. AVX-512 runs the same 256-bit vectors
// as AVX2, with twice the registers. The results are the same bit for bit.
enum class ELaneInstructions
{
    eSse2,
    eAvx2,
    eAvx512
};
ELaneInstructions GetLaneInstructions();
// For tests and measurements: uses the given set from now on, process-wide; returns false, and
// changes nothing, for a set the processor does not have.
bool SetLaneInstructions(ELaneInstructions instructions);
bool ProcessorHasLaneInstructions(ELaneInstructions instructions);

// The target attribute of functions that run lanes with eAvx512.
#define ZELVO_LANES_AVX512_TARGET "avx2,avx512f,avx512vl,avx512dq,avx512bw"

// SplitBand for bands 0 .. count - 1 with steady coefficients (no ramp): band k goes to *bands[k],
// the remainder of the bands above them stays in work. The results are those of SplitBand for
// each band in turn, but the crossovers run as a wavefront of chunks of 16 samples: while
// crossover k filters one chunk, crossover k + 1 filters the chunk before it, which crossover k
// finished at the step before. The crossovers of one step do not wait for each other, so all
// their filters share vector lanes (CSectionLanes); the samples after the last whole chunk and
// trees of fewer than three crossovers (whose lanes would mostly idle) run filter by filter.
void SplitBands(CCrossoverBanks banks, int channels, int count, IAudioStreams& work, IAudioStreams* const* bands,
                int frames);

// AddBand for bands 1 .. count - 1 in turn (sum holds band 0), as a wavefront in the same way.
void AddBands(CCrossoverBanks banks, int channels, int count, IAudioStreams& sum, const IAudioStreams* const* bands,
              int frames);

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
