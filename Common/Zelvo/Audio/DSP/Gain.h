#pragma once

// CGain: multiplies one channel by a gain given in dB ("Gain", -60 to +60 dB), with
// sample-accurate ramps, and publishes its frequency response as two flat curves: the linear gain
// (on an axis labelled in dB) and a phase of 0.
//
// Ramps arrive as the block's variations in dB: order 0 the gain at the first sample, orders 1
// and 2 per-sample increments. Each order becomes a gain factor once per block, so a linear dB
// ramp is an exact geometric gain ramp and no power function runs per sample. Without variations
// the last gain stays in force; a new filter starts at unity gain.
//
// No signal state and no tail. Audio thread only; allocates nothing after construction.

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Math/Constants.h"

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Filters {

class CGain : public CBaseCoreDSPFilter
{
public:
    CGain();
    // Carries the gain over; the curves start at 0 with their flags cleared, as in a new filter.
    CGain(const CGain& other);
    CGain& operator=(const CGain&) = delete;

    IFilter* Clone() const override { return new CGain(*this); }
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Needs a sample rate and exactly one value.
    void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override;
    const ICurves& GetCurves() const override { return curves; }
    IDirtyFlags& GetCurvesDirty() override { return curveFlags; }

    // The linear gain applied to the next sample.
    float GetGain() const { return gains[0]; }

protected:
    void UpdateCurves() override;
    void ProcessStreams(const IAudioStreams& inputs, IAudioStreams& outputs, int frames,
                        const IParamsVariations* variations) override;

private:
    void PointCurves();

    // gains[0] multiplies the next sample; gains[k] multiplies gains[k - 1] after every sample.
    float gains[3] = {1.0f, 1.0f, 1.0f};
    Math::CConstantFunction gainCurve{0.0f};
    Math::CConstantFunction phaseCurve{0.0f};
    Containers::TPointersValueVector<const Math::IFunction> curves{2};
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> curveFlags{2};
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
