/*
 * Drives a leaf filter's hooks: initialisation in a fixed order, then blocks with or without
 * input. Process and ProcessSilence share the silent sample count: real input resets it, silence
 * raises it, and its comparison with the tail size decides whether the signal hooks still run. The
 * remaining functions copy descriptions in for subclasses and supply empty defaults for the
 * outputs a filter lacks.
 */
#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"

#include "Zelvo/Containers/ValueVectors.h"

#include <limits>

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace {

typedef CoreUtilities::TCollection<Core::CDirty, Core::IDirty> CDirtyFlags;

template <class C, class I>
void CopyDescriptions(CoreUtilities::TDynamicCollection<C, I>& target, const Containers::IConstVector<I>& source)
{
    const int count = source.GetCount();
    // The target takes the source's count, so earlier descriptions beyond it disappear; each
    // element is then assigned through its interface.
    target.GetStorage().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        target.GetStorage()[i] = source.GetAt(i);
}

// The flags handed out by filters without curves or surfaces: with no element there is nothing to
// change, so every filter may share them.
CDirtyFlags& EmptyCurvesDirty()
{
    static CDirtyFlags empty(0, nullptr);
    return empty;
}

CDirtyFlags& EmptySurfacesDirty()
{
    static CDirtyFlags empty(0, nullptr);
    return empty;
}

} // namespace

void CBaseCoreDSPFilter::Initialize(const CInitOptions& options, double rate)
{
    // Stored before any hook runs, so that OnInitialize and the parameter handling can already
    // read the rate.
    sampleRate = rate;
    OnInitialize(options, rate);
    if (options.loadDefaults)
    {
        // Defaults go through the same virtual call as ordinary values, so a filter derives its
        // internal state in one place. Without loadDefaults the current values stay in force.
        CParamsValues defaults(inputParamsInfo.GetCount());
        for (int i = 0; i < defaults.GetCount(); ++i)
            defaults.SetValue(i, inputParamsInfo.GetAt(i).GetDefault());
        SetInputParamsValues(defaults);
    }
    silentSamples = 0;
    // Comes after the defaults so that a filter can reset its state to match the values now set.
    ResetState();
    UpdateOutputs();
}

void CBaseCoreDSPFilter::Process(const CProcessBlock& block)
{
    silentSamples = 0;
    // A block without inputs or outputs skips the signal work but still reaches ProcessBlock.
    if (block.inputs != nullptr && block.outputs != nullptr)
        ProcessStreams(*block.inputs, *block.outputs, block.frames, block.variations);
    ProcessBlock(block);
}

bool CBaseCoreDSPFilter::ProcessSilence(const CProcessBlock& block)
{
    if (block.outputs == nullptr)
        return false;

    // Tested before the block is added, so the last processed block may run past the tail. With a
    // tail of 1000 and blocks of 256, the count is 0, 256, 512 and 768 for four processed blocks;
    // at 1024 the fifth is skipped.
    if (silentSamples < GetTailSize())
    {
        silentSamples += block.frames;
        // Lives on the stack for this call only, so the hooks must not keep pointers to it.
        CEmptyStreams silence(GetProcessInfo().GetInputs().GetCount(), block.frames);
        ProcessStreams(silence, *block.outputs, block.frames, block.variations);
        // The caller's block is const, so a copy carries the silent inputs.
        CProcessBlock silentBlock = block;
        silentBlock.inputs = &silence;
        ProcessBlock(silentBlock);
        return true;
    }

    // Parameters keep following automation while nothing is processed, so the filter has current
    // values when sound returns. Higher orders are ignored here.
    if (block.variations != nullptr && block.variations->GetCount() > 0)
        SetInputParamsValues(block.variations->GetVariation(0));
    OnSkippedFrames(block.frames);
    // Clears each stream's full length, whatever the block's frame count.
    ClearStreams(*block.outputs);
    // The count saturates instead of wrapping around to a tail that would start again.
    if (block.frames > 0 && silentSamples <= std::numeric_limits<std::int64_t>::max() - block.frames)
        silentSamples += block.frames;
    return false;
}

void CBaseCoreDSPFilter::UpdateOutputs()
{
    UpdateOutputValues();
    UpdateCurves();
}

const Containers::IConstValueVector<float>& CBaseCoreDSPFilter::GetOutputParamsValues() const
{
    // Shared and free of per-filter state, so the reference stays valid even after the filter is
    // gone.
    static const CParamsValues empty(0);
    return empty;
}

const Containers::IConstValueVector<const char*>& CBaseCoreDSPFilter::GetStringsValues() const
{
    static const Containers::TValueVector<const char*, Core::CCharString> empty(0);
    return empty;
}

const IFilter::ICurves& CBaseCoreDSPFilter::GetCurves() const
{
    static const Containers::TPointersValueVector<const Math::IFunction> empty(0);
    return empty;
}

IFilter::IDirtyFlags& CBaseCoreDSPFilter::GetCurvesDirty()
{
    return EmptyCurvesDirty();
}

const IFilter::ISurfaces& CBaseCoreDSPFilter::GetSurfaces() const
{
    static const Containers::TPointersValueVector<const Math::IBinaryFunction> empty(0);
    return empty;
}

IFilter::IDirtyFlags& CBaseCoreDSPFilter::GetSurfacesDirty()
{
    return EmptySurfacesDirty();
}

void CBaseCoreDSPFilter::SetInputParamsInfo(const IConstParamsInfo& source)
{
    CopyDescriptions(inputParamsInfo, source);
}

void CBaseCoreDSPFilter::SetOutputParamsInfo(const IConstParamsInfo& source)
{
    // Describes the outputs only; the values still come from GetOutputParamsValues, which stays
    // empty until a subclass overrides it.
    CopyDescriptions(outputParamsInfo, source);
}

void CBaseCoreDSPFilter::SetCurvesInfo(const IConstCurvesInfo& source)
{
    // A subclass that describes curves also has to override GetCurves and GetCurvesDirty, or two
    // descriptions would face an empty set of curves.
    CopyDescriptions(curvesInfo, source);
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
