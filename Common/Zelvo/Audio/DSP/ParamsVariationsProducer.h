#pragma once

// Turns the host's parameter values into the variations of the top-level filter, block by block,
// so that automation reaches the DSP with sample accuracy instead of in steps at block boundaries.
//
// A parameter whose host value moved since the last block ramps linearly over the block, from the
// last value to the new one (order 0 = last value, order 1 = (new - last) / frames). The block
// after a ramp hands the filter the reached values once more as a single order, so that it lands
// exactly on them; quiet blocks hand it no order at all. A value that compares equal to the last
// one (NaN compares equal to anything here, and -0 to +0) does not ramp, and a block of 0 frames
// does not consume a change: it ramps on the next block with frames.
//
// Use, on the audio thread and without locks (nothing is allocated after construction):
//   at construction     CParamsVariationsProducer producer(filter.GetInputParamsInfo().GetCount());
//   when the rate is set producer.SetLastValues(hostValues);   (then the filter's Initialize)
//   every block          block.variations = &producer.Produce(hostValues, frames);
// hostValues is any float value vector holding the host's current value of each filter input
// parameter, in the filter's order; values it lacks count as unchanged.

#include "Zelvo/Audio/DSP/ParamsValues.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

class CParamsVariationsProducer
{
public:
    // Two orders and one last value (0) per parameter; the first block hands the filter the host's
    // values as a single order.
    explicit CParamsVariationsProducer(int paramCount);

    // The host's current values become the last values: the next block starts without a ramp.
    void SetLastValues(const Containers::IConstValueVector<float>& hostValues);

    // The variations of one block of frames samples; valid until the next call.
    const IParamsVariations& Produce(const Containers::IConstValueVector<float>& hostValues, int frames);

    const CParamsValues& GetLastValues() const { return lastValues; }
    int GetParamCount() const { return lastValues.GetCount(); }

private:
    CDynamicParamsVariations variations;
    CParamsValues lastValues;
    // The last block handed ramps (or none was produced yet).
    bool rampsSent = true;
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
