/*
 * Ties two parameters together: value changes and the begin and end of a capture on one are heard
 * by listeners and passed to the other. Values go through Propagate, which maps them and uses
 * depth to tell a change from outside from the echo of its own write. SetEnabled attaches and
 * detaches the listeners, and replacing a parameter or resuming from a pause goes through it; on
 * enabling, param1 leads. The stored last values serve diff mode, which passes on changes instead
 * of values.
 */
#include "Zelvo/DataModel/Objects/CaptureParamConnection.h"

#include "Zelvo/DataModel/Objects/ParamValueCurve.h"
#include "Zelvo/DataModel/Objects/ParamValueMapping.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CCaptureParamConnection::CCaptureParamConnection()
    : param1(nullptr),
      param2(nullptr),
      param1ValueListener(this, &CCaptureParamConnection::OnParam1ValueChanged),
      param1BeginListener(this, &CCaptureParamConnection::OnParam1BeginCapture),
      param1EndListener(this, &CCaptureParamConnection::OnParam1EndCapture),
      param2ValueListener(this, &CCaptureParamConnection::OnParam2ValueChanged),
      param2BeginListener(this, &CCaptureParamConnection::OnParam2BeginCapture),
      param2EndListener(this, &CCaptureParamConnection::OnParam2EndCapture),
      enabled(false),
      forward(nullptr),
      inverse(nullptr),
      reverse(false),
      normalized(false),
      constraint(false),
      depth(0),
      diff(false),
      lastValue1(0.0f),
      lastValue2(0.0f),
      paused(false),
      secondCapturedByConnection(false),
      firstCapturedByConnection(false)
{
    GetParamValueCurveFunctions(eParamValueCurveLinear, forward, inverse);
}

CCaptureParamConnection::~CCaptureParamConnection()
{
    SetEnabled(false);
}

void CCaptureParamConnection::ListenToParams(bool listen)
{
    if (listen)
    {
        param1->GetValueChangedEvent().AddListener(&param1ValueListener);
        param1->GetBeginCaptureEvent().AddListener(&param1BeginListener);
        param1->GetEndCaptureEvent().AddListener(&param1EndListener);
        // SetEnabled has already carried a capture of param1 over to param2; without the first
        // test it would be passed back.
        if (!param1->IsCaptured() && param2->IsCaptured())
            OnParam2BeginCapture();
        param2->GetValueChangedEvent().AddListener(&param2ValueListener);
        param2->GetBeginCaptureEvent().AddListener(&param2BeginListener);
        param2->GetEndCaptureEvent().AddListener(&param2EndListener);
    }
    else
    {
        param2->GetValueChangedEvent().RemoveListener(&param2ValueListener);
        param2->GetBeginCaptureEvent().RemoveListener(&param2BeginListener);
        param2->GetEndCaptureEvent().RemoveListener(&param2EndListener);
        param1->GetValueChangedEvent().RemoveListener(&param1ValueListener);
        param1->GetBeginCaptureEvent().RemoveListener(&param1BeginListener);
        param1->GetEndCaptureEvent().RemoveListener(&param1EndListener);
    }
}

void CCaptureParamConnection::SetEnabled(bool enable)
{
    const bool wasEnabled = enabled;
    if (param1 != nullptr && param2 != nullptr)
    {
        if (enable)
        {
            if (enabled)
                return;
            if (param1->IsCaptured())
                OnParam1BeginCapture();
            ListenToParams(true);
            enabled = true;
            // Taken before the first propagation: in diff mode the change is then zero and param2
            // stays, otherwise param2 is sent param1's mapped value, unless paused.
            lastValue1 = param1->GetValue();
            lastValue2 = param2->GetValue();
            OnParam1ValueChanged();
        }
        else
        {
            // Listeners go first, so that the ends sent below are not echoed back. The flags limit
            // these to captures the connection passed on.
            ListenToParams(false);
            if (secondCapturedByConnection)
                OnParam1EndCapture();
            if (firstCapturedByConnection)
                OnParam2EndCapture();
        }
    }
    // With a parameter missing only the flag changes; the connection starts when SetParam supplies
    // the second one.
    enabled = enable;
    if (enabled != wasEnabled)
        enabledChanged.Notify();
}

