/*
 * Reduces the source parameters to one float with a chosen aggregation function and writes it to
 * the targets, optionally normalized, reversed, or only when the changed value lies in a trigger
 * window. Update settles which object counts as changed, checks the window, takes the value from
 * ComputeValue and then decides target by target whether to write. The aggregation functions see
 * values only through an iterator that they rewind themselves, so the same ones serve raw and
 * normalized input.
 */
#include "Zelvo/DataModel/Objects/MultipleCaptureParamLink.h"

#include "Zelvo/Containers/StdIterators.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/Math/FunctionsLibrary.h"

#include <algorithm>
#include <list>

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {

// Keeps the first value and replaces it by every later one that takes precedence.
template <class Precedes>
float Extreme(IAggregatedValues& values, Precedes precedes)
{
    values.GoToFirst();
    if (values.IsEnd())
        return 0.0f;
    float result = values.GetCurrent().GetValue();
    for (values.GoToNext(); !values.IsEnd(); values.GoToNext())
    {
        const float value = values.GetCurrent().GetValue();
        // A NaN compares false both ways: a later one is ignored, but a NaN in first place stays
        // the result.
        if (precedes(value, result))
            result = value;
    }
    return result;
}

// Compares each neighbouring pair and stops at the first that fails: with "<", the values 1, 3, 2
// give 0 at the pair 3, 2. An empty or single-value list gives 1, as it has no pair to fail.
template <class Relation>
float TestOrder(IAggregatedValues& values, Relation holds)
{
    values.GoToFirst();
    if (values.IsEnd())
        return 1.0f;
    float previous = values.GetCurrent().GetValue();
    for (values.GoToNext(); !values.IsEnd(); values.GoToNext())
    {
        const float value = values.GetCurrent().GetValue();
        if (!holds(previous, value))
            return 0.0f;
        previous = value;
    }
    return 1.0f;
}

// The source of an item seen as a value, for the aggregation functions.
struct CItemToValue
{
    template <class Position>
    static const Core::TIConstValue<float>& Get(const Position& position)
    {
        // Hands out the source itself, so the aggregation reads its current value and no copies
        // are needed in raw mode.
        return *position->source;
    }
};

} // namespace

float AggregateMax(IAggregatedValues& values)
{
    return Extreme(values, [](float value, float result) { return value > result; });
}

float AggregateMin(IAggregatedValues& values)
{
    return Extreme(values, [](float value, float result) { return value < result; });
}

float AggregateMean(IAggregatedValues& values)
{
    float sum = 0.0f;
    int count = 0;
    for (values.GoToFirst(); !values.IsEnd(); values.GoToNext())
    {
        sum += values.GetCurrent().GetValue();
        ++count;
    }
    return count == 0 ? 0.0f : sum / static_cast<float>(count);
}

float AggregateNegatedMax(IAggregatedValues& values)
{
    // Sources of 0, 1 and 0 give -1, which lies below a target range that starts at 0.
    return -AggregateMax(values);
}

float AggregateNegatedMin(IAggregatedValues& values)
{
    return -AggregateMin(values);
}

float AggregateNegatedMean(IAggregatedValues& values)
{
    return -AggregateMean(values);
}

float TestLess(IAggregatedValues& values)
{
    return TestOrder(values, [](float a, float b) { return a < b; });
}

float TestLessOrEqual(IAggregatedValues& values)
{
    return TestOrder(values, [](float a, float b) { return a <= b; });
}

float TestGreater(IAggregatedValues& values)
{
    return TestOrder(values, [](float a, float b) { return a > b; });
}

float TestGreaterOrEqual(IAggregatedValues& values)
{
    return TestOrder(values, [](float a, float b) { return a >= b; });
}

float TestEqual(IAggregatedValues& values)
{
    // Exact equality without a tolerance, so values that differ only in the last bit give 0.
    return TestOrder(values, [](float a, float b) { return a == b; });
}

AggregationFunction ReadAggregationFunction(const char* name)
{
    static const struct
    {
        const char* name;
        AggregationFunction function;
    } functions[] = {
        {"max", &AggregateMax},         {"min", &AggregateMin},          {"mean", &AggregateMean},
        {"-max", &AggregateNegatedMax}, {"-min", &AggregateNegatedMin},  {"-mean", &AggregateNegatedMean},
        {"<", &TestLess},               {"<=", &TestLessOrEqual},        {">", &TestGreater},
        {">=", &TestGreaterOrEqual},    {"=", &TestEqual},
    };
    for (const auto& entry : functions)
        if (CoreUtilities::StringsEqual(name, entry.name))
            return entry.function;
    // An unlisted name gives the mean, whereas a newly constructed link starts with the maximum.
    return &AggregateMean;
}

CMultipleCaptureParamLink::CMultipleCaptureParamLink()
    : reverse(false),
      function(&AggregateMax),
      normalized(false),
      triggerMin(0.0f),
      triggerMax(0.0f),
      useTriggerMin(false),
      useTriggerMax(false)
{
}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() = default;

