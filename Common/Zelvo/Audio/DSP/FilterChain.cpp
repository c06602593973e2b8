/*
 * Runs the items of an aggregate one after another over a single set of output streams. Process
 * tracks in routed whether the signal has reached the outputs yet, which decides what the next
 * item reads; ProcessSilence tracks in produced whether there is any signal at all. Both take each
 * item's variations from PrepareVariations.
 */
#include "Zelvo/Audio/DSP/FilterChain.h"

#include <cstdint>
#include <limits>

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace {

// The sum of an int per item, held within the int range.
template <class Count>
int SumOverItems(const CAggregateFilter& chain, Count count)
{
    // The wide sum lets the clamp see the true total: two tails of 2000000000 add up to 4000000000
    // and return 2147483647. Items without a filter add nothing.
    std::int64_t sum = 0;
    for (int i = 0; i < chain.GetItemCount(); ++i)
    {
        if (const IFilter* inner = chain.GetItem(i).GetFilter())
            sum += count(*inner);
    }
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

} // namespace

int CFilterChain::GetTailSize() const
{
    return SumOverItems(*this, [](const IFilter& inner) { return inner.GetTailSize(); });
}

int CFilterChain::GetLatency() const
{
    return SumOverItems(*this, [](const IFilter& inner) { return inner.GetLatency(); });
}

const IParamsVariations* CFilterChain::PrepareVariations(CFilterItem& item, const IParamsVariations* variations)
{
    if (variations == nullptr)
        return nullptr;
    // The scratch is shared by all items, so the returned pointer holds this item's slice only
    // until the next call; the item has to run before another one is prepared.
    item.SetParams(*variations, GetVariationsScratch());
    return &GetVariationsScratch();
}

void CFilterChain::Process(const CProcessBlock& block)
{
    const int chainOutputs = GetProcessInfo().GetOutputs().GetCount();
    // An empty set counts as none, which spares every item the slicing.
    const bool hasVariations = block.variations != nullptr && block.variations->GetCount() != 0;
    bool routed = false;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        CFilterItem& item = GetItem(i);
        CProcessBlock stage = block;
        stage.variations = PrepareVariations(item, hasVariations ? block.variations : nullptr);
        stage.inputs = block.outputs;
        if (!routed && item.GetFilter() != nullptr)
        {
            const int outputs = item.GetFilter()->GetProcessInfo().GetOutputs().GetCount();
            if (outputs == 0)
            {
                // routed stays false here, so the item after an observer still reads the chain's
                // input.
                stage.inputs = block.inputs;
            }
            else if (outputs < chainOutputs)
            {
                // The channels the stage does not write carry the input.
                if (block.inputs != nullptr && block.outputs != nullptr)
                    CopyStreams(*block.inputs, *block.outputs, block.frames);
                // The stage keeps the outputs as its input, since they now hold the copy. With 2
                // chain channels and a 1-channel stage, the channel it leaves alone passes the
                // input through.
                routed = true;
            }
            else
            {
                stage.inputs = block.inputs;
                routed = true;
            }
        }
        item.Process(stage);
    }
}

bool CFilterChain::ProcessSilence(const CProcessBlock& block)
{
    bool produced = false;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        CFilterItem& item = GetItem(i);
        CProcessBlock stage = block;
        stage.variations = PrepareVariations(item, block.variations);
        if (produced)
        {
            stage.inputs = block.outputs;
            item.Process(stage);
        }
        else
        {
            // Reached only while produced is false, so a later item cannot reset it once one has
            // reported output.
            produced = item.ProcessSilence(stage);
        }
    }
    return produced;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
