/*
 * Carries a source parameter's value to a target: UpdateTarget maps it, writes the target and then
 * remembers the source value. That remembered value is the base of diff-mode moves and of the test
 * for unchanged reports. The setters store their setting and then go through ApplySetting, except
 * that switching diff mode on writes nothing.
 */
#include "Zelvo/DataModel/Objects/CaptureParamLink.h"

#include "Zelvo/DataModel/Objects/ParamValueCurve.h"
#include "Zelvo/DataModel/Objects/ParamValueMapping.h"
#include "Zelvo/Math/LibraryFunctions.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {

const Math::IFunction& Identity()
{
    return Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance();
}

// A NaN is neither below nor above anything, so it counts as the same as every value.
bool SameValue(float a, float b)
{
    return !(a < b || a > b);
}

} // namespace

CCaptureParamLink::CCaptureParamLink(TIConstCaptureObject<float, IConstParamInfo>* source,
                                     TICaptureObject<float, IConstParamInfo>* target)
    : TCaptureObjectLink(source, target),
      transferFunction(&Identity(), 0),
      reverse(false),
      normalized(false),
      diff(false),
      lastSourceValue(0.0f)
{
}

CCaptureParamLink::~CCaptureParamLink() = default;

// Needs both ends set, as it reads both descriptions; UpdateTarget checks them first.
float CCaptureParamLink::MapValue(float value) const
{
    const CParamValueMapping mapping{transferFunction.GetObject(), normalized, reverse};
    return mapping.Map(value, GetSource()->GetInfo(), GetTarget()->GetInfo());
}

void CCaptureParamLink::UpdateTarget()
{
    TIConstCaptureObject<float, IConstParamInfo>* source = GetSource();
    if (source == nullptr)
        return;
    const float value = source->GetValue();
    TICaptureObject<float, IConstParamInfo>* target = GetTarget();
    const bool reported = !IsTriggerOnModify() || !SameValue(value, lastSourceValue);
    if (reported && target != nullptr)
    {
        // If the last source value maps to 2 and the new one to 5, a target at 10 moves to 13 in
        // diff mode and to 5 otherwise.
        if (diff)
            target->SetValue(target->GetValue() + MapValue(value) - MapValue(lastSourceValue));
        else
            target->SetValue(MapValue(value));
    }
    // Stored even when nothing was written, so that the next diff step starts from the newest
    // source value.
    lastSourceValue = value;
}

// Without this, the first diff step would include whatever the source moved while the link was
// off.
void CCaptureParamLink::OnEnabled()
{
    if (GetSource() != nullptr)
        lastSourceValue = GetSource()->GetValue();
}

void CCaptureParamLink::ApplySetting()
{
    if (!IsTriggerOnModify())
        UpdateTarget();
}

void CCaptureParamLink::SetTransferFunction(const Math::IFunction* function, int ownership)
{
    if (function == nullptr)
    {
        function = &Identity();
        ownership = 0;
    }
    else if (function == transferFunction.GetObject() && transferFunction.GetOwnership() == 1)
    {
        // Passing 0 for a function the link owns must not end its duty to delete it.
        ownership = 1;
    }
    // The holder keeps a function that is handed to it again instead of deleting it.
    transferFunction.Reset(function, ownership);
    ApplySetting();
}

void CCaptureParamLink::SetResponseCurve(int curve)
{
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    GetParamValueCurveFunctions(curve, forward, inverse);
    transferFunction.Reset(forward, 0);
    ApplySetting();
}

void CCaptureParamLink::SetNormalized(bool newNormalized)
{
    if (newNormalized == normalized)
        return;
    normalized = newNormalized;
    ApplySetting();
}

void CCaptureParamLink::SetDiffMode(bool newDiff)
{
    if (newDiff == diff)
        return;
    // Leaving diff mode puts the target back on the mapped value, from which relative moves may
    // have taken it.
    diff = newDiff;
    if (!diff)
        ApplySetting();
}

void CCaptureParamLink::SetReverse(bool newReverse)
{
    if (newReverse == reverse)
        return;
    reverse = newReverse;
    ApplySetting();
    reverseChanged.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
