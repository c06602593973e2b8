/*
 * Turns a curve or surface, read at parameter positions, into a read-only value that relays its
 * sources' events. Each source has a slot with its listeners and a captured flag; the setters
 * unhook the old source, end its gesture and hook the new one. Begin and end events go out only
 * when the combined captured state flips. The function's description is followed through a
 * separate listener.
 */
#include "Zelvo/DataModel/Objects/FunctionValueParams.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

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
    // Made anew for each connection, because ReplaceSource has the previous ones removed as owned.
    // The begin and end commands carry the slot's address, which stays valid because the slots are
    // a member array of an object that cannot be copied.
    source.valueListener = new Core::TCommand<CBaseFunctionValueParam>(this, &CBaseFunctionValueParam::OnSourceValueChanged);
    source.beginListener = new Core::TArgCommandWrapper<CSourceCommand>(
        CSourceCommand(this, &CBaseFunctionValueParam::OnSourceBeginCapture), &source);
    source.endListener = new Core::TArgCommandWrapper<CSourceCommand>(
        CSourceCommand(this, &CBaseFunctionValueParam::OnSourceEndCapture), &source);
}

void CBaseFunctionValueParam::OnSourceBeginCapture(CSource* source)
{
    // Read before the flag is set: if x is already held when the curve begins, the state was true
    // and no second begin goes out.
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
    // With x and the curve both held, ending x stays silent and ending the curve then notifies.
    // Ending a source that was not captured changes nothing.
    const bool was = IsCaptured();
    source.captured = false;
    if (notify && was && !IsCaptured())
        NotifyEndCapture();
}

CCaptureCurveValueParam::CCaptureCurveValueParam(TICurve* initialCurve, TIPositionParam* initialXParam)
    : curve(nullptr), xParam(nullptr)
{
    // The members must be null before the first set, since ReplaceSource unhooks listeners from
    // any non-null current source.
    SetCurve(initialCurve);
    SetXParam(initialXParam);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
    // Nobody may observe an object that is going: no end of gesture is notified.
    ConnectFunction(curve, static_cast<TICurve*>(nullptr), false);
    ReplaceSource(xParam, static_cast<TIPositionParam*>(nullptr), 0, false);
}

void CCaptureCurveValueParam::Disconnect()
{
    // Uses the setters, so unlike the destructor it notifies the end of a running gesture.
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
    ConnectFunction(surface, static_cast<TISurface*>(nullptr), false);
    // Slot numbers must match those in SetXParam and SetYParam, or another source's listeners
    // would be removed.
    ReplaceSource(xParam, static_cast<TIPositionParam*>(nullptr), 0, false);
    ReplaceSource(yParam, static_cast<TIPositionParam*>(nullptr), 1, false);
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
