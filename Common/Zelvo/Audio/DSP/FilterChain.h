#pragma once

// CFilterChain: an aggregate filter whose items run in series, in the order they were added, in
// place on one set of streams. Items before the first one with output channels (observers such as
// an analyser) read the chain's input; the first item with outputs reads the chain's input and
// writes its output (after a copy of the whole input to the output when it covers fewer output
// channels than the chain, so that the other channels carry the input); every later item works
// in place on the output. A switchable item crossfades between its result and its own input, the
// running signal.
//
// On silent input the items run silently until one reports output; from there on the rest process
// that output normally. Tail and latency are the sums over the items, bypassed ones included.
//
// Each item gets its own slice of the block's variations, prepared in the aggregate's scratch just
// before it runs; nothing is allocated per block.

#include "Zelvo/Audio/DSP/AggregateFilter.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

class CFilterChain : public CAggregateFilter
{
public:
    // Room for reservedItems items (a reserve only).
    explicit CFilterChain(int reservedItems) : CAggregateFilter(reservedItems) {}

    IFilter* Clone() const override { return new CFilterChain(*this); }
    int GetTailSize() const override;
    int GetLatency() const override;
    void Process(const CProcessBlock& block) override;
    bool ProcessSilence(const CProcessBlock& block) override;

protected:
    CFilterChain(const CFilterChain& other) : IFilter(), CAggregateFilter(other) {}

private:
    // The item's slice of the block's variations, or null.
    const IParamsVariations* PrepareVariations(CFilterItem& item, const IParamsVariations* variations);
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
