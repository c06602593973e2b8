/*
 * Finds where a curve or surface lies at given positions: each input position becomes a value on
 * its axis, the function is evaluated there, and the last axis's configuration turns the result
 * back into a position. Nothing is cached, so every query reads the object's present value.
 */
#include "Zelvo/DataModel/Controls/CurveViewer.h"

namespace Zelvo {
namespace DataModel {
namespace Controls {

CCurveViewer::CCurveViewer(TIConstCaptureCurve& curve) : TFunctionViewer(curve), vertical(false)
{
    // The base constructor builds the axis configurations but doesn't listen to the curve yet;
    // Connect adds those listeners.
    Connect(curve);
}

CCurveViewer::~CCurveViewer() = default;

void CCurveViewer::Connect(TIConstCaptureCurve& curve)
{
    Bind(curve);
    NotifyChanged();
}

void CCurveViewer::SetVertical(bool newVertical)
{
    if (newVertical == vertical)
        return;
    vertical = newVertical;
    OnConfigChanged();
}

float CCurveViewer::GetCurvePosition(bool clip, float xPosition) const
{
    const float x = Config(0).PositionToValue(xPosition);
    return Config(1).ValueToPosition(clip, GetObject()->GetValue().Evaluate(x));
}

CSurfaceViewer::CSurfaceViewer(TIConstCaptureSurface& surface) : TFunctionViewer(surface)
{
    SetSurface(surface);
}

CSurfaceViewer::~CSurfaceViewer() = default;

float CSurfaceViewer::GetSurfacePosition(bool clip, float xPosition, float yPosition) const
{
    const float x = Config(0).PositionToValue(xPosition);
    const float y = Config(1).PositionToValue(yPosition);
    return Config(2).ValueToPosition(clip, GetObject()->GetValue().Evaluate(x, y));
}

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
