#pragma once

// A two-way connection between two parameters ("PARAM_CONNECTION" in model files): a change of
// either is carried to the other through a response curve (the forward function from the first
// to the second, its inverse back), normalized and reversed as asked (ParamValueMapping.h), and
// the edit gestures of either are repeated on the other. Enabling carries the first parameter's
// value to the second, never the reverse.
//
// Diff mode moves the other parameter by the mapped change instead of setting the mapped value.
// Constraint mode (without diff) feeds a value the other side did not take back: connecting
// [0, 10] to [0, 5], setting the first to 8 gives the second 5 and pulls the first back to 5.
// Every other propagation started from inside a propagation is dropped, which is what ends the
// echo of each change.
//
// While paused, values are not carried but gestures still are; resuming re-enables, carrying
// the first value again. Disabling ends the gestures the connection began on either parameter.
// Disconnect drops both parameters and keeps the enabled flag. The parameters are not owned and
// must outlive the connection or be dropped first. No lock: one thread, the parameters' own.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/DisconnectAndPause.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Reverse.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CCaptureParamConnection : public virtual Core::IEnable, public virtual IReverse, public virtual IDisconnectAndPause
{
public:
    typedef TICaptureObject<float, IConstParamInfo> TIParam;

    // Unconnected, disabled, linear, constraint off.
    CCaptureParamConnection();
    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;
    ~CCaptureParamConnection() override;

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }
    // Without both parameters only the flag is stored.
    void SetEnabled(bool enable) override;
    void Pause(bool pause) override;
    void Disconnect() override;

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return reverseChanged; }

    // Null detaches; the connection is disabled around the change and re-enabled as it was.
    void SetParam1(TIParam* param);
    void SetParam2(TIParam* param);
    TIParam* GetParam1() const { return param1; }
    TIParam* GetParam2() const { return param2; }

    void SetResponseCurve(int curve);
    void SetNormalized(bool normalized);
    void SetDiffMode(bool diff);
    bool IsDiffMode() const { return diff; }
    void SetConstraint(bool constraint);
    bool IsConstraint() const { return constraint; }

protected:
    virtual void OnParam1BeginCapture();
    virtual void OnParam1ValueChanged();
    virtual void OnParam1EndCapture();
    virtual void OnParam2BeginCapture();
    virtual void OnParam2ValueChanged();
    virtual void OnParam2EndCapture();

private:
    void ListenToParams(bool listen);
    void Propagate(bool firstToSecond, float lastFromValue);
    float MapValue(bool firstToSecond, float value) const;
    void SetParam(TIParam*& slot, TIParam* param);

    TIParam* param1;
    TIParam* param2;
    Core::TCommand<CCaptureParamConnection> param1ValueListener;
    Core::TCommand<CCaptureParamConnection> param1BeginListener;
    Core::TCommand<CCaptureParamConnection> param1EndListener;
    Core::TCommand<CCaptureParamConnection> param2ValueListener;
    Core::TCommand<CCaptureParamConnection> param2BeginListener;
    Core::TCommand<CCaptureParamConnection> param2EndListener;
    bool enabled;
    const Math::IFunction* forward;
    const Math::IFunction* inverse;
    bool reverse;
    Core::CEventProvider reverseChanged;
    bool normalized;
    bool constraint;
    int depth;
    bool diff;
    float lastValue1;
    float lastValue2;
    Core::CEventProvider enabledChanged;
    bool paused;
    // A gesture the connection began on the second (first) parameter and has not ended.
    bool secondCapturedByConnection;
    bool firstCapturedByConnection;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
