#pragma once

// Function value parameters: read-only float parameters whose value is a function read at a
// position given by other parameters, so that anything that shows or links a parameter can show
// or link a point of a curve or a surface.
//   - CCaptureCurveValueParam: the curve at x, x being the value of the x parameter; its
//     description is a copy of the curve's y axis, kept up to date.
//   - CCaptureSurfaceValueParam: the surface at (x, y), from the x and y parameters; its
//     description is a copy of the surface's z axis.
// The value is computed on every read and not held to the description's range; without a
// function it is the description's default, and a missing position parameter reads as 0. Every
// value change of a source (the function or a position) notifies value-changed once, without
// comparing. Connecting a source notifies nothing.
//
// The object is captured while any of its sources is: one begin-capture when the first begins a
// gesture, one end-capture when the last ends it. A source replaced or disconnected during its
// gesture counts as having ended it, so the object is never left captured by a source it no
// longer hears. Sources are not owned: they must outlive the object or be disconnected first.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/CaptureObjectWrapper.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

// The common body: the description, the events and the listeners of up to three sources.
class CBaseFunctionValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>,
                                public Core::CCaptureState
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TIPositionParam;

    CBaseFunctionValueParam(const CBaseFunctionValueParam&) = delete;
    CBaseFunctionValueParam& operator=(const CBaseFunctionValueParam&) = delete;

    const IConstParamInfo& GetInfo() const override { return info; }
    IConstParamInfo& GetInfo() override { return info; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    bool IsCaptured() const override;

protected:
    // What the object knows of one source.
    struct CSource
    {
        bool captured = false;
        Core::ICommand* valueListener = nullptr;
        Core::ICommand* beginListener = nullptr;
        Core::ICommand* endListener = nullptr;
    };
    // The positions take the first slots, the function the last.
    enum { MaxSources = 3, FunctionSlot = MaxSources - 1 };

    CBaseFunctionValueParam();
    ~CBaseFunctionValueParam() override;

    // Moves slot's listeners from current to replacement (either may be null) and stores it.
    // When the object changes, a gesture of the old one ends for this object (with the event
    // when notify is set and no other source is captured).
    template <class Object>
    void ReplaceSource(Object*& current, Object* replacement, int slot, bool notify)
    {
        CSource& source = sources[slot];
        if (current != nullptr)
        {
            current->GetValueChangedEvent().RemoveOwnedListener(source.valueListener, true);
            current->GetBeginCaptureEvent().RemoveOwnedListener(source.beginListener, true);
            current->GetEndCaptureEvent().RemoveOwnedListener(source.endListener, true);
        }
        if (replacement != current)
            EndSourceGesture(source, notify);
        current = replacement;
        if (current == nullptr)
            return;
        MakeListeners(source);
        current->GetValueChangedEvent().AddListener(source.valueListener);
        current->GetBeginCaptureEvent().AddListener(source.beginListener);
        current->GetEndCaptureEvent().AddListener(source.endListener);
    }

    // ReplaceSource for the function, whose description the object copies and follows.
    template <class Function>
    void ConnectFunction(Function*& current, Function* replacement, bool notify)
    {
        if (current != nullptr)
            current->GetInfo().GetInfoChangedEvent().RemoveListener(&infoListener);
        ReplaceSource(current, replacement, FunctionSlot, notify);
        if (current == nullptr)
            return;
        OnFunctionInfoChanged();
        current->GetInfo().GetInfoChangedEvent().AddListener(&infoListener);
    }

    CParamInfo& GetDescription() { return info; }
    // Copies the description from the function's description again.
    virtual void OnFunctionInfoChanged() = 0;

    // Reads a position parameter, 0 when there is none.
    static float PositionOf(const TIPositionParam* param) { return param != nullptr ? param->GetValue() : 0.0f; }

private:
    typedef Core::TArgCommand<CBaseFunctionValueParam, CSource*> CSourceCommand;

    void MakeListeners(CSource& source);
    void OnSourceValueChanged() { valueChanged.Notify(); }
    void OnSourceBeginCapture(CSource* source);
    void OnSourceEndCapture(CSource* source);
    void EndSourceGesture(CSource& source, bool notify);

    Core::CEventProvider valueChanged;
    CParamInfo info;
    CSource sources[MaxSources];
    Core::TCommand<CBaseFunctionValueParam> infoListener;
};

class CCaptureCurveValueParam : public CBaseFunctionValueParam
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TICurve;

    // Either may be null.
    CCaptureCurveValueParam(TICurve* curve, TIPositionParam* xParam);
    ~CCaptureCurveValueParam() override;

    void SetCurve(TICurve* newCurve) { ConnectFunction(curve, newCurve, true); }
    void SetXParam(TIPositionParam* param) { ReplaceSource(xParam, param, 0, true); }
    // Forgets every source; the description keeps its last copy.
    void Disconnect() override;

    float GetValue() const override;
    TICurve* GetCurve() const { return curve; }
    TIPositionParam* GetXParam() const { return xParam; }

protected:
    void OnFunctionInfoChanged() override;

private:
    TICurve* curve;
    TIPositionParam* xParam;
};

class CCaptureSurfaceValueParam : public CBaseFunctionValueParam
{
public:
    typedef TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> TISurface;

    // Any may be null.
    CCaptureSurfaceValueParam(TISurface* surface, TIPositionParam* xParam, TIPositionParam* yParam);
    ~CCaptureSurfaceValueParam() override;

    void SetSurface(TISurface* newSurface) { ConnectFunction(surface, newSurface, true); }
    void SetXParam(TIPositionParam* param) { ReplaceSource(xParam, param, 0, true); }
    void SetYParam(TIPositionParam* param) { ReplaceSource(yParam, param, 1, true); }
    // Forgets every source; the description keeps its last copy.
    void Disconnect() override;

    float GetValue() const override;
    TISurface* GetSurface() const { return surface; }

protected:
    void OnFunctionInfoChanged() override;

private:
    TISurface* surface;
    TIPositionParam* xParam;
    TIPositionParam* yParam;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