bool CMultipleCaptureParamLink::IsInTriggerWindow(const TISource* object) const
{
    // Null means that no single source changed, so the window does not hold the update back.
    if (object == nullptr)
        return true;
    float value = object->GetValue();
    if (normalized)
    {
        // In normalized mode the bounds apply to the position within the object's own range: 5 in
        // a range of 0 to 10 is tested as 0.5.
        const IConstParamInfo& info = object->GetInfo();
        value = Math::FunctionsLibrary::Normalize(value, info.GetMin(), info.GetMax());
    }
    // Written so that a NaN lies outside every bound in use.
    if (useTriggerMin && !(value >= triggerMin))
        return false;
    if (useTriggerMax && !(value <= triggerMax))
        return false;
    return true;
}

float CMultipleCaptureParamLink::ComputeValue() const
{
    float result = 0.0f;
    if (normalized)
    {
        // The iterator needs value objects to refer to, so the normalized numbers are stored here,
        // and the list must outlive the iterator.
        std::list<Core::TValue<float>> values;
        for (const CItem& item : GetSources())
        {
            const IConstParamInfo& info = item.source->GetInfo();
            values.emplace_back(Math::FunctionsLibrary::Normalize(item.source->GetValue(), info.GetMin(), info.GetMax()));
        }
        Containers::TStdConstIterator<Core::TIConstValue<float>, std::list<Core::TValue<float>>, Containers::TPointerToRefConverter>
            iterator(values);
        result = function(iterator);
        // The negated test also catches a NaN, which becomes 1. A result of 1.5 becomes 1 and a
        // negated maximum of -1 becomes 0.
        if (!(result <= 1.0f))
            result = 1.0f;
        else if (result < 0.0f)
            result = 0.0f;
    }
    else
    {
        Containers::TStdConstIterator<Core::TIConstValue<float>, CItems, CItemToValue> iterator(GetSources());
        result = function(iterator);
    }
    // Applied after the clamp, so a normalized 0.25 becomes 0.75. Raw results are not clamped, and
    // 5 becomes -4.
    return reverse ? 1.0f - result : result;
}

// A source qualifies only if it lies within the window and is also a target; the order of the
// sources decides between several. Without a match the result is null, and Update goes on with no
// changed object.
CMultipleCaptureParamLink::TISource* CMultipleCaptureParamLink::FirstGroupMemberInWindow() const
{
    for (const CItem& item : GetSources())
    {
        if (!IsInTriggerWindow(item.source))
            continue;
        for (TITarget* target : GetTargets())
            if (IsSameObject(target, item.source))
                return item.source;
    }
    return nullptr;
}

void CMultipleCaptureParamLink::Update(TISource* changed)
{
    const bool windowed = useTriggerMin || useTriggerMax;
    // A group switched on (or resumed, or grown) while several of its members lie within the
    // window keeps the first of them, as if it had just changed: an exclusive group switched on
    // with two bands soloed keeps one.
    if (changed == nullptr && windowed)
        changed = FirstGroupMemberInWindow();
    // Without sources the targets keep their values, although the aggregation functions would
    // return a number for an empty list.
    if (!IsInTriggerWindow(changed) || GetSources().empty() || function == nullptr)
        return;
    // Computed once before the writes, so a target that is also a source cannot shift the value
    // partway through the loop.
    const float value = ComputeValue();
    // By index: a write may add a target.
    const std::vector<TITarget*>& targets = GetTargets();
    for (size_t i = 0; i < targets.size(); ++i)
    {
        TITarget* target = targets[i];
        // A known changed object is the only target skipped here; without one, a link with a
        // window skips the targets that lie inside it. With a lower bound of 0.5 and a negated
        // maximum, switching B to 1 while A is at 1 leaves B alone and writes -1 to A.
        if (changed != nullptr ? IsSameObject(target, changed) : windowed && IsInTriggerWindow(target))
            continue;
        const IConstParamInfo& info = target->GetInfo();
        const float written = normalized ? Math::FunctionsLibrary::Denormalize(value, info.GetMin(), info.GetMax()) : value;
        if (windowed)
        {
            // A group writes beyond a target's range to switch it off (a negated maximum gives -1):
            // a target that holds what it would take then is left alone, and sees no gesture.
            if (std::min(std::max(written, info.GetMin()), info.GetMax()) == target->GetValue())
                continue;
            // Reached only by targets whose value would change, and done before the write so that
            // the write falls inside the gesture.
            BeginGestureOfWrittenTarget(target);
        }
        target->SetValue(written);
    }
}

void CMultipleCaptureParamLink::SetFunction(AggregationFunction newFunction)
{
    // There is no equality test as in the two setters below, so setting the same function again
    // can write the targets again. Null is accepted and makes Update return early.
    function = newFunction;
    if (WritesOnSettings())
        Update(nullptr);
}

void CMultipleCaptureParamLink::SetNormalized(bool newNormalized)
{
    if (newNormalized == normalized)
        return;
    normalized = newNormalized;
    if (WritesOnSettings())
        Update(nullptr);
}

void CMultipleCaptureParamLink::SetReverse(bool newReverse)
{
    if (newReverse == reverse)
        return;
    reverse = newReverse;
    if (WritesOnSettings())
        Update(nullptr);
    // Sent after any write to the targets, and also when WritesOnSettings prevented one; setting
    // the same value again stays silent.
    reverseChanged.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
