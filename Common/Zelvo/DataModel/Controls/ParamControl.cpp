/*
 * Turns moves in normalized positions into parameter writes, with edit gestures, a finer step grid
 * on request and limits from neighbouring parameters. SetPosition, MovePosition and ResetToDefault
 * all end in Write, which applies the order group's limits and then begins a postponed parameter
 * gesture if the value would change. The control's own gesture begins before the parameter's and
 * also ends before it.
 */
#include "Zelvo/DataModel/Controls/ParamControl.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace Controls {

CParamOrderGroup::CParamOrderGroup(int count, TICaptureParam& placeholder)
    : members(static_cast<size_t>(std::max(count, 0)), CMember(placeholder)), placeholder(&placeholder)
{
}

// With eight members, a count parameter at 2.6 gives 3, 9 gives 8 and -1 gives 0; without a count
// parameter all members are in use.
size_t CParamOrderGroup::InUse() const
{
    const TIConstCaptureParam* placeholderSeen = placeholder;
    if (inUse.param == nullptr || inUse.param == placeholderSeen)
        return members.size();
    const float count = std::round(inUse.param->GetValue());
    // Written so that a NaN counts as every member.
    if (!(count < static_cast<float>(members.size())))
        return members.size();
    return count > 0.0f ? static_cast<size_t>(count) : 0;
}

const TICaptureParam* CParamOrderGroup::Neighbour(size_t index) const
{
    return index < members.size() && members[index].param != placeholder ? members[index].param : nullptr;
}

float CParamOrderGroup::Limit(const TICaptureParam& param, float value) const
{
    for (size_t i = 0; i < members.size(); ++i)
    {
        if (members[i].param != &param)
            continue;
        const float current = param.GetValue();
        // The current value widens the bound, so members already out of order don't jump: with the
        // lower neighbour at 5 and the parameter at 3, writing 2 gives 3 and writing 4 gives 4.
        if (const TICaptureParam* lower = i > 0 ? Neighbour(i - 1) : nullptr)
            value = std::max(value, std::min(lower->GetValue(), current));
        // The last member in use has no upper neighbour in use.
        if (const TICaptureParam* upper = i + 1 != InUse() ? Neighbour(i + 1) : nullptr)
            value = std::min(value, std::max(upper->GetValue(), current));
        break;
    }
    return value;
}

CParamControl::CParamControl(TICaptureParam& param)
    : CBaseParamViewer(param), controlledParam(&param), pageStepRatio(5.0f), fineRatio(10), fineMode(false)
{
}

void CParamControl::Connect(TICaptureParam& param)
{
    controlledParam = &param;
    ConnectParam(param);
}

void CParamControl::BeginCapture()
{
    if (IsCaptured())
    {
        // A postponed gesture reaches the parameter here, without waiting for a changing write.
        if (paramGesturePending)
            BeginParamGesture();
        return;
    }
    GetGesture().BeginCapture();
    BeginParamGesture();
}

void CParamControl::BeginCaptureOnChange()
{
    if (IsCaptured())
        return;
    // Before the notification: a listener may write already.
    paramGesturePending = true;
    GetGesture().BeginCapture();
}

void CParamControl::BeginParamGesture()
{
    // The flags change before the call, so a listener that writes during it doesn't begin the
    // gesture twice.
    paramGesturePending = false;
    paramGestureBegun = true;
    controlledParam->BeginCapture();
}

void CParamControl::EndCapture()
{
    if (!IsCaptured())
        return;
    // Copied and cleared before the notifications, since a listener may begin a new gesture. The
    // parameter's gesture is ended only if it was begun.
    const bool begun = paramGestureBegun;
    paramGesturePending = false;
    paramGestureBegun = false;
    GetGesture().EndCapture();
    if (begun)
        controlledParam->EndCapture();
}

void CParamControl::Write(float value)
{
    value = Allowed(value);
    if (paramGesturePending)
    {
        // Held to the range as the parameter holds it (a NaN counts as the maximum).
        const Objects::IConstParamInfo& info = controlledParam->GetInfo();
        float kept = value < info.GetMin() ? info.GetMin() : value;
        if (!(kept <= info.GetMax()))
            kept = info.GetMax();
        const float current = controlledParam->GetValue();
        // A write that changes nothing leaves the gesture pending: with a range of 0 to 1 and the
        // parameter at 1, writing 1.5 is held to 1 and dropped. A current NaN counts as different.
        if (!(kept < current || kept > current || current != current))
            return;
        BeginParamGesture();
    }
    controlledParam->SetValue(value);
}

void CParamControl::SetPosition(float position)
{
    if (!IsEnabled())
        return;
    // The negated test also sends a NaN to 1.
    if (!(position < 1.0f))
        position = 1.0f;
    else if (!(position > 0.0f))
        position = 0.0f;
    Write(PositionToValue(position));
}

void CParamControl::ResetToDefault()
{
    if (IsEnabled())
        Write(controlledParam->GetInfo().GetDefault());
}

void CParamControl::MovePosition(float delta)
{
    if (!IsEnabled())
        return;
    const float value = controlledParam->GetValue();
    const float shown = ValueToPosition(true, value);
    const float exact = ValueToExactPosition(value);
    // Within a thousandth of a step a value counts as on its position (the conversions round).
    const float visible = GetVisiblePositionCount();
    const float tolerance = visible > 1.0f ? 0.001f / (visible - 1.0f) : 0.0f;
    // A value between steps takes the exact path below and keeps its offset: 0.503 moved by 0.01
    // aims at 0.513, not at a step.
    if (!(std::abs(exact - shown) > tolerance))
    {
        SetPosition(shown + delta);
        return;
    }
    float position = exact + delta;
    if (position > 1.0f)
        position = 1.0f;
    else if (position < 0.0f)
        position = 0.0f;
    Write(ExactPositionToValue(position));
}

float CParamControl::Allowed(float value) const
{
    return orderGroup != nullptr ? orderGroup->Limit(*controlledParam, value) : value;
}

void CParamControl::SetFineMode(bool on)
{
    if (on == fineMode)
        return;
    fineMode = on;
    const int count = GetPositionCount();
    // A continuous control has no steps to refine.
    if (count < 0)
        return;
    if (on)
    {
        // Splits each step into fineRatio parts, so the coarse positions stay on the grid: 11
        // positions at ratio 10 become 101, and switching off gives 100 / 10 + 1 = 11.
        const long long wanted = static_cast<long long>(count - 1) * fineRatio + 1;
        const int fine = wanted < INT_MAX ? static_cast<int>(wanted) : INT_MAX;
        SetPositionCount(fine);
        // The description limits the count (integers, booleans): fine mode cannot apply.
        if (GetPositionCount() != fine)
        {
            SetPositionCount(count);
            fineMode = false;
        }
    }
    else
    {
        ApplyPositionCount((count - 1) / fineRatio + 1);
    }
}

void CParamControl::SetFineRatio(int ratio)
{
    if (ratio < 1)
        ratio = 1;
    if (ratio == fineRatio)
        return;
    if (!fineMode)
    {
        fineRatio = ratio;
        return;
    }
    // Fine mode is left with the old ratio, because the division must undo the same
    // multiplication. Going from ratio 10 to 5, 101 positions return to 11 and then become 51.
    SetFineMode(false);
    fineRatio = ratio;
    SetFineMode(true);
}

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
