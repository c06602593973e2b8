#pragma once

// The common body of the curve and surface capture objects: a capture object whose value is a
// function F (IFunction or IBinaryFunction) that it holds, described by an embedded CInfo.
//
// TConstCaptureFunction holds the function given at construction, owned or borrowed; without
// one it holds an owned clone of the default function of its kind. It has no operation that
// changes the value or the capture state; derived classes do. TCaptureFunction is the writable
// form: SetValue always stores an owned clone of the function it is given, so later changes or
// the destruction of the caller's function do not reach the stored value, and notifies
// value-changed on every call, since functions are not compared.
//
// GetValue returns the held function without copying; a copy is made only on SetValue.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

template <class F, class Info, class CInfo>
class TConstCaptureFunction : public virtual TIConstCaptureObject<const F&, Info>, public Core::CCaptureState
{
public:
    TConstCaptureFunction(const TConstCaptureFunction&) = delete;
    TConstCaptureFunction& operator=(const TConstCaptureFunction&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    const F& GetValue() const override { return *function; }
    const Info& GetInfo() const override { return info; }
    Info& GetInfo() override { return info; }

protected:
    // ownership 1: the object deletes the function when it replaces it or dies.
    TConstCaptureFunction(const F* initial, int ownership, const F& fallback)
        : function(initial != nullptr ? initial : fallback.Clone(), initial != nullptr ? ownership : 1)
    {
    }

    CInfo& GetEditableInfo() { return info; }

    // Holds a clone of value, owned, and notifies. The clone is made before the held function
    // goes, so the held function itself may be passed in.
    void ReplaceFunction(const F& value)
    {
        function.Reset(value.Clone(), 1);
        valueChanged.Notify();
    }

    void NotifyValueChanged() const { valueChanged.Notify(); }

private:
    CInfo info;
    Core::TOwnershipWithClone<const F> function;
    Core::CEventProvider valueChanged;
};

// ConstBase is the read-only class, constructible from (null, ownership).
template <class ConstBase, class F, class Info>
class TCaptureFunction : public ConstBase, public virtual TICaptureObject<const F&, Info>
{
public:
    // An owned clone of the default function.
    TCaptureFunction() : ConstBase(nullptr, 1) {}

    void SetValue(const F& value) override { this->ReplaceFunction(value); }
    void BeginCapture() override { this->DoBeginCapture(); }
    void EndCapture() override { this->DoEndCapture(); }
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