void CCaptureParamConnection::Pause(bool pause)
{
    if (pause == paused)
        return;
    paused = pause;
    if (!paused && enabled)
    {
        // Going off and on takes fresh last values, so in diff mode changes made during the pause
        // are not made up for. Enabled-changed is notified twice.
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CCaptureParamConnection::Disconnect()
{
    SetParam1(nullptr);
    SetParam2(nullptr);
}

void CCaptureParamConnection::SetParam(TIParam*& slot, TIParam* param)
{
    const bool wasEnabled = enabled;
    // The old parameter must lose its listeners while slot still points to it.
    SetEnabled(false);
    slot = param;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetParam1(TIParam* param)
{
    SetParam(param1, param);
}

void CCaptureParamConnection::SetParam2(TIParam* param)
{
    SetParam(param2, param);
}

void CCaptureParamConnection::OnParam1BeginCapture()
{
    secondCapturedByConnection = true;
    param2->BeginCapture();
}

void CCaptureParamConnection::OnParam1EndCapture()
{
    secondCapturedByConnection = false;
    param2->EndCapture();
}

void CCaptureParamConnection::OnParam2BeginCapture()
{
    firstCapturedByConnection = true;
    param1->BeginCapture();
}

void CCaptureParamConnection::OnParam2EndCapture()
{
    firstCapturedByConnection = false;
    param1->EndCapture();
}

void CCaptureParamConnection::OnParam1ValueChanged()
{
    Propagate(true, lastValue1);
}

void CCaptureParamConnection::OnParam2ValueChanged()
{
    Propagate(false, lastValue2);
}

float CCaptureParamConnection::MapValue(bool firstToSecond, float value) const
{
    // Back from the second to the first the curve is inverted, so that a value carried there
    // and back comes home.
    const CParamValueMapping mapping{firstToSecond ? forward : inverse, normalized, reverse};
    return firstToSecond ? mapping.Map(value, param1->GetInfo(), param2->GetInfo())
                         : mapping.Map(value, param2->GetInfo(), param1->GetInfo());
}

void CCaptureParamConnection::Propagate(bool firstToSecond, float lastFromValue)
{
    if (paused)
        return;
    ++depth;
    // A write to the target makes its listener call back here at depth 2, which ends there unless
    // constraint is on without diff mode.
    if (param1 != nullptr && param2 != nullptr && (depth == 1 || (constraint && !diff)))
    {
        TIParam* from = firstToSecond ? param1 : param2;
        TIParam* to = firstToSecond ? param2 : param1;
        if (diff)
        {
            // If the mapped value goes from 0.2 to 0.5, a target at 0.6 is sent 0.9 and so keeps
            // its offset.
            to->SetValue(to->GetValue() + MapValue(firstToSecond, from->GetValue())
                         - MapValue(firstToSecond, lastFromValue));
        }
        else
        {
            const float mapped = MapValue(firstToSecond, from->GetValue());
            to->SetValue(mapped);
            const float taken = to->GetValue();
            // If mapped is 8 and the target holds at 5, the 5 is mapped back to the source. The
            // 0.0f is not used, as only diff mode reads it.
            if ((taken < mapped || taken > mapped) && constraint && depth <= 1)
                Propagate(!firstToSecond, 0.0f);
        }
        // Both are read again, since a write back may have moved the source too.
        lastValue1 = param1->GetValue();
        lastValue2 = param2->GetValue();
    }
    --depth;
}

void CCaptureParamConnection::SetReverse(bool newReverse)
{
    if (newReverse == reverse)
        return;
    reverse = newReverse;
    // In diff mode the last and the current value are both mapped the new way and cancel out, so
    // param2 stays.
    if (enabled)
        OnParam1ValueChanged();
    reverseChanged.Notify();
}

void CCaptureParamConnection::SetNormalized(bool newNormalized)
{
    if (newNormalized == normalized)
        return;
    normalized = newNormalized;
    if (enabled)
        OnParam1ValueChanged();
}

void CCaptureParamConnection::SetDiffMode(bool newDiff)
{
    if (newDiff == diff)
        return;
    diff = newDiff;
    // Turning diff mode on moves nothing; turning it off gives up the offset between the two at
    // once.
    if (!diff && enabled)
        OnParam1ValueChanged();
}

void CCaptureParamConnection::SetConstraint(bool newConstraint)
{
    // Nothing moves now; the next propagation applies it.
    constraint = newConstraint;
}

void CCaptureParamConnection::SetResponseCurve(int curve)
{
    GetParamValueCurveFunctions(curve, forward, inverse);
    if (enabled)
        OnParam1ValueChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
