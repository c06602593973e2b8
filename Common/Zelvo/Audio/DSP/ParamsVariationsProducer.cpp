/*
 * Turns the host's values for each block into linear ramps from the previous values. Produce
 * remembers each target it ramps to, and rampsSent carries over whether the last block had a ramp.
 * The returned reference is to a member that the next Produce overwrites.
 */
#include "Zelvo/Audio/DSP/ParamsVariationsProducer.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

CParamsVariationsProducer::CParamsVariationsProducer(int paramCount)
    : variations(2, paramCount > 0 ? paramCount : 0), lastValues(paramCount)
{
}

void CParamsVariationsProducer::SetLastValues(const Containers::IConstValueVector<float>& hostValues)
{
    const int count = hostValues.GetCount() < lastValues.GetCount() ? hostValues.GetCount() : lastValues.GetCount();
    for (int i = 0; i < count; ++i)
        lastValues.SetValue(i, hostValues.GetValue(i));
}

const IParamsVariations& CParamsVariationsProducer::Produce(const Containers::IConstValueVector<float>& hostValues,
                                                             int frames)
{
    // The previous call may have left 0 or 1 orders, and both are written below.
    variations.SetOrderCount(2);
    CDynamicParamsValues& start = variations.GetOrder(0);
    CDynamicParamsValues& increment = variations.GetOrder(1);
    const int hostCount = hostValues.GetCount();
    for (int i = 0; i < lastValues.GetCount(); ++i)
    {
        const float last = lastValues.GetValue(i);
        const float target = i < hostCount ? hostValues.GetValue(i) : last;
        start.SetValue(i, target);
        increment.SetValue(i, 0.0f);
        const bool moved = target < last || target > last;
        if (moved && frames > 0)
        {
            start.SetValue(i, last);
            lastValues.SetValue(i, target);
            // From 0 to 1 in 4 frames the increment is 0.25: the samples get 0, 0.25, 0.5 and
            // 0.75, and the target is reached at the next block's start.
            increment.SetValue(i, static_cast<float>(static_cast<double>(target - last) / static_cast<double>(frames)));
        }
    }

    variations.Trim();
    if (variations.GetCount() < 2)
    {
        // The first block after a ramp still sends order 0, which sets the exact targets and
        // removes rounding left by the summed increments; later unchanged blocks send no orders.
        variations.SetOrderCount(rampsSent ? 1 : 0);
        rampsSent = false;
    }
    else
    {
        rampsSent = true;
    }
    return variations;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
