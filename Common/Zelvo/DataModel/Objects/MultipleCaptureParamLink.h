#pragma once

// The multiple link of parameters ("PARAM_MULTI_LINK" in model files): the values of all sources
// are combined by an aggregation function into one value written into every target. Options:
//   - normalized: each source is read on its own range mapped to [0, 1], the result is clamped
//     to [0, 1] (NaN gives 1) and written on each target's own range;
//   - reverse: the result becomes 1 minus the result;
//   - a trigger window (a minimum, a maximum, each used or not, read on the normalized value
//     when normalized): a source's change counts only while the source lies within the window,
//     and a write made for another reason (enabling, resuming, a new target, a setting) skips
//     the targets already within it; but when a source within the window is also a target (a
//     group of parameters that are each source and target), the first such source counts as
//     the one that changed, and every other target is written.
// A group of on/off parameters that are each source and target, with "-max" and a trigger
// minimum of 0.5 (a switch is on from 0.5, Objects/ParamSteps.h, so that a member at 0.5 fires
// the trigger as it counts as on everywhere else), keeps at most one of them on: switching one on
// switches the others off, and switching the group on while several are on keeps the first of
// them (the one added first).
// See MultipleCaptureObjectLink.h for the rules every multiple link follows.

#include "Zelvo/Containers/Iterators.h"
#include "Zelvo/Core/ValueInterfaces.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/MultipleCaptureObjectLink.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Reverse.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

typedef Containers::IConstIterator<Core::TIConstValue<float>> IAggregatedValues;
// Combines the values the iterator walks (it stands at the end when called).
typedef float (*AggregationFunction)(IAggregatedValues& values);

// The greatest, the smallest or the mean of the values (0 when there is none), and their
// negations.
float AggregateMax(IAggregatedValues& values);
float AggregateMin(IAggregatedValues& values);
float AggregateMean(IAggregatedValues& values);
float AggregateNegatedMax(IAggregatedValues& values);
float AggregateNegatedMin(IAggregatedValues& values);
float AggregateNegatedMean(IAggregatedValues& values);
// 1 when every value stands in the relation to the next one, in order, else 0; one value (or
// none) gives 1.
float TestLess(IAggregatedValues& values);
float TestLessOrEqual(IAggregatedValues& values);
float TestGreater(IAggregatedValues& values);
float TestGreaterOrEqual(IAggregatedValues& values);
float TestEqual(IAggregatedValues& values);

// The function a model file names: "max", "min", "mean", "-max", "-min", "-mean", "<", "<=",
// ">", ">=", "="; any other name, or none, gives AggregateMean.
AggregationFunction ReadAggregationFunction(const char* name);

class CMultipleCaptureParamLink
    : public TMultipleCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>, TICaptureObject<float, IConstParamInfo>>,
      public virtual IReverse
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TISource;
    typedef TICaptureObject<float, IConstParamInfo> TITarget;

    // "max", not normalized, not reversed, no trigger bound.
    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override;

    // Null writes nothing from then on.
    void SetFunction(AggregationFunction function);
    void SetNormalized(bool normalized);
    // The bounds only store; they apply from the next change.
    void SetTriggerMin(float min) { triggerMin = min; }
    void SetTriggerMax(float max) { triggerMax = max; }
    void EnableTriggerMin(bool use) { useTriggerMin = use; }
    void EnableTriggerMax(bool use) { useTriggerMax = use; }

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return reverseChanged; }

protected:
    void Update(TISource* changed) override;
    // A link with a trigger bound writes only some targets: each begins its gesture as it is
    // written a new value.
    bool BeginsTargetGesturesAtOnce() const override { return !useTriggerMin && !useTriggerMax; }

private:
    bool IsInTriggerWindow(const TISource* object) const;
    // The first source within the trigger window that is also a target, or null.
    TISource* FirstGroupMemberInWindow() const;
    float ComputeValue() const;

    bool reverse;
    AggregationFunction function;
    Core::CEventProvider reverseChanged;
    bool normalized;
    float triggerMin;
    float triggerMax;
    bool useTriggerMin;
    bool useTriggerMax;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
