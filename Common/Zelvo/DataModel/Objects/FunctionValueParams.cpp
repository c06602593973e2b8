#include "Zelvo/DataModel/Objects/FunctionValueParams.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {

// The slot of the function in the source table; positions take the slots before it.
const int FunctionSlot = 2;

} // namespace

CBaseFunctionValueParam::CBaseFunctionValueParam()
    : infoListener(this, &CBaseFunctionValueParam::OnFunctionInfoChanged)
{
}

CBaseFunctionValueParam::~CBaseFunctionValueParam() = default;

bool CBaseFunctionValueParam::IsCaptured() const
{
    for (const CSource& source : sources)
        if (source.captured)
            return true;
    return false;
}

void CBaseFunctionValueParam::MakeListeners(CSource& source)
{
    source.valueListener = new Core::TCommand<CBaseFunctionValueParam>(this, &CBaseFunctionValueParam::OnSourceValueChanged);
    source.beginListener = new Core::TArgCommandWrapper<CSourceCommand>(
        CSourceCommand(this, &CBaseFunctionValueParam::OnSourceBeginCapture), &source);
    source.endListener = new Core::TArgCommandWrapper<CSourceCommand>(
        CSourceCommand(this, &CBaseFunctionValueParam::OnSourceEndCapture), &source);
}

void CBaseFunctionValueParam::OnSourceBeginCapture(CSource* source)
{
    const bool was = IsCaptured();
    source->captured = true;
    if (!was)
        NotifyBeginCapture();
}

void CBaseFunctionValueParam::OnSourceEndCapture(CSource* source)
{
    EndSourceGesture(*source, true);
}

void CBaseFunctionValueParam::EndSourceGesture(CSource& source, bool notify)
{
    const bool was = IsCaptured();
    source.captured = false;
    if (notify && was && !IsCaptured())
        NotifyEndCapture();
}

CCaptureCurveValueParam::CCaptureCurveValueParam(TICurve* initialCurve, TIPositionParam* initialXParam)
    : curve(nullptr), xParam(nullptr)
{
    SetCurve(initialCurve);
    SetXParam(initialXParam);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
    // Nobody may observe an object that is going: no end of gesture is notified.
    ConnectCurve(nullptr, false);
    ReplaceSource(xParam, static_cast<TIPositionParam*>(nullptr), 0, false);
}

void CCaptureCurveValueParam::ConnectCurve(TICurve* newCurve, bool notify)
{
    if (curve != nullptr)
        curve->GetInfo().GetInfoChangedEvent().RemoveListener(&GetInfoListener());
    ReplaceSource(curve, newCurve, FunctionSlot, notify);
    if (curve == nullptr)
        return;
    GetDescription().CopyFrom(curve->GetInfo().GetYInfo());
    curve->GetInfo().GetInfoChangedEvent().AddListener(&GetInfoListener());
}

void CCaptureCurveValueParam::Disconnect()
{
    SetCurve(nullptr);
    SetXParam(nullptr);
}

float CCaptureCurveValueParam::GetValue() const
{
    if (curve == nullptr)
        return GetInfo().GetDefault();
    return curve->GetValue().Evaluate(PositionOf(xParam));
}

void CCaptureCurveValueParam::OnFunctionInfoChanged()
{
    if (curve != nullptr)
        GetDescription().CopyFrom(curve->GetInfo().GetYInfo());
}

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(TISurface* initialSurface, TIPositionParam* initialXParam,
                                                     TIPositionParam* initialYParam)
    : surface(nullptr), xParam(nullptr), yParam(nullptr)
{
    SetSurface(initialSurface);
    SetXParam(initialXParam);
    SetYParam(initialYParam);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam()
{
    // Nobody may observe an object that is going: no end of gesture is notified.
    ConnectSurface(nullptr, false);
    ReplaceSource(xParam, static_cast<TIPositionParam*>(nullptr), 0, false);
    ReplaceSource(yParam, static_cast<TIPositionParam*>(nullptr), 1, false);
}

void CCaptureSurfaceValueParam::ConnectSurface(TISurface* newSurface, bool notify)
{
    if (surface != nullptr)
        surface->GetInfo().GetInfoChangedEvent().RemoveListener(&GetInfoListener());
    ReplaceSource(surface, newSurface, FunctionSlot, notify);
    if (surface == nullptr)
        return;
    GetDescription().CopyFrom(surface->GetInfo().GetZInfo());
    surface->GetInfo().GetInfoChangedEvent().AddListener(&GetInfoListener());
}

void CCaptureSurfaceValueParam::Disconnect()
{
    SetSurface(nullptr);
    SetXParam(nullptr);
    SetYParam(nullptr);
}

float CCaptureSurfaceValueParam::GetValue() const
{
    if (surface == nullptr)
        return GetInfo().GetDefault();
    return surface->GetValue().Evaluate(PositionOf(xParam), PositionOf(yParam));
}

void CCaptureSurfaceValueParam::OnFunctionInfoChanged()
{
    if (surface != nullptr)
        GetDescription().CopyFrom(surface->GetInfo().GetZInfo());
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
